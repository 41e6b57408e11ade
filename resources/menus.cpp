// Menus 2 and 105 and key table 2.
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

constexpr MenuItem Item(std::string_view text, int command, unsigned flags = MF_NONE) {
    return {text, command, flags, {}};
}
constexpr MenuItem Separator() {
    return {{}, 0, MF_SEPARATOR, {}};
}
constexpr MenuItem Popup(std::string_view text, std::span<const MenuItem> items) {
    return {text, 0, MF_POPUP, items};
}

constexpr MenuItem kFileItems[] = {
    Item("E&xit", ID_APP_EXIT),
};
// The frame's own menu, shown only before the first form window opens.
constexpr MenuItem kFrameFileItems[] = {
    Separator(),
    Item("E&xit", ID_APP_EXIT),
};
constexpr MenuItem kEnclosureItems[] = {
    Item("&Sealed", ID_ENCLOSURE_SEALED, MF_CHECKED),
    Item("&Vented", ID_ENCLOSURE_VENTED),
    Item("Reflex", ID_ENCLOSURE_REFLEX),
    Separator(),
    Item("&Box Calculations...", ID_ENCLOSURE_BOXCALC),
    Item("&Dimensions...", ID_ENCLOSURE_DIMENSIONS),
    Item("&Conversion...", ID_ENCLOSURE_CONVERSION),
    Item("S&peaker Database...", ID_ENCLOSURE_SPEAKERDB),
};
constexpr MenuItem kViewItems[] = {
    Item("&Toolbar", ID_VIEW_TOOLBAR),
    Item("&Status Bar", ID_VIEW_STATUS_BAR),
};
constexpr MenuItem kHelpItems[] = {
    Item("&Index", ID_HELP_INDEX),
    Item("&Using Help", ID_HELP_USING),
    Separator(),
    Item("&About Dovrek...", ID_APP_ABOUT),
};

constexpr MenuItem kFormMenuBar[] = {
    Popup("&File", kFileItems),
    Popup("&Enclosure", kEnclosureItems),
    Popup("&View", kViewItems),
    Popup("&Help", kHelpItems),
};
constexpr MenuItem kFrameMenuBar[] = {
    Popup("&File", kFrameFileItems),
    Popup("&View", kViewItems),
    Popup("&Help", kHelpItems),
};

// The workbench's menus: the same commands, with the file and window commands shown, the
// units, and the band-pass box under its own name. Recent files and the window list are
// placeholders that the frame names and hides as their lists require.
constexpr MenuItem kWorkbenchRecentFiles[] = {
    Item("&1", ID_FILE_MRU_FILE1),
    Item("&2", ID_FILE_MRU_FILE1 + 1),
    Item("&3", ID_FILE_MRU_FILE1 + 2),
    Item("&4", ID_FILE_MRU_FILE1 + 3),
};
constexpr MenuItem kWorkbenchFileItems[] = {
    Item("&New\tCtrl+N", ID_FILE_NEW),
    Item("&Open...\tCtrl+O", ID_FILE_OPEN),
    Item("&Save\tCtrl+S", ID_FILE_SAVE),
    Item("Save &As...", ID_FILE_SAVE_AS),
    Item("&Close", ID_FILE_CLOSE),
    Separator(),
    kWorkbenchRecentFiles[0],
    kWorkbenchRecentFiles[1],
    kWorkbenchRecentFiles[2],
    kWorkbenchRecentFiles[3],
    Separator(),
    Item("E&xit", ID_APP_EXIT),
};
constexpr MenuItem kWorkbenchFrameFileItems[] = {
    Item("&New\tCtrl+N", ID_FILE_NEW),
    Item("&Open...\tCtrl+O", ID_FILE_OPEN),
    Separator(),
    kWorkbenchRecentFiles[0],
    kWorkbenchRecentFiles[1],
    kWorkbenchRecentFiles[2],
    kWorkbenchRecentFiles[3],
    Separator(),
    Item("E&xit", ID_APP_EXIT),
};
constexpr MenuItem kWorkbenchEnclosureItems[] = {
    Item("&Sealed", ID_ENCLOSURE_SEALED, MF_CHECKED),
    Item("&Vented", ID_ENCLOSURE_VENTED),
    Item("Ba&nd-pass", ID_ENCLOSURE_REFLEX),
    Separator(),
    Item("&Box Calculations...", ID_ENCLOSURE_BOXCALC),
    Item("&Dimensions...", ID_ENCLOSURE_DIMENSIONS),
    Item("&Conversion...", ID_ENCLOSURE_CONVERSION),
    Item("S&peaker Database...", ID_ENCLOSURE_SPEAKERDB),
};
constexpr MenuItem kWorkbenchUnitsItems[] = {
    Item("Cubic &feet and inches", ID_UNITS_FORM, MF_CHECKED),
    Item("&Litres and centimetres", ID_UNITS_METRIC),
};
constexpr MenuItem kWorkbenchWindowItems[] = {
    Item("&Cascade", ID_WINDOW_CASCADE),
    Item("&Tile", ID_WINDOW_TILE_HORZ),
    Separator(),
    Item("&1", ID_WINDOW_FORM1),
    Item("&2", ID_WINDOW_FORM1 + 1),
    Item("&3", ID_WINDOW_FORM1 + 2),
    Item("&4", ID_WINDOW_FORM1 + 3),
    Item("&5", ID_WINDOW_FORM1 + 4),
    Item("&6", ID_WINDOW_FORM1 + 5),
    Item("&7", ID_WINDOW_FORM1 + 6),
    Item("&8", ID_WINDOW_FORM1 + 7),
    Item("&9", ID_WINDOW_FORM1 + 8),
};
constexpr MenuItem kWorkbenchMenuBar[] = {
    Popup("&File", kWorkbenchFileItems),     Popup("&Enclosure", kWorkbenchEnclosureItems),
    Popup("&Units", kWorkbenchUnitsItems),   Popup("&View", kViewItems),
    Popup("&Window", kWorkbenchWindowItems), Popup("&Help", kHelpItems),
};
constexpr MenuItem kWorkbenchFrameMenuBar[] = {
    Popup("&File", kWorkbenchFrameFileItems),
    Popup("&View", kViewItems),
    Popup("&Help", kHelpItems),
};

