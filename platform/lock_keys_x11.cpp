// Kept apart: the X11 headers define macros (Bool, None, Status) that clash with Qt's names.
#include <QGuiApplication>

#include "platform/control_bars.h"

#include <X11/XKBlib.h>

namespace dovrek::platform {

namespace {

bool IndicatorOn(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) {
        return false;
    }
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
        return false;
    }
    return on;
}

}  // namespace

LockKeySource SystemLockKeySource() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) {
        return {};
    }
    return [] {
        auto* native =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        Display* display = native ? native->display() : nullptr;
        if (!display) {
            return LockKeys{};
        }
        return LockKeys{IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
                        IndicatorOn(display, "Scroll Lock")};
    };
}

}  // namespace dovrek::platform
