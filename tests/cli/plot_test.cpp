// dovrek-calc plot through the real binary: the SVG it writes, where it writes it, and how
// it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "designio/design_file.h"
#include "run_process.h"
#include "tests/support/full_disk.h"

namespace {

// Values are strings because they go to the program as command-line arguments. This must stay
// above kSealed and kVented: objects at namespace scope are initialised in the order they are
// defined, so a later definition would leave both of them without a driver.
const Args kDriver = {"--vas", "2.0",   "--fs", "30",         "--qes",
                      "0.40",  "--qts", "0.35", "--speakers", "1"};
const Args kSealed = Concat({"plot", "sealed", "--qtc", "0.707"}, kDriver);
const Args kVented = Concat({"plot", "vented", "--vent-diameter", "3", "--vents", "1"}, kDriver);
// Kept apart from the two designs because some tests write to a file instead, and one case has to
// leave --output out altogether.
const Args kToStdout = {"--output", "-"};

// Binary mode and rdbuf() bring the bytes over unchanged, which the byte-for-byte comparisons
// below depend on. A file that cannot be opened gives an empty string, so a comparison with
// expected text fails instead of throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moving on by one character lets overlapping matches count as well: "aa" is found twice in
    // "aaa". The tags counted here cannot overlap, so for them this is a plain count.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Owns a fresh folder for the length of one scope. The destructor also runs when an ASSERT returns
// early from the test, so files do not pile up. A copy would delete the same folder a second time,
// so hold it as a local and pass the path around.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a string literal.
        char name[] = "/tmp/dovrek-plot-XXXXXX";
        path = mkdtemp(name);
    }
    // rm removes symbolic links themselves and not what they point to, so the links to /dev/full
    // and to design files made below are harmless here.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(Plot, WritesOneDesignsChartToStandardOutput) {
    const ProcessResult r = Calc(Concat(kVented, kToStdout));
    // ASSERT and not EXPECT: without a chart every search below would fail too and bury the
    // message from standard error.
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The other tests use the same idiom on standard error.
    EXPECT_EQ(r.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    // No label can be given with these options, so the chart names the design by its type and its
    // computed box volume.
    EXPECT_NE(r.out.find("<title>Frequency response: vented 1.62 cu. ft.</title>"),
              std::string::npos);
    EXPECT_NE(r.out.find("<desc>Designs: vented 1.62 cu. ft."), std::string::npos);
    // The half-power point of Small's curve with QL 7, and the tuning of the design.
    EXPECT_NE(r.out.find("vented 1.62 cu. ft.: -3 dB at 32.59 Hz, Fb 32.02 Hz"), std::string::npos);
    // With no analysis option the response is the only panel. The opening tag is counted because
    // it occurs once for each panel.
    EXPECT_EQ(Count(r.out, "<g id=\"panel-"), 1);
    // A second run has to give identical bytes, so nothing that changes between runs, such as a
    // time or a random id, may enter the SVG.
    EXPECT_EQ(Calc(Concat(kVented, kToStdout)).out, r.out) << "not the same bytes again";
}

// Panels add up from the response alone: power brings SPL (2), cone area with power brings
// excursion (3), a vent with power brings air speed (4), and the amplifier settings bring maximum
// SPL, impedance and group delay (7). An explicit --panels list replaces that choice, so the last
// case has two panels and no response.
TEST(Plot, AddsThePanelsThatTheAnalysisOptionsAskFor) {
    struct Case {
        const char* name;
        Args args;
        int panels;
        // Each text has to occur somewhere in the SVG. Where one ends in a closing tag, the tag
        // matters: "(with cabin gain)</text>" matches only if the label stops there, which shows
        // that no -3 dB figure was added after it.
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
        // With an 80 Hz corner the drawn curve never falls to -3 dB: no marker at 60.61 Hz.
        {"cabin gain above F3",
         Concat(kSealed, {"--cabin-corner", "80"}),
         1,
         {"(with cabin gain)</text>"}},
        {"the amplifier's side",
         Concat(kVented,
                {"--power", "100", "--sd", "500", "--xmax", "12", "--re", "4", "--highpass", "20"}),
         7,
         {"Maximum SPL at 1 m (dB)", "Impedance (ohm)", "Group delay (ms)"}},
        {"chosen panels",
         Concat(kVented, {"--re", "4", "--panels", "impedance,group-delay"}),
         2,
         {"Impedance (ohm)", "Group delay (ms)"}},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure in this round. The checks are shared by all cases, so
        // their own position would not tell which row failed.
        SCOPED_TRACE(c.name);
        const ProcessResult r = Calc(Concat(c.args, kToStdout));
        // A failure here ends the whole test, so the cases after it do not run.
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(Count(r.out, "<g id=\"panel-"), c.panels);
        for (const std::string& text : c.shown) {
            EXPECT_NE(r.out.find(text), std::string::npos) << text;
        }
    }
}

