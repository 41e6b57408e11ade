#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "run_process.h"

namespace {

// The 12-inch sub of the README, as its data sheet gives it.
const Args kAddSub = {"drivers", "add",  "--name", "MG12", "--maker", "Audio Design",
                      "--vas",   "64",   "--fs",   "30",   "--qes",   "0.46",
                      "--qts",   "0.40", "--sd",   "531",  "--xmax",  "14",
                      "--coils", "2",    "--re",   "2",    "--power", "700"};
const Args kTyped = {"--vas", "64", "--fs", "30", "--qes", "0.46", "--qts", "0.4"};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class DriversCli : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/dovrek-drivers-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        m_dir = dir;
        m_library = m_dir + "/drivers.jsonl";
        const ProcessResult added = Calc(Concat(kAddSub, {"--library", m_library}));
        ASSERT_EQ(added.exitStatus, 0) << added.err;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    ProcessResult WithLibrary(const Args& args, const std::string& input = {}) const {
        return Calc(Concat(args, {"--library", m_library}), input);
    }

    std::string m_dir;
    std::string m_library;
};

struct FillCase {
    const char* name;
    Args withDriver;  // --driver MG12 is added
    Args typedOut;    // the same with the driver's options typed
};

class DriverFills : public DriversCli, public testing::WithParamInterface<FillCase> {};

TEST_P(DriverFills, AsIfTheDriversOptionsWereTyped) {
    const FillCase& c = GetParam();
    const ProcessResult filled = WithLibrary(Concat(c.withDriver, {"--driver", "MG12"}));
    const ProcessResult typed = Calc(c.typedOut);
    EXPECT_EQ(filled.exitStatus, typed.exitStatus);
    EXPECT_EQ(filled.err, typed.err);
    EXPECT_EQ(filled.out, typed.out);
    EXPECT_FALSE(filled.out.empty());
}

const Args kVentMetric = {"--units", "metric", "--speakers",   "1", "--vent-diameter", "10",
                          "--vents", "1",      "--box-volume", "50"};

INSTANTIATE_TEST_SUITE_P(
    Commands, DriverFills,
    testing::Values(
        FillCase{"vented_metric", Concat({"vented"}, kVentMetric),
                 Concat(Concat({"vented"}, kVentMetric), kTyped)},
        // In cubic feet the library's litres go through the converter's factor, single
        // precision 1/28.32: 64 x 0.035310734 = 2.2598869800567627.
        FillCase{"sealed_form_units",
                 {"sealed", "--speakers", "1", "--qtc", "0.707", "--json"},
                 Concat({"sealed", "--speakers", "1", "--qtc", "0.707", "--json", "--vas",
                         "2.2598869800567627", "--fs", "30", "--qes", "0.46", "--qts", "0.4"},
                        {})},
        FillCase{
            "typed_options_win",
            {"sealed", "--speakers", "1", "--qtc", "0.707", "--units", "metric", "--qts", "0.35"},
            {"sealed", "--speakers", "1", "--qtc", "0.707", "--units", "metric", "--vas", "64",
             "--fs", "30", "--qes", "0.46", "--qts", "0.35"}},
        FillCase{"response_takes_the_cone_with_a_power",
                 Concat({"response", "vented", "--power", "350"}, kVentMetric),
                 Concat(Concat({"response", "vented", "--power", "350", "--sd", "531", "--xmax",
                                "14", "--re", "2", "--coils", "2"},
                               kVentMetric),
                        kTyped)},
        FillCase{"response_without_power_takes_no_cone",
                 Concat({"response", "vented", "--csv"}, kVentMetric),
                 Concat(Concat({"response", "vented", "--csv"}, kVentMetric), kTyped)},
        FillCase{"plot", Concat({"plot", "vented", "--output", "-"}, kVentMetric),
                 Concat(Concat({"plot", "vented", "--output", "-"}, kVentMetric), kTyped)},
        FillCase{"cutlist", Concat({"cutlist", "vented", "--wall", "1.9"}, kVentMetric),
                 Concat(Concat({"cutlist", "vented", "--wall", "1.9"}, kVentMetric), kTyped)}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(DriversCli, BatchLinesNameTheirDriverAndKeepTheirOwnTexts) {
    const std::string lines =
        R"({"type":"sealed","driver":"MG12","fields":{"speaker_count":"1","qtc":"0.707"}})"
        "\n"
        R"({"type":"sealed","driver":"MG12","fields":{"qts":"0.35","speaker_count":"1","qtc":"0.707"}})"
        "\n"
        R"({"type":"sealed","driver":"nobody","fields":{}})"
        "\n"
        R"({"type":"sealed","driver":1,"fields":{}})"
        "\n";
    const ProcessResult r = WithLibrary({"batch", "--units", "metric"}, lines);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    std::istringstream out(r.out);
    std::string line;
    std::getline(out, line);
    EXPECT_NE(line.find(R"("vas":"64","fs":"30","qes":"0.46","qts":"0.4")"), std::string::npos)
        << line;
    EXPECT_NE(line.find(R"("box_volume":"30.13","f3":"53.03")"), std::string::npos) << line;
    std::getline(out, line);
    EXPECT_NE(line.find(R"("qts":"0.35")"), std::string::npos) << line;
    std::getline(out, line);
    EXPECT_EQ(line, R"({"status":"error","message":"line 3: no driver named 'nobody' in )" +
                        m_library + "\"}");
    std::getline(out, line);
    EXPECT_EQ(
        line,
        R"({"status":"error","message":"line 4: \"driver\" must be a name or a driver's record"})");
}

