// Where every control of the templates sits and how large it is, in dialog units, against
// the layout tables written out by hand: a control one unit off shows in no other test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

// A control as the layout tables give it; an empty text stands for any text (the About box's
// address lines), a width of 0 for a size the tables leave open (the form's labels).
struct Placed {
    int id;
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;
    bool hidden = false;
};

using K = ControlKind;
constexpr int S = IDC_STATIC;

// One control of the template per row, found by id, kind, text and place; none left over.
void ExpectPlaced(int templateId, const std::vector<Placed>& rows) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    ASSERT_NE(t, nullptr);
    std::vector<bool> used(t->controls.size(), false);
    for (const Placed& row : rows) {
        SCOPED_TRACE("control " + std::to_string(row.id) + " \"" + std::string(row.text) +
                     "\" at " + std::to_string(row.x) + "," + std::to_string(row.y));
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < t->controls.size() && !found; ++i) {
            const ControlTemplate& c = t->controls[i];
            if (!used[i] && c.id == row.id && c.kind == row.kind && c.x == row.x && c.y == row.y &&
                (row.text.empty() || c.text == row.text)) {
                found = i;
            }
        }
        ASSERT_TRUE(found) << "no such control";
        used[*found] = true;
        const ControlTemplate& c = t->controls[*found];
        if (row.cx != 0) {
            EXPECT_EQ(c.cx, row.cx);
        }
        EXPECT_EQ(c.cy, row.cy);
        EXPECT_EQ((c.style & CS_HIDDEN) != 0, row.hidden);
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        EXPECT_TRUE(used[i]) << "control " << t->controls[i].id << " \"" << t->controls[i].text
                             << "\" is in no table";
    }
}

void ExpectSize(int templateId, int cx, int cy) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cx, cx);
    EXPECT_EQ(t->cy, cy);
}

TEST(Placement, AboutBox) {
    ExpectSize(IDD_ABOUTBOX, 217, 119);
    EXPECT_EQ(FindDialogTemplate(IDD_ABOUTBOX)->x, 34);
    EXPECT_EQ(FindDialogTemplate(IDD_ABOUTBOX)->y, 22);
    ExpectPlaced(IDD_ABOUTBOX,
                 {
                     {S, K::Icon, "2", 11, 17, 18, 20},
                     {S, K::Static, "For information regarding upgrades", 52, 11, 114, 8},
                     {S, K::Static, "to this program, call or write:", 62, 20, 94, 8},
                     {S, K::Static, "", 61, 42, 95, 8},
                     {S, K::Static, "", 71, 50, 75, 8},
                     {S, K::Static, "", 57, 58, 103, 8},
                     {S, K::Static, "", 94, 66, 29, 8},
                     {S, K::Static, "", 73, 74, 70, 8},
                     {S, K::Static, "", 74, 82, 68, 8},
                     {S, K::Static, "", 80, 100, 58, 8},
                     {IDOK, K::DefPushButton, "OK", 176, 6, 32, 14},
                 });
}

