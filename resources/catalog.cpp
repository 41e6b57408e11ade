#include "platform/resource_catalog.h"
#include "resources/resource_types.h"

namespace dovrek::res {

namespace {

// Built into every program that links the resources (see CMakeLists.txt), so that windows
// find their templates and texts before main runs, with no call to forget.
[[maybe_unused]] const bool g_installed = [] {
    platform::InstallResources({&FindDialogTemplate, &LoadString, &IconPath});
    return true;
}();

}  // namespace

}  // namespace dovrek::res
