// Kept apart: the X11 headers define macros (Bool, None, Status) that clash with Qt's names.
#include "shell/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace dovrek::shell {

namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

bool DisplayAvailable() {
    const std::string_view platform = Env("QT_QPA_PLATFORM");
    if (!platform.empty() && !platform.starts_with("xcb")) {
        return true;  // offscreen, wayland, ...: Qt reports on its own terms
    }
    if (platform.empty() && !Env("WAYLAND_DISPLAY").empty()) {
        return true;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

}  // namespace dovrek::shell
