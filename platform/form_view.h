// A form view: the controls of a child template (DS_CHILD) as the whole content of a
// document window, scrolling when the window is smaller than the template.
//
// The window that holds the view calls Create(parent) to build the controls, tells the view
// its frame (SetParentFrame) and then InitialUpdate(), which runs the virtual
// OnInitialUpdate exactly once. The base OnInitialUpdate shows the record. The form's own
// push buttons go to OnCommand, then to the command sink (application.h).
#pragma once

#include <QPointer>
#include <QScrollArea>

#include "platform/window.h"

namespace dovrek::platform {

class FormView : public QScrollArea, public TemplateWindow {
    Q_OBJECT

public:
    explicit FormView(int templateId);
    explicit FormView(const res::DialogTemplate& tpl);
    ~FormView() override;

    // Builds the controls; false when the template does not exist.
    bool Create(QWidget* parent);
    void InitialUpdate();
    virtual void OnInitialUpdate();
    bool HasInitialUpdate() const { return m_initialUpdateDone; }

    // The child frame that holds the view; nullptr until it is set.
    QWidget* GetParentFrame() const { return m_frame; }
    void SetParentFrame(QWidget* frame) { m_frame = frame; }

    bool RouteCommand(int id) override;

protected:
    void ApplyColors() override;

private:
    void Init();

    QPointer<QWidget> m_frame;
    bool m_initialUpdateDone = false;
};

}  // namespace dovrek::platform
