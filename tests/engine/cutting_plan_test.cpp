// The cutting plan checked by its own rules: every piece once, on its sheet, no two closer than
// a kerf, cuts straight through (guillotine), and never fewer sheets than the area needs.
#include "engine/cutting_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace dovrek {
namespace {

// Slack for rounding where positions are sums of sizes and kerfs. Guillotine and ExpectSound both
// lean to the lenient side by this much.
constexpr double kEps = 1e-9;

struct Rect {
    double x0, y0, x1, y1;
};

Rect RectOf(const PlacedPanel& p) {
    return {p.x, p.y, p.x + p.width, p.y + p.height};
}

// A straight cut along x or y that no piece crosses splits them in two, each again so.
bool Guillotine(const std::vector<Rect>& rects) {
    if (rects.size() <= 1) {
        return true;
    }
    for (const bool alongX : {true, false}) {
        // Far edges are candidates enough: a cut that splits the pieces can slide back to the
        // furthest far edge before it and still split them the same way.
        for (const Rect& r : rects) {
            const double cut = alongX ? r.x1 : r.y1;
            std::vector<Rect> before, after;
            bool crossed = false;
            for (const Rect& q : rects) {
                const double lo = alongX ? q.x0 : q.y0;
                const double hi = alongX ? q.x1 : q.y1;
                // With no kerf two neighbours share an edge, and the slack keeps a rounding error
                // there from counting as a crossing.
                if (hi <= cut + kEps) {
                    before.push_back(q);
                } else if (lo >= cut - kEps) {
                    after.push_back(q);
                } else {
                    crossed = true;
                }
            }
            // Both sides need a piece. The outermost far edge leaves nothing after it, and
            // recursing on the whole set again would never end.
            if (!crossed && !before.empty() && !after.empty()) {
                // The first split found settles the answer without trying others, since any part
                // of a layout that can be cut straight through can be cut so itself.
                return Guillotine(before) && Guillotine(after);
            }
        }
    }
    return false;
}

// Compares pieces by name and count, so a lost, doubled or invented piece shows up as a difference
// between the two maps. It returns void because ASSERT_FALSE leaves the function early; the
// calling test then carries on.
void ExpectSound(const CuttingPlan& plan, const std::vector<Panel>& panels, double w, double h,
                 double kerf) {
    std::map<std::string, int> wanted;
    double area = 0;
    for (const Panel& p : panels) {
        for (int i = 0; i < p.count; ++i) {
            ++wanted[std::string(p.pieces[static_cast<std::size_t>(i)])];
        }
    }
    for (const std::string_view name : plan.tooLarge) {
        // A name that was never asked for drops to -1 and stays in the map, so the final
        // comparison fails on it.
        --wanted[std::string(name)];
    }
    std::map<std::string, int> placed;
    for (const Sheet& s : plan.sheets) {
        ASSERT_FALSE(s.panels.empty());
        std::vector<Rect> rects;
        double used = 0;
        for (const PlacedPanel& p : s.panels) {
            ++placed[std::string(p.name)];
            EXPECT_GE(p.x, -kEps);
            EXPECT_GE(p.y, -kEps);
            EXPECT_LE(p.x + p.width, w + kEps) << p.name;
            EXPECT_LE(p.y + p.height, h + kEps) << p.name;
            rects.push_back(RectOf(p));
            used += p.width * p.height;
        }
        area += used;
        EXPECT_NEAR(s.usedPercent, used / (w * h) * 100, 1e-9);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i];
                const Rect& b = rects[j];
                // A negative gap is an overlap on that axis. Pieces at 0 to 23.9375 and 24.0625 to
                // 48 give 0.125, and a full kerf on one axis is enough, hence the larger of the
                // two gaps.
                const double gapX = std::max(a.x0, b.x0) - std::min(a.x1, b.x1);
                const double gapY = std::max(a.y0, b.y0) - std::min(a.y1, b.y1);
                EXPECT_GE(std::max(gapX, gapY), kerf - kEps)
                    << s.panels[i].name << " and " << s.panels[j].name;
            }
        }
        EXPECT_TRUE(Guillotine(rects));
    }
    // Pieces reported as too large now stand at zero, and map equality would count those entries
    // as differences.
    std::erase_if(wanted, [](const auto& kv) { return kv.second == 0; });
    EXPECT_EQ(placed, wanted);
    // This is a floor, not the expected count: the three-sheet box has an area of 8750 on sheets
    // of 4608, about 1.9, so the floor is 2. The slack keeps an exactly full sheet from rounding
    // up to one more.
    EXPECT_GE(static_cast<double>(plan.sheets.size()), std::ceil(area / (w * h) - kEps));
}