TEST(Plot, WritesTheSameChartIntoAFileAndPassesXmllint) {
    TempDir dir;
    // The name has to end in .svg, since the program refuses other endings before it writes
    // anything.
    const std::string path = dir.path + "/chart.svg";
    const ProcessResult r = Calc(Concat(kVented, {"--power", "100", "--output", path}));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // With a file as the target, standard output stays empty, so a script can tell the two uses
    // apart.
    EXPECT_EQ(r.out, "");
    // The destination must not affect the content: the file and a separate run to standard output
    // have to agree byte for byte.
    EXPECT_EQ(ReadFile(path), Calc(Concat(kVented, {"--power", "100", "--output", "-"})).out);
    // xmllint is optional on the test machine. The shell's "command -v" exits with 0 only if it is
    // found; otherwise the check is left out and the test still passes. --noout prints no
    // document, so the exit status alone says whether the XML is well formed.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    }
}

TEST(Plot, FailsWithTheCommandsExitStatusAndWritesNothing) {
    TempDir dir;
    const std::string missing = dir.path + "/no/such/folder/chart.svg";
    const std::string full = dir.path + "/full.svg";
    // Writing to /dev/full fails with "No space left on device". The link gives the device a name
    // ending in .svg, so the run gets past the check of the name and fails at the write itself.
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    // The exit statuses sort the failures: 1 for a design that is rejected, 2 for wrong usage, 3
    // for an incomplete design and 4 for a file that cannot be written.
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
         "Incomplete: --vas is empty or zero.\n"},
        {"a picture's name", Concat(kSealed, {"--output", "chart.png"}), 2,
         "dovrek-calc: plot writes SVG: --output 'chart.png' must end in .svg"},
        {"no name before .svg", Concat(kSealed, {"--output", ".svg"}), 2, "dovrek-calc: plot"},
        {"unknown panel", Concat(kSealed, {"--panels", "response,bass", "--output", "-"}), 2,
         "dovrek-calc: --panels: unknown panel 'bass'"},
        {"panel twice", Concat(kSealed, {"--panels", "spl,spl", "--power", "1", "--output", "-"}),
         2, "dovrek-calc: --panels: spl is named twice"},
        {"panel nobody fills", Concat(kSealed, {"--panels", "impedance", "--output", "-"}), 2,
         "dovrek-calc: --panels: no design fills the impedance panel (it needs --re)"},
        {"no physical box",
         Concat({"plot", "bandpass", "--vent-diameter", "3", "--s", "0.7", "--f3l", "5"},
                Concat(kDriver, kToStdout)),
         1, ""},
        {"folder missing", Concat(kSealed, {"--output", missing}), 4,
         "dovrek-calc: cannot write " + missing + ": No such file or directory\n"},
        {"disk full", Concat(kSealed, {"--output", full}), 4,
         "dovrek-calc: cannot write " + full + ": No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Here the rows hold the complete command line, because several of them test --output
        // itself.
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        // Even the cases that ask for standard output must leave it empty, so a failed run never
        // hands half a chart to the next program in a pipe.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        // An empty expected text matches any message, so this line is what makes the "no physical
        // box" case demand one.
        EXPECT_NE(r.err, "");
    }
}

// The driver of kDriver as one line of JSON. Its label takes the place of the generated name on
// the chart.
const std::string kSealedLine =
    R"({"type":"sealed","label":"sealed, Qtc 0.707","fields":{"vas":"2.0","fs":"30",)"
    R"("qes":"0.40","qts":"0.35","speaker_count":"1","qtc":"0.707"}})";
// Describes the same box as kVented, so its curve must give the same 32.59 Hz and 32.02 Hz. It has
// no label, so the chart falls back to "vented 1.62 cu. ft.".
const std::string kVentedLine =
    R"({"type":"vented","fields":{"vas":"2.0","fs":"30","qes":"0.40","qts":"0.35",)"
    R"("speaker_count":"1","vent_diameter":"3","vent_count":"1"}})";

// Cuts off the closing brace, adds the member and closes the object again: {"a":1} with {"ql":7}
// becomes {"a":1,"analysis":{"ql":7}}. The line must be an object with at least one member and end
// in its brace, with no newline after it.
std::string WithAnalysis(const std::string& line, const std::string& analysis) {
    return line.substr(0, line.size() - 1) + R"(,"analysis":)" + analysis + "}";
}