TEST_F(DriversCli, ListsShowsRemovesAndSaysWhatItCannotDo) {
    const ProcessResult list = WithLibrary({"drivers", "list"});
    EXPECT_EQ(list.out, "MG12: Vas 64 liters, Fs 30 Hz, Qes 0.46, Qts 0.4 (Audio Design)\n");
    const ProcessResult show = WithLibrary({"drivers", "show", "MG12"});
    EXPECT_EQ(show.out,
              "Name: MG12\nMaker: Audio Design\nVas: 64 liters\nFs: 30 Hz\nQes: 0.46\nQts: 0.4\n"
              "Sd: 531 cm2\nXmax: 14 mm\nRe: 2 ohm\nCoils: 2\nPower: 700 W\n");

    struct Refusal {
        Args args;
        int exitStatus;
        std::string err;
    };
    const Refusal refusals[] = {
        {kAddSub, 1,
         "dovrek-calc: driver refused: a driver named \"MG12\" is already in the library "
         "(--replace replaces it)\n"},
        {{"drivers", "add", "--name", "x", "--vas", "1", "--fs", "2", "--qes", "0.3", "--qts",
          "0.4"},
         1,
         "dovrek-calc: driver refused: Qts 0.4 must be below Qes 0.3\n"},
        {{"drivers", "show", "nobody"},
         1,
         "dovrek-calc: no driver named 'nobody' in " + m_library + "\n"},
        {{"drivers", "remove", "nobody"},
         1,
         "dovrek-calc: no driver named 'nobody' in " + m_library + "\n"},
        {{"sealed", "--driver", "nobody"},
         2,
         "dovrek-calc: no driver named 'nobody' in " + m_library + "\n"},
        {{"drivers", "export", m_library},
         2,
         "dovrek-calc: the export is the library itself: " + m_library + "\n"},
        {{"drivers", "import", "/dev/zero"},
         4,
         "dovrek-calc: cannot read /dev/zero: It is larger than 64 MiB, far more than any "
         "library.\n"},
        {{"drivers", "frobnicate"},
         2,
         "dovrek-calc: unknown drivers command 'frobnicate' (list, show, add, remove, import or "
         "export)\n"},
    };
    for (const Refusal& r : refusals) {
        const ProcessResult got = WithLibrary(r.args);
        EXPECT_EQ(got.exitStatus, r.exitStatus) << r.args[1];
        EXPECT_EQ(got.err, r.err);
    }
    const ProcessResult folder =
        Calc({"sealed", "--driver", "MG12", "--library", m_dir, "--speakers", "1"});
    EXPECT_EQ(folder.exitStatus, 4);
    EXPECT_EQ(folder.err,
              "dovrek-calc: cannot read the library " + m_dir + ": It is not a plain file.\n");

    EXPECT_EQ(WithLibrary({"drivers", "remove", "MG12"}).exitStatus, 0);
    EXPECT_EQ(ReadAll(m_library), "");
}