TEST(Placement, DesignForm) {
    ExpectSize(IDD_BACKVIEW, 357, 243);
    ExpectPlaced(IDD_BACKVIEW,
                 {
                     {1079, K::GroupBox, "Parameters", 6, 1, 128, 146},
                     {S, K::Static, "Volume (Vas):", 9, 15, 0, 8},
                     {1019, K::Edit, "", 70, 12, 40, 13},
                     {S, K::Static, "cu. ft.", 111, 15, 0, 8},
                     {S, K::Static, "Resonance (Fs):", 9, 31, 0, 8},
                     {1018, K::Edit, "", 70, 27, 40, 13},
                     {S, K::Static, "Hz", 111, 30, 0, 8},
                     {S, K::Static, "Electrical Q (Qes):", 9, 45, 0, 8},
                     {1017, K::Edit, "", 70, 42, 40, 13},
                     {S, K::Static, "Speaker Q (Qts):", 9, 60, 0, 8},
                     {1016, K::Edit, "", 70, 57, 40, 13},
                     {1004, K::Static, "Cabinet Q (Qtc):", 9, 74, 0, 8},
                     {1005, K::Edit, "", 70, 72, 40, 13},
                     {1008, K::Static, "Vent Diam.:", 9, 89, 0, 8},
                     {1009, K::Edit, "", 70, 86, 40, 13},
                     {1058, K::Static, "in.", 111, 89, 0, 8},
                     {1006, K::Static, "Number of Vents:", 9, 103, 0, 8},
                     {1007, K::Edit, "", 70, 101, 40, 13},
                     {1081, K::Static, "S Value:", 9, 118, 0, 8},
                     {1082, K::Edit, "", 70, 116, 40, 13},
                     {1083, K::Static, "3dB Rolloff (F3L):", 9, 133, 0, 8},
                     {1084, K::Edit, "", 70, 130, 40, 13},
                     {1091, K::Static, "Hz", 111, 134, 0, 8},

                     {S, K::GroupBox, "Configuration", 6, 154, 128, 59},
                     {S, K::Static, "Number of Speakers:", 12, 166, 69, 8},
                     {1010, K::Edit, "", 84, 164, 40, 13},
                     {1011, K::RadioButton, "Acoustic Coupled", 11, 178, 68, 10},
                     {1012, K::RadioButton, "Isobaric", 11, 188, 37, 10},
                     {1092, K::RadioButton, "Acoustic/Isobaric", 11, 198, 69, 10},

                     {1078, K::GroupBox, "Results", 149, 2, 128, 113},
                     {S, K::Static, "Box Volume: ", 153, 14, 0, 8},
                     {1022, K::Edit, "", 205, 14, 40, 13},
                     {S, K::Static, "cu. ft.", 247, 17, 0, 8},
                     {S, K::Static, "F3 Point:", 153, 30, 0, 8},
                     {1023, K::Edit, "", 205, 28, 40, 13},
                     {S, K::Static, "Hz", 247, 30, 0, 8},
                     {1024, K::Static, "Box Frequency:", 153, 46, 0, 8},
                     {1025, K::Edit, "", 205, 42, 40, 13},
                     {1059, K::Static, "Hz", 247, 46, 0, 8},
                     {1031, K::Static, "Ripple:", 153, 60, 0, 8},
                     {1026, K::Edit, "", 205, 56, 40, 13},
                     {1060, K::Static, "dB", 247, 60, 0, 8},
                     {1030, K::Static, "Vent Length:", 153, 73, 0, 8},
                     {1027, K::Edit, "", 205, 71, 40, 13},
                     {1061, K::Static, "in.", 247, 73, 0, 8},
                     {1085, K::Static, "Front Box Vol.:", 153, 87, 0, 8},
                     {1028, K::Edit, "", 205, 85, 40, 13},
                     {1086, K::Static, "cu. ft.", 247, 87, 0, 8},
                     {1088, K::Static, "Gain:", 153, 101, 0, 8},
                     {1087, K::Edit, "", 205, 99, 40, 13},
                     {1089, K::Static, "dB", 247, 102, 0, 8},

                     {1069, K::DefPushButton, "Calculate", 283, 6, 50, 14},
                     {1090, K::PushButton, "Suitability...", 283, 22, 50, 14},

                     // The response curve's caption and axis labels, created hidden.
                     {S, K::Static, "Frequency Response Curve:", 149, 116, 0, 8, true},
                     {S, K::Static, "6", 142, 122, 0, 8, true},
                     {S, K::Static, "0", 142, 139, 0, 8, true},
                     {S, K::Static, "-6", 139, 156, 0, 8, true},
                     {S, K::Static, "-12", 136, 173, 0, 8, true},
                     {S, K::Static, "-18", 136, 190, 0, 8, true},
                     {S, K::Static, "-24", 136, 207, 0, 8, true},
                     {S, K::Static, "-30", 136, 224, 0, 8, true},
                     {S, K::Static, "1", 150, 235, 0, 8, true},
                     {S, K::Static, "10", 190, 235, 0, 8, true},
                     {S, K::Static, "100", 230, 235, 0, 8, true},
                     {S, K::Static, "1000", 268, 235, 0, 8, true},
                 });
}

