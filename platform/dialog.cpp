#include "platform/dialog.h"

#include <QApplication>
#include <algorithm>
#include <vector>

#include "platform/application.h"
#include "platform/hooks.h"
#include "platform/resource_catalog.h"
#include "platform/resource_text.h"
#include "platform/standard_ids.h"

namespace dovrek::platform {

namespace {

// Innermost last; owners of dialogs shown non-modally by an interceptor are found here too.
std::vector<Dialog*> g_running;

Qt::WindowFlags FlagsFor(const res::DialogTemplate& tpl) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (tpl.style & res::DS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if (tpl.style & res::DS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

}  // namespace

Dialog::Dialog(int templateId) : QDialog(nullptr), TemplateWindow(FindDialogTemplate(templateId)) {}

Dialog::Dialog(const res::DialogTemplate& tpl) : QDialog(nullptr), TemplateWindow(&tpl) {}

Dialog::~Dialog() {
    std::erase(g_running, this);
    DestroySurface();
}

QWidget* Dialog::FindOwner(const QWidget* except) {
    auto usable = [except](QWidget* w) { return w && w != except ? w : nullptr; };
    if (QWidget* w = usable(QApplication::activeModalWidget())) {
        return w;
    }
    for (auto it = g_running.rbegin(); it != g_running.rend(); ++it) {
        if (QWidget* w = usable(*it)) {
            return w;
        }
    }
    if (QWidget* w = usable(QApplication::activeWindow())) {
        return w;
    }
    return usable(MainWindow());
}

std::string Dialog::Caption() const {
    return windowTitle().toStdString();
}

int Dialog::DoModal() {
    if (m_running) {
        qWarning("DoModal: the dialog is already running");
        return -1;
    }
    const res::DialogTemplate* tpl = Template();
    if (!tpl) {
        qWarning("DoModal: no such dialog template");
        return -1;
    }
    QWidget* owner = FindOwner(this);
    setParent(owner, FlagsFor(*tpl));
    setWindowTitle(ToQString(tpl->caption));
    setWindowModality(Qt::ApplicationModal);

    QWidget* surface = BuildSurface(this);
    surface->move(0, 0);
    setFixedSize(surface->size());
    // The template's place is relative to the owner's client area.
    const QPoint origin = owner ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    move(origin + Units().ToPixels(tpl->x, tpl->y, 0, 0).topLeft());

    m_running = true;
    m_ended = false;
    m_result = -1;
    g_running.push_back(this);
    const int result = Run();
    std::erase(g_running, this);
    m_running = false;

    // The timers end with the dialog's window, as its controls do.
    KillAllTimers();
    hide();
    DestroySurface();
    setParent(nullptr, windowFlags());
    return result;
}

int Dialog::Run() {
    if (OnInitDialog() && !m_ended) {
        FocusFirstTabStop();
    }
    if (m_ended) {
        return m_result;
    }
    if (ModalHook* modal = CurrentHooks().modal) {
        return modal->Run(*this);
    }
    const int code = exec();
    return m_ended ? m_result : code;
}

void Dialog::EndDialog(int result) {
    m_ended = true;
    m_result = result;
    done(result);
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(res::IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(res::IDCANCEL);
}

bool Dialog::RouteCommand(int id) {
    if (OnCommand(id)) {
        return true;
    }
    if (id == res::IDOK) {
        OnOK();
        return true;
    }
    if (id == res::IDCANCEL) {
        OnCancel();
        return true;
    }
    if (auto* owner = dynamic_cast<TemplateWindow*>(parentWidget());
        owner && owner->OnCommand(id)) {
        return true;
    }
    return SendToCommandSink(id);
}

void Dialog::reject() {
    // Esc and the close box act as the Cancel button.
    if (m_running && !m_ended) {
        RouteCommand(res::IDCANCEL);
    }
}

void Dialog::OnReturnWithoutDefault() {
    RouteCommand(res::IDOK);
}

}  // namespace dovrek::platform
