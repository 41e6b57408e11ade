#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart.h"

namespace dovrek::chart {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> Labels(const Axis& axis) {
    std::vector<std::string> v;
    for (const Tick& t : axis.ticks) {
        v.push_back(t.label);
    }
    return v;
}

TEST(FrequencyAxis, PutsDecadesAndTwoFiveLinesInTypicalRanges) {
    struct Case {
        double lo, hi;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {10, 1000, {"10", "20", "50", "100", "200", "500", "1000"}},
        {20, 200, {"20", "50", "100", "200"}},
        {10, 500, {"10", "20", "50", "100", "200", "500"}},
        {15, 180, {"20", "50", "100"}},
        // Narrower than a decade: every whole multiple.
        {30, 60, {"30", "40", "50", "60"}},
        {0.5, 3, {"0.5", "0.6", "0.7", "0.8", "0.9", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo);
        const Axis axis = FrequencyAxis(c.lo, c.hi);
        EXPECT_TRUE(axis.logarithmic);
        EXPECT_EQ(axis.lo, c.lo);
        EXPECT_EQ(axis.hi, c.hi);
        EXPECT_THAT(Labels(axis), ElementsAreArray(c.labels));
    }
    const Axis decades = FrequencyAxis(10, 1000);
    for (const Tick& t : decades.ticks) {
        EXPECT_EQ(t.major, t.value == 10 || t.value == 100 || t.value == 1000) << t.value;
    }
}

TEST(FrequencyAxis, LabelsOnlyDecadesOverMoreThanThreeDecades) {
    const Axis axis = FrequencyAxis(1, 10000);
    EXPECT_EQ(axis.ticks.size(), 13u);  // 1, 2, 5 in four decades and 10000
    std::vector<std::string> shown;
    for (const Tick& t : axis.ticks) {
        if (!t.label.empty()) {
            shown.push_back(t.label);
        }
    }
    EXPECT_THAT(shown, ElementsAre("1", "10", "100", "1000", "10000"));
}

TEST(FrequencyAxis, SurvivesRangesThatAreNotRanges) {
    for (const auto& [lo, hi] : {std::pair{0.0, 100.0},
                                 {-5.0, 10.0},
                                 {50.0, 50.0},
                                 {NAN, 10.0},
                                 {10.0, INFINITY},
                                 {1e308, 1e308},
                                 {DBL_MAX, 0.0}}) {
        const Axis axis = FrequencyAxis(lo, hi);
        EXPECT_GT(axis.lo, 0);
        EXPECT_GT(axis.hi, axis.lo);
        EXPECT_TRUE(std::isfinite(axis.hi));
        EXPECT_FALSE(axis.ticks.empty());
    }
}

TEST(LevelAxis, ChoosesThreeOrSixDecibelsFromTheRange) {
    struct Case {
        double vmin, vmax, maxSpan;
        double lo, hi, step;
    };
    const Case cases[] = {
        {-3, 0, 60, -3, 3, 3},        // 3 dB of data, and room above 0 dB
        {-1, -0.5, 60, -3, 3, 3},     // a flat curve still gets two steps
        {-20.5, 1.2, 60, -21, 3, 3},  // 24 dB: still every 3 dB
        {-22, 3, 60, -24, 6, 6},      // 30 dB: every 6 dB
        {-30, 4, 60, -30, 6, 6},      // the form's range
        {-54, 4, 60, -54, 6, 6},      // 60 dB
        {-54, 6, 60, -48, 12, 6},     // room above 6 dB costs the bottom step
        {-80, 2, 48, -42, 6, 6},      // deep roll-off: the top 48 dB, the rest clipped
        {87.2, 90.3, 60, 87, 93, 3},  // absolute levels
        {107.75, 107.75, 60, 105, 111, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vmin << ".." << c.vmax);
        const Axis axis = LevelAxis(c.vmin, c.vmax, c.maxSpan);
        EXPECT_FALSE(axis.logarithmic);
        EXPECT_DOUBLE_EQ(axis.lo, c.lo);
        EXPECT_DOUBLE_EQ(axis.hi, c.hi);
        ASSERT_GE(axis.ticks.size(), 3u);
        EXPECT_DOUBLE_EQ(axis.ticks[1].value - axis.ticks[0].value, c.step);
        EXPECT_DOUBLE_EQ(axis.ticks.front().value, c.lo);
        EXPECT_DOUBLE_EQ(axis.ticks.back().value, c.hi);
    }
    EXPECT_THAT(Labels(LevelAxis(-30, 4)), ElementsAre("-30", "-24", "-18", "-12", "-6", "0", "6"));
    EXPECT_THAT(Labels(StepAxis(-30, 6, 6)),
                ElementsAre("-30", "-24", "-18", "-12", "-6", "0", "6"));
}

TEST(MagnitudeAxis, StepsOfOneTwoFive) {
    struct Case {
        double vmax, hi;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {37.56, 40, {"0", "5", "10", "15", "20", "25", "30", "35", "40"}},
        {18.7, 20, {"0", "5", "10", "15", "20"}},
        {12, 12, {"0", "2", "4", "6", "8", "10", "12"}},
        {0.3, 0.3, {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3"}},
        {0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vmax);
        const Axis axis = MagnitudeAxis(c.vmax);
        EXPECT_EQ(axis.lo, 0);
        EXPECT_NEAR(axis.hi, c.hi, 1e-12);
        EXPECT_THAT(Labels(axis), ElementsAreArray(c.labels));
    }
}

TEST(Map, PlacesFrequenciesOnTheLogScaleAndLevelsLinearly) {
    const Axis f = FrequencyAxis(10, 1000);
    // log10(2) / 2 of the way: 90.309 of 600.
    EXPECT_NEAR(Map(f, 20, 0, 600), 90.30899869919436, 1e-9);
    EXPECT_NEAR(Map(f, 100, 0, 600), 300, 1e-9);
    EXPECT_NEAR(Map(f, 1000, 50, 650), 650, 1e-9);
    EXPECT_LT(Map(f, 5, 0, 600), 0);  // outside maps outside
    EXPECT_EQ(Map(f, 0, 0, 600), -INFINITY);
    const Axis widest = FrequencyAxis(1e-300, 1e300);
    EXPECT_NEAR(Map(widest, 1, 0, 600), 300, 1e-9);
    EXPECT_NEAR(Map(widest, 1e300, 0, 600), 600, 1e-9);
    EXPECT_NEAR(Map(widest, 1e-300, 0, 600), 0, 1e-9);
    const Axis level = StepAxis(-30, 6, 6);
    // Screen y grows downwards: -30 dB at the bottom (400), 6 dB at the top (40).
    EXPECT_NEAR(Map(level, -30, 400, 40), 400, 1e-9);
    EXPECT_NEAR(Map(level, 0, 400, 40), 100, 1e-9);
    EXPECT_NEAR(Map(level, -3.01, 400, 40), 130.1, 1e-9);
}

TEST(ClipPolyline, KeepsWhatLiesInsideAndCutsAtTheEdges) {
    const Rect box{0, 0, 10, 10};
    using Pieces = std::vector<std::vector<Point>>;
    struct Case {
        const char* name;
        std::vector<Point> line;
        Pieces pieces;
    };
    const Case cases[] = {
        {"inside", {{1, 1}, {2, 2}, {3, 1}}, {{{1, 1}, {2, 2}, {3, 1}}}},
        {"through", {{-5, 5}, {5, 5}, {15, 5}}, {{{0, 5}, {5, 5}, {10, 5}}}},
        {"out and back", {{2, 5}, {5, 15}, {8, 5}}, {{{2, 5}, {3.5, 10}}, {{6.5, 10}, {8, 5}}}},
        {"below all along", {{0, 12}, {5, 20}, {10, 11}}, {}},
        {"not finite breaks", {{1, 1}, {2, NAN}, {3, 3}, {4, 4}}, {{{3, 3}, {4, 4}}}},
        {"infinite level", {{1, 1}, {2, -INFINITY}, {3, 3}}, {}},
        {"one point", {{1, 1}}, {}},
        {"along the edge", {{0, 0}, {10, 0}}, {{{0, 0}, {10, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pieces got = ClipPolyline(c.line, box);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), c.pieces[i].size());
            for (std::size_t k = 0; k < got[i].size(); ++k) {
                EXPECT_NEAR(got[i][k].x, c.pieces[i][k].x, 1e-12);
                EXPECT_NEAR(got[i][k].y, c.pieces[i][k].y, 1e-12);
            }
        }
    }
}

TEST(LayoutPanel, DrawsCurvesMarkersAndTheLimitInsideThePlot) {
    Panel panel;
    panel.quantity = Quantity::Excursion;
    panel.limits = {{12, "Xmax 12 mm"}, {40, "beyond the axis: no line"}};
    Series s;
    s.points = {{10, 17}, {20, 6}, {40, 2}, {100, 0.5}};
    s.markers = {{MarkerKind::BoxTuning, 20}, {MarkerKind::HalfPower, 5}};
    panel.series = {s};
    const Rect plot{100, 50, 600, 200};
    const PanelLayout out = LayoutPanel(panel, FrequencyAxis(10, 100), MagnitudeAxis(16), plot);

    ASSERT_EQ(out.curves.size(), 1u);
    // 17 mm is above the 16 mm top: the curve starts where it comes down through the top.
    ASSERT_EQ(out.curves[0].pieces.size(), 1u);
    const Point first = out.curves[0].pieces[0].front();
    EXPECT_NEAR(first.y, 50, 1e-9);
    EXPECT_GT(first.x, 100);
    for (const Point& p : out.curves[0].pieces[0]) {
        EXPECT_GE(p.x, plot.left - 1e-9);
        EXPECT_LE(p.x, plot.Right() + 1e-9);
        EXPECT_GE(p.y, plot.top - 1e-9);
        EXPECT_LE(p.y, plot.Bottom() + 1e-9);
    }
    // Fb sits on the curve at 6 mm; the 5 Hz point lies outside the curve and is left out.
    ASSERT_EQ(out.markers.size(), 1u);
    EXPECT_EQ(out.markers[0].kind, MarkerKind::BoxTuning);
    EXPECT_NEAR(out.markers[0].at.x, 100 + 600 * std::log10(2), 1e-9);
    EXPECT_NEAR(out.markers[0].at.y, 250 - 200 * 6 / 16.0, 1e-9);
    ASSERT_EQ(out.limits.size(), 1u);
    EXPECT_NEAR(out.limits[0].from.y, 250 - 200 * 12 / 16.0, 1e-9);
    EXPECT_EQ(out.limits[0].label.text, "Xmax 12 mm");
}

TEST(LayoutChart, StacksPanelsOnOneFrequencyAxisAndNamesTheDesigns) {
    ChartContent content;
    content.designs = {"sealed", "vented"};
    Panel response;
    response.series = {{0, {{20, -19.3}, {100, -0.55}}, {{MarkerKind::HalfPower, 60.61}}},
                       {1,
                        {{10, -30}, {200, 0}},
                        {{MarkerKind::HalfPower, 32.59}, {MarkerKind::BoxTuning, 32.02}}}};
    Panel speed;
    speed.quantity = Quantity::VentSpeed;
    speed.limits = {{17, "17 m/s"}};
    speed.series = {{1, {{10, 3}, {30, 37.56}, {200, 1}}, {}}};
    content.panels = {response, speed};
    const ChartLayout out = LayoutChart(content);

    ASSERT_EQ(out.panels.size(), 2u);
    // Widened to labelled lines: a 10 Hz to 475.7 Hz grid is shown to 500 Hz.
    content.panels[1].series[0].points.push_back({475.68, 0.5});
    EXPECT_EQ(LayoutChart(content).panels[0].x.hi, 500);
    content.panels[1].series[0].points = {{33, 1}, {58, 2}};
    content.panels[0].series.clear();
    EXPECT_EQ(LayoutChart(content).panels[0].x.lo, 30);
    EXPECT_EQ(LayoutChart(content).panels[0].x.hi, 60);
    EXPECT_EQ(out.panels[0].x.lo, 10);
    EXPECT_EQ(out.panels[0].x.hi, 200);
    EXPECT_EQ(out.panels[1].x.lo, 10);
    EXPECT_LT(out.panels[0].plot.Bottom(), out.panels[1].plot.top);
    EXPECT_EQ(out.panels[0].plot.width, out.panels[1].plot.width);
    EXPECT_LE(out.panels[1].plot.Bottom(), out.height);
    EXPECT_DOUBLE_EQ(out.panels[1].y.hi, 40);
    ASSERT_EQ(out.legend.size(), 4u);  // two designs and the two marker keys
    EXPECT_EQ(out.legend[0].text.text, "sealed: -3 dB at 60.61 Hz");
    EXPECT_EQ(out.legend[1].text.text, "vented: -3 dB at 32.59 Hz, Fb 32.02 Hz");
    EXPECT_EQ(out.legend[2].text.text, "-3 dB point");
    EXPECT_EQ(out.legend[3].text.text, "Fb (box tuning)");
}

// The amplifier's panels: a level axis in dB for the maximum SPL, magnitudes from 0 for
// the load and the delay, each with its caption.
TEST(LayoutChart, GivesTheAmplifiersPanelsTheirAxes) {
    struct Case {
        Quantity quantity;
        const char* title;
        double lo, hi;  // the value axis
    } const cases[] = {
        {Quantity::MaxSpl, "Maximum SPL at 1 m (dB)", 84, 114},
        {Quantity::Impedance, "Impedance (ohm)", 0, 35},
        {Quantity::GroupDelay, "Group delay (ms)", 0, 35},
    };
    for (const Case& c : cases) {
        ChartContent content;
        content.designs = {"vented"};
        Panel panel;
        panel.quantity = c.quantity;
        panel.series = {{0, {{10, 86.5}, {50, 112.1}}, {}}};
        if (c.quantity != Quantity::MaxSpl) {
            panel.series[0].points = {{10, 4.1}, {18, 31.8}, {100, 4.4}};
        }
        content.panels = {panel};
        const ChartLayout out = LayoutChart(content);
        ASSERT_EQ(out.panels.size(), 1u);
        EXPECT_EQ(out.panels[0].y.lo, c.lo) << c.title;
        EXPECT_EQ(out.panels[0].y.hi, c.hi) << c.title;
        EXPECT_EQ(out.panels[0].labels.back().text, c.title);
    }
}

TEST(FormatNumber, IsTheSameEverywhere) {
    EXPECT_EQ(FormatNumber(32.5900001), "32.59");
    EXPECT_EQ(FormatNumber(40.0), "40");
    EXPECT_EQ(FormatNumber(-0.001), "0");
    EXPECT_EQ(FormatNumber(0.125, 3), "0.125");
    EXPECT_EQ(FormatNumber(-12.5), "-12.5");
    EXPECT_EQ(FormatNumber(INFINITY), "Infinite");
    EXPECT_EQ(FormatNumber(NAN), "Undefined");
}

TEST(StyleOf, GivesEveryDesignOfTheFirstSevenItsOwnColourAndDash) {
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < i; ++k) {
            EXPECT_STRNE(StyleOf(i).colour, StyleOf(k).colour);
            EXPECT_STRNE(StyleOf(i).dash, StyleOf(k).dash);
        }
    }
    EXPECT_STREQ(StyleOf(7).colour, StyleOf(0).colour);
    EXPECT_STREQ(StyleOf(-1).colour, StyleOf(6).colour);
}

}  // namespace
}  // namespace dovrek::chart
