/*
 * Runs the command-line calculator as a child process and compares its exit status, standard
 * output and standard error with expected text written out by hand. Most checks are tables: a case
 * struct holds the arguments and the expected results, a parameterised test makes the run, and
 * small builders assemble the expected JSON. The batch tests feed JSON lines through standard
 * input or a file and look at the answers line by line. Across the tables, status 0 means
 * completed, 1 a rejected value, 2 a usage error or refused coupling, 3 an incomplete input and 4
 * a failed read or write. A batch run ends with 0 even when some of its lines are answered with an
 * error.
 */
#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

// The driver of the worked examples: Vas 2.0, Fs 30, Qes 0.40, Qts 0.35, one speaker.
const Args kDriverWithoutCount = {"--vas", "2.0", "--fs", "30", "--qes", "0.40", "--qts", "0.35"};
// The count is kept out of the shared base because an option given twice is a usage error, so a
// case that needs two or four speakers could not override a count already in the list. These
// constants are built from one another during static initialisation, which runs in order of
// definition within a file, so each must stay below the ones it uses.
const Args kDriver = Concat(kDriverWithoutCount, {"--speakers", "1"});
const Args kVentedWithoutCount =
    Concat(Args{"vented"}, Concat(kDriverWithoutCount, {"--vent-diameter", "3", "--vents", "1"}));
// The reference design of the whole file: the text cases, the JSON cases, the batch tests and the
// failed-write test all use it and expect the same numbers. Changing a value here means changing
// the expected text, the expected fields and the batch line as well.
const Args kVentedExample = Concat(kVentedWithoutCount, {"--speakers", "1"});
// Leaves out both --s and the speaker count, so that one case can complete with 0.7 and another be
// rejected with 0.45.
const Args kBandPassDriver =
    Concat(Concat(Args{"bandpass"}, kDriverWithoutCount), {"--vent-diameter", "3", "--f3l", "40"});

