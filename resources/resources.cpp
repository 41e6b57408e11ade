#include "resources/resource_types.h"

namespace dovrek::res {

const DialogTemplate* FindDialogTemplate(int) { return nullptr; }
const Menu* FindMenu(int) { return nullptr; }
const KeyTable* FindKeyTable(int) { return nullptr; }
std::string_view LoadString(int) { return {}; }

}  // namespace dovrek::res
