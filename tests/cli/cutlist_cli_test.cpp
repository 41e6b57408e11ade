// dovrek-calc cutlist as a user runs it; the sizes are the worked ones of
// tests/engine/cutlist_worked.py.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

// The value at a JSON pointer ("/outside/width") of the output, minified in document order;
// output that is not JSON, or a pointer to nothing, fails the test.
std::string At(const std::string& out, const char* pointer) {
    simdjson::dom::parser parser;
    const auto value = parser.parse(out).at_pointer(pointer);
    EXPECT_EQ(value.error(), simdjson::SUCCESS) << out << " " << pointer;
    return value.error() == simdjson::SUCCESS ? simdjson::minify(value.value_unsafe()) : "";
}

ProcessResult CutList(Args args) {
    args.insert(args.begin(), "cutlist");
    return RunProcess(DOVREK_CALC, args);
}

const Args kVentedDesign = {"vented", "--vas",   "2.0",  "--fs",       "30",  "--qes",
                            "0.40",   "--qts",   "0.35", "--speakers", "1",   "--vent-diameter",
                            "3",      "--vents", "1",    "--wall",     "0.75"};

TEST(CutListCommand, GoldenBoxInInchesAndSixteenths) {
    const ProcessResult r = CutList({"--volume", "1", "--wall", "0.75"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Net volume: 1.00 cu. ft.\n"
              "Driver displacement: 0.00 cu. ft.\n"
              "Vent displacement: 0.00 cu. ft.\n"
              "Bracing (0 %): 0.00 cu. ft.\n"
              "Gross internal volume: 1.00 cu. ft.\n"
              "Inside (W x H x D): 19.42 x 12.00 x 7.42 in. (19 7/16 x 12 x 7 7/16)\n"
              "Outside (W x H x D): 20.92 x 13.50 x 8.92 in. (20 15/16 x 13 1/2 x 8 15/16)\n"
              "Panels (butt joints, 0.75 in. thick):\n"
              "  2 x Front and back: 20.92 x 13.50 in. (20 15/16 x 13 1/2)\n"
              "  2 x Top and bottom: 20.92 x 7.42 in. (20 15/16 x 7 7/16)\n"
              "  2 x Sides: 12.00 x 7.42 in. (12 x 7 7/16)\n"
              "Total panel area: 7.32 sq. ft.\n"
              "Volume check: the inside holds 1729.16 cu. in., +0.07 % of the gross volume: "
              "within 0.1 %\n"
              "Cutting plan (48.00 x 96.00 in. sheets, 0.125 in. kerf): 1 sheet\n"
              "  Sheet 1, 22.86 % used: Front, Back, Top, Bottom, Left side, Right side\n");
}

TEST(CutListCommand, GivenWidthAndHeightInCentimetresAndLitres) {
    const ProcessResult r = CutList({"--volume", "30", "--wall", "1.8", "--width", "45", "--height",
                                     "35", "--units", "metric"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out,
              "Net volume: 30.00 liters\n"
              "Driver displacement: 0.00 liters\n"
              "Vent displacement: 0.00 liters\n"
              "Bracing (0 %): 0.00 liters\n"
              "Gross internal volume: 30.00 liters\n"
              "Inside (W x H x D): 41.40 x 31.40 x 23.08 cm\n"
              "Outside (W x H x D): 45.00 x 35.00 x 26.68 cm\n"
              "Panels (butt joints, 1.8 cm thick):\n"
              "  2 x Front and back: 45.00 x 35.00 cm\n"
              "  2 x Top and bottom: 45.00 x 23.08 cm\n"
              "  2 x Sides: 31.40 x 23.08 cm\n"
              "Total panel area: 0.67 sq. m\n"
              "Volume check: the inside holds 30003.08 cu. cm, +0.01 % of the gross volume: "
              "within 0.1 %\n"
              "Cutting plan (122.00 x 244.00 cm sheets, 0.3 cm kerf): 1 sheet\n"
              "  Sheet 1, 22.43 % used: Front, Back, Top, Bottom, Left side, Right side\n");
}

// The same box asked for in each unit system and each volume unit.
TEST(CutListCommand, VolumeUnitsFollowTheUnitSystemUnlessGiven) {
    struct Case {
        Args args;
        const char* inside;
    };
    const Case cases[] = {
        {{"--volume", "1", "--wall", "0.75", "--width", "16", "--height", "14"},
         "14.50 x 12.50 x 9.53 in."},
        // 28.32 litres are the converter's cubic foot, spelt either way.
        {{"--volume", "28.32", "--unit", "litres", "--wall", "0.75", "--width", "16", "--height",
          "14"},
         "14.50 x 12.50 x 9.53 in."},
        {{"--volume", "1", "--wall", "1.905", "--unit", "cu.ft", "--units", "metric"},
         "49.32 x 30.48 x 18.84 cm"},
        {{"--volume", "30", "--unit", "liters", "--wall", "1.8", "--width", "45", "--height", "35",
          "--units", "metric", "--json"},
         nullptr},
    };
    for (const Case& c : cases) {
        const ProcessResult r = CutList(c.args);
        EXPECT_EQ(r.exitStatus, 0);
        if (c.inside != nullptr) {
            EXPECT_NE(r.out.find(std::string("Inside (W x H x D): ") + c.inside), std::string::npos)
                << r.out;
        } else {
            EXPECT_EQ(At(r.out, "/inside"),
                      R"({"width":"41.40","height":"31.40","depth":"23.08"})");
        }
    }
}

TEST(CutListCommand, VentedDesignAddsItsVentTubeThatDoesNotFitStraight) {
    const ProcessResult r = CutList(kVentedDesign);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "");
    // The design as the vented command prints it, then the box around its 1.6204 cu. ft.
    // and a tube 3.25 in. across the outside and 9.2697 in. long.
    EXPECT_EQ(r.out,
              "Box Volume: 1.62 cu. ft.\nF3 Point: 33.92 Hz\nBox Frequency: 32.02 Hz\n"
              "Ripple: -0.59 dB\nVent Length: 9.27 in.\nEBP: 75.00\n"
              "- Flexible cabinet options\n"
              "\n"
              "Net volume: 1.62 cu. ft.\n"
              "Driver displacement: 0.00 cu. ft.\n"
              "Vent displacement: 0.04 cu. ft.\n"
              "Bracing (0 %): 0.00 cu. ft.\n"
              "Gross internal volume: 1.66 cu. ft.\n"
              "Inside (W x H x D): 23.01 x 14.22 x 8.79 in. (23 x 14 1/4 x 8 13/16)\n"
              "Outside (W x H x D): 24.51 x 15.72 x 10.29 in. (24 1/2 x 15 3/4 x 10 5/16)\n"
              "Vents: 1 x 3.00 in. inside, 3.25 in. outside, 9.27 in. (9 1/4) long\n"
              "Panels (butt joints, 0.75 in. thick):\n"
              "  2 x Front and back: 24.51 x 15.72 in. (24 1/2 x 15 3/4)\n"
              "  2 x Top and bottom: 24.51 x 8.79 in. (24 1/2 x 8 13/16)\n"
              "  2 x Sides: 14.22 x 8.79 in. (14 1/4 x 8 13/16)\n"
              "Total panel area: 10.08 sq. ft.\n"
              "Volume check: the inside holds 2876.11 cu. in., -0.03 % of the gross volume: "
              "within 0.1 %\n"
              "Holes (centres from the panel's lower left corner, seen from outside):\n"
              "  Front: vent 3.25 in. across at 12.26, 7.86 in. (12 1/4, 7 7/8)\n"
              "Cutting plan (48.00 x 96.00 in. sheets, 0.125 in. kerf): 1 sheet\n"
              "  Sheet 1, 31.50 % used: Front, Back, Top, Bottom, Left side, Right side\n"
              "Does not fit:\n"
              "  The vent of 9.27 in. needs 11.52 in. of inside depth behind the front panel (its "
              "length inside and one vent diameter free), the box has 8.79 in.: 2.73 in. short; a "
              "box at least 13.02 in. deep would hold it, or use a slot vent.\n");
}

TEST(CutListCommand, AMetricDesignIsReadAndCutInLitresAndCentimetres) {
    // The vented example typed in litres and centimetres: 2.0 cu. ft. is 56.64 litres.
    const ProcessResult r = CutList({"vented", "--vas", "56.64", "--fs", "30", "--qes", "0.40",
                                     "--qts", "0.35", "--speakers", "1", "--vent-diameter", "7.62",
                                     "--vents", "1", "--wall", "1.905", "--units", "metric"});
    EXPECT_EQ(r.exitStatus, 1);
    for (const char* line :
         {"Box Volume: 45.89 liters\n", "Net volume: 45.89 liters\n",
          "Gross internal volume: 47.15 liters\n", "Inside (W x H x D): 58.45 x 36.13 x 22.33 cm\n",
          "Vents: 1 x 7.62 cm inside, 8.26 cm outside, 23.54 cm long\n",
          "the box has 22.33 cm: 6.93 cm short; a box at least 33.07 cm deep"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
}

TEST(CutListCommand, BandPassDesignAsJsonHasBothChambersAndTheDivider) {
    const ProcessResult r =
        CutList({"bandpass", "--vas", "2.0",  "--fs",       "30",  "--qes",
                 "0.40",     "--qts", "0.35", "--speakers", "1",   "--vent-diameter",
                 "3",        "--f3l", "40",   "--s",        "0.7", "--wall",
                 "0.75",     "--json"});
    ASSERT_EQ(r.exitStatus, 1);
    EXPECT_EQ(At(r.out, "/fits"), "false");
    EXPECT_EQ(At(r.out, "/status"), R"("completed")");
    EXPECT_EQ(At(r.out, "/design/fields/front_box_volume"), R"("0.48")");
    EXPECT_EQ(At(r.out, "/vent_displacement"), R"("0.04")");
    EXPECT_EQ(At(r.out, "/gross_volume"), R"("1.08")");
    EXPECT_EQ(At(r.out, "/outside"), R"({"width":"21.70","height":"13.98","depth":"9.22"})");
    EXPECT_EQ(At(r.out, "/outside_sixteenths"),
              R"({"width":"21 11/16","height":"14","depth":"9 1/4"})");
    EXPECT_EQ(At(r.out, "/chambers"), R"({"rear_width":"10.18","front_width":"9.27"})");
    EXPECT_EQ(At(r.out, "/panels/3"),
              R"({"name":"Divider","count":1,"length":"12.48","width":"7.72",)"
              R"("sixteenths":"12 1/2 x 7 3/4"})");
    EXPECT_EQ(At(r.out, "/check"),
              R"({"volume":"1873.92","deviation_percent":"0.03","passed":true})");
    // Four panels: front and back, top and bottom, sides, and the divider.
    simdjson::dom::parser parser;
    EXPECT_EQ(parser.parse(r.out).at_pointer("/panels/4").error(), simdjson::INDEX_OUT_OF_BOUNDS);
}

TEST(CutListCommand, ADesignThatGivesNoBoxEndsAsTheDesignWould) {
    const Args sealed = {"sealed", "--vas", "2.0",        "--fs", "30",     "--qes", "0.40",
                         "--qts",  "0.35",  "--speakers", "1",    "--wall", "0.75"};
    struct Case {
        const char* name;
        Args extra;
        int exitStatus;
        const char* err;
    };
    const Case cases[] = {
        {"rejected", {"--qtc", "x"}, 1, "Qtc Value is not a valid number!\n"},
        {"incomplete", {}, 3, "Incomplete: --qtc is empty or zero.\n"},
        {"negative volume",
         {"--qtc", "0.3"},
         1,
         "The design's box volume, -7.54 cu. ft., is not a box that can be built.\n"},
    };
    for (const Case& c : cases) {
        Args args = sealed;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProcessResult r = CutList(args);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

// The three boxes that were printed as if they could be built.
TEST(CutListCommand, SaysWhatDoesNotFitAndByHowMuch) {
    struct Case {
        const char* name;
        Args args;
        const char* problem;
    };
    const Case cases[] = {
        {"band-pass vent in its depth",
         {"bandpass", "--vas",      "2.26", "--fs",
          "30",       "--qes",      "0.46", "--qts",
          "0.40",     "--speakers", "1",    "--vent-diameter",
          "4",        "--s",        "0.7",  "--f3l",
          "40",       "--wall",     "0.75", "--driver-displacement",
          "0.1"},
         "  The vent of 9.78 in. needs 13.03 in. of inside depth behind the front panel (its "
         "length inside and one vent diameter free), the box has 8.77 in.: 4.26 in. short; a box "
         "at least 14.53 in. deep would hold it, or use a slot vent.\n"},
        {"metric tube in a given width",
         {"vented", "--units",         "metric", "--vas",   "64",   "--fs",
          "30",     "--qes",           "0.46",   "--qts",   "0.40", "--speakers",
          "1",      "--vent-diameter", "10",     "--vents", "1",    "--box-volume",
          "50",     "--wall",          "1.8",    "--width", "60"},
         "  The vent of 37.69 cm needs 45.89 cm of inside depth behind the front panel (its "
         "length inside and one vent diameter free), the box has 24.18 cm: 21.71 cm short; a box "
         "at least 49.49 cm deep would hold it, or use a slot vent.\n"},
        {"vented tube in its depth",
         {"vented", "--vas", "2.26", "--fs", "30", "--qes", "0.46", "--qts", "0.40", "--speakers",
          "1", "--vent-diameter", "4", "--vents", "1", "--wall", "0.75"},
         "  The vent of 12.74 in. needs 15.99 in. of inside depth behind the front panel (its "
         "length inside and one vent diameter free), the box has 10.40 in.: 5.59 in. short; a box "
         "at least 17.49 in. deep would hold it, or use a slot vent.\n"},
        {"panels larger than the sheets",
         {"--volume", "1", "--wall", "0.75", "--sheet", "13x21"},
         "  The front of 20.92 x 13.50 in. is larger than a sheet of 13.00 x 21.00 in. either way "
         "round; use larger sheets.\n"
         "  The back of 20.92 x 13.50 in. is larger than a sheet of 13.00 x 21.00 in. either way "
         "round; use larger sheets.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = CutList(c.args);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, "");
        // The whole plan is still printed, the problems last.
        EXPECT_NE(r.out.find("Cutting plan ("), std::string::npos);
        const std::size_t at = r.out.find("Does not fit:\n");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(at + 14), c.problem);
    }
}

// A vented box that fits, with its driver, two vents beside it and a double baffle.
const Args kFittingBox = {"vented", "--vas",
                          "2.0",    "--fs",
                          "30",     "--qes",
                          "0.40",   "--qts",
                          "0.35",   "--speakers",
                          "1",      "--vent-diameter",
                          "2",      "--vents",
                          "2",      "--wall",
                          "0.75",   "--depth",
                          "14",     "--cutout",
                          "9.25",   "--frame",
                          "10.5",   "--mounting-depth",
                          "5",      "--baffle-thickness",
                          "0.75"};

TEST(CutListCommand, AsJsonCarriesTheFitTheHolesAndTheSheets) {
    const ProcessResult r = CutList(Concat(kFittingBox, {"--json"}));
    ASSERT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_EQ(At(r.out, "/fits"), "true");
    EXPECT_EQ(At(r.out, "/problems"), "[]");
    EXPECT_EQ(At(r.out, "/holes/0"),
              R"({"panel":"front","kind":"driver","diameter":"9.25","x":"8.18","y":"6.89"})");
    EXPECT_EQ(At(r.out, "/holes/1"),
              R"({"panel":"front","kind":"vent","diameter":"2.25","x":"14.81","y":"6.89"})");
    EXPECT_EQ(At(r.out, "/holes/2/x"), R"("17.31")");
    EXPECT_EQ(At(r.out, "/slot"), "null");
    EXPECT_EQ(At(r.out, "/vents/true_tuning"), R"("33.02")");
    EXPECT_EQ(At(r.out, "/vents/length_for_tuning"), R"("8.73")");
    EXPECT_EQ(At(r.out, "/sheets/0/used"), R"("36.32")");
    EXPECT_EQ(At(r.out, "/sheets/0/panels/0"),
              R"({"name":"Front","x":"0.00","y":"0.00","width":"21.36","height":"13.78"})");
    simdjson::dom::parser parser;
    EXPECT_EQ(parser.parse(r.out).at_pointer("/sheets/1").error(), simdjson::INDEX_OUT_OF_BOUNDS);

    // Two speakers of the design are two frames on the front, beside the two vents.
    Args two = Concat(kFittingBox, {"--json"});
    *(std::find(two.begin(), two.end(), "--speakers") + 1) = "2";
    const ProcessResult pair = CutList(two);
    EXPECT_EQ(At(pair.out, "/holes/1/kind"), R"("driver")");
    EXPECT_EQ(At(pair.out, "/holes/2/kind"), R"("vent")");

    const ProcessResult slot = CutList(Concat(kVentedDesign, {"--slot-width", "1", "--json"}));
    EXPECT_EQ(At(slot.out, "/slot"),
              R"({"width":"1.00","height":"14.90","length":"20.98","folded":true})");
}

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/dovrek-cutlist-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CutListCommand, DrawsTheSheetsIntoTheLayoutFileOrRefusesIt) {
    const TempDir dir;
    const std::string svg = dir.path + "/box.svg";
    const ProcessResult r = CutList(Concat(kFittingBox, {"--layout", svg}));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string drawn = Slurp(svg);
    EXPECT_EQ(drawn.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(drawn.find(">Double baffle</text>"), std::string::npos);
    EXPECT_NE(drawn.find(">Sheet 1: 48.00 x 96.00 in., 36.32 % used</text>"), std::string::npos);
    EXPECT_EQ(CutList(Concat(kFittingBox, {"--layout", "-"})).out, drawn);

    // Printing the cut list into the layout file would lose it: refused, the file untouched.
    const ProcessResult same =
        RunProcess("/bin/sh", {"-c",
                               std::string("\"$0\" cutlist --volume 1 --wall 0.75 --layout "
                                           "\"$1\" >>\"$1\""),
                               DOVREK_CALC, svg});
    EXPECT_EQ(same.exitStatus, 2);
    EXPECT_EQ(same.err, "dovrek-calc: option --layout: " + svg +
                            " is the standard output; the layout would replace the cut list\n");
    EXPECT_EQ(Slurp(svg), drawn);

    const std::string missing = dir.path + "/no/box.svg";
    const ProcessResult failed = CutList({"--volume", "1", "--wall", "0.75", "--layout", missing});
    EXPECT_EQ(failed.exitStatus, 4);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err.rfind("dovrek-calc: cannot write " + missing + ": ", 0), 0u) << failed.err;
}

struct BadInput {
    const char* name;
    Args args;
    const char* err;
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

class CutListBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(CutListBadInput, NamesTheOptionAndPrintsNothing) {
    const ProcessResult r = CutList(GetParam().args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("dovrek-calc: ") + GetParam().err + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CutListBadInput,
    testing::Values(
        BadInput{"NegativeVolume",
                 {"--volume", "-1", "--wall", "0.75"},
                 "option --volume needs a number above zero, not '-1'"},
        BadInput{"ZeroVolume",
                 {"--volume", "0", "--wall", "0.75"},
                 "option --volume needs a number above zero, not '0'"},
        BadInput{"ZeroWall",
                 {"--volume", "1", "--wall", "0.00"},
                 "option --wall needs a number above zero, not '0.00'"},
        BadInput{"NoWall", {"--volume", "1"}, "cutlist needs --wall"},
        BadInput{"NoVolume",
                 {"--wall", "0.75"},
                 "cutlist needs --volume, or a design type (sealed, vented or bandpass)"},
        BadInput{"NegativeBracing",
                 {"--volume", "1", "--wall", "0.75", "--bracing", "-5"},
                 "option --bracing needs a number of zero or more, not '-5'"},
        BadInput{"DisplacementNotANumber",
                 {"--volume", "1", "--wall", "0.75", "--driver-displacement", "0.1.2"},
                 "option --driver-displacement needs a number of zero or more, not '0.1.2'"},
        BadInput{
            "WallsFillTheWidth",
            {"--volume", "1", "--wall", "8", "--width", "16"},
            "option --wall: walls of 8 in. leave no room inside an outside width of 16.00 in."},
        BadInput{"WallsFillTheHeight",
                 {"--volume", "1", "--wall", "0.75", "--width", "16", "--height", "1.5", "--units",
                  "metric"},
                 "option --wall: walls of 0.75 cm leave no room inside an outside height of "
                 "1.50 cm"},
        BadInput{"RatioWithAZero",
                 {"--volume", "1", "--wall", "0.75", "--shape", "1.618:0:0.618"},
                 "option --shape needs golden or W:H:D with three numbers above zero, not "
                 "'1.618:0:0.618'"},
        BadInput{"RatioOfTwo",
                 {"--volume", "1", "--wall", "0.75", "--shape", "2:1"},
                 "option --shape needs golden or W:H:D with three numbers above zero, not '2:1'"},
        BadInput{"ShapeAndWidth",
                 {"--volume", "1", "--wall", "0.75", "--shape", "golden", "--width", "20"},
                 "option --shape cannot be combined with --width"},
        BadInput{"ShapeAndDepth",
                 {"--volume", "1", "--wall", "0.75", "--shape", "golden", "--depth", "20"},
                 "option --shape cannot be combined with --depth"},
        BadInput{"WallsFillTheDepth",
                 {"--volume", "1", "--wall", "0.75", "--depth", "2", "--baffle-thickness", "0.5"},
                 "option --wall: walls of 0.75 in. and a double baffle leave no room inside an "
                 "outside depth of 2.00 in."},
        BadInput{"SidesOfNothingFromTheShape",
                 {"--volume", "1", "--wall", "0.00003", "--shape", "1000000000:1000000000:1",
                  "--driver-displacement", "0.0578"},
                 "option --shape: the box would have an inside side that is cut as 0 in."},
        BadInput{"SidesOfNothingFromTheVolume",
                 {"--volume", "0.000000001", "--wall", "0.75"},
                 "option --volume: the box would have an inside side that is cut as 0 in."},
        BadInput{"OtherVentPanel",
                 {"vented", "--wall", "0.75", "--vent-panel", "bottom"},
                 "unknown panel 'bottom' for --vent-panel (front, back, side or top)"},
        BadInput{"SlotWithoutADesign",
                 {"--volume", "1", "--wall", "0.75", "--slot-width", "2"},
                 "option --slot-width needs a vented or bandpass design"},
        BadInput{"SlotThatNoBoxOfTheWidthHolds",
                 {"vented", "--vas",   "2.0",  "--fs",       "30",   "--qes",
                  "0.40",   "--qts",   "0.35", "--speakers", "1",    "--vent-diameter",
                  "3",      "--vents", "1",    "--wall",     "0.75", "--slot-width",
                  "2",      "--width", "10"},
                 "option --slot-width: a slot vent of 2 in. needs more room than any box of "
                 "these sides gives it"},
        BadInput{"SlotOnTheBack",
                 {"vented", "--wall", "0.75", "--slot-width", "2", "--vent-panel", "back"},
                 "option --vent-panel: a slot vent opens in the front panel"},
        BadInput{"SheetOfOneSide",
                 {"--volume", "1", "--wall", "0.75", "--sheet", "48"},
                 "option --sheet needs WxH with two numbers above zero, not '48'"},
        BadInput{"CutoutWiderThanTheFrame",
                 {"--volume", "1", "--wall", "0.75", "--cutout", "12", "--frame", "11"},
                 "option --cutout: a cutout of 12 is wider than the frame of 11"},
        BadInput{"LayoutWithoutAName",
                 {"--volume", "1", "--wall", "0.75", "--layout", ""},
                 "option --layout needs a file name (or - for standard output)"},
        BadInput{"LayoutIntoAPicture",
                 {"--volume", "1", "--wall", "0.75", "--layout", "plan.png"},
                 "option --layout writes SVG: 'plan.png' must end in .svg (or be - for standard "
                 "output)"},
        BadInput{"LayoutIntoAFolder",
                 {"--volume", "1", "--wall", "0.75", "--layout", "/tmp"},
                 "option --layout writes SVG: '/tmp' must end in .svg (or be - for standard "
                 "output)"},
        BadInput{"OtherJoint",
                 {"--volume", "1", "--wall", "0.75", "--joint", "rabbet"},
                 "unknown joint 'rabbet' for --joint (butt)"},
        BadInput{"OtherUnit",
                 {"--volume", "1", "--wall", "0.75", "--unit", "cu.in"},
                 "unknown unit 'cu.in' for --unit (cu.ft or liters)"},
        BadInput{"DesignOptionWithoutDesign",
                 {"--volume", "1", "--wall", "0.75", "--vas", "2"},
                 "option --vas needs a design type (cutlist sealed|vented|bandpass)"},
        BadInput{"VolumeWithDesign",
                 {"vented", "--volume", "1", "--wall", "0.75"},
                 "option --volume cannot be combined with a design, which gives it"},
        BadInput{"VentWallOfASealedBox",
                 {"sealed", "--wall", "0.75", "--vent-wall", "0.1"},
                 "option --vent-wall needs a vented or bandpass design"},
        BadInput{"VolumeBeyondADouble",
                 {"--volume", std::string(400, '9'), "--wall", "1"},
                 "option --volume is too large: '9999999999999999999999999999999999999999...'"},
        BadInput{"BoxBeyondADouble",
                 {"--volume", std::string(307, '9'), "--wall", "1"},
                 "option --volume: the box is too large to work out"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
