#include "platform/form_view.h"

#include "platform/application.h"
#include "platform/resource_catalog.h"

namespace dovrek::platform {

FormView::FormView(int templateId) : TemplateWindow(FindDialogTemplate(templateId)) {
    Init();
}

FormView::FormView(const res::DialogTemplate& tpl) : TemplateWindow(&tpl) {
    Init();
}

void FormView::Init() {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // Tab cycles through the form's controls only.
    setFocusPolicy(Qt::NoFocus);
}

FormView::~FormView() {
    // The controls go before the window part that their handlers call.
    takeWidget();
    DestroySurface();
}

bool FormView::Create(QWidget* parent) {
    if (!Template()) {
        return false;
    }
    if (parent) {
        setParent(parent);
    }
    QWidget* surface = BuildSurface(nullptr);
    // The scroll range is the template's size.
    setWidget(surface);
    return true;
}

void FormView::InitialUpdate() {
    if (m_initialUpdateDone) {
        return;
    }
    m_initialUpdateDone = true;
    OnInitialUpdate();
}

void FormView::OnInitialUpdate() {
    UpdateData(false);
}

bool FormView::RouteCommand(int id) {
    if (OnCommand(id)) {
        return true;
    }
    return SendToCommandSink(id);
}

void FormView::ApplyColors() {
    TemplateWindow::ApplyColors();
    // Beyond the template the view shows the form's own background.
    std::optional<QColor> own = OnCtlColor(CtlColor::Dialog);
    if (!own) {
        own = DialogBackground();
    }
    if (own) {
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Window, *own);
        viewport()->setPalette(palette);
        viewport()->setAutoFillBackground(true);
    }
}

}  // namespace dovrek::platform
