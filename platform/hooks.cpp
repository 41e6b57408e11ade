#include "platform/hooks.h"

namespace dovrek::platform {

namespace {
constinit Hooks g_hooks;
}  // namespace

Hooks& CurrentHooks() {
    return g_hooks;
}

}  // namespace dovrek::platform
