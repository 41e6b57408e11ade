// The child frame of one design form: caption and sizing border only, an empty caption (the
// workbench: the design's name), and the form's document.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "form/back_view.h"
#include "shell/back_doc.h"

namespace dovrek::shell {

class CBackFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Builds the form inside; View() is nullptr when its template cannot be built.
    CBackFrame();
    ~CBackFrame() override;

    // The child frame that holds `widget`, or nullptr.
    static CBackFrame* Of(const QWidget* widget);

    form::CBackView* View() const { return m_view; }
    CBackDoc& GetDocument() { return m_document; }
    const CBackDoc& GetDocument() const { return m_document; }

    // Asked before the window closes (its close box, File Close, Exit); false keeps it open.
    using CloseQuestion = std::function<bool(CBackFrame&)>;
    void SetCloseQuestion(CloseQuestion question) { m_closeQuestion = std::move(question); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Screen readers hear the design's name in both modes; the workbench also shows it in
    // the caption, marked while the design has unsaved changes.
    void UpdateCaption();

    QPointer<form::CBackView> m_view;
    CBackDoc m_document;
    CloseQuestion m_closeQuestion;
};

}  // namespace dovrek::shell