// One run and its complete outcome. Both streams are compared exactly, so an empty out or err is
// itself a check that nothing was printed there: a rejected design must leave standard output
// empty, and a completed one must leave standard error empty.
struct CliCase {
    const char* name;
    Args args;
    int exitStatus;
    std::string out;
    std::string err;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CliCase. Without it a failing case would be shown as a dump of the struct's raw bytes instead of
// its name.
void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

class CliTextTest : public testing::TestWithParam<CliCase> {};

// The checks are EXPECT and not ASSERT so that a wrong exit status does not hide the text that
// explains it; a failing case reports all of its mismatches at once.
TEST_P(CliTextTest, PrintsAndExitsAsExpected) {
    const CliCase& c = GetParam();
    const ProcessResult r = Calc(c.args);
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within one instantiation. The instantiation's prefix keeps groups apart, which is why
// UnknownUnit can appear under both Dimensions and Convert.
std::string CaseName(const testing::TestParamInfo<CliCase>& info) {
    return info.param.name;
}

// The EBP line is Fs divided by Qes: 30 / 0.40 = 75.00. The verdict line below it follows from
// that number; the cases here give sealed at 50, flexible at 60 and 75, and vented at 150.
const char* const kVentedExampleOut =
    "Box Volume: 1.62 cu. ft.\n"
    "F3 Point: 33.92 Hz\n"
    "Box Frequency: 32.02 Hz\n"
    "Ripple: -0.59 dB\n"
    "Vent Length: 9.27 in.\n"
    "EBP: 75.00\n"
    "- Flexible cabinet options\n";

// Shared by two cases that must print the same. One driver with Vas 2.0 and eight drivers with Vas
// 1.0 in acoustic-isobaric coupling give the same box: eight drivers make four pairs, each pair
// counts as half a Vas, and 4 x 0.5 x 1.0 = 2.0. A band-pass result has no EBP or verdict line.
const char* const kBandPassFirstRowOut =
    "Box Volume: 0.57 cu. ft.\n"
    "F3 Point: 101.77 Hz\n"
    "Box Frequency: 63.80 Hz\n"
    "Vent Length: 7.55 in.\n"
    "Front Box Vol.: 0.48 cu. ft.\n"
    "Gain: 0.72 dB\n";

// The wording used by dimensions and convert, which do not say which value is absent. The design
// commands name the option instead, as in "--qtc is empty or zero".
const char* const kIncomplete = "Incomplete: a needed value is empty or zero.\n";

INSTANTIATE_TEST_SUITE_P(
    Designs, CliTextTest,
    testing::Values(
        CliCase{"VentedWorkedExample", kVentedExample, 0, kVentedExampleOut, ""},
        CliCase{"VentedOptionsInAnyOrderWithEquals",
                {"vented", "--vents=1", "--vent-diameter=3", "--speakers", "1", "--qts", "0.35",
                 "--qes", "0.40", "--fs", "30", "--vas=2.0"},
                0,
                kVentedExampleOut,
                ""},
        CliCase{"SealedWorkedExample", Concat(Concat({"sealed"}, kDriver), {"--qtc", "0.707"}), 0,
                "Box Volume: 0.65 cu. ft.\nF3 Point: 60.61 Hz\nEBP: 75.00\n"
                "- Flexible cabinet options\n",
                ""},
        CliCase{"SealedTwoSpeakersTakeTheRulesCoupling",
                {"sealed", "--vas", "1.5", "--fs", "25", "--qes", "0.5", "--qts", "0.45", "--qtc",
                 "0.8", "--speakers", "2"},
                0,
                "Box Volume: 1.39 cu. ft.\nF3 Point: 39.87 Hz\nEBP: 50.00\n"
                "- Most suitable for sealed cabinet\n",
                ""},
        CliCase{"VentedTypedVolumeKeepsItsTextAndWarns",
                Concat(kVentedExample, {"--box-volume", "0.3"}), 0,
                "Box Volume: 0.3 cu. ft.\nF3 Point: 69.13 Hz\nBox Frequency: 54.02 Hz\n"
                "Ripple: 3.95 dB\nVent Length: 19.57 in.\nThis volume may sound too boomy!\n"
                "EBP: 75.00\n- Flexible cabinet options\n",
                ""},
        CliCase{"VentedBothNoticesInOrder",
                Concat(Concat({"vented"}, kDriver),
                       {"--vents", "1", "--vent-diameter", "0.5", "--box-volume", "0.3"}),
                0,
                "Box Volume: 0.3 cu. ft.\nF3 Point: 69.13 Hz\nBox Frequency: 54.02 Hz\n"
                "Ripple: 3.95 dB\nVent Length: 0.24 in.\nSelect a larger Vent Diameter!\n"
                "This volume may sound too boomy!\nEBP: 75.00\n- Flexible cabinet options\n",
                ""},
        CliCase{
            "VentedIsobaricPair",
            {"vented", "--vas", "1.0", "--fs", "30", "--qes", "0.40", "--qts", "0.35", "--speakers",
             "2", "--coupling", "isobaric", "--vent-diameter", "3", "--vents", "1"},
            0,
            "Box Volume: 0.41 cu. ft.\nF3 Point: 33.92 Hz\nBox Frequency: 32.02 Hz\n"
            "Ripple: -0.59 dB\nVent Length: 43.66 in.\nEBP: 75.00\n"
            "- Flexible cabinet options\n",
            ""},
        // A typed box just above Vas: a ripple of -0.0013 dB, which the form shows as -0.00.
        CliCase{
            "RippleJustBelowZero",
            {"vented", "--vas", "2", "--fs", "30", "--qes", "0.5", "--qts", "0.40", "--speakers",
             "1", "--vent-diameter", "3", "--vents", "1", "--box-volume", "2.001"},
            0,
            "Box Volume: 2.001 cu. ft.\nF3 Point: 29.99 Hz\nBox Frequency: 30.00 Hz\n"
            "Ripple: 0.00 dB\nVent Length: 8.39 in.\nEBP: 60.00\n- Flexible cabinet options\n",
            ""},
        CliCase{"BandPassNoEbp", Concat(kBandPassDriver, {"--s", "0.7", "--speakers", "1"}), 0,
                kBandPassFirstRowOut, ""},
        CliCase{"BandPassEightAcousticIsobaric",
                {"bandpass", "--vas", "1.0", "--fs", "30", "--qes", "0.40", "--qts", "0.35",
                 "--vent-diameter", "3", "--f3l", "40", "--s", "0.7", "--speakers", "8",
                 "--coupling", "acoustic-isobaric"},
                0,
                kBandPassFirstRowOut,
                ""},
        CliCase{"NoneWhereNoButtonIsChecked",
                Concat(Concat({"sealed"}, kDriver), {"--qtc", "0.707", "--coupling", "none"}), 0,
                "Box Volume: 0.65 cu. ft.\nF3 Point: 60.61 Hz\nEBP: 75.00\n"
                "- Flexible cabinet options\n",
                ""},
        CliCase{"RejectedTwoLineMessage",
                Concat(Concat({"vented"}, kDriver), {"--vent-diameter", "abc", "--vents", "1"}), 1,
                "", "Vent Diameter Value is\nnot a valid number!\n"},
        CliCase{"RejectedSValue", Concat(kBandPassDriver, {"--s", "0.45", "--speakers", "1"}), 1,
                "", "Invalid S Value\nS Value must be one of 0.4, 0.5, 0.6 or 0.7!\n"},
        CliCase{"RejectedByTheDriverCountRule",
                Concat(kVentedWithoutCount, {"--speakers", "2.0", "--coupling", "isobaric"}), 1, "",
                "Number of Speakers is not a valid number!\n"},
        CliCase{"RejectedNonAsciiBytes",
                {"sealed", "--vas", "2\xc3\xa9\xff", "--fs", "30"},
                1,
                "",
                "Vas Value is not a valid number!\n"},
        CliCase{"IncompleteMissingOption", Concat({"sealed"}, kDriver), 3, "",
                "Incomplete: --qtc is empty or zero.\n"},
        CliCase{"IncompleteEmptyText",
                {"sealed", "--vas", "", "--fs", "30", "--qes", "0.40", "--qts", "0.35", "--qtc",
                 "0.707", "--speakers", "1"},
                3,
                "",
                "Incomplete: --vas is empty or zero.\n"},
        CliCase{"IncompleteZeroOfTheType",
                Concat({"bandpass", "--vent-diameter", "3", "--s", "0.00", "--f3l", "40"}, kDriver),
                3, "", "Incomplete: --s is empty or zero.\n"},
        CliCase{"LongTextIsReadInFull",
                Concat(Concat({"sealed"}, kDriver), {"--qtc", "0.707" + std::string(100000, '0')}),
                0,
                "Box Volume: 0.65 cu. ft.\nF3 Point: 60.61 Hz\nEBP: 75.00\n"
                "- Flexible cabinet options\n",
                ""},
        CliCase{"NumberBeyondSinglePrecisionIsRefused",
                Concat(Concat({"sealed"}, kDriver), {"--qtc", std::string(40, '9')}), 1, "",
                "Qtc Value is not a valid number!\n"}),
    CaseName);

// A coupling that does not fit the speaker count is a usage error with status 2, not a rejected
// value with status 1. The cases pair with accepted ones in the other tables: isobaric works for 2
// and is refused for 4, acoustic-isobaric works for 8 and is refused for 2, and none works for 1
// and is refused for 3. With no count at all the message says so instead of quoting a number.
INSTANTIATE_TEST_SUITE_P(
    RefusedCouplings, CliTextTest,
    testing::Values(
        CliCase{"IsobaricForFour",
                Concat(kVentedWithoutCount, {"--speakers", "4", "--coupling", "isobaric"}), 2, "",
                "dovrek-calc: coupling isobaric refused: the \"Isobaric\" button is disabled for "
                "a speaker count of 4\n"},
        CliCase{"AcousticIsobaricForTwo",
                Concat(kVentedWithoutCount, {"--speakers", "2", "--coupling", "acoustic-isobaric"}),
                2, "",
                "dovrek-calc: coupling acoustic-isobaric refused: the \"Acoustic/Isobaric\" "
                "button is disabled for a speaker count of 2\n"},
        CliCase{"AnyButtonForOne", Concat(kVentedExample, {"--coupling", "acoustic-coupled"}), 2,
                "",
                "dovrek-calc: coupling acoustic-coupled refused: the \"Acoustic Coupled\" button "
                "is disabled for a speaker count of 1\n"},
        CliCase{"AnyButtonWithoutCount",
                {"sealed", "--coupling", "isobaric"},
                2,
                "",
                "dovrek-calc: coupling isobaric refused: the \"Isobaric\" button is disabled "
                "while the speaker count is empty\n"},
        CliCase{"NoneOnceAButtonIsChecked",
                Concat(kVentedWithoutCount, {"--speakers", "3", "--coupling", "none"}), 2, "",
                "dovrek-calc: coupling none refused: a coupling button is always checked for a "
                "speaker count of 3\n"}),
    CaseName);

// An option that needs a value takes the next argument whatever it looks like, so "--qtc --help"
// sets a text and prints no help, and "--vas -1" reaches the number check and ends with 1 instead
// of 2. After a bare "--" the word --help is the value to convert. Quoted input is cut to 40
// characters plus "...": two dashes and 38 of the 5000 x's. The cut also drops the line break and
// the invalid byte at the end, which keeps the message on one line.
INSTANTIATE_TEST_SUITE_P(
    UsageErrors, CliTextTest,
    testing::Values(
        CliCase{"NoCommand",
                {},
                2,
                "",
                "dovrek-calc: missing command (sealed, vented, bandpass, response, plot, batch, "
                "dimensions, convert, cutlist, wiring or drivers)\n"},
        CliCase{"UnknownCommand", {"reflex"}, 2, "", "dovrek-calc: unknown command 'reflex'\n"},
        CliCase{"UnknownOption",
                {"sealed", "--vass", "2"},
                2,
                "",
                "dovrek-calc: unknown option '--vass'\n"},
        CliCase{"MissingValue",
                {"sealed", "--qtc"},
                2,
                "",
                "dovrek-calc: option --qtc needs a value\n"},
        CliCase{"ValueStartingWithDashIsAValue",
                {"sealed", "--vas", "-1", "--fs", "30"},
                1,
                "",
                "Vas Value is not a valid number!\n"},
        CliCase{"HelpLookingValueIsAValue",
                {"sealed", "--vas", "-h", "--fs", "30"},
                1,
                "",
                "Vas Value is not a valid number!\n"},
        CliCase{"HelpOptionAsAValue",
                {"sealed", "--qtc", "--help"},
                3,
                "",
                "Incomplete: --vas is empty or zero.\n"},
        CliCase{"HelpAfterTheEndOfOptions",
                {"convert", "--from", "cu.ft", "--to", "cu.in", "--", "--help"},
                1,
                "",
                "Feet-Inches Source Value\nis not a valid number!\n"},
        CliCase{"RepeatedOption",
                {"sealed", "--vas", "2", "--vas", "3"},
                2,
                "",
                "dovrek-calc: option --vas given more than once\n"},
        CliCase{
            "StrayArgument", {"sealed", "2.0"}, 2, "", "dovrek-calc: unexpected argument '2.0'\n"},
        CliCase{"FlagWithValue",
                {"sealed", "--json=yes"},
                2,
                "",
                "dovrek-calc: option --json takes no value\n"},
        CliCase{"UnknownCoupling",
                {"sealed", "--coupling", "bridged"},
                2,
                "",
                "dovrek-calc: unknown coupling 'bridged' (\"none\", \"acoustic-coupled\", "
                "\"isobaric\" or \"acoustic-isobaric\")\n"},
        CliCase{"LongUnknownOptionStaysOneLine",
                {"sealed", std::string("--").append(5000, 'x').append("\n\xff")},
                2,
                "",
                std::string("dovrek-calc: unknown option '--").append(38, 'x').append("...'\n")},
        CliCase{"VersionTakesNoArguments",
                {"--version", "extra"},
                2,
                "",
                "dovrek-calc: unexpected argument 'extra'\n"},
        CliCase{"HelpTakesNoArguments",
                {"-h", "--json"},
                2,
                "",
                "dovrek-calc: unexpected argument '--json'\n"},
        CliCase{"BatchTakesOneFile",
                {"batch", "a.jsonl", "b.jsonl"},
                2,
                "",
                "dovrek-calc: unexpected argument 'b.jsonl'\n"}),
    CaseName);

// Sides are in inches and the default unit is cubic feet, so 10 x 10 x 10 = 1000 cu. in. and 1000
// / 1728 = 0.58; likewise 10.5 x 20.25 x 30 = 6378.75 gives 3.69. The sides are checked in the
// order width, height, length: with the height missing and the length "abc" the answer is
// incomplete, because the gap comes first. A lone point counts as empty. A 1 followed by 39 zeros
// is beyond single precision, and here it prints "Infinite" with status 0, where a design command
// refuses such a number.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, CliTextTest,
    testing::Values(CliCase{"TenCubedInFeet",
                            {"dimensions", "--width", "10", "--height", "10", "--length", "10"},
                            0,
                            "0.58 cu. ft.\n",
                            ""},
                    CliCase{"TenCubedInInches",
                            {"dimensions", "--width", "10", "--height", "10", "--length", "10",
                             "--unit", "cu.in"},
                            0,
                            "1000.00 cu. in.\n",
                            ""},
                    CliCase{"Fractional",
                            {"dimensions", "--width", "10.5", "--height", "20.25", "--length", "30",
                             "--unit", "cu.ft"},
                            0,
                            "3.69 cu. ft.\n",
                            ""},
                    CliCase{"WidthFirst",
                            {"dimensions", "--width", "3.5.1", "--height", "x", "--length", "1"},
                            1,
                            "",
                            "Width is not a valid number!\n"},
                    CliCase{"MissingDimensionIsEmpty",
                            {"dimensions", "--width", "10", "--length", "abc"},
                            3,
                            "",
                            kIncomplete},
                    CliCase{"LonePoint",
                            {"dimensions", "--width", ".", "--height", "1", "--length", "1"},
                            3,
                            "",
                            kIncomplete},
                    CliCase{"FortyDigits",
                            {"dimensions", "--width", std::string("1").append(39, '0'), "--height",
                             "1", "--length", "1"},
                            0,
                            "Infinite cu. ft.\n",
                            ""},
                    CliCase{"UnknownUnit",
                            {"dimensions", "--unit", "liters"},
                            2,
                            "",
                            "dovrek-calc: unknown unit 'liters' for --unit (cu.ft or cu.in)\n"}),
    CaseName);

// The value may stand before or after the options, and "--from=cu.ft" works like "--from cu.ft".
// The factors are 1728 cu. in. and 28.32 litres to the cubic foot. 682.56 / 1728 is 0.395, a
// decimal tie at two places that must print as 0.40, so a change of precision or rounding can show
// up here. The wording of a refusal depends on the first step of the conversion: from cu.in to
// liters that step is inches to feet, hence the Feet-Inches message.
INSTANTIATE_TEST_SUITE_P(
    Convert, CliTextTest,
    testing::Values(
        CliCase{"FeetToInches",
                {"convert", "1", "--from", "cu.ft", "--to", "cu.in"},
                0,
                "1728.00\n",
                ""},
        CliCase{"InchesToFeet",
                {"convert", "682.56", "--from", "cu.in", "--to", "cu.ft"},
                0,
                "0.40\n",
                ""},
        CliCase{"LitersToFeet",
                {"convert", "--from", "liters", "--to", "cu.ft", "28.32"},
                0,
                "1.00\n",
                ""},
        CliCase{"FeetToLiters",
                {"convert", "256.11", "--from=cu.ft", "--to=liters"},
                0,
                "7253.03\n",
                ""},
        CliCase{"FeetInchesMessage",
                {"convert", "1,5", "--from", "cu.ft", "--to", "cu.in"},
                1,
                "",
                "Feet-Inches Source Value\nis not a valid number!\n"},
        CliCase{"LitersFeetMessage",
                {"convert", "-5", "--from", "liters", "--to", "cu.ft"},
                1,
                "",
                "Liters-Feet Source Value\nis not a valid number!\n"},
        CliCase{
            "EmptyValue", {"convert", "", "--from", "liters", "--to", "cu.ft"}, 3, "", kIncomplete},
        CliCase{
            "Zero", {"convert", "0.00", "--from", "liters", "--to", "cu.ft"}, 3, "", kIncomplete},
        // Through cubic feet: 1728 cu. in. is 1 cu. ft., 28.32 litres.
        CliCase{"InchesToLitres",
                {"convert", "1728", "--from", "cu.in", "--to", "litres"},
                0,
                "28.32\n",
                ""},
        CliCase{"LitresToInches",
                {"convert", "28.32", "--from", "liters", "--to", "cu.in"},
                0,
                "1728.00\n",
                ""},
        CliCase{"ChainedRefusal",
                {"convert", "1x", "--from", "cu.in", "--to", "liters"},
                1,
                "",
                "Feet-Inches Source Value\nis not a valid number!\n"},
        CliCase{"SameUnit",
                {"convert", "1", "--from", "cu.ft", "--to", "cu.ft"},
                2,
                "",
                "dovrek-calc: no conversion from cu.ft to cu.ft\n"},
        CliCase{
            "UnknownUnit",
            {"convert", "1", "--from", "gallons", "--to", "cu.ft"},
            2,
            "",
            "dovrek-calc: unknown unit 'gallons' for --from (cu.ft, cu.in, liters or litres)\n"},
        CliCase{"MissingValue",
                {"convert", "--from", "cu.ft", "--to", "cu.in"},
                2,
                "",
                "dovrek-calc: convert needs a value\n"},
        CliCase{"MissingTo",
                {"convert", "1", "--from", "cu.ft"},
                2,
                "",
                "dovrek-calc: convert needs --to\n"},
        CliCase{"TwoValues",
                {"convert", "1", "2", "--from", "cu.ft", "--to", "cu.in"},
                2,
                "",
                "dovrek-calc: unexpected argument '2'\n"}),
    CaseName);

// --json: one object on standard output, nothing on standard error, the same exit status.
// Expected objects are written out byte for byte: key order and escapes are part of the
// output.
struct JsonCase {
    const char* name;
    // Given without --json, which the test appends at the end. The list must therefore not end in
    // an option still waiting for its value or in a bare "--", or the flag would be taken as that
    // value.
    Args args;
    int exitStatus;
    // The object without its line break; the test adds the "\n", so a missing or doubled line
    // break in the output fails.
    std::string expected;
};

void PrintTo(const JsonCase& c, std::ostream* os) {
    *os << c.name;
}

// The value-parameterised tests of this class run under the prefixed suite name
// Commands/CliJsonTest. A plain TEST further down reuses the bare name and runs once, without a
// case.
class CliJsonTest : public testing::TestWithParam<JsonCase> {};

// With --json a rejection or an incomplete input is reported inside the object, so standard error
// must stay empty even when the exit status is 1 or 3. The status still has to match that of the
// text output, since scripts may test it without parsing anything.
TEST_P(CliJsonTest, PrintsOneObject) {
    const JsonCase& c = GetParam();
    const ProcessResult r = Calc(Concat(c.args, {"--json"}));
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.expected + "\n");
}