// A write that fails half way, or a chart that would land on its own designs, leaves the
// file that was there byte for byte.
TEST(PlotDesigns, KeepsTheFileItWouldHaveReplaced) {
    TempDir dir;
    const std::string old = dir.path + "/old.svg";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program starts. The other one-line writes rely on this too.
    std::ofstream(old) << "<svg/>\n";
    // Files of at most 512 bytes, and a write past that fails instead of ending the program.
    const ProcessResult tooLarge =
        RunProcess("/bin/sh",
                   {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" plot --designs - --output \"$1\"",
                    DOVREK_CALC, old},
                   kSealedLine + "\n");
    // An ignored signal stays ignored across exec, so the program sees an ordinary write error and
    // can report it with status 4.
    EXPECT_EQ(tooLarge.exitStatus, 4);
    EXPECT_EQ(tooLarge.err, "dovrek-calc: cannot write " + old + ": File too large\n");
    EXPECT_EQ(ReadFile(old), "<svg/>\n");

    // The designs are given a chart's name on purpose: the check of the ending passes, and only
    // the comparison of the two files can refuse.
    const std::string designs = dir.path + "/designs.svg";
    std::ofstream(designs) << kSealedLine << "\n";
    const std::string link = dir.path + "/link.svg";
    ASSERT_EQ(::symlink(designs.c_str(), link.c_str()), 0);
    for (const std::string& output : {designs, link}) {
        const ProcessResult r = Calc({"plot", "--designs", designs, "--output", output});
        EXPECT_EQ(r.exitStatus, 2);
        // The message repeats the path as it was typed, so the second round names the link and not
        // the file behind it.
        EXPECT_EQ(r.err, "dovrek-calc: --output " + output +
                             " is the --designs file: the chart would replace its designs\n");
        EXPECT_EQ(ReadFile(designs), kSealedLine + "\n");
    }
}

