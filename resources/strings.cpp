// The string table: captions, status-bar texts and the prompt of every menu command under
// the command's own number.
#include <algorithm>
#include <iterator>

#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

struct StringEntry {
    int id;
    std::string_view text;
};

// Kept sorted by id for the binary search below.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Dovrek Windows Application"},
    {IDS_HELP_LAUNCH_FAILED, "Failed to launch help."},
    {IDS_FILE_OPEN_TITLE, "File Open"},
    {IDS_FILE_SAVE_AS_TITLE, "File Save As"},
    {IDS_ALL_FILES_FILTER, "All Files (*.*)"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_FAILED_TO_OPEN_DOC, "Cannot open the file\n%1"},
    {IDS_FAILED_TO_SAVE_DOC, "Cannot save the file\n%1\n%2\nThe file on disk is unchanged."},
    {IDS_SAVE_CHANGES, "Save changes to %1?"},
    {IDS_DESIGNS_FILTER, "Dovrek designs (*.dovrek)"},
    {IDS_WORKBENCH_MODE, "Running as the workbench."},
    {ID_ENCLOSURE_BOXCALC, "Calculate Enclosure values."},
    {ID_ENCLOSURE_DIMENSIONS, "Determine dimensions for an enclosure of a given volume."},
    {ID_ENCLOSURE_CONVERSION, "Convert between different unit types."},
    {ID_ENCLOSURE_SPEAKERDB, "Open the Speaker Database dialog box."},
    {ID_ENCLOSURE_SEALED, "Make this a Sealed Enclosure."},
    {ID_ENCLOSURE_VENTED, "Make this a Vented Enclosure."},
    {ID_ENCLOSURE_REFLEX, "Make this a Single Reflex Band-Pass enclosure."},
    {ID_UNITS_FORM, "Show volumes in cubic feet and lengths in inches."},
    {ID_UNITS_METRIC, "Show volumes in litres and lengths in centimetres."},
    {IDS_APP_TITLE, "Dovrek Windows Application"},
    {IDS_IDLE_MESSAGE, "For Help, press F1"},
    {IDS_HELP_MODE_MESSAGE, "Select an object on which to get Help"},
    {ID_FILE_NEW, "Open a further design form"},
    {ID_FILE_OPEN, "Open a saved design"},
    {ID_FILE_CLOSE, "Close the active design; prompts to save it"},
    {ID_FILE_SAVE, "Save the active design"},
    {ID_FILE_SAVE_AS, "Save the active design under a new name"},
    {ID_FILE_MRU_FILE1, "Open this design"},
    {ID_FILE_MRU_FILE1 + 1, "Open this design"},
    {ID_FILE_MRU_FILE1 + 2, "Open this design"},
    {ID_FILE_MRU_FILE1 + 3, "Open this design"},
    {ID_WINDOW_CASCADE, "Arrange the design windows so they overlap"},
    {ID_WINDOW_TILE_HORZ, "Arrange the design windows side by side"},
    {ID_APP_ABOUT, "Display program information, version number and copyright"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents"},
    {ID_HELP_INDEX, "List Help topics"},
    {ID_HELP_USING, "Display instructions about how to use help"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows"},
    {ID_HELP, "Display help for current task or command"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
};

constexpr bool SortedById() {
    for (std::size_t i = 1; i < std::size(kStrings); ++i) {
        if (kStrings[i - 1].id >= kStrings[i].id)
            return false;
    }
    return true;
}
static_assert(SortedById(), "string ids must be ascending and unique");

}  // namespace

std::string_view LoadString(int id) {
    const auto* it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const StringEntry& e, int key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id)
        return {};
    return it->text;
}

}  // namespace dovrek::res
