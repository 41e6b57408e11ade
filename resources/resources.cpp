#include "resources/resource_types.h"

namespace dovrek::res {

const DialogTemplate* FindDialogTemplate(int) { return nullptr; }
const Menu* FindMenu(int) { return nullptr; }
const KeyTable* FindKeyTable(int) { return nullptr; }
std::string_view LoadString(int) { return {}; }
std::string_view IconPath(int id) {
    switch (id) {
        case 2: return ":/dovrek/icon_2.png";
        case 105: return ":/dovrek/icon_105.png";
        default: return {};
    }
}
std::string_view BitmapPath(int id) {
    switch (id) {
        case 2: return ":/dovrek/toolbar_2.bmp";
        case 112: return ":/dovrek/bitmap_112.bmp";
        default: return {};
    }
}

}  // namespace dovrek::res