constexpr Menu kMenus[] = {
    {IDR_MAINFRAME, kFrameMenuBar},
    {IDR_BACKTYPE, kFormMenuBar},
    {IDR_WORKBENCH, kWorkbenchMenuBar},
    {IDR_WORKBENCH_FRAME, kWorkbenchFrameMenuBar},
};

constexpr KeyBinding kFrameKeys[] = {
    {VirtualKey::N, KM_CTRL, ID_FILE_NEW},        {VirtualKey::O, KM_CTRL, ID_FILE_OPEN},
    {VirtualKey::S, KM_CTRL, ID_FILE_SAVE},       {VirtualKey::P, KM_CTRL, ID_FILE_PRINT},
    {VirtualKey::Z, KM_CTRL, ID_EDIT_UNDO},       {VirtualKey::Back, KM_ALT, ID_EDIT_UNDO},
    {VirtualKey::X, KM_CTRL, ID_EDIT_CUT},        {VirtualKey::Delete, KM_SHIFT, ID_EDIT_CUT},
    {VirtualKey::C, KM_CTRL, ID_EDIT_COPY},       {VirtualKey::Insert, KM_CTRL, ID_EDIT_COPY},
    {VirtualKey::V, KM_CTRL, ID_EDIT_PASTE},      {VirtualKey::Insert, KM_SHIFT, ID_EDIT_PASTE},
    {VirtualKey::F6, KM_NONE, ID_NEXT_PANE},      {VirtualKey::F6, KM_SHIFT, ID_PREV_PANE},
    {VirtualKey::F1, KM_SHIFT, ID_CONTEXT_HELP},  {VirtualKey::F1, KM_NONE, ID_HELP},
    {VirtualKey::Escape, KM_NONE, ID_CANCEL_KEY},
};

// The workbench leaves the editing keys to the fields.
constexpr KeyBinding kWorkbenchKeys[] = {
    {VirtualKey::N, KM_CTRL, ID_FILE_NEW},       {VirtualKey::O, KM_CTRL, ID_FILE_OPEN},
    {VirtualKey::S, KM_CTRL, ID_FILE_SAVE},      {VirtualKey::P, KM_CTRL, ID_FILE_PRINT},
    {VirtualKey::F1, KM_SHIFT, ID_CONTEXT_HELP}, {VirtualKey::F1, KM_NONE, ID_HELP},
};

constexpr KeyTable kKeyTables[] = {
    {IDR_MAINFRAME, kFrameKeys},
    {IDR_WORKBENCH, kWorkbenchKeys},
};

// Commands that a toolbar button gives but no menu of the program lists.
constexpr MenuItem kUnlistedCommands[] = {
    {"&Print...", ID_FILE_PRINT, MF_NONE, {}},
    {"&Help", ID_CONTEXT_HELP, MF_NONE, {}},
};

std::string_view FindText(std::span<const MenuItem> items, int command) {
    for (const MenuItem& item : items) {
        if (item.command == command && (item.flags & (MF_POPUP | MF_SEPARATOR)) == 0) {
            return item.text;
        }
        if (const std::string_view found = FindText(item.items, command); !found.empty()) {
            return found;
        }
    }
    return {};
}

}  // namespace

const Menu* FindMenu(int id) {
    for (const Menu& m : kMenus) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

const KeyTable* FindKeyTable(int id) {
    for (const KeyTable& k : kKeyTables) {
        if (k.id == id)
            return &k;
    }
    return nullptr;
}

std::string_view CommandText(int command) {
    for (const Menu& m : kMenus) {
        if (const std::string_view text = FindText(m.items, command); !text.empty())
            return text;
    }
    return FindText(kUnlistedCommands, command);
}

}  // namespace dovrek::res