// A JSON text, or null; the text must need no escapes.
std::string Text(const char* text) {
    // The null pointer has to be tested before the std::string is built, because constructing a
    // string from it is undefined. A caller whose text needs escapes passes it already escaped, as
    // the case with invalid bytes does.
    return text == nullptr ? "null" : '"' + std::string(text) + '"';
}

// The seventeen fields in their order, empty where not given; values as they are written.
std::string Fields(std::initializer_list<std::pair<const char*, const char*>> given) {
    // The output order comes from the key list below and not from the argument, so a case may list
    // its fields in whatever order reads best. A name that is not in the list is dropped without
    // notice; a misspelt field therefore shows up as an empty value in the expected text and a
    // failing comparison.
    std::string out = "{";
    for (const char* key : {"vas", "fs", "qes", "qts", "qtc", "vent_diameter", "vent_count",
                            "s_value", "f3l", "speaker_count", "box_volume", "f3", "box_frequency",
                            "ripple", "vent_length", "front_box_volume", "gain"}) {
        // A field that was not given is written as an empty text, never as null. That matches the
        // program, which prints all seventeen fields for each design type, including those the
        // type does not use.
        const char* text = "";
        for (const auto& [name, value] : given) {
            // One side is wrapped in a string_view so that the characters are compared; two const
            // char pointers would compare addresses. The search does not stop at a match, so if a
            // name is given twice the later value wins.
            text = std::string_view(name) == key ? value : text;
        }
        // The string holds just "{" before the first key, so a size above 1 means a field has
        // already been written and a comma is due: {"vas":"2.0" and then ,"fs":"30".
        out += (out.size() > 1 ? ",\"" : "\"") + std::string(key) + "\":" + Text(text);
    }
    return out + "}";
}