TEST_F(DriversCli, AHostileLibraryLosesNothing) {
    const std::string good = ReadAll(m_library);
    const std::string hostile = good + "{\"name\":\"cut\n" + std::string("\0\x01", 2) + "\n" +
                                good + std::string((1 << 20) + 10, ' ') + "{}\n";
    WriteAll(m_library, hostile);
    const ProcessResult list = WithLibrary({"drivers", "list"});
    EXPECT_EQ(list.exitStatus, 0);
    const std::string where = "dovrek-calc: " + m_library + " line ";
    EXPECT_EQ(list.err, where + "2: kept as it is, not read: not valid JSON\n" + where +
                            "3: kept as it is, not read: not valid JSON: it holds a NUL byte\n" +
                            where +
                            "4: kept as it is, not read: the name \"MG12\" is already on line 1\n" +
                            where + "5: kept as it is, not read: longer than 1 MiB\n");

    ASSERT_EQ(WithLibrary({"drivers", "add", "--name", "small", "--vas", "10", "--fs", "60",
                           "--qes", "0.6", "--qts", "0.5"})
                  .exitStatus,
              0);
    EXPECT_EQ(ReadAll(m_library), hostile +
                                      R"({"name":"small","vas":10,"fs":60,"qes":0.6,"qts":0.5})"
                                      "\n");
    ASSERT_EQ(WithLibrary({"drivers", "remove", "MG12"}).exitStatus, 0);
    EXPECT_EQ(ReadAll(m_library), hostile.substr(good.size()) +
                                      R"({"name":"small","vas":10,"fs":60,"qes":0.6,"qts":0.5})"
                                      "\n");
}

TEST_F(DriversCli, ExportsCsvAndImportsItBack) {
    const std::string csv = m_dir + "/drivers.csv";
    ASSERT_EQ(WithLibrary({"drivers", "export", "--csv", csv}).exitStatus, 0);
    // A device is written in place, as plot's output is.
    EXPECT_EQ(WithLibrary({"drivers", "export", "/dev/null"}).exitStatus, 0);
    const std::string before = ReadAll(m_library);
    ASSERT_EQ(::unlink(m_library.c_str()), 0);

    const ProcessResult imported = WithLibrary({"drivers", "import", csv});
    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "line 2: took \"MG12\"\nTook 1, skipped 0, refused 0: " + m_library + "\n");
    EXPECT_EQ(ReadAll(m_library), before);

    struct Again {
        const char* rule;
        int exitStatus;
        std::string out;
    };
    const Again again[] = {
        {"keep", 0,
         "line 2: skipped \"MG12\": the library has a driver of that name\n"
         "Took 0, skipped 1, refused 0: "},
        {"rename", 0, "line 2: took \"MG12\" as \"MG12 (2)\"\nTook 1, skipped 0, refused 0: "},
        {"replace", 0,
         "line 2: took \"MG12\", replacing the one in the library\nTook 1, skipped 0, refused 0: "},
    };
    for (const Again& a : again) {
        const ProcessResult r = WithLibrary({"drivers", "import", csv, "--duplicates", a.rule});
        EXPECT_EQ(r.exitStatus, a.exitStatus) << a.rule;
        EXPECT_EQ(r.out, a.out + m_library + "\n") << a.rule;
    }
    EXPECT_EQ(WithLibrary({"drivers", "list"}).out,
              "MG12: Vas 64 liters, Fs 30 Hz, Qes 0.46, Qts 0.4 (Audio Design)\n"
              "MG12 (2): Vas 64 liters, Fs 30 Hz, Qes 0.46, Qts 0.4 (Audio Design)\n");

    const ProcessResult refused = WithLibrary(
        {"drivers", "import", "-"}, "name,vas,fs,qes,qts\nok,10,60,0.6,0.5\nodd,10,60,0.6,0.7\n");
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out,
              "line 2: took \"ok\"\nline 3: refused: Qts 0.7 must be below Qes 0.6\n"
              "Took 1, skipped 0, refused 1: " +
                  m_library + "\n");
}

}  // namespace
