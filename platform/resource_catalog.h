// The program's resources as this layer finds them by id: dialog templates, strings and
// icons. The program installs its catalog before it builds a window; until then, and for
// whatever it leaves out, every look-up finds nothing.
#pragma once

#include <string_view>

#include "platform/templates.h"

namespace dovrek::platform {

struct ResourceCatalog {
    const res::DialogTemplate* (*dialog)(int id) = nullptr;
    std::string_view (*string)(int id) = nullptr;
    std::string_view (*icon)(int id) = nullptr;  // a Qt resource path
};

void InstallResources(const ResourceCatalog& catalog);

// nullptr or an empty view when the catalog has no such id.
const res::DialogTemplate* FindDialogTemplate(int id);
std::string_view LoadString(int id);
std::string_view IconPath(int id);

}  // namespace dovrek::platform