TEST(PlotDesigns, ComparesTheDesignsOfAFileOnOneChart) {
    TempDir dir;
    const std::string path = dir.path + "/designs.jsonl";
    // The empty line between the designs is skipped: the title below still counts two designs.
    std::ofstream(path) << kSealedLine << "\n\n" << kVentedLine << "\n";
    const ProcessResult r = Calc({"plot", "--designs", path, "--power", "100", "--output", "-"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("<title>Frequency response: 2 designs compared at 100 W</title>"),
              std::string::npos);
    // The designs are listed in the order of the file, separated by semicolons.
    EXPECT_NE(r.out.find("<desc>Designs: sealed, Qtc 0.707; vented 1.62 cu. ft.\nCurves: "),
              std::string::npos);
    EXPECT_NE(r.out.find("sealed, Qtc 0.707: -3 dB at 60.61 Hz"), std::string::npos);
    EXPECT_NE(r.out.find("vented 1.62 cu. ft.: -3 dB at 32.59 Hz, Fb 32.02 Hz"), std::string::npos);
    // Response, SPL and (for the vented design alone) vent air speed.
    EXPECT_EQ(Count(r.out, "<g id=\"panel-"), 3);
    // The same lines through standard input must give the same bytes, so the name of the source
    // may not appear in the chart.
    EXPECT_EQ(Calc({"plot", "--designs", "-", "--power", "100", "--output", "-"},
                   kSealedLine + "\n\n" + kVentedLine + "\n")
                  .out,
              r.out);
}

TEST(PlotDesigns, ALinesAnalysisTakesThePlaceOfTheCommandLines) {
    // The lossless vented box: half power near 29.25 Hz instead of 32.59 Hz with QL 7.
    const ProcessResult r =
        Calc({"plot", "--designs", "-", "--ql", "7", "--output", "-"},
             WithAnalysis(kVentedLine, R"({"ql":"inf","power":100,"sd":500,"xmax":12})"));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The shortened figure accepts 29.20 to 29.29 Hz, so the last digit is left open.
    EXPECT_NE(r.out.find("-3 dB at 29.2"), std::string::npos);
    EXPECT_NE(r.out.find("Xmax 12 mm"), std::string::npos);
    // A list of frequencies replaces the command line's grid.
    const ProcessResult list = Calc({"plot", "--designs", "-", "--from", "20", "--output", "-"},
                                    WithAnalysis(kVentedLine, R"({"freq":[30,40,80]})"));
    // Success is the point: the line's list has to push the command line's --from aside and not
    // clash with it, as a list and a grid setting in one place would.
    ASSERT_EQ(list.exitStatus, 0) << list.err;
}

TEST(PlotDesigns, NamesTheLineThatHasNoResponse) {
    // Stays empty, so none.jsonl is sure to be missing. It must come before the table, whose rows
    // build their paths from it.
    TempDir dir;
    struct Case {
        const char* name;
        Args args;
        std::string input;
        int exitStatus;
        std::string err;
    };
    const Args plot = {"plot", "--designs", "-", "--output", "-"};
    const Case cases[] = {
        {"not JSON", plot, kSealedLine + "\n{oops\n", 2,
         "dovrek-calc: standard input line 2: not valid JSON\n"},
        {"label not a text", plot, R"({"type":"sealed","fields":{},"label":3})", 2,
         "dovrek-calc: standard input line 1: \"label\" must be a text\n"},
        {"unknown analysis key", plot, WithAnalysis(kVentedLine, R"({"watts":100})"), 2,
         "dovrek-calc: standard input line 1: unknown analysis setting \"watts\"\n"},
        {"analysis not a number", plot, WithAnalysis(kVentedLine, R"({"power":"100"})"), 2,
         "dovrek-calc: standard input line 1: analysis \"power\" must be a number\n"},
        {"analysis out of range", plot, WithAnalysis(kVentedLine, R"({"power":-1})"), 2,
         "dovrek-calc: standard input line 1: analysis \"power\" "},
        {"rejected", plot, kSealedLine + "\n" + R"({"type":"sealed","fields":{"vas":"x"}})", 1,
         "dovrek-calc: standard input line 2: Vas Value is not a valid number!\n"},
        {"incomplete", plot, R"({"type":"sealed","fields":{}})", 3,
         "dovrek-calc: standard input line 1: Incomplete: a needed value is empty or zero.\n"},
        {"no designs", plot, "\n\n", 2, "dovrek-calc: standard input holds no designs\n"},
        {"missing file",
         {"plot", "--designs", dir.path + "/none.jsonl", "--output", "-"},
         "",
         4,
         "dovrek-calc: cannot read " + dir.path + "/none.jsonl: No such file or directory\n"},
        {"a folder",
         {"plot", "--designs", dir.path, "--output", "-"},
         "",
         4,
         "dovrek-calc: cannot read " + dir.path + ": Is a directory\n"},
        {"design options too", Concat(plot, {"--vas", "2"}), kSealedLine, 2,
         "dovrek-calc: --designs takes no --vas"},
        {"a type too", Concat(plot, {"sealed"}), kSealedLine, 2,
         "dovrek-calc: --designs takes no enclosure type"},
        {"bad option", Concat(plot, {"--power", "x"}), kSealedLine, 2, "dovrek-calc: --power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Calc(c.args, c.input);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        // One bad line stops the whole chart: the good design before it is not drawn alone.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
}

}  // namespace

namespace {

// Looks at the names directly inside the folder, without going deeper, because a temporary copy is
// expected beside its target. The text may stand anywhere in the name. A folder that does not
// exist makes directory_iterator throw.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".dovrek-") != std::string::npos) {
            found.push_back(entry.path().filename());
        }
    }
    return found;
}

// The command line built with a commit that fails at step.
ProcessResult CalcFailingAt(const char* step, const Args& args) {
    ::setenv("DOVREK_FAIL_COMMIT", step, 1);
    // The child inherits the variable from this process. It is removed straight after, so later
    // runs in the same test program are not made to fail as well.
    ProcessResult r = RunProcess(DOVREK_CALC_FAILING_COMMIT, args);
    ::unsetenv("DOVREK_FAIL_COMMIT");
    return r;
}

// A chart that cannot be written whole leaves the old one: exit 4, the file named, no
// temporary copy beside it.
TEST(PlotOutput, AFailedWriteKeepsTheOldChart) {
    struct Case {
        const char* step;  // nullptr: a real full disk
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, "No space left on device"},
        {"fsync", "Input/output error"},
        {"rename", "Input/output error"},
    };
    for (const Case& c : cases) {
        // The trace needs a real string, so the null step of the first case gets a name here.
        SCOPED_TRACE(c.step ? c.step : "full disk");
        TempDir scratch;
        const testfiles::FullDisk disk;
        const char* step = c.step;
        std::string folder = scratch.path;
        if (!step && disk.Mounted()) {
            // The last character is dropped because the file name added below brings its own
            // slash.
            folder = disk.Path("");
            folder.pop_back();
        } else if (!step) {
            step = "write";  // no mount allowed here: the seam stands in for the disk
        }
        const std::string path = folder + "/chart.svg";
        // The old chart has to be written while there is still room, and before any failure is
        // switched on.
        ASSERT_EQ(Calc(Concat(kSealed, {"--output", path})).exitStatus, 0);
        const std::string old = ReadFile(path);
        // A vented chart with an SPL panel differs from the sealed one on disk, so a replaced file
        // could not pass for the old one.
        const Args args = Concat(kVented, {"--power", "100", "--output", path});
        ProcessResult r;
        if (step) {
            r = CalcFailingAt(step, args);
        } else {
            // Filled only now, between the good write and the one that has to fail.
            ASSERT_TRUE(disk.Fill());
            r = Calc(args);
        }
        EXPECT_EQ(r.exitStatus, 4);
        // The reason comes from the case even when the "write" step stands in for the disk, so
        // that step must report the same full-disk error.
        EXPECT_EQ(r.err, "dovrek-calc: cannot write " + path + ": " + c.reason + "\n");
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_TRUE(Temporaries(folder).empty());
    }
}