// Two kinds of argument meet here. The status, message, EBP, verdict and coupling are plain texts
// that get quotes or become null, while notices and fields are finished JSON and go in unchanged,
// so notices must be at least "[]".
std::string Design(const char* status, const char* message, const std::string& notices,
                   const char* ebp, const char* verdict, const char* coupling,
                   const std::string& fields) {
    return R"({"status":)" + Text(status) + R"(,"message":)" + Text(message) + R"(,"notices":)" +
           notices + R"(,"ebp":)" + Text(ebp) + R"(,"verdict":)" + Text(verdict) +
           R"(,"coupling":)" + Text(coupling) + R"(,"fields":)" + fields + "}";
}

// The answer of dimensions and convert. A missing result is written as null, but a missing unit
// leaves the key out altogether: convert has no unit key, while dimensions has one even when the
// input was rejected.
std::string Utility(const char* status, const char* message, const char* result,
                    const char* unit = nullptr) {
    return R"({"status":)" + Text(status) + R"(,"message":)" + Text(message) + R"(,"result":)" +
           Text(result) + (unit ? R"(,"unit":)" + Text(unit) : "") + "}";
}

// Twelve of the seventeen fields; the other five (qtc, s_value, f3l, front_box_volume and gain)
// are expected as empty texts. The inputs keep the spelling they were typed in, such as "0.40",
// and the results are the numbers of the text output without their units.
const std::string kVentedExampleFields = Fields({{"vas", "2.0"},
                                                 {"fs", "30"},
                                                 {"qes", "0.40"},
                                                 {"qts", "0.35"},
                                                 {"vent_diameter", "3"},
                                                 {"vent_count", "1"},
                                                 {"speaker_count", "1"},
                                                 {"box_volume", "1.62"},
                                                 {"f3", "33.92"},
                                                 {"box_frequency", "32.02"},
                                                 {"ripple", "-0.59"},
                                                 {"vent_length", "9.27"}});

