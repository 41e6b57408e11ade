// dovrek-calc plot through the real binary: the SVG it writes, where it writes it, and how
// it fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

using Args = std::vector<std::string>;

ProcessResult Calc(const Args& args, const std::string& input = {}) {
    return RunProcess(DOVREK_CALC, args, input);
}

Args Concat(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Args kDriver = {"--vas", "2.0",   "--fs", "30",         "--qes",
                      "0.40",  "--qts", "0.35", "--speakers", "1"};
const Args kSealed = Concat({"plot", "sealed", "--qtc", "0.707"}, kDriver);
const Args kVented = Concat({"plot", "vented", "--vent-diameter", "3", "--vents", "1"}, kDriver);
const Args kToStdout = {"--output", "-"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/dovrek-plot-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(Plot, WritesOneDesignsChartToStandardOutput) {
    const ProcessResult r = Calc(Concat(kVented, kToStdout));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(r.out.find("<title>Frequency response: vented 1.62 cu. ft.</title>"),
              std::string::npos);
    EXPECT_NE(r.out.find("<desc>Designs: vented 1.62 cu. ft."), std::string::npos);
    // The half-power point of Small's curve with QL 7, and the tuning of the design.
    EXPECT_NE(r.out.find("vented 1.62 cu. ft.: -3 dB at 32.59 Hz, Fb 32.02 Hz"), std::string::npos);
    EXPECT_EQ(Count(r.out, "<g id=\"panel-"), 1);
    EXPECT_EQ(Calc(Concat(kVented, kToStdout)).out, r.out) << "not the same bytes again";
}

TEST(Plot, AddsThePanelsThatTheAnalysisOptionsAskFor) {
    struct Case {
        const char* name;
        Args args;
        int panels;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"sealed with power", Concat(kSealed, {"--power", "100"}), 2, {"SPL at 1 m (dB)"}},
        {"sealed with excursion",
         Concat(kSealed, {"--power", "100", "--sd", "500", "--xmax", "12"}),
         3,
         {"Cone excursion (mm)", "Xmax 12 mm", " at 100 W</title>"}},
        {"vented with everything",
         Concat(kVented, {"--power", "100", "--sd", "500", "--xmax", "12"}),
         4,
         {"Vent air speed (m/s)", "17 m/s: vent noise", "Xmax 12 mm"}},
        {"band-pass, normalised",
         Concat({"plot", "bandpass", "--vent-diameter", "3", "--s", "0.7", "--f3l", "40"}, kDriver),
         1,
         {"-3 dB at 39.98 and 101.82 Hz"}},
        {"cabin gain", Concat(kSealed, {"--cabin-corner", "57.5"}), 1, {"(with cabin gain)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Calc(Concat(c.args, kToStdout));
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(Count(r.out, "<g id=\"panel-"), c.panels);
        for (const std::string& text : c.shown) {
            EXPECT_NE(r.out.find(text), std::string::npos) << text;
        }
    }
}

TEST(Plot, WritesTheSameChartIntoAFileAndPassesXmllint) {
    TempDir dir;
    const std::string path = dir.path + "/chart.svg";
    const ProcessResult r = Calc(Concat(kVented, {"--power", "100", "--output", path}));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(path), Calc(Concat(kVented, {"--power", "100", "--output", "-"})).out);
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    }
}

TEST(Plot, FailsWithTheCommandsExitStatusAndWritesNothing) {
    TempDir dir;
    const std::string missing = dir.path + "/no/such/folder/chart.svg";
    struct Case {
        const char* name;
        Args args;
        int exitStatus;
        std::string err;  // the start of standard error
    };
    const Case cases[] = {
        {"no output", kSealed, 2, "dovrek-calc: plot needs --output"},
        {"no type", {"plot", "--output", "-"}, 2, "dovrek-calc: plot needs an enclosure type"},
        {"unknown type", Concat({"plot", "horn"}, kToStdout), 2,
         "dovrek-calc: unknown enclosure type 'horn'"},
        {"json is no chart", Concat(kSealed, {"--json", "--output", "-"}), 2, "dovrek-calc: "},
        {"bad power", Concat(kSealed, {"--power", "-1", "--output", "-"}), 2,
         "dovrek-calc: --power"},
        {"rejected design", Concat({"plot", "sealed", "--vas", "x", "--fs", "30"}, kToStdout), 1,
         "Vas Value is not a valid number!\n"},
        {"incomplete design", Concat({"plot", "sealed"}, kToStdout), 3,
         "Incomplete: a needed value is empty or zero.\n"},
        {"no physical box",
         Concat({"plot", "bandpass", "--vent-diameter", "3", "--s", "0.7", "--f3l", "5"},
                Concat(kDriver, kToStdout)),
         1, ""},
        {"folder missing", Concat(kSealed, {"--output", missing}), 4,
         "dovrek-calc: cannot write " + missing + ": No such file or directory\n"},
        {"disk full", Concat(kSealed, {"--output", "/dev/full"}), 4,
         "dovrek-calc: cannot write /dev/full: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_NE(r.err, "");
    }
}

}  // namespace
