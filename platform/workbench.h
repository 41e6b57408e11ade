// The workbench: the same program with the installer's conveniences (units, paste, Save in a
// menu, the analysis window, the driver library), off unless asked for, so that the default
// program stays exactly as it always was. Decided once at start-up.
#pragma once

#include "platform/profile.h"

namespace dovrek::platform {

bool WorkbenchEnabled();
void SetWorkbenchEnabled(bool on);

// "Workbench=1" in the profile's [Settings], or DOVREK_WORKBENCH=1 in the environment for
// one run.
bool WorkbenchRequested(const Profile& profile);

}  // namespace dovrek::platform