// Fs 45 over Qes 0.3 gives an EBP of 150.00 and so the vented verdict, and the negative vent
// length brings the diameter notice. Eight speakers without --coupling report acoustic-coupled,
// even in a rejected design. A speaker count of 0 is cleared to an empty text. In the escape case
// each invalid byte becomes one replacement character: two for FF and E9, and three for the
// encoded surrogate ED A0 80, while the valid two-byte and four-byte characters pass through
// unchanged. 46.02 / 28.32 is 1.625, another decimal tie, printed here as 1.62.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliJsonTest,
    testing::Values(
        JsonCase{
            "VentedWorkedExample", kVentedExample, 0,
            Design("completed", nullptr, "[]", "75.00", "flexible", "none", kVentedExampleFields)},
        JsonCase{"NoticesAndVentedVerdict",
                 {"vented", "--vas", "2.0", "--fs", "45", "--qes", "0.3", "--qts", "0.35",
                  "--speakers", "1", "--vent-diameter", "1", "--vents", "1"},
                 0,
                 Design("completed", nullptr, R"(["Select a larger Vent Diameter!"])", "150.00",
                        "vented", "none",
                        Fields({{"vas", "2.0"},
                                {"fs", "45"},
                                {"qes", "0.3"},
                                {"qts", "0.35"},
                                {"vent_diameter", "1"},
                                {"vent_count", "1"},
                                {"speaker_count", "1"},
                                {"box_volume", "1.62"},
                                {"f3", "50.87"},
                                {"box_frequency", "48.03"},
                                {"ripple", "-0.59"},
                                {"vent_length", "-0.17"}}))},
        JsonCase{"RejectedKeepsTheTypedTexts",
                 {"bandpass", "--vas", "1", "--fs", "1", "--qes", "1", "--qts", "1", "--speakers",
                  "8", "--vent-diameter", "1", "--s", "x", "--f3l", "1"},
                 1,
                 Design("rejected", "S Value is not a valid number!", "[]", nullptr, nullptr,
                        "acoustic-coupled",
                        Fields({{"vas", "1"},
                                {"fs", "1"},
                                {"qes", "1"},
                                {"qts", "1"},
                                {"speaker_count", "8"},
                                {"vent_diameter", "1"},
                                {"s_value", "x"},
                                {"f3l", "1"}}))},
        JsonCase{"IncompleteClearedCount",
                 {"sealed", "--speakers", "0"},
                 3,
                 Design("incomplete", nullptr, "[]", nullptr, nullptr, "none", Fields({}))},
        JsonCase{"TextsAreEscapedAndNonUtf8Replaced",
                 {"sealed", "--qtc", "\xff\xe9t\xc3\xa9\"\\\n\x01\xf0\x9f\x94\x8a\xed\xa0\x80"},
                 3,
                 Design("incomplete", nullptr, "[]", nullptr, nullptr, "none",
                        Fields({{"qtc",
                                 "\xef\xbf\xbd\xef\xbf\xbdt\xc3\xa9\\\"\\\\\\n\\u0001"
                                 "\xf0\x9f\x94\x8a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}}))},
        JsonCase{"DimensionsCompleted",
                 {"dimensions", "--width", "12", "--height", "12", "--length", "12"},
                 0,
                 Utility("completed", nullptr, "1.00", "cu. ft.")},
        JsonCase{"DimensionsRejected",
                 {"dimensions", "--width", "12", "--height", "12", "--length", "1e3"},
                 1,
                 Utility("rejected", "Length is not a valid number!", nullptr, "cu. ft.")},
        JsonCase{"ConvertIncomplete",
                 {"convert", ".", "--from", "cu.in", "--to", "cu.ft"},
                 3,
                 Utility("incomplete", nullptr, nullptr)},
        JsonCase{"ConvertCompleted",
                 {"convert", "46.02", "--from", "liters", "--to", "cu.ft"},
                 0,
                 Utility("completed", nullptr, "1.62")}),
    [](const testing::TestParamInfo<JsonCase>& info) { return info.param.name; });

// Checks the order by searching for each key from where the previous one was found. Only the first
// and last of the fields are looked up, because the exact comparisons in the table already cover
// those in between.
TEST(CliJsonTest, KeysInTheDocumentedOrder) {
    const std::string out = Calc(Concat(kVentedExample, {"--json"})).out;
    std::size_t at = 0;
    for (const char* key : {"\"status\"", "\"message\"", "\"notices\"", "\"ebp\"", "\"verdict\"",
                            "\"coupling\"", "\"fields\"", "\"vas\"", "\"gain\""}) {
        at = out.find(key, at);
        // This must stop the test: npos as the next starting point would make every later search
        // fail too and bury the key that is really missing.
        ASSERT_NE(at, std::string::npos) << key << " missing or out of order";
    }
}

// Splits as getline does: a blank line in the middle counts, a final line break adds no extra
// entry, and a last line without one is still returned. A test that cares about the final line
// break has to compare the raw output instead.
std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The value at a JSON pointer ("/fields/vas") of one output line, minified; a line that is
// not JSON fails the test.
std::string At(const std::string& line, const char* pointer) {
    // The parser owns the memory of the parsed document and the value below only points into it,
    // so the parser has to live until the result has been turned into a string.
    simdjson::dom::parser parser;
    // The two calls are chained so that a parse error and an unknown pointer both end up in the
    // one error code tested next.
    const auto value = parser.parse(line).at_pointer(pointer);
    EXPECT_EQ(value.error(), simdjson::SUCCESS) << line << " " << pointer;
    // Minified text keeps the quotes of a JSON string, which is why callers compare with
    // "completed" including its quotes but with a bare null. On an error the value must not be
    // touched, so an empty string is returned and the test continues, already marked as failed.
    return value.error() == simdjson::SUCCESS ? simdjson::minify(value.value_unsafe()) : "";
}

// The reference design as one batch line. The spaces after the colons and commas are deliberate
// input for the echo test, which expects them to be gone.
const char* const kVentedLine =
    R"({"type": "vented", "fields": {"vas": "2.0", "fs": "30", "qes": "0.40", "qts": "0.35",)"
    R"( "speaker_count": "1", "vent_diameter": "3", "vent_count": "1"}})";

TEST(CliBatchTest, OneAnswerPerLineAndTheBatchGoesOn) {
    const std::string input =
        std::string(kVentedLine) + "\n" +
        "{\"type\": \"vented\", \"fields\": {\"vas\": \"2.0\"\n" +  // cut short
        R"({"type": "sealed", "coupling": "isobaric", "fields": {"speaker_count": "4"}})"
        "\n"
        R"({"type": "reflex", "fields": {}})"
        "\n"
        R"({"type": "sealed", "fields": {"vas": 2}})"
        "\n"
        R"({"type": "sealed", "fields": {"volume": "2"}})"
        "\n"
        R"({"type": "sealed", "box_volume_edited": "yes", "fields": {}})"
        "\n"
        R"({"type": "sealed"})"
        "\n"
        R"(["sealed"])"
        "\n"
        "\n" +
        R"({"type": "vented", "box_volume_edited": true, "coupling": null,)"
        R"( "fields": {"vas": "2.0", "fs": "30", "qes": "0.40", "qts": "0.35",)"
        R"( "speaker_count": "1", "vent_diameter": "3", "vent_count": "1", "box_volume": "10"}})";
    // Nine of the eleven lines are answered with an error and the batch still exits with 0 and a
    // silent standard error: the status tells whether the batch ran, and the answers tell how each
    // design fared.
    const ProcessResult r = Calc({"batch"}, input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // Fatal, because the checks below index the vector up to 10.
    ASSERT_EQ(lines.size(), 11u);

    // A batch answer must be byte for byte what the single command prints with --json, so the two
    // forms of output cannot drift apart.
    EXPECT_EQ(lines[0] + "\n", Calc(Concat(kVentedExample, {"--json"})).out);
    auto error = [](std::string message) {
        // Puts a backslash before each quote. The step of 2 passes over both the inserted
        // backslash and the quote it now precedes; a step of 1 would find the same quote again and
        // never finish.
        for (std::size_t at = 0; (at = message.find('"', at)) != std::string::npos; at += 2) {
            message.insert(at, 1, '\\');
        }
        return R"({"status":"error","message":")" + message + "\"}";
    };
    EXPECT_EQ(lines[1], error("line 2: not valid JSON"));
    EXPECT_EQ(lines[2], error("line 3: coupling isobaric refused: the \"Isobaric\" button is "
                              "disabled for a speaker count of 4"));
    EXPECT_EQ(lines[3], error("line 4: \"type\" must be \"sealed\", \"vented\" or \"bandpass\""));
    EXPECT_EQ(lines[4], error("line 5: field \"vas\" must be a text"));
    EXPECT_EQ(lines[5], error("line 6: unknown field \"volume\""));
    EXPECT_EQ(lines[6], error("line 7: \"box_volume_edited\" must be true or false"));
    EXPECT_EQ(lines[7], error("line 8: \"fields\" is missing"));
    EXPECT_EQ(lines[8], error("line 9: not a design object"));
    EXPECT_EQ(lines[9], error("line 10: not valid JSON"));
    // The box was typed as 10, so it is kept as 10 instead of being replaced by the computed 1.62,
    // and the ripple of -5.49 dB brings the cancellation notice.
    EXPECT_EQ(At(lines[10], "/status"), R"("completed")");
    EXPECT_EQ(At(lines[10], "/notices"), R"(["Excessive cancellation!"])");
    EXPECT_EQ(At(lines[10], "/fields/box_volume"), R"("10")");
    EXPECT_EQ(At(lines[10], "/fields/ripple"), R"("-5.49")");
}

TEST(CliBatchTest, ASavedDesignIsALine) {
    // As the design form's Ctrl+S writes it.
    const std::string saved =
        R"({"format":"dovrek-design","version":1,"type":"vented","coupling":"none",)"
        R"("box_volume_edited":false,"fields":{"vas":"2.0","fs":"30","qes":"0.40",)"
        R"("qts":"0.35","qtc":"","vent_diameter":"3","vent_count":"1","s_value":"","f3l":"",)"
        R"("speaker_count":"1","box_volume":"","f3":"","box_frequency":"","ripple":"",)"
        R"("vent_length":"","front_box_volume":"","gain":""}})"
        "\n";
    // The saved form carries every result as an empty text and says that the box volume was not
    // edited. It must therefore be computed like a design in which those fields are absent, and
    // the extra format and version keys must not disturb the answer.
    const std::string expected = Calc(Concat(kVentedExample, {"--json"})).out;
    const ProcessResult r = Calc({"batch"}, saved);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, expected);

    // Named as the file it was saved in.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "door.box";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the child process opens it. With a named stream the child could read
    // an empty or partial file.
    std::ofstream(file, std::ios::binary) << saved;
    const ProcessResult named = Calc({"batch", file.string()});
    EXPECT_EQ(named.exitStatus, 0);
    EXPECT_EQ(named.out, expected);
}

TEST(CliBatchTest, EachLineStartsFromAFreshForm) {
    // A band-pass line after a sealed one stores no EBP of its own, and a result text given
    // in the input that the type does not write is carried through as the form would.
    const std::string input =
        R"({"type": "sealed", "fields": {"vas": "2.0", "fs": "30", "qes": "0.40",)"
        R"( "qts": "0.35", "qtc": "0.707", "speaker_count": "1"}})"
        "\n"
        R"({"type": "bandpass", "fields": {"vas": "2.0", "fs": "30", "qes": "0.40",)"
        R"( "qts": "0.35", "speaker_count": "1", "vent_diameter": "3", "f3l": "40",)"
        R"( "s_value": "0.7", "ripple": "9.99"}})";
    // Both designs go through one process on purpose; anything left over from the sealed line
    // could not be seen in two separate runs.
    const std::vector<std::string> lines = Lines(Calc({"batch"}, input).out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(At(lines[0], "/ebp"), R"("75.00")");
    EXPECT_EQ(At(lines[1], "/status"), R"("completed")");
    // The sealed line has just produced an EBP of 75.00, so a null here shows that the value was
    // not carried over.
    EXPECT_EQ(At(lines[1], "/ebp"), "null");
    EXPECT_EQ(At(lines[1], "/verdict"), "null");
    EXPECT_EQ(At(lines[1], "/fields/ripple"), R"("9.99")");
    EXPECT_EQ(At(lines[1], "/fields/gain"), R"("0.72")");
}

TEST(CliBatchTest, LongLinesAndNoFinalLineBreak) {
    // Lines far longer than the reader's block, and a last line without its line break.
    const std::string longVas = "2." + std::string(300000, '0');
    // The first Vas is simply 2 with 300000 zeros behind the point, a valid number; that line is
    // incomplete only because the other inputs are missing, and the text must come back uncut. The
    // second differs by a leading x and is rejected, which proves that the reader found the
    // boundary between the two long lines.
    const std::string input = R"({"type": "sealed", "fields": {"vas": ")" + longVas +
                              R"("}})"
                              "\n" +
                              R"({"type": "sealed", "fields": {"vas": "x)" + longVas +
                              R"(", "fs": "1"}})";
    const ProcessResult r = Calc({"batch"}, input);
    EXPECT_EQ(r.exitStatus, 0);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(At(lines[0], "/status"), R"("incomplete")");
    EXPECT_EQ(At(lines[0], "/fields/vas"), '"' + longVas + '"');
    EXPECT_EQ(At(lines[1], "/status"), R"("rejected")");
    EXPECT_EQ(At(lines[1], "/message"), R"("Vas Value is not a valid number!")");
}

