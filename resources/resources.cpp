#include "resources/resource_types.h"

#include "resources/ids.h"

namespace dovrek::res {

std::string_view IconPath(int id) {
    switch (id) {
        case IDR_MAINFRAME:
            return ":/dovrek/icon_2.png";
        case IDR_BACKTYPE:
            return ":/dovrek/icon_105.png";
        default:
            return {};
    }
}

std::string_view BitmapPath(int id) {
    switch (id) {
        case IDR_MAINFRAME:
            return ":/dovrek/toolbar_2.bmp";
        case IDB_LOGO:
            return ":/dovrek/bitmap_112.bmp";
        default:
            return {};
    }
}

}  // namespace dovrek::res
