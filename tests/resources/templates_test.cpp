#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "resources/ids.h"
#include "resources/imprint_data.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

const DialogTemplate& Template(int id) {
    const DialogTemplate* t = FindDialogTemplate(id);
    if (t == nullptr)
        throw std::runtime_error("no template " + std::to_string(id));
    return *t;
}

const ControlTemplate* FindControl(const DialogTemplate& t, int id) {
    for (const ControlTemplate& c : t.controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

class EveryTemplate : public testing::TestWithParam<int> {};

TEST_P(EveryTemplate, IsWellFormed) {
    const DialogTemplate& t = Template(GetParam());
    EXPECT_EQ(t.fontName, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    ASSERT_FALSE(t.controls.empty());

    std::set<int> ids;
    int defaults = 0;
    for (const ControlTemplate& c : t.controls) {
        SCOPED_TRACE("control " + std::to_string(c.id) + " \"" + std::string(c.text) + "\"");
        if (c.id != IDC_STATIC) {
            EXPECT_TRUE(ids.insert(c.id).second) << "id used twice";
        }
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        EXPECT_GT(c.cx, 0);
        EXPECT_GT(c.cy, 0);
        EXPECT_LE(c.x + c.cx, t.cx);
        EXPECT_LE(c.y + c.cy, t.cy);
        if (c.kind == ControlKind::DefPushButton)
            ++defaults;
        if (c.kind == ControlKind::Custom) {
            EXPECT_FALSE(c.className.empty());
        } else {
            EXPECT_TRUE(c.className.empty());
        }
    }
    EXPECT_EQ(defaults, 1) << "one default button per dialog";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryTemplate,
                         testing::Values(IDD_ABOUTBOX, IDD_BACKVIEW, IDD_DIMENSIONS, IDD_VOLUME,
                                         IDD_CONVERT, IDD_IDLESCREEN, IDD_SUITABILITY));

TEST(Templates, OnlyTheProgramsIdsHaveOne) {
    EXPECT_EQ(FindDialogTemplate(0), nullptr);
    EXPECT_EQ(FindDialogTemplate(IDB_LOGO), nullptr);
}

// The controls that keyboard navigation reaches, in template order.
std::vector<int> NavigableIds(const DialogTemplate& t) {
    std::vector<int> ids;
    for (const ControlTemplate& c : t.controls) {
        if ((c.style & CS_TABSTOP) != 0 || c.kind == ControlKind::RadioButton)
            ids.push_back(c.id);
    }
    return ids;
}

TEST(DesignForm, TabOrderFollowsTheInputs) {
    const std::vector<int> expected = {
        IDC_VAS,
        IDC_FS,
        IDC_QES,
        IDC_QTS,
        IDC_QTC,
        IDC_VENTDIAM,
        IDC_VENTCOUNT,
        IDC_SVALUE,
        IDC_F3L,
        IDC_SPEAKERCOUNT,
        IDC_ACOUSTIC_COUPLED,
        IDC_ISOBARIC,
        IDC_ACOUSTIC_ISOBARIC,
        IDC_BOXVOLUME,
        IDC_F3,
        IDC_BOXFREQ,
        IDC_RIPPLE,
        IDC_VENTLENGTH,
        IDC_FRONTBOXVOL,
        IDC_GAIN,
        IDC_CALCULATE,
        IDC_SUITABILITY,
    };
    EXPECT_EQ(NavigableIds(Template(IDD_BACKVIEW)), expected);
}

TEST(DesignForm, RadioGroupIsOneTabStop) {
    const DialogTemplate& t = Template(IDD_BACKVIEW);
    EXPECT_EQ(FindControl(t, IDC_ACOUSTIC_COUPLED)->style, CS_GROUP | CS_TABSTOP);
    EXPECT_EQ(FindControl(t, IDC_ISOBARIC)->style, CS_NONE);
    EXPECT_EQ(FindControl(t, IDC_ACOUSTIC_ISOBARIC)->style, CS_NONE);
    // The control after the last radio button starts a group, so the radio group ends there.
    const auto last = std::find_if(t.controls.begin(), t.controls.end(),
                                   [](const auto& c) { return c.id == IDC_ACOUSTIC_ISOBARIC; });
    ASSERT_NE(last + 1, t.controls.end());
    const auto next = std::find_if(last + 1, t.controls.end(),
                                   [](const auto& c) { return (c.style & CS_GROUP) != 0; });
    EXPECT_TRUE(std::all_of(last + 1, next, [](const auto& c) {
        return c.kind != ControlKind::RadioButton && (c.style & CS_TABSTOP) == 0;
    }));
}

TEST(DesignForm, EditsAndLabelsHaveTheirShape) {
    std::set<int> readOnly;
    int edits = 0;
    for (const ControlTemplate& c : Template(IDD_BACKVIEW).controls) {
        SCOPED_TRACE(c.id);
        if (c.kind == ControlKind::Edit) {
            ++edits;
            EXPECT_EQ(c.cx, 40);
            EXPECT_EQ(c.cy, 13);
            EXPECT_EQ(c.style & (CS_TABSTOP | CS_AUTOHSCROLL), CS_TABSTOP | CS_AUTOHSCROLL);
            if ((c.style & CS_READONLY) != 0)
                readOnly.insert(c.id);
        }
        if (c.kind == ControlKind::Static) {
            EXPECT_EQ(c.cy, 8);
        }
        if ((c.style & CS_HIDDEN) != 0) {
            EXPECT_EQ(c.id, IDC_STATIC) << "only the unused curve labels are hidden";
        }
    }
    EXPECT_EQ(edits, 17);  // one per text of the design record
    EXPECT_EQ(readOnly, (std::set<int>{IDC_F3, IDC_BOXFREQ, IDC_RIPPLE, IDC_VENTLENGTH}));
    EXPECT_EQ(FindControl(Template(IDD_BACKVIEW), IDC_CALCULATE)->kind, ControlKind::DefPushButton);
}

TEST(DesignForm, LabelsOfTheSwitchedRowsCarryTheirText) {
    struct Case {
        int id;
        std::string_view text;
    };
    const Case cases[] = {
        {IDC_QTC_LABEL, "Cabinet Q (Qtc):"},   {IDC_VENTDIAM_UNIT, "in."},
        {IDC_F3L_LABEL, "3dB Rolloff (F3L):"}, {IDC_BOXFREQ_LABEL, "Box Frequency:"},
        {IDC_FRONTBOXVOL_UNIT, "cu. ft."},     {IDC_GAIN_UNIT, "dB"},
        {IDC_SUITABILITY, "Suitability..."},   {IDC_RESULTS_GROUP, "Results"},
        {IDC_PARAMETERS_GROUP, "Parameters"},  {IDC_ACOUSTIC_ISOBARIC, "Acoustic/Isobaric"},
    };
    for (const Case& c : cases) {
        const ControlTemplate* control = FindControl(Template(IDD_BACKVIEW), c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->text, c.text);
    }
}

TEST(UtilityDialogs, KeepTheirTabOrder) {
    EXPECT_EQ(NavigableIds(Template(IDD_VOLUME)),
              (std::vector<int>{IDC_VOLUME, IDC_CUBICFEET, IDC_CUBICINCHES, IDOK, IDCANCEL}));
    EXPECT_EQ(NavigableIds(Template(IDD_DIMENSIONS)),
              (std::vector<int>{IDC_WIDTH, IDC_HEIGHT, IDC_LENGTH, IDC_CUBICFEET, IDC_CUBICINCHES,
                                IDOK}));
    EXPECT_EQ(NavigableIds(Template(IDD_CONVERT)),
              (std::vector<int>{IDC_FEETINCHES_SOURCE, IDC_FEETINCHES_RESULT, IDC_FEET_TO_INCHES,
                                IDC_INCHES_TO_FEET, IDC_LITERSFEET_SOURCE, IDC_LITERSFEET_RESULT,
                                IDC_LITERS_TO_FEET, IDC_FEET_TO_LITERS, IDOK}));
    // Target and current volume are shown only; the converter's results stay editable.
    EXPECT_EQ(FindControl(Template(IDD_DIMENSIONS), IDC_TARGETVOLUME)->style, CS_READONLY);
    EXPECT_EQ(FindControl(Template(IDD_DIMENSIONS), IDC_CURRENTVOLUME)->style, CS_READONLY);
    EXPECT_EQ(FindControl(Template(IDD_CONVERT), IDC_FEETINCHES_RESULT)->style & CS_READONLY, 0u);
    EXPECT_EQ(FindControl(Template(IDD_CONVERT), IDC_FEET_TO_INCHES)->style, CS_GROUP);
}

TEST(Suitability, OkTakesTheFocusAndVerdictsShareOnePlace) {
    const DialogTemplate& t = Template(IDD_SUITABILITY);
    EXPECT_EQ(t.controls.front().id, IDOK);
    EXPECT_EQ(t.controls.front().kind, ControlKind::DefPushButton);
    EXPECT_NE(FindControl(t, IDC_EBP)->style & CS_READONLY, 0u);
    const ControlTemplate* sealed = FindControl(t, IDC_VERDICT_SEALED);
    for (int id : {IDC_VERDICT_VENTED, IDC_VERDICT_FLEXIBLE}) {
        const ControlTemplate* other = FindControl(t, id);
        EXPECT_EQ(std::tie(other->x, other->y, other->cx, other->cy),
                  std::tie(sealed->x, sealed->y, sealed->cx, sealed->cy));
    }
    EXPECT_EQ(FindControl(t, IDC_VERDICT_VENTED)->text, "- Most suitable for vented cabinet");
}

TEST(AttractScreen, ImprintControlsMatchTheirInitialisationData) {
    const DialogTemplate& t = Template(IDD_IDLESCREEN);
    const auto imprints = FindImprintProperties(IDD_IDLESCREEN);
    ASSERT_EQ(imprints.size(), 3u);
    int previousHeight = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < imprints.size(); ++i) {
        const ImprintProperties& p = imprints[i];
        const ControlTemplate& c = t.controls[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(c.id, p.id);
        EXPECT_EQ(c.kind, ControlKind::Custom);
        EXPECT_EQ(c.className, "VBControl");
        EXPECT_EQ(c.text, "FPIMPRNT.VBX;fpVbImprint;" + std::string(p.caption));
        EXPECT_EQ(c.style, CS_TABSTOP | CS_CLIPSIBLINGS);
        EXPECT_EQ(p.font.faceName, "Times New Roman");
        EXPECT_EQ(p.font.weight, 700);
        EXPECT_LT(previousHeight, p.font.height) << "each line is smaller than the one before";
        previousHeight = p.font.height;
        ASSERT_EQ(p.colors.size(), 11u);
        EXPECT_EQ(p.colors[0], 0xC0C0C0u);
        EXPECT_EQ(p.colors[3], 0xFFFFFFu);
        EXPECT_EQ(p.colors[4], 0x808080u);
    }
    EXPECT_EQ(imprints[0].name, "IDC_IMPRINT1");
    EXPECT_EQ(imprints[0].font.height, -720);
    EXPECT_EQ(FindControl(t, ID_APP_ABOUT)->text, "About....");
    EXPECT_TRUE(FindImprintProperties(IDD_ABOUTBOX).empty());
}

}  // namespace
}  // namespace dovrek::res