TEST(CliBatchTest, EchoReEmitsEachLine) {
    // At 200000 bytes this line is under the limit of 1 MiB, so the answer has to come from the
    // nesting check and not from the length check. A parser that recursed once per bracket without
    // a limit could run out of stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string input = std::string(kVentedLine) + "\n{oops\n" + deep + "\n";
    const ProcessResult r = Calc({"batch", "--echo"}, input);
    EXPECT_EQ(r.exitStatus, 0);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    // Echo gives back the object that was read, with its keys in their input order and the blanks
    // removed; it does not compute the design, so no result fields appear.
    EXPECT_EQ(lines[0],
              R"({"type":"vented","fields":{"vas":"2.0","fs":"30","qes":"0.40",)"
              R"("qts":"0.35","speaker_count":"1","vent_diameter":"3","vent_count":"1"}})");
    EXPECT_EQ(lines[1], R"({"status":"error","message":"line 2: not valid JSON"})");
    EXPECT_EQ(lines[2], R"({"status":"error","message":"line 3: nested deeper than 64 levels"})");
}

// Hostile lines as a user's pipeline produces them: each is answered on its own line, with
// the first problem in document order, and the batch goes on.
struct HostileLine {
    const char* name;
    // A std::string with its own length, because some of the lines contain NUL bytes at which a C
    // string would end.
    std::string line;
    std::string answer;  // the message after "line 1: ", or the whole answer for echo
};

