#include "platform/resource_catalog.h"

namespace dovrek::platform {

namespace {
// Constant-initialised, so a catalog installed while the program's statics start is kept.
constinit ResourceCatalog g_catalog;
}  // namespace

void InstallResources(const ResourceCatalog& catalog) {
    g_catalog = catalog;
}

const res::DialogTemplate* FindDialogTemplate(int id) {
    return g_catalog.dialog ? g_catalog.dialog(id) : nullptr;
}

std::string_view LoadString(int id) {
    return g_catalog.string ? g_catalog.string(id) : std::string_view();
}

std::string_view IconPath(int id) {
    return g_catalog.icon ? g_catalog.icon(id) : std::string_view();
}

}  // namespace dovrek::platform
