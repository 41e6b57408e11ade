// Whether the program has a display to open its windows on, asked before Qt is started:
// Qt aborts with a core dump when its platform cannot connect.
#pragma once

namespace dovrek::shell {

// False only when no explicit platform other than X11 was chosen, no Wayland display is
// named and no X display can be opened.
bool DisplayAvailable();

inline constexpr const char* kNoDisplayLine =
    "dovrek: no display to open a window on; without one, start it as: xvfb-run -a dovrek\n";

}  // namespace dovrek::shell