// However it is reached, the designs' own file is never the chart's: by its own name, through
// a link named like a chart, or as standard input.
TEST(PlotOutput, RefusesToWriteOverTheDesignsItReads) {
    TempDir dir;
    const std::string designs = dir.path + "/mine.jsonl";
    // Serves as input and as output, so it needs the chart's ending.
    const std::string named = dir.path + "/designs.svg";
    std::ofstream(designs) << kSealedLine << "\n";
    std::ofstream(named) << kSealedLine << "\n";
    // The relative target is looked up from the link's own folder, so the test's working directory
    // does not matter.
    ASSERT_EQ(::symlink("mine.jsonl", (dir.path + "/link.svg").c_str()), 0);
    // A hard link is a second name for the same file and has no target to resolve. Comparing
    // paths, even resolved ones, would miss it; the identity of the file has to be compared.
    ASSERT_EQ(::link(designs.c_str(), (dir.path + "/hard.svg").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {designs, dir.path + "/link.svg"},
        {designs, dir.path + "/hard.svg"},
        {named, named},
        {named, dir.path + "/./designs.svg"},
    };
    for (const auto& [input, output] : cases) {
        SCOPED_TRACE(output);
        const ProcessResult r = Calc({"plot", "--designs", input, "--output", output});
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(r.err, "dovrek-calc: --output " + output +
                             " is the --designs file: the chart would replace its designs\n");
        EXPECT_EQ(ReadFile(input), kSealedLine + "\n");
    }
    // Standard input that is the output file, as the shell's redirection gives it.
    const int viaStdin = std::system(("'" DOVREK_CALC "' plot --designs - --output '" + named +
                                      "' < '" + named + "' 2>/dev/null")
                                         .c_str());
    // std::system returns a wait status and not the exit status itself. WEXITSTATUS has a meaning
    // only after WIFEXITED has confirmed a normal end.
    EXPECT_TRUE(WIFEXITED(viaStdin) && WEXITSTATUS(viaStdin) == 2);
    EXPECT_EQ(ReadFile(named), kSealedLine + "\n");
    // A copy is another file.
    const std::string copy = dir.path + "/copy.svg";
    std::ofstream(copy) << kSealedLine << "\n";
    // The content equals the designs, yet the write is allowed: what counts is which file it is,
    // not what is in it.
    EXPECT_EQ(Calc({"plot", "--designs", designs, "--output", copy}).exitStatus, 0);
    EXPECT_EQ(ReadFile(copy).rfind("<?xml", 0), 0u);
}

TEST(PlotDesigns, ReadsADesignAsTheFormSavedIt) {
    // Filled with the values of kVented, as the texts a user would type, so both routes must end
    // in the same chart.
    dovrek::DesignForm form;
    form.m_nEnclosureType = dovrek::EnclosureType::Vented;
    form.m_strVas = "2.0";
    form.m_strFs = "30";
    form.m_strQes = "0.40";
    form.m_strQts = "0.35";
    form.m_strVentDiameter = "3";
    form.m_strVentCount = "1";
    form.m_strSpeakerCount = "1";
    const std::string saved = dovrek::designio::DesignFileText(form);
    const Args plot = {"plot", "--designs", "-", "--output", "-"};
    const ProcessResult r = Calc(plot, saved);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, Calc(Concat(kVented, kToStdout)).out);
    // The marks are checked as batch checks them.
    std::string later = saved;
    // The replaced text "version":1 is 11 characters long with its quotes. If the saved form
    // stopped containing it, find would return npos and replace would throw, so the test cannot
    // pass unnoticed.
    later.replace(later.find("\"version\":1"), 11, "\"version\":2");
    const ProcessResult refused = Calc(plot, later);
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.err, "dovrek-calc: standard input line 1: \"version\" must be 1\n");
}

}  // namespace