void PrintTo(const HostileLine& c, std::ostream* os) {
    *os << c.name;
}

// The message goes in as it is, so the quotes in it must already be written as \" by the caller.
// The raw literals in the table below do that, unlike the helper in the first batch test, which
// escapes for its callers.
std::string Error(const std::string& message, int line = 1) {
    return R"({"status":"error","message":"line )" + std::to_string(line) + ": " + message + "\"}";
}

// A valid design that lacks most of its inputs, so its answer begins with the status "incomplete".
// The tests send it after a bad line to see whether the batch recovered.
const std::string kSealed = R"({"type":"sealed","fields":{"vas":"2.0"}})";

class CliHostileLineTest : public testing::TestWithParam<HostileLine> {};

TEST_P(CliHostileLineTest, AnswersTheLineAndGoesOn) {
    const HostileLine& c = GetParam();
    const ProcessResult r = Calc({"batch"}, c.line + "\n" + kSealed + "\n");
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    const std::size_t first = r.out.find('\n');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(r.out.substr(0, first), Error(c.answer));
    // Starting right after the first line break checks two things: the bad line got exactly one
    // line of answer, and the next line was read from its own beginning and not from the middle of
    // the previous one.
    EXPECT_TRUE(r.out.substr(first + 1).starts_with(R"({"status":"incomplete")")) << r.out;
}

// Several cases sit on either side of a limit: 64 brackets pass the depth check and fail only for
// not being an object, while 65 are too deep; 1048577 spaces are one byte over 1 MiB. Sixteen MiB
// of brackets get the length answer, so length is judged before nesting. The bogus type and the
// unknown field appear in both orders, and the one that stands first in the line is reported. NUL
// bytes are built with an explicit length of 1, since "\0" alone would give an empty string. A key
// of 5000 k's is quoted as 40 plus "...".
INSTANTIATE_TEST_SUITE_P(
    Batch, CliHostileLineTest,
    testing::Values(
        HostileLine{"NulAfterAValidDesign",
                    kSealed + std::string("\0", 1) + R"({"type":"bogus", x)",
                    "not valid JSON: it holds a NUL byte"},
        HostileLine{
            "NulInAText",
            std::string(R"({"type":"sealed","fields":{"vas":"2)") + std::string("\0", 1) + "\"}}",
            "not valid JSON: it holds a NUL byte"},
        HostileLine{"Latin1InAText", "{\"type\":\"sealed\",\"fields\":{\"vas\":\"caf\xe9\"}}",
                    "not valid UTF-8"},
        HostileLine{"StrayByteOutsideTexts", "{\"type\":\"sealed\",\x80\"fields\":{}}",
                    "not valid UTF-8"},
        HostileLine{"ControlCharacterInAText", "{\"type\":\"sealed\x01\",\"fields\":{}}",
                    "not valid JSON: a control character in a text is not escaped"},
        HostileLine{"DuplicateType", R"({"type":"sealed","type":"vented","fields":{}})",
                    R"(duplicate key \"type\")"},
        HostileLine{"DuplicateField", R"({"type":"sealed","fields":{"vas":"1","vas":"2"}})",
                    R"(duplicate field \"vas\")"},
        HostileLine{"FirstProblemInDocumentOrder", R"({"type":"bogus","fields":{"zzz":"1"}})",
                    R"(\"type\" must be \"sealed\", \"vented\" or \"bandpass\")"},
        HostileLine{"FieldBeforeType", R"({"fields":{"zzz":"1"},"type":"bogus"})",
                    R"(unknown field \"zzz\")"},
        HostileLine{"NumberForAText", R"({"type":"sealed","fields":{"vas":2.0}})",
                    R"(field \"vas\" must be a text)"},
        HostileLine{"NumberForTheType", R"({"type":1,"fields":{}})",
                    R"(\"type\" must be \"sealed\", \"vented\" or \"bandpass\")"},
        HostileLine{"NumberOutOfRange", R"({"type":"sealed","fields":{"vas":1e400}})",
                    "not valid JSON: a number is malformed or out of range"},
        HostileLine{"TwoValues", kSealed + " " + kSealed, "not valid JSON"},
        HostileLine{"SixtyFiveLevels", std::string(65, '[') + std::string(65, ']'),
                    "nested deeper than 64 levels"},
        HostileLine{"SixtyFourLevels", std::string(64, '[') + std::string(64, ']'),
                    "not a design object"},
        HostileLine{
            "DeepInsideADesign",
            R"({"type":"sealed","fields":)" + std::string(70, '[') + std::string(70, ']') + "}",
            "nested deeper than 64 levels"},
        HostileLine{"LongKeyShortened",
                    R"({"type":"sealed",")" + std::string(5000, 'k') + R"(":1,"fields":{}})",
                    R"(unknown key \")" + std::string(40, 'k') + R"(...\")"},
        HostileLine{"AnotherFormat", R"({"format":"other","type":"sealed","fields":{}})",
                    R"(\"format\" must be \"dovrek-design\")"},
        HostileLine{"ALaterVersion", R"({"version":2,"type":"sealed","fields":{}})",
                    R"(\"version\" must be 1)"},
        HostileLine{"OneByteOverAMebibyte", std::string((1 << 20) + 1, ' '), "longer than 1 MiB"},
        HostileLine{"SixteenMegabytesOfBrackets", std::string(16 << 20, '['), "longer than 1 MiB"}),
    [](const testing::TestParamInfo<HostileLine>& info) { return std::string(info.param.name); });

