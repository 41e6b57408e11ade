/*
 * Holds one process-wide switch, off until SetWorkbenchEnabled runs; WorkbenchRequested only reads
 * the settings, so its answer must be passed on to take effect.
 */
#include "platform/workbench.h"

namespace dovrek::platform {

namespace {
bool g_workbench = false;
}  // namespace

bool WorkbenchEnabled() {
    return g_workbench;
}

void SetWorkbenchEnabled(bool on) {
    g_workbench = on;
}

bool WorkbenchRequested(const Profile& profile) {
    // Either source is enough: a variable set to "0" does not override Workbench=1 in the profile.
    return qEnvironmentVariable("DOVREK_WORKBENCH") == QLatin1String("1") ||
           profile.GetInt(QLatin1String(ProfileSettings::kSettingsSection),
                          QStringLiteral("Workbench"), 0) == 1;
}

}  // namespace dovrek::platform
