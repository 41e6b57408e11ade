#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "chart/svg.h"

namespace dovrek::chart {
namespace {

const std::string kGoldenDir = DOVREK_CHART_GOLDEN_DIR;

// A sealed-like and a vented-like design, a few points each: enough to show every element.
ChartContent OneDesign() {
    ChartContent content;
    content.title = "Response: sealed 2.61 cu. ft.";
    content.description = "Normalised response of sealed 2.61 cu. ft.";
    content.designs = {"sealed 2.61 cu. ft."};
    Panel response;
    response.series = {{0,
                        {{10, -31.1},
                         {20, -19.31},
                         {40, -8.9},
                         {60.61, -3.01},
                         {100, -0.55},
                         {200, -0.04},
                         {500, 0}},
                        {{MarkerKind::HalfPower, 60.61}}}};
    content.panels = {response};
    return content;
}

ChartContent TwoDesignsAbsolute() {
    ChartContent content;
    content.title = "Response at 100 W";
    content.description = "Compared: sealed; vented & <tuned>";
    content.designs = {"sealed", "vented & <tuned>"};
    Panel spl;
    spl.quantity = Quantity::Spl;
    spl.series = {{0, {{10, 76.4}, {30, 93.1}, {60.61, 104.74}, {200, 107.7}}, {}},
                  {1,
                   {{10, 60.2}, {30, 103.06}, {32.59, 104.74}, {200, 107.75}},
                   {{MarkerKind::HalfPower, 32.59}, {MarkerKind::BoxTuning, 32.02}}}};
    Panel excursion;
    excursion.quantity = Quantity::Excursion;
    excursion.limits = {{12, "Xmax 12 mm", 1}};
    excursion.series = {{0, {{10, 5.07}, {30, 4.6}, {200, 0.2}}, {}},
                        {1, {{10, 17.02}, {30, 0.9}, {60, 2.1}, {200, 0.15}}, {}}};
    Panel speed;
    speed.quantity = Quantity::VentSpeed;
    speed.limits = {{17, "17 m/s"}};
    speed.series = {{1, {{10, 4}, {30, 37.56}, {60, 8}, {200, 0.6}}, {}}};
    content.panels = {spl, excursion, speed};
    return content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// DOVREK_UPDATE_GOLDEN=1 writes the files anew; look at them before committing.
void ExpectGolden(const std::string& svg, const std::string& name) {
    const std::string path = kGoldenDir + "/" + name;
    if (std::getenv("DOVREK_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << svg;
    }
    EXPECT_EQ(svg, ReadFile(path)) << "differs from " << path;
}

TEST(Svg, MatchesTheGoldenFiles) {
    ExpectGolden(RenderSvg(LayoutChart(OneDesign())), "one_design.svg");
    ExpectGolden(RenderSvg(LayoutChart(TwoDesignsAbsolute())), "two_designs_absolute.svg");
}

TEST(Svg, GivesTheSameBytesForTheSameInput) {
    EXPECT_EQ(RenderSvg(LayoutChart(TwoDesignsAbsolute())),
              RenderSvg(LayoutChart(TwoDesignsAbsolute())));
}

TEST(Svg, NamesTheDesignsInTitleAndDescription) {
    const std::string svg = RenderSvg(LayoutChart(TwoDesignsAbsolute()));
    EXPECT_NE(svg.find("<title>Response at 100 W</title>"), std::string::npos);
    EXPECT_NE(svg.find("<desc>Compared: sealed; vented &amp; &lt;tuned&gt;</desc>"),
              std::string::npos);
    EXPECT_NE(svg.find("font-family=\"sans-serif\""), std::string::npos);
}

TEST(Svg, PassesXmllintWhenInstalled) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    ChartContent hostile = TwoDesignsAbsolute();
    hostile.designs[0] = std::string("a\x01<b>\"&'\xff\xc3(", 11) + "]]>";
    hostile.title = std::string("nul\0here", 8);
    for (const ChartContent& content : {OneDesign(), TwoDesignsAbsolute(), hostile}) {
        char path[] = "/tmp/dovrek-chart-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        const std::string svg = RenderSvg(LayoutChart(content));
        ASSERT_EQ(write(fd, svg.data(), svg.size()), ssize_t(svg.size()));
        close(fd);
        const std::string command = std::string("xmllint --noout ") + path + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << svg;
        std::remove(path);
    }
}

TEST(EscapeXml, KeepsUtf8AndReplacesWhatXmlCannotHold) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"sealed & <vented>", "sealed &amp; &lt;vented&gt;"},
        {"\"q\" 'a'", "&quot;q&quot; &apos;a&apos;"},
        {"Zw\xC3\xB6lf \xE2\x80\x93 30 cm", "Zw\xC3\xB6lf \xE2\x80\x93 30 cm"},
        {"tab\tok", "tab\tok"},
        {std::string("a\0b", 3),
         "a\xEF\xBF\xBD"
         "b"},
        {"\x1b[31m", "\xEF\xBF\xBD[31m"},
        {"\xff", "\xEF\xBF\xBD"},
        {"\xC3", "\xEF\xBF\xBD"},                                  // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF0\x9F\x94\x8A", "\xF0\x9F\x94\x8A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeXml(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace dovrek::chart