struct PlanCase {
    const char* name;
    std::vector<Panel> panels;
    double width, height, kerf;
    std::size_t sheets;
};

std::vector<Panel> Box(double w, double h, double d) {
    return {{"Front and back", 2, w, h, {"Front", "Back"}},
            {"Top and bottom", 2, w, d, {"Top", "Bottom"}},
            {"Sides", 2, h - 1.5, d, {"Left side", "Right side"}}};
}

TEST(CuttingPlan, LaysEveryPanelOnceWithAKerfBetweenStraightCuts) {
    const PlanCase cases[] = {
        {"golden cubic foot", Box(20.92, 13.5, 7.42), 48, 96, 0.125, 1},
        {"a box of three sheets", Box(46, 40, 30), 48, 96, 0.125, 3},
        {"small offcuts", Box(20.92, 13.5, 7.42), 24, 30, 0.125, 3},
        {"no kerf", Box(24, 16, 12), 48, 96, 0, 1},
        {"metric", Box(53.13, 34.29, 18.84), 122, 244, 0.3, 1},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CuttingPlan plan = LayOutSheets(c.panels, c.width, c.height, c.kerf);
        EXPECT_TRUE(plan.tooLarge.empty());
        EXPECT_EQ(plan.sheets.size(), c.sheets);
        ExpectSound(plan, c.panels, c.width, c.height, c.kerf);
    }
}

TEST(CuttingPlan, KeepsAKerfBetweenTwoPiecesThatJustShareAStrip) {
    // 23.9375 + 0.125 + 23.9375 is exactly the sheet's 48; a hundredth more is a second strip.
    for (const auto& [width, strips] : {std::pair{23.9375, 1.0}, {23.9475, 2.0}}) {
        const std::vector<Panel> panels = {{"Pair", 2, width, 10, {"A", "B"}}};
        const CuttingPlan plan = LayOutSheets(panels, 48, 96, 0.125);
        ASSERT_EQ(plan.sheets.size(), 1u);
        ExpectSound(plan, panels, 48, 96, 0.125);
        // A second piece at y 0 lies beside the first in one strip; otherwise it has moved to a
        // strip of its own. At 23.9475 the pair needs 48.02.
        EXPECT_EQ(plan.sheets[0].panels[1].y == 0 ? 1.0 : 2.0, strips) << width;
    }
}

TEST(CuttingPlan, TurnsAPieceThatOnlyFitsStandingAndNamesOneThatFitsNoWay) {
    // Tall is 90 wide on a 48 sheet but fits as 20 by 90. Huge has a side of 100, longer than
    // either side of the sheet.
    const std::vector<Panel> panels = {{"Tall", 1, 90, 20, {"Tall", ""}},
                                       {"Huge", 1, 100, 50, {"Huge", ""}}};
    const CuttingPlan plan = LayOutSheets(panels, 48, 96, 0.125);
    ASSERT_EQ(plan.tooLarge, std::vector<std::string_view>{"Huge"});
    ASSERT_EQ(plan.sheets.size(), 1u);
    EXPECT_EQ(plan.sheets[0].panels[0].width, 20);
    EXPECT_EQ(plan.sheets[0].panels[0].height, 90);
    ExpectSound(plan, panels, 48, 96, 0.125);
}

}  // namespace
}  // namespace dovrek