TEST(Placement, CalculateDimensions) {
    ExpectSize(IDD_DIMENSIONS, 185, 130);
    ExpectPlaced(IDD_DIMENSIONS, {
                                     {1036, K::Edit, "", 65, 68, 53, 13},
                                     {1037, K::Edit, "", 65, 83, 53, 13},
                                     {1038, K::Edit, "", 65, 98, 53, 13},
                                     {1039, K::RadioButton, "cu. ft.", 123, 31, 35, 10},
                                     {1040, K::RadioButton, "cu. in.", 123, 43, 35, 10},
                                     {IDOK, K::DefPushButton, "OK", 129, 6, 50, 14},
                                     {1034, K::Edit, "", 65, 28, 54, 13},
                                     {1035, K::Edit, "", 65, 43, 54, 13},
                                     {S, K::Static, "Target Volume:", 9, 30, 51, 8},
                                     {S, K::Static, "Width (in.):", 24, 70, 38, 8},
                                     {S, K::Static, "Height (in.):", 24, 85, 40, 8},
                                     {S, K::Static, "Length (in.):", 24, 100, 41, 8},
                                     {S, K::Static, "Current Volume:", 9, 45, 53, 8},
                                 });
}

TEST(Placement, VolumeEntry) {
    ExpectSize(IDD_VOLUME, 185, 57);
    ExpectPlaced(IDD_VOLUME, {
                                 {1041, K::Edit, "", 39, 10, 66, 13},
                                 {1039, K::RadioButton, "cu. ft.", 39, 26, 35, 10},
                                 {1040, K::RadioButton, "cu. in.", 39, 38, 35, 10},
                                 {IDOK, K::DefPushButton, "OK", 129, 6, 50, 14},
                                 {IDCANCEL, K::PushButton, "Cancel", 129, 23, 50, 14},
                                 {S, K::Static, "Volume:", 10, 12, 27, 8},
                             });
}

TEST(Placement, ConvertUnits) {
    ExpectSize(IDD_CONVERT, 182, 148);
    ExpectPlaced(IDD_CONVERT, {
                                  {1055, K::Edit, "", 43, 20, 40, 13},
                                  {1049, K::Edit, "", 118, 20, 40, 13},
                                  {1046, K::RadioButton, "cu. ft. --> cu. in.", 57, 36, 65, 10},
                                  {1045, K::RadioButton, "cu. in. --> cu. ft.", 57, 48, 65, 10},
                                  {1042, K::Edit, "", 43, 80, 40, 13},
                                  {1054, K::Edit, "", 118, 80, 40, 13},
                                  {1050, K::RadioButton, "liters --> cu. ft.", 57, 96, 65, 10},
                                  {1051, K::RadioButton, "cu. ft. --> liters", 57, 108, 65, 10},
                                  {IDOK, K::DefPushButton, "OK", 13, 129, 50, 14},
                                  {S, K::GroupBox, "cu. ft. <--> cu. in.", 13, 4, 153, 56},
                                  {1047, K::Static, "cu. ft.", 20, 21, 22, 8},
                                  {1048, K::Static, "cu. in.", 93, 21, 24, 8},
                                  {S, K::GroupBox, "liters <--> cu. ft.", 13, 64, 153, 56},
                                  {1052, K::Static, "liters", 20, 82, 22, 8},
                                  {1053, K::Static, "cu. ft.", 93, 82, 24, 8},
                              });
}

}  // namespace
}  // namespace dovrek::res
