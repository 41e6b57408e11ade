// Resource numbers: dialogs, controls, commands, menus, bitmaps, icons and strings.
// Code refers to every window and text by these names; the framework's own are in
// platform/standard_ids.h.
#pragma once

#include "platform/standard_ids.h"

namespace dovrek::res {

// Dialog templates, menus, icons, bitmaps and the key table.
inline constexpr int IDR_MAINFRAME = 2;  // caption string, menu, key table, icon, toolbar bitmap
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_BACKVIEW = 102;  // the design form
inline constexpr int IDR_BACKTYPE = 105;  // document type: menu 105 and icon 105
// The workbench's menus and key table: 120 while a form window exists, 121 before.
inline constexpr int IDR_WORKBENCH = 120;
inline constexpr int IDR_WORKBENCH_FRAME = 121;
inline constexpr int IDD_DIMENSIONS = 106;
inline constexpr int IDD_VOLUME = 107;
inline constexpr int IDD_CONVERT = 108;
inline constexpr int IDD_IDLESCREEN = 109;
inline constexpr int IDB_LOGO = 112;
inline constexpr int IDD_SUITABILITY = 114;

// Design form (template 102).
inline constexpr int IDC_QTC_LABEL = 1004;
inline constexpr int IDC_QTC = 1005;
inline constexpr int IDC_VENTCOUNT_LABEL = 1006;
inline constexpr int IDC_VENTCOUNT = 1007;
inline constexpr int IDC_VENTDIAM_LABEL = 1008;
inline constexpr int IDC_VENTDIAM = 1009;
inline constexpr int IDC_SPEAKERCOUNT = 1010;
inline constexpr int IDC_ACOUSTIC_COUPLED = 1011;
inline constexpr int IDC_ISOBARIC = 1012;
inline constexpr int IDC_QTS = 1016;
inline constexpr int IDC_QES = 1017;
inline constexpr int IDC_FS = 1018;
inline constexpr int IDC_VAS = 1019;
inline constexpr int IDC_BOXVOLUME = 1022;
inline constexpr int IDC_F3 = 1023;
inline constexpr int IDC_BOXFREQ_LABEL = 1024;
inline constexpr int IDC_BOXFREQ = 1025;
inline constexpr int IDC_RIPPLE = 1026;
inline constexpr int IDC_VENTLENGTH = 1027;
inline constexpr int IDC_FRONTBOXVOL = 1028;
inline constexpr int IDC_VENTLENGTH_LABEL = 1030;
inline constexpr int IDC_RIPPLE_LABEL = 1031;
inline constexpr int IDC_VENTDIAM_UNIT = 1058;
inline constexpr int IDC_BOXFREQ_UNIT = 1059;
inline constexpr int IDC_RIPPLE_UNIT = 1060;
inline constexpr int IDC_VENTLENGTH_UNIT = 1061;
inline constexpr int IDC_CALCULATE = 1069;
inline constexpr int IDC_RESULTS_GROUP = 1078;
inline constexpr int IDC_PARAMETERS_GROUP = 1079;
inline constexpr int IDC_SVALUE_LABEL = 1081;
inline constexpr int IDC_SVALUE = 1082;
inline constexpr int IDC_F3L_LABEL = 1083;
inline constexpr int IDC_F3L = 1084;
inline constexpr int IDC_FRONTBOXVOL_LABEL = 1085;
inline constexpr int IDC_FRONTBOXVOL_UNIT = 1086;
inline constexpr int IDC_GAIN = 1087;
inline constexpr int IDC_GAIN_LABEL = 1088;
inline constexpr int IDC_GAIN_UNIT = 1089;
inline constexpr int IDC_SUITABILITY = 1090;
inline constexpr int IDC_F3L_UNIT = 1091;
inline constexpr int IDC_ACOUSTIC_ISOBARIC = 1092;

// Dimension dialogs (templates 106 and 107).
inline constexpr int IDC_TARGETVOLUME = 1034;
inline constexpr int IDC_CURRENTVOLUME = 1035;
inline constexpr int IDC_WIDTH = 1036;
inline constexpr int IDC_HEIGHT = 1037;
inline constexpr int IDC_LENGTH = 1038;
inline constexpr int IDC_CUBICFEET = 1039;
inline constexpr int IDC_CUBICINCHES = 1040;
inline constexpr int IDC_VOLUME = 1041;

// Unit converter (template 108).
inline constexpr int IDC_LITERSFEET_SOURCE = 1042;
inline constexpr int IDC_INCHES_TO_FEET = 1045;
inline constexpr int IDC_FEET_TO_INCHES = 1046;
inline constexpr int IDC_FEETINCHES_SOURCE_UNIT = 1047;
inline constexpr int IDC_FEETINCHES_RESULT_UNIT = 1048;
inline constexpr int IDC_FEETINCHES_RESULT = 1049;
inline constexpr int IDC_LITERS_TO_FEET = 1050;
inline constexpr int IDC_FEET_TO_LITERS = 1051;
inline constexpr int IDC_LITERSFEET_SOURCE_UNIT = 1052;
inline constexpr int IDC_LITERSFEET_RESULT_UNIT = 1053;
inline constexpr int IDC_LITERSFEET_RESULT = 1054;
inline constexpr int IDC_FEETINCHES_SOURCE = 1055;

// Cabinet suitability (template 114).
inline constexpr int IDC_EBP = 1062;
inline constexpr int IDC_VERDICT_SEALED = 1063;
inline constexpr int IDC_VERDICT_VENTED = 1064;
inline constexpr int IDC_VERDICT_FLEXIBLE = 1065;

// Attract screen (template 109).
inline constexpr int IDC_IMPRINT1 = 1066;
inline constexpr int IDC_IMPRINT5 = 1071;
inline constexpr int IDC_IMPRINT7 = 1072;

// Commands of the Enclosure menu.
inline constexpr int ID_ENCLOSURE_BOXCALC = 32771;
inline constexpr int ID_ENCLOSURE_DIMENSIONS = 32772;
inline constexpr int ID_ENCLOSURE_CONVERSION = 32773;
inline constexpr int ID_ENCLOSURE_SPEAKERDB = 32774;
inline constexpr int ID_ENCLOSURE_SEALED = 32775;
inline constexpr int ID_ENCLOSURE_VENTED = 32776;
inline constexpr int ID_ENCLOSURE_REFLEX = 32777;
inline constexpr int ID_CANCEL_KEY = 32768;  // Esc in the key table; nothing handles it

// The workbench's Units menu.
inline constexpr int ID_UNITS_FORM = 32790;
inline constexpr int ID_UNITS_METRIC = 32791;

// The workbench's Window menu lists the first nine form windows, 65280 up.
inline constexpr int ID_WINDOW_FORM1 = 65280;
inline constexpr int kWindowListSize = 9;

// The program's texts for the framework's messages; 3000 up is used by nothing else, and
// the window layer's own dialogs take 3001 to 3003 (platform/standard_ids.h).
inline constexpr int IDS_HELP_LAUNCH_FAILED = 3000;
inline constexpr int IDS_UNTITLED = 3004;
inline constexpr int IDS_FAILED_TO_OPEN_DOC = 3005;  // %1: the file's name
inline constexpr int IDS_FAILED_TO_SAVE_DOC = 3006;  // %1: the file's name, %2: why
inline constexpr int IDS_SAVE_CHANGES = 3007;        // %1: the design's name
inline constexpr int IDS_DESIGNS_FILTER = 3008;
inline constexpr int IDS_WORKBENCH_MODE = 3009;  // the About box's line in the workbench

}  // namespace dovrek::res
