// Worked values from cutlist_worked.py, which works each box out in exact decimals.
#include "engine/cutlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/design.h"

namespace dovrek {
namespace {

// Runs the box calculator on cabinet requests and compares its answers with figures worked out
// beforehand. Small builders fill a request, WorkOutCutList turns it into sizes, panels, volumes
// and fit problems, and Shown or FormatResult turns those numbers into the text a user reads.
// Comparing that text pins the rounding as well as the sums. Volumes are in cubic inches or cubic
// centimetres according to the request's unit, and tests divide by a cubic foot where the expected
// figure is in feet. The later tests cover free and given sides, the baffle, the fit of drivers
// and vents, tuning and slot vents.
constexpr double kCubicFoot = 1728.0;
// The same cubic foot in centimetres, 1728 x 2.54^3, so the metric golden case describes the box
// of the inch case.
constexpr double kCubicFootCm = 28316.846592;

struct Sized {
    std::string width, height, depth;
};

// Turns sides into display text, so a comparison is exact at the shown hundredth and needs no
// tolerance.
Sized Shown(const BoxSides& s) {
    return {FormatResult(s.width), FormatResult(s.height), FormatResult(s.depth)};
}

struct PanelRow {
    int count;
    std::string length, width;
    // Lets EXPECT_EQ compare whole vectors of rows. Row order counts, so the expected lists must
    // follow the order in which the calculator emits its panels.
    friend bool operator==(const PanelRow&, const PanelRow&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PanelRow. Without it a failed comparison would print raw bytes in place of sizes.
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

// One worked box. The cases fill it by position, so a new field in the middle shifts the ones
// after it. The name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces.
struct BoxCase {
    const char* name;
    CutListRequest request;
    Sized inside, outside;
    std::vector<PanelRow> panels;
    std::string area;  // square feet or square metres
    // Volume of the box as cut, from the rounded inside sizes, in the request's cubic units: 19.42
    // x 12.00 x 7.42 = 1729.16.
    std::string check;
    // Percent by which the check volume misses the gross volume: 1729.16 against 1728 is 0.07.
    std::string deviation;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Asks for a net volume and gives no sides, which leaves the calculator to its own proportions.
// For one cubic foot they come out as 19.42 : 12.00 : 7.42, about 1.618 : 1 : 0.618.
CutListRequest Golden(double net, double wall, LengthUnit unit = LengthUnit::Inch) {
    CutListRequest r;
    r.unit = unit;
    r.wall = wall;
    r.main.net = net;
    return r;
}

// Fixes outside sizes on a copy of the request, so calls can be nested around Golden. A zero
// leaves that side free for the calculator to solve, which is how a later side is given without an
// earlier one.
CutListRequest Given(CutListRequest r, double width, double height = 0, double depth = 0) {
    r.shape.width = width;
    r.shape.height = height;
    r.shape.depth = depth;
    return r;
}

// Bracing is a percentage of the net volume, not of the sum with driver and vent: 5 % of 2 cu. ft.
// is 0.1, so the gross is 2 + 0.1 + 0.05 + 0.1 = 2.25 cu. ft.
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

// The main chamber is the rear one. The vent adds only to the front, so the air needed is 0.57 +
// 0.48 cu. ft. and 62.63 cu. in., 1877.03 cu. in. together, with the divider's thickness on top of
// that in the width.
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
    // Stops here on an error, since the sizes below mean nothing without a solved box.
    ASSERT_EQ(list.error, CutListError::None);
    const Sized inside = Shown(list.inside);
    const Sized outside = Shown(list.outside);
    // Joined into one string so that a failure shows the three sides together.
    EXPECT_EQ(inside.width + " x " + inside.height + " x " + inside.depth,
              c.inside.width + " x " + c.inside.height + " x " + c.inside.depth);
    EXPECT_EQ(outside.width + " x " + outside.height + " x " + outside.depth,
              c.outside.width + " x " + c.outside.height + " x " + c.outside.depth);
    EXPECT_EQ(Shown(list.panels), c.panels);
    // The area arrives in square inches or square centimetres and is scaled by unit: 1053.37 sq.
    // in. / 144 = 7.32 sq. ft.
    EXPECT_EQ(FormatResult(list.panelArea / SquareUnitsPerShownArea(c.request.unit)), c.area);
    EXPECT_EQ(FormatResult(list.checkVolume), c.check);
    EXPECT_EQ(FormatResult(list.checkDeviationPercent), c.deviation);
    EXPECT_TRUE(list.checkPassed);
}

// Given sides are outside sizes. With 16 x 14 and 0.75 walls the inside is 14.50 x 12.50, the
// depth is 1728 / 181.25 = 9.53, and the outside depth is 9.53 + 1.50 = 11.03. The panels follow
// from how the box is joined: one pair covers the full outside width and height, the next runs the
// outside width by the inside depth, and the last fits between them at inside height by inside
// depth. A divider is cut to that last size, but once.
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

// The parts must add up to the inside width as shown: 10.22 + 0.75 + 9.24 = 20.21.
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
    // A divider takes a third wall out of the width: 3 x 0.75 = 2.25 is more than the 2.2 given,
    // though two walls alone would fit.
    dividedNarrow.shape = {{}, 2.2, 0};
    // A side equal to two walls already fails, as 1.50 - 2 x 0.75 leaves no air. The test for room
    // works on rounded sizes, so 1.504 counts as 1.50 and fails too.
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

// Walls of 5e25 cm round the made-up height of the air to less than nothing: found by fuzzing.
TEST(CutList, RefusesASideThatRoundsBelowNothing) {
    CutListRequest r = Golden(5.142912663207646e25, 5.142912663207646e25, LengthUnit::Centimetre);
    r.main.driver = r.main.vent = 5.142912663207646e25;
    r.divided = true;
    r.front = {5.142912317331194e25, 0, 5.142912663207646e25};
    r.bracingPercent = 3.785766995748586e-270;
    r.shape.ratio = {1.8001344600729516e301, 1.659806227552412e183, 5.82855e-318};
    r.shape.depth = 2.5031098077198402e94;
    // The digits above are what drives the rounding to this result, so keep them whole. The answer
    // has to be an error, not a box with a negative side.
    EXPECT_EQ(WorkOutCutList(r).error, CutListError::ZeroSide);
}

TEST(CutList, ReportsACheckBeyondTheToleranceForATinyBox) {
    // 8 cu. in.: inside 3.24 x 2.00 x 1.23 in., where a hundredth of the depth is almost
    // 1 % of the volume.
    const CutList list = WorkOutCutList(Golden(8, 0.75));
    // A missed tolerance is not an error: the sizes still stand and only checkPassed turns false.
    // The deviation is (7.97 - 8) / 8 = -0.375 %, shown as -0.38.
    ASSERT_EQ(list.error, CutListError::None);
    EXPECT_EQ(FormatResult(list.checkVolume), "7.97");
    EXPECT_EQ(FormatResult(list.checkDeviationPercent), "-0.38");
    EXPECT_FALSE(list.checkPassed);
}

TEST(CutList, VentTubesTakeUpTheirOutsideCylinder) {
    // Two tubes 3.25 in. across the outside and 9.27 in. long: 2 x pi 3.25^2 / 4 x 9.27.
    EXPECT_NEAR(VentTubeDisplacement(2, 3.25, 9.27), 153.80354059, 1e-6);
    // A tube with no length or a negative one takes up exactly nothing. A negative displacement
    // would make the box smaller than its net volume needs.
    EXPECT_EQ(VentTubeDisplacement(1, 3.25, 0.0), 0.0);
    EXPECT_EQ(VentTubeDisplacement(1, 3.25, -4.18), 0.0);
}

TEST(CutList, ReadsLengthsInSixteenths) {
    // The fraction is rounded to the nearest sixteenth and then reduced: 0.92 x 16 = 14.72 gives
    // 15/16, and 0.5 gives 1/2. A fraction that rounds up to 16 carries into the whole inches, so
    // 7.97 reads 8. A value that rounds to zero loses its minus sign. Just below 2^52 doubles lie
    // half an inch apart, so that half must survive.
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

// The 20 x 14 x 12 in. box of 0.75 in. stock: inside 18.50 x 12.50 x 10.50, a quarter inch of
// clearance, as cutlist_worked.py works its limits out.
CutListRequest GivenBox() {
    return Given(Golden(kCubicFoot, 0.75), 20, 14, 12);
}

TEST(CutList, SolvesTheFreeSidesForEveryCombinationOfGivenOnes) {
    struct Case {
        const char* name;
        CutListRequest request;
        std::string outside;
        std::string deviation;
    };
    const Case cases[] = {
        {"height", Given(Golden(kCubicFoot, 0.75), 0, 14), "20.52 x 14.00 x 8.77", "0.03"},
        {"depth", Given(Golden(kCubicFoot, 0.75), 0, 0, 10), "19.64 x 12.71 x 10.00", "0.03"},
        {"width and depth", Given(Golden(kCubicFoot, 0.75), 20, 0, 10), "20.00 x 12.49 x 10.00",
         "0.01"},
        {"height and depth", Given(Golden(kCubicFoot, 0.75), 0, 14, 10), "17.76 x 14.00 x 10.00",
         "-0.02"},
        {"all three", GivenBox(), "20.00 x 14.00 x 12.00", "40.52"},
    };
    for (const Case& c : cases) {
        const CutList list = WorkOutCutList(c.request);
        ASSERT_EQ(list.error, CutListError::None) << c.name;
        const Sized o = Shown(list.outside);
        EXPECT_EQ(o.width + " x " + o.height + " x " + o.depth, c.outside) << c.name;
        EXPECT_EQ(FormatResult(list.checkDeviationPercent), c.deviation) << c.name;
    }
    // With three sides given there is nothing left to solve, so the box keeps its size and the
    // asked volume is only compared with it: 18.50 x 12.50 x 10.50 = 2428.13 cu. in., which is
    // 1.41 cu. ft. or 40.52 % over.
    const CutList held = WorkOutCutList(GivenBox());
    EXPECT_TRUE(held.allSidesGiven);
    EXPECT_EQ(FormatResult(held.heldNet / kCubicFoot), "1.41");
}

TEST(CutList, CountsADoubleBaffleInTheDepthAndTheVolumes) {
    CutListRequest r = Given(Golden(kCubicFoot, 0.75), 20, 14);
    // The extra baffle lies inside the box and takes 18.50 x 12.50 x 0.75 = 173.44 cu. in. The
    // gross grows by that amount, the inside depth becomes 1901.44 / 231.25 = 8.22, and the
    // outside depth 9.72.
    r.baffleThickness = 0.75;
    const CutList list = WorkOutCutList(r);
    ASSERT_EQ(list.error, CutListError::None);
    EXPECT_EQ(FormatResult(list.outside.depth), "9.72");
    EXPECT_EQ(FormatResult(list.baffle / kCubicFoot), "0.10");
    EXPECT_EQ(FormatResult(list.gross / kCubicFoot), "1.10");
    EXPECT_EQ(FormatResult(list.checkDeviationPercent), "-0.03");
    // The baffle is the last panel, a single piece cut to the inside width and height.
    EXPECT_EQ(Shown({list.panels.back()}), (std::vector<PanelRow>{{1, "18.50", "12.50"}}));
}

// Each rule at its limit: what just fits, and a hundredth more.
TEST(CutList, FitsDriversAndVentsUpToTheirLimitsExactly) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(BoxFitRequest&, double);
        double limit;
    };
    // The limits follow from the inside of 18.50 x 12.50 x 10.50. A frame needs the quarter inch
    // on both sides of the height, 12.50 - 0.50 = 12.00, and the driver's depth needs it once,
    // 10.50 - 0.25 = 10.25. A vent's length includes the 0.75 wall it passes through, and one
    // inside diameter must stay free behind it: 10.50 + 0.75 - 3 = 8.25 from the front, 18.50 +
    // 0.75 - 3 = 16.25 from the side.
    const Case cases[] = {
        {"frame",
         [](BoxFitRequest& f, double v) {
             f.driver = {1, v - 1, v, 0};
         },
         12.00},
        {"mounting depth",
         [](BoxFitRequest& f, double v) {
             f.driver = {1, 0, 0, v};
         },
         10.25},
        {"vent on the front",
         [](BoxFitRequest& f, double v) {
             f.vents = {1, 3, 3.25, v};
         },
         8.25},
        {"vent on the side",
         [](BoxFitRequest& f, double v) {
             f.vents = {1, 3, 3.25, v};
             f.ventPanel = VentPanel::Side;
         },
         16.25},
        {"vent on the top",
         [](BoxFitRequest& f, double v) {
             f.vents = {1, 3, 3.25, v};
             f.ventPanel = VentPanel::Top;
         },
         10.25},
    };
    for (const Case& c : cases) {
        for (const double over : {0.0, 0.01}) {
            // Starts from a fresh box each time, so only the rule under test can report a problem.
            CutListRequest r = GivenBox();
            c.set(r.fit, c.limit + over);
            const CutList list = WorkOutCutList(r);
            ASSERT_EQ(list.error, CutListError::None) << c.name;
            ASSERT_EQ(list.fit.problems.size(), over == 0 ? 0u : 1u) << c.name << " " << over;
            if (over > 0) {
                EXPECT_NE(list.fit.problems[0].find(": 0.01 in. short;"), std::string::npos)
                    << list.fit.problems[0];
            }
        }
    }
}

TEST(CutList, SetsTheHolesOfOnePanelInARowThatClearsTheWalls) {
    CutListRequest r = GivenBox();
    r.fit.driver = {1, 9.25, 10.5, 5};
    r.fit.vents = {2, 3, 3.25, 8};
    const CutList list = WorkOutCutList(r);
    ASSERT_EQ(list.fit.holes.size(), 3u);
    EXPECT_TRUE(list.fit.problems.empty());
    // Centres are measured from the panel's outside edges. The row is 10.50 + 3.25 + 3.25 with two
    // gaps of 0.25, 17.50 in all, so on a 20 in. panel it starts at 1.25. That puts the driver at
    // 1.25 + 5.25 = 6.50 and the first vent at 11.75 + 0.25 + 1.625 = 13.63. The height is half of
    // 14.
    const std::pair<const char*, const char*> centres[] = {
        {"6.50", "7.00"}, {"13.63", "7.00"}, {"17.13", "7.00"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.fit.holes[i].panel, "front");
        EXPECT_EQ(FormatResult(list.fit.holes[i].x), centres[i].first) << i;
        EXPECT_EQ(FormatResult(list.fit.holes[i].y), centres[i].second) << i;
    }
    EXPECT_EQ(list.fit.holes[0].kind, "driver");
    EXPECT_EQ(FormatResult(list.fit.holes[0].diameter), "9.25");

    // A frame alone gives no hole to cut (one of the frame's size would let the driver fall
    // through), yet it still holds the vents off.
    CutListRequest frameOnly = r;
    frameOnly.fit.driver.cutout = 0;
    const CutList unknownCutout = WorkOutCutList(frameOnly);
    ASSERT_EQ(unknownCutout.fit.holes.size(), 2u);
    EXPECT_EQ(unknownCutout.fit.holes[0].kind, "vent");
    EXPECT_EQ(FormatResult(unknownCutout.fit.holes[0].x), "13.63");

    // The vents on the back, the driver alone in the middle of the front.
    r.fit.ventPanel = VentPanel::Back;
    const CutList apart = WorkOutCutList(r);
    ASSERT_EQ(apart.fit.holes.size(), 3u);
    EXPECT_EQ(FormatResult(apart.fit.holes[0].x), "10.00");
    EXPECT_EQ(apart.fit.holes[1].panel, "back");
}

TEST(CutList, KeepsVentsFromAnotherPanelOutOfTheDriversBody) {
    // The vented design's 1.6204 cu. ft. with two 2 in. vents of its merged 8.1214 in., behind
    // a 9.25 in. cutout 5 in. deep and a double baffle of 0.75.
    const double length = 8.121374738190117;
    CutListRequest r = Golden(std::pow(0.35, 2.78) * 15 * 2 * kCubicFoot, 0.75);
    r.main.vent = VentTubeDisplacement(2, 2.25, length);
    r.shape.depth = 14;
    r.baffleThickness = 0.75;
    r.fit.driver = {1, 9.25, 10.5, 5};
    r.fit.vents = {2, 2, 2.25, length};
    // From the back, 7.37 of vent inside, 2 free at its end, 5 of driver, 0.25 of clearance and
    // 0.75 of baffle make 15.37 against 12.50 of depth. From the side, 7.37 + 2 + 0.25 = 9.62
    // meets only the 5.31 beside a centred 9.25 cutout. The advised size adds the shortfall to the
    // outside: 14 + 2.87, and 21.36 + 4.32.
    const std::pair<VentPanel, const char*> cases[] = {
        {VentPanel::Front, nullptr},
        {VentPanel::Back, "2.87 in. short; a box at least 16.87 in. deep would clear it"},
        {VentPanel::Side, "4.32 in. short; a box at least 25.68 in. wide would clear it"},
    };
    for (const auto& [panel, problem] : cases) {
        r.fit.ventPanel = panel;
        const CutList list = WorkOutCutList(r);
        // The shortfall on the side depends on this solved width, so a change in it is reported
        // here first.
        ASSERT_EQ(FormatResult(list.inside.width), "19.86");
        if (problem == nullptr) {
            EXPECT_TRUE(list.fit.problems.empty());
        } else {
            ASSERT_EQ(list.fit.problems.size(), 1u);
            EXPECT_NE(list.fit.problems[0].find(problem), std::string::npos)
                << list.fit.problems[0];
        }
    }
}

TEST(CutList, PutsABandPassDriverOnTheDividerWithTheRearChamberBehindIt) {
    CutListRequest r = BandPass();
    // Cutout and frame are zero, so only the depth is put to the test. It runs along the box's
    // width here, and the advice is 21.71 + 0.03 = 21.74 in. wide.
    r.fit.driver = {1, 0, 0, 10.0};
    const CutList list = WorkOutCutList(r);
    ASSERT_EQ(list.fit.problems.size(), 1u);
    // 10.00 + 0.25 against the rear chamber's 10.22.
    EXPECT_NE(list.fit.problems[0].find("needs 10.25 in. behind the divider, the box has "
                                        "10.22 in.: 0.03 in. short; a box at least 21.74 in. wide"),
              std::string::npos)
        << list.fit.problems[0];
}

TEST(CutList, TunesSeveralRoundVentsEachWithItsOwnEndCorrection) {
    // The vented design of Vas 2.0, Fs 30, Qts 0.35 in double precision, and the lengths its
    // merged vent gives two and four 3 in. vents.
    const double volume = std::pow(0.35, 2.78) * 15 * 2 * kCubicFoot;
    // The target is about 32.02 Hz. At the merged vent's lengths the separate tubes tune higher,
    // 32.68 and 32.82, so RoundVentLength has to return longer ones to come down to it.
    const double fb = std::pow(2 * kCubicFoot / volume, 0.31) * 30;
    EXPECT_EQ(FormatResult(RoundVentTuning(2, 3, 19.824839, volume)), "32.68");
    EXPECT_EQ(FormatResult(RoundVentTuning(4, 3, 41.467661, volume)), "32.82");
    EXPECT_EQ(FormatResult(RoundVentLength(2, 3, fb, volume)), "20.73");
    EXPECT_EQ(FormatResult(RoundVentLength(4, 3, fb, volume)), "43.66");
}

TEST(CutList, SizesASlotVentStraightOrFoldedAndCountsItInTheBox) {
    const double volume = std::pow(0.35, 2.78) * 15 * 2 * kCubicFoot;
    const double fb = std::pow(2 * kCubicFoot / volume, 0.31) * 30;
    // 17.35 in. long over a 12.50 in. inside height: 16.60 of it inside, and one slot width.
    struct Case {
        const char* name;
        CutListRequest request;
        bool folded;
        std::vector<PanelRow> walls;
        const char* volume;
        const char* problem;
    };
    // The straight vent needs 16.60 + 1 = 17.60 of depth and has 18.50. In 10.50 it folds,
    // measured along its middle: 10.00 down the side and 6.60 along the back. The first wall stops
    // 1 + 0.75 short of the back, at 8.75, and the second starts one slot width from the side, so
    // it is 6.60 + 0.50 - 1 = 6.10 long. The volume counts air and walls: 16.60 x 12.50 x 1.75 is
    // 0.21 cu. ft.
    const Case cases[] = {
        {"straight in 18.50 of depth",
         Given(Golden(kCubicFoot, 0.75), 20, 14, 20),
         false,
         {{1, "12.50", "16.60"}},
         "0.21",
         nullptr},
        {"folded along the back",
         GivenBox(),
         true,
         {{1, "12.50", "8.75"}, {1, "12.50", "6.10"}},
         "0.20",
         nullptr},
        {"too narrow to fold",
         Given(Golden(kCubicFoot, 0.75), 9.5, 14, 12),
         false,
         {{1, "12.50", "16.60"}},
         "0.21",
         "needs 17.60 in. of inside depth along the side wall (its length inside and one slot "
         "width free), the box has 10.50 in.: 7.10 in. short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutListRequest r = c.request;
        r.fit.slot = {1, fb, volume};
        const CutList list = WorkOutCutList(r);
        ASSERT_TRUE(list.fit.slot.has_value());
        EXPECT_EQ(FormatResult(list.fit.slot->length), "17.35");
        EXPECT_EQ(list.fit.slot->folded, c.folded);
        EXPECT_EQ(FormatResult(list.slotVent / kCubicFoot), c.volume);
        // The first three rows are the pairs of the box itself, and the slot's walls come after
        // them.
        const std::vector<Panel> walls(list.panels.begin() + 3, list.panels.end());
        EXPECT_EQ(Shown(walls), c.walls);
        if (c.problem == nullptr) {
            EXPECT_TRUE(list.fit.problems.empty());
        } else {
            ASSERT_EQ(list.fit.problems.size(), 1u);
            EXPECT_NE(list.fit.problems[0].find(c.problem), std::string::npos)
                << list.fit.problems[0];
        }
    }

    // Free sides settle on a box whose height the slot spans.
    CutListRequest free = Golden(volume, 0.75);
    free.fit.slot = {1, fb, volume};
    const CutList settled = WorkOutCutList(free);
    ASSERT_EQ(settled.error, CutListError::None);
    EXPECT_EQ(FormatResult(settled.fit.slot->height), FormatResult(settled.inside.height));
    const SlotVent again =
        SizeSlot(free.fit.slot, LengthUnit::Inch, settled.inside, 0.75, 0, settled.inside.width);
    EXPECT_EQ(FormatResult(again.length), FormatResult(settled.fit.slot->length));
}

}  // namespace
}  // namespace dovrek
