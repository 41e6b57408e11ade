#include "shell/back_frame.h"

#include <QCloseEvent>
#include <QIcon>

#include "platform/resource_text.h"
#include "platform/workbench.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::shell {

CBackFrame::CBackFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
    // The workbench's forms can be closed, minimized and maximized from their own caption.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   (platform::WorkbenchEnabled()
                        ? Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                        : Qt::WindowFlags()));
    setSystemMenu(nullptr);
    setWindowIcon(QIcon(platform::ToQString(res::IconPath(res::IDR_BACKTYPE))));
    // No string 105: no caption, and no document name in any.
    setWindowTitle(platform::String(res::IDR_BACKTYPE));
    auto* view = new form::CBackView;
    if (!view->Create(nullptr)) {
        delete view;
        return;
    }
    view->SetParentFrame(this);
    m_view = view;
    setWidget(view);
    connect(view, &form::CBackView::designNameChanged, this, &CBackFrame::UpdateCaption);
    connect(view, &form::CBackView::modifiedChanged, this, &CBackFrame::UpdateCaption);
}

void CBackFrame::UpdateCaption() {
    if (!m_view) {
        return;
    }
    setAccessibleName(m_view->DesignName());
    if (platform::WorkbenchEnabled()) {
        setWindowTitle(m_view->DesignName() + QStringLiteral("[*]"));
        setWindowModified(m_view->IsModified());
    }
}

CBackFrame::~CBackFrame() {
    // The form's handlers may still reach the frame while it goes, so it goes first.
    delete m_view.data();
}

void CBackFrame::closeEvent(QCloseEvent* event) {
    if (m_closeQuestion && !m_closeQuestion(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

CBackFrame* CBackFrame::Of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CBackFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

}  // namespace dovrek::shell
