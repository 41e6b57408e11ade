// A form view: the controls of a child template (DS_CHILD) as the whole content of a
// document window, scrolling when the window is smaller than the template.
//
// The framework constructs the view, calls Create(parent) to build the controls, sets the
// frame that holds it (SetParentFrame) and then InitialUpdate(), which runs the virtual
// OnInitialUpdate exactly once. The base OnInitialUpdate shows the record.
//
// Commands from the menus reach OnCommand/OnUpdateCommandState through the framework's
// routing; the form's own push buttons go to OnCommand, then to the fallback the framework
// may set (its document, frame and application).
#pragma once

#include <QScrollArea>
#include <functional>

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

    // The child frame that holds the view; nullptr until the framework sets it.
    QWidget* GetParentFrame() const { return m_frame; }
    void SetParentFrame(QWidget* frame) { m_frame = frame; }

    void SetCommandFallback(std::function<bool(int id)> fallback) {
        m_fallback = std::move(fallback);
    }
    bool RouteCommand(int id) override;

protected:
    void ApplyColors() override;

private:
    void Init();

    QPointer<QWidget> m_frame;
    std::function<bool(int)> m_fallback;
    bool m_initialUpdateDone = false;
};

}  // namespace dovrek::platform
