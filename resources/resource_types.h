// The program's resources, looked up by id; their shapes are the window layer's template
// format.
#pragma once

#include <string_view>

#include "platform/templates.h"

namespace dovrek::res {

// Look-ups; nullptr or an empty view when the id does not exist.
const DialogTemplate* FindDialogTemplate(int id);
const Menu* FindMenu(int id);
// A command's item text as a menu gives it ("&Dimensions..."); empty for no such command.
std::string_view CommandText(int command);
const KeyTable* FindKeyTable(int id);
std::string_view LoadString(int id);

// Qt resource paths of the pictures built into the program (":/dovrek/..."): icons 2 and
// 105, toolbar bitmap 2, bitmap 112. Empty when there is no such picture.
std::string_view IconPath(int id);
std::string_view BitmapPath(int id);

}  // namespace dovrek::res
