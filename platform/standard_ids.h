// The framework's standard ids: dialog buttons, commands, status-bar indicators, control
// bars and the strings the window layer looks up itself. Programs number their own around
// them.
#pragma once

namespace dovrek::res {

// Standard dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;

// Framework commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;  // the recent files 1 to 4: 57616 to 57619
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_INDEX = 57666;
inline constexpr int ID_HELP_USING = 57667;
inline constexpr int ID_CONTEXT_HELP = 57668;
inline constexpr int ID_HELP = 57669;
inline constexpr int ID_DEFAULT_HELP = 57670;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status-bar indicators.
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;

// Strings the framework asks the program's string table for.
inline constexpr int IDS_APP_TITLE = 57344;
inline constexpr int IDS_IDLE_MESSAGE = 57345;
inline constexpr int IDS_HELP_MODE_MESSAGE = 57346;
inline constexpr int IDS_FILE_OPEN_TITLE = 3001;
inline constexpr int IDS_FILE_SAVE_AS_TITLE = 3002;
inline constexpr int IDS_ALL_FILES_FILTER = 3003;

// Control bars.
inline constexpr int IDW_TOOLBAR = 59392;
inline constexpr int IDW_STATUS_BAR = 59393;

}  // namespace dovrek::res
