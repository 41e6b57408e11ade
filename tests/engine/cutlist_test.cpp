// Worked values from cutlist_worked.py, which works each box out in exact decimals.
#include "engine/cutlist.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/design.h"

namespace dovrek {
namespace {

constexpr double kCubicFoot = 1728.0;
constexpr double kCubicFootCm = 28316.846592;

struct Sized {
    std::string width, height, depth;
};

Sized Shown(const BoxSides& s) {
    return {FormatResult(s.width), FormatResult(s.height), FormatResult(s.depth)};
}

struct PanelRow {
    int count;
    std::string length, width;
    friend bool operator==(const PanelRow&, const PanelRow&) = default;
};

void PrintTo(const PanelRow& p, std::ostream* os) {
    *os << p.count << " x " << p.length << " x " << p.width;
}

std::vector<PanelRow> Shown(const std::vector<Panel>& panels) {
    std::vector<PanelRow> rows;
    for (const Panel& p : panels) {
        rows.push_back({p.count, FormatResult(p.length), FormatResult(p.width)});
    }
    return rows;
}

struct BoxCase {
    const char* name;
    CutListRequest request;
    Sized inside, outside;
    std::vector<PanelRow> panels;
    std::string area;  // square feet or square metres
    std::string check;
    std::string deviation;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

CutListRequest Golden(double net, double wall, LengthUnit unit = LengthUnit::Inch) {
    CutListRequest r;
    r.unit = unit;
    r.wall = wall;
    r.main.net = net;
    return r;
}

CutListRequest Given(CutListRequest r, double width, double height = 0, double depth = 0) {
    r.shape.width = width;
    r.shape.height = height;
    r.shape.depth = depth;
    return r;
}

CutListRequest Furnished() {
    CutListRequest r = Golden(2 * kCubicFoot, 0.75);
    r.main.driver = 0.1 * kCubicFoot;
    r.main.vent = 0.05 * kCubicFoot;
    r.bracingPercent = 5;
    return r;
}

// A band-pass box: 0.57 cu. ft. behind the divider, 0.48 in front with a vent tube of 3.25 in.
// outside and 7.55 in. long.
constexpr double kBandPassVent = 62.63304916168588;  // pi 3.25^2 / 4 x 7.55

CutListRequest BandPass() {
    CutListRequest r = Golden(0.57 * kCubicFoot, 0.75);
    r.divided = true;
    r.front.net = 0.48 * kCubicFoot;
    r.front.vent = kBandPassVent;
    return r;
}

class CutListBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(CutListBoxes, GiveTheWorkedSizes) {
    const BoxCase& c = GetParam();
    const CutList list = WorkOutCutList(c.request);
    ASSERT_EQ(list.error, CutListError::None);
    const Sized inside = Shown(list.inside);
    const Sized outside = Shown(list.outside);
    EXPECT_EQ(inside.width + " x " + inside.height + " x " + inside.depth,
              c.inside.width + " x " + c.inside.height + " x " + c.inside.depth);
    EXPECT_EQ(outside.width + " x " + outside.height + " x " + outside.depth,
              c.outside.width + " x " + c.outside.height + " x " + c.outside.depth);
    EXPECT_EQ(Shown(list.panels), c.panels);
    EXPECT_EQ(FormatResult(list.panelArea / SquareUnitsPerShownArea(c.request.unit)), c.area);
    EXPECT_EQ(FormatResult(list.checkVolume), c.check);
    EXPECT_EQ(FormatResult(list.checkDeviationPercent), c.deviation);
    EXPECT_TRUE(list.checkPassed);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, CutListBoxes,
    testing::Values(BoxCase{"GoldenOneCubicFoot",
                            Golden(kCubicFoot, 0.75),
                            {"19.42", "12.00", "7.42"},
                            {"20.92", "13.50", "8.92"},
                            {{2, "20.92", "13.50"}, {2, "20.92", "7.42"}, {2, "12.00", "7.42"}},
                            "7.32",
                            "1729.16",
                            "0.07"},
                    BoxCase{"OutsideWidthAndHeight",
                            Given(Golden(kCubicFoot, 0.75), 16, 14),
                            {"14.50", "12.50", "9.53"},
                            {"16.00", "14.00", "11.03"},
                            {{2, "16.00", "14.00"}, {2, "16.00", "9.53"}, {2, "12.50", "9.53"}},
                            "6.88",
                            "1727.31",
                            "-0.04"},
                    BoxCase{"OutsideWidth",
                            Given(Golden(kCubicFoot, 0.75), 16),
                            {"14.50", "13.89", "8.58"},
                            {"16.00", "15.39", "10.08"},
                            {{2, "16.00", "15.39"}, {2, "16.00", "8.58"}, {2, "13.89", "8.58"}},
                            "6.98",
                            "1728.05",
                            "0.00"},
                    BoxCase{"GoldenOneCubicFootInCentimetres",
                            Golden(kCubicFootCm, 1.905, LengthUnit::Centimetre),
                            {"49.32", "30.48", "18.84"},
                            {"53.13", "34.29", "22.65"},
                            {{2, "53.13", "34.29"}, {2, "53.13", "18.84"}, {2, "30.48", "18.84"}},
                            "0.68",
                            "28321.67",
                            "0.02"},
                    BoxCase{"ThirtyLitresOutsideWidthAndHeight",
                            Given(Golden(30000, 1.8, LengthUnit::Centimetre), 45, 35),
                            {"41.40", "31.40", "23.08"},
                            {"45.00", "35.00", "26.68"},
                            {{2, "45.00", "35.00"}, {2, "45.00", "23.08"}, {2, "31.40", "23.08"}},
                            "0.67",
                            "30003.08",
                            "0.01"},
                    BoxCase{"DriverVentAndBracing",
                            Furnished(),
                            {"25.44", "15.72", "9.72"},
                            {"26.94", "17.22", "11.22"},
                            {{2, "26.94", "17.22"}, {2, "26.94", "9.72"}, {2, "15.72", "9.72"}},
                            "12.20",
                            "3887.19",
                            "-0.02"},
                    BoxCase{"BandPassWithDivider",
                            BandPass(),
                            {"20.21", "12.49", "7.72"},
                            {"21.71", "13.99", "9.22"},
                            {{2, "21.71", "13.99"},
                             {2, "21.71", "7.72"},
                             {2, "12.49", "7.72"},
                             {1, "12.49", "7.72"}},
                            "8.55",
                            "1876.39",
                            "-0.03"}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(CutList, AddsDisplacementsAndBracingToTheNetVolume) {
    const CutList list = WorkOutCutList(Furnished());
    EXPECT_DOUBLE_EQ(list.net, 2 * kCubicFoot);
    EXPECT_DOUBLE_EQ(list.bracing, 0.1 * kCubicFoot);
    EXPECT_DOUBLE_EQ(list.gross, 2.25 * kCubicFoot);
}

TEST(CutList, PlacesTheDividerBetweenTheChambers) {
    const CutList list = WorkOutCutList(BandPass());
    EXPECT_EQ(FormatResult(list.rearWidth), "10.22");
    EXPECT_EQ(FormatResult(list.frontWidth), "9.24");
}

TEST(CutList, FindsNoRoomWhenTheWallsFillAGivenSide) {
    struct Case {
        const char* name;
        CutListRequest request;
        CutListError error;
    };
    CutListRequest dividedNarrow = BandPass();
    dividedNarrow.shape = {{}, 2.2, 0};
    const Case cases[] = {
        {"width of two walls", Given(Golden(kCubicFoot, 0.75), 1.5), CutListError::NoRoomInWidth},
        {"height of two walls", Given(Golden(kCubicFoot, 0.75), 16, 1.5),
         CutListError::NoRoomInHeight},
        {"width that rounds to two walls", Given(Golden(kCubicFoot, 0.75), 1.504, 14),
         CutListError::NoRoomInWidth},
        {"no room for the divider", dividedNarrow, CutListError::NoRoomInWidth},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkOutCutList(c.request).error, c.error) << c.name;
    }
}

TEST(CutList, ReportsACheckBeyondTheToleranceForATinyBox) {
    // 8 cu. in.: inside 3.24 x 2.00 x 1.23 in., where a hundredth of the depth is almost
    // 1 % of the volume.
    const CutList list = WorkOutCutList(Golden(8, 0.75));
    ASSERT_EQ(list.error, CutListError::None);
    EXPECT_EQ(FormatResult(list.checkVolume), "7.97");
    EXPECT_EQ(FormatResult(list.checkDeviationPercent), "-0.38");
    EXPECT_FALSE(list.checkPassed);
}

TEST(CutList, VentTubesTakeUpTheirOutsideCylinder) {
    // Two tubes 3.25 in. across the outside and 9.27 in. long: 2 x pi 3.25^2 / 4 x 9.27.
    EXPECT_NEAR(VentTubeDisplacement(2, 3.25, 9.27), 153.80354059, 1e-6);
    EXPECT_EQ(VentTubeDisplacement(1, 3.25, 0.0), 0.0);
    EXPECT_EQ(VentTubeDisplacement(1, 3.25, -4.18), 0.0);
}

TEST(CutList, ReadsLengthsInSixteenths) {
    const std::pair<double, std::string> cases[] = {
        {20.92, "20 15/16"},
        {13.5, "13 1/2"},
        {12.0, "12"},
        {7.42, "7 7/16"},
        {0.4375, "7/16"},
        {0.01, "0"},
        {7.97, "8"},
        {8.25, "8 1/4"},
        {1e20, "100000000000000000000"},
        {-1.5, "-1 1/2"},
        {-0.01, "0"},
        {-0.0, "0"},
        {0x1p52 - 0.5, "4503599627370495 1/2"},
        // The largest double is a whole number of 309 digits, written out.
        {-std::numeric_limits<double>::max(),
         "-179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
         "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
         "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
         "797826204144723168738177180919299881250404026184124858368"},
        {std::numeric_limits<double>::infinity(), "Infinite"},
        {-std::numeric_limits<double>::infinity(), "-Infinite"},
        {std::numeric_limits<double>::quiet_NaN(), "Undefined"},
    };
    for (const auto& [inches, text] : cases) {
        EXPECT_EQ(SixteenthsText(inches), text) << inches;
    }
}

}  // namespace
}  // namespace dovrek