TEST(CliBatchTest, EchoIsMinifiedInDocumentOrder) {
    // The number 1.50 has to keep its last zero, so numbers must be echoed from their text and not
    // from a parsed value, and the blank inside "x y" must survive because it belongs to a string.
    // The second line hides its duplicate key in a nested object, which shows that the check is
    // not limited to the top level.
    const std::string input = R"( { "type" : "vented", "fields" : {"vas": "2.0" , "fs":"30"},)"
                              R"( "a": [1.50, true, null, "x y"] } )"
                              "\n"
                              R"({"b": {"c": 1, "c": 2}})";
    const ProcessResult r = Calc({"batch", "--echo"}, input);
    EXPECT_EQ(r.out,
              R"({"type":"vented","fields":{"vas":"2.0","fs":"30"},"a":[1.50,true,null,"x y"]})"
              "\n" +
                  Error(R"(duplicate key \"c\")", 2) + "\n");
}

// A line far over the limit is read past, not held: the next line is still answered, in
// memory that a parsed or buffered copy of the long line would not fit in.
TEST(CliBatchTest, HugeLineIsReadPastInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address-space limit";
#endif
    // 10 << 20 is 10485760 characters, about ten times the limit, and all of them inside one
    // string, so no line break turns up until the very end.
    const std::string huge =
        "{\"type\":\"sealed\",\"fields\":{\"vas\":\"" + std::string(10 << 20, '1') + "\"}}\n";
    // The shell takes the argument after the script as $0, which makes the calculator the program
    // to run. ulimit -v counts in KiB, so 49152 allows 48 MiB of address space, and exec replaces
    // the shell so that the limit and the exit status both belong to the calculator.
    const ProcessResult r = RunProcess(
        "/bin/sh", {"-c", "ulimit -v 49152 && exec \"$0\" batch", DOVREK_CALC}, huge + kSealed);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), Error("longer than 1 MiB"));
    // The line break in front of the searched text ties the match to the start of a later line.
    // The second design has no line break of its own, so the end of the input is covered as well.
    EXPECT_NE(r.out.find("\n{\"status\":\"incomplete\""), std::string::npos) << r.out;
}

TEST(CliBatchTest, EmptyInputGivesNoOutput) {
    const ProcessResult r = Calc({"batch"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// A file named on the command line is read as standard input would be; "-" is standard input.
TEST(CliBatchTest, ReadsTheNamedFileOrStandardInput) {
    const std::string input = std::string(kVentedLine) + "\n{oops\n";
    const std::string expected = Calc({"batch"}, input).out;
    // Guards the comparisons below: if the run through standard input had printed nothing, two
    // empty outputs would match and prove nothing.
    ASSERT_EQ(Lines(expected).size(), 2u);

    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path file = dir / "designs with space.jsonl";
    std::ofstream(file, std::ios::binary) << input;
    // The text on standard input differs from the file and is not JSON, so if it were read as well
    // it would add an answer and break the comparison. The file name contains spaces to check that
    // it is taken as one argument.
    const ProcessResult fromFile = Calc({"batch", file.string()}, "ignored\n");
    EXPECT_EQ(fromFile.exitStatus, 0);
    EXPECT_EQ(fromFile.out, expected);
    EXPECT_EQ(fromFile.err, "");

    const ProcessResult dash = Calc({"batch", "-"}, input);
    EXPECT_EQ(dash.exitStatus, 0);
    EXPECT_EQ(dash.out, expected);

    // Here the option follows the file name, so the order of the two must not matter. Only the
    // number of lines is checked, since the echo tests cover the content.
    const ProcessResult echo = Calc({"batch", file.string(), "--echo"});
    EXPECT_EQ(echo.exitStatus, 0);
    EXPECT_EQ(Lines(echo.out).size(), 2u);
}

TEST(CliBatchTest, AFileThatCannotBeReadIsNamed) {
    const std::filesystem::path dir = testing::TempDir();
    const std::string missing = (dir / "no such designs.jsonl").string();
    const ProcessResult gone = Calc({"batch", missing});
    EXPECT_EQ(gone.exitStatus, 4);
    EXPECT_EQ(gone.out, "");
    // The end of the message is the system's own text for the error, so this comparison depends on
    // the platform and on an English or C locale.
    EXPECT_EQ(gone.err, "dovrek-calc: cannot read " + missing + ": No such file or directory\n");

    // On Linux a directory can be opened for reading and fails only at the first read, so this
    // case reaches a different failure from the missing file. Both must end with status 4 and name
    // the path.
    const ProcessResult folder = Calc({"batch", dir.string()});
    EXPECT_EQ(folder.exitStatus, 4);
    EXPECT_EQ(folder.out, "");
    EXPECT_EQ(folder.err, "dovrek-calc: cannot read " + dir.string() + ": Is a directory\n");
}

// Output that cannot be written is a failure, not a completed design.
class CliFullDiskTest : public testing::TestWithParam<Args> {};

TEST_P(CliFullDiskTest, ReportsTheFailedWrite) {
    // The calculator becomes $0 and the case's arguments become "$@", quoted so that each stays
    // one argument. On Linux each write to /dev/full fails for lack of space. Buffered output may
    // not reach the device until it is flushed, so the program has to check the flush as well
    // before it chooses its exit status.
    const ProcessResult r = RunProcess(
        "/bin/sh", Concat({"-c", "exec \"$0\" \"$@\" >/dev/full", DOVREK_CALC}, GetParam()));
    EXPECT_EQ(r.exitStatus, 4);
    EXPECT_EQ(r.err, "dovrek-calc: writing the output failed\n");
}

// One case for each kind of output: the text of a design, its JSON object, a bare conversion
// result and the help text. The help would otherwise be easy to forget, as it is printed without
// computing anything.
INSTANTIATE_TEST_SUITE_P(Commands, CliFullDiskTest,
                         testing::Values(kVentedExample, Concat(kVentedExample, {"--json"}),
                                         Args{"convert", "1", "--from", "cu.ft", "--to", "cu.in"},
                                         Args{"--help"}));

class CliHelpTest : public testing::TestWithParam<Args> {};

// Only the beginning of the text is compared, so the help can grow without changes here. It must
// go to standard output with status 0, because the user asked for it; usage errors go to standard
// error with status 2.
TEST_P(CliHelpTest, HelpGoesToStandardOutput) {
    const ProcessResult r = Calc(GetParam());
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(r.out.starts_with("usage: dovrek-calc ")) << r.out;
    EXPECT_EQ(r.err, "");
}

// Help is recognised after a command as well, and it wins over problems elsewhere in the
// arguments: the convert case has an unknown unit "x" and no --to, yet prints the help. This holds
// only where --help stands as an option of its own and not as the value of the one before it.
INSTANTIATE_TEST_SUITE_P(Places, CliHelpTest,
                         testing::Values(Args{"--help"}, Args{"-h"}, Args{"vented", "--help"},
                                         Args{"convert", "1", "--help", "--from", "x"},
                                         Args{"batch", "--help"}));

}  // namespace
