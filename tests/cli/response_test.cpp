// dovrek-calc response and --units metric, through the real binary.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

// A newline at the end adds no extra entry, while empty lines inside are kept: "a\n\nb\n" gives
// three. The tests that use fixed line numbers count the empty line before the table.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// The readers below take a JSON pointer ("/fields/vas", "" for the whole text); text that is
// not JSON, a pointer to nothing or a value of another type fails the test at the read.
simdjson::simdjson_result<simdjson::dom::element> Read(simdjson::dom::parser& parser,
                                                       const std::string& json,
                                                       const char* pointer) {
    // The parser comes from the caller because the returned element points into its memory. It has
    // to outlive the result, which is why each reader below has a local parser and hands out a
    // copy.
    const auto root = parser.parse(json);
    EXPECT_EQ(root.error(), simdjson::SUCCESS) << json;
    // An error from parse is carried through at_pointer, so broken text needs no branch of its
    // own. EXPECT is used since an ASSERT cannot stand in a function that returns a value.
    const auto value = root.at_pointer(pointer);
    EXPECT_EQ(value.error(), simdjson::SUCCESS) << pointer << " in " << json;
    return value;
}

// Minified in document order, so objects compare key by key in the order they are written.
std::string At(const std::string& json, const char* pointer) {
    // The empty string on an error is just a filler: Read has already failed the test.
    simdjson::dom::parser parser;
    const auto value = Read(parser, json, pointer);
    return value.error() == simdjson::SUCCESS ? simdjson::minify(value.value_unsafe()) : "";
}

// The view from get_string lies in the parser's memory, so it is copied before the parser goes. A
// number in the JSON counts as a wrong type, so a call such as Text(j, "/ql") also proves that the
// value is written as a string.
std::string Text(const std::string& json, const char* pointer) {
    simdjson::dom::parser parser;
    const auto text = Read(parser, json, pointer).get_string();
    EXPECT_EQ(text.error(), simdjson::SUCCESS) << pointer << " in " << json;
    return text.error() == simdjson::SUCCESS ? std::string(text.value_unsafe()) : "";
}

// Whole numbers are converted to double as well. On an error the result is NaN, which equals
// nothing, so the comparison in the test fails too and cannot pass by chance on a 0.
double Number(const std::string& json, const char* pointer) {
    simdjson::dom::parser parser;
    const auto number = Read(parser, json, pointer).get_double();
    EXPECT_EQ(number.error(), simdjson::SUCCESS) << pointer << " in " << json;
    return number.error() == simdjson::SUCCESS ? number.value_unsafe()
                                               : std::numeric_limits<double>::quiet_NaN();
}

// True only for a key that is there and holds null. A missing key fails the test in Read; use Has
// to ask whether a key exists.
bool IsNull(const std::string& json, const char* pointer) {
    simdjson::dom::parser parser;
    const auto value = Read(parser, json, pointer);
    return value.error() == simdjson::SUCCESS && value.value_unsafe().is_null();
}

// Counts the elements of the array itself, not those of arrays inside it. Any other type fails the
// test and gives 0.
std::size_t Count(const std::string& json, const char* pointer) {
    simdjson::dom::parser parser;
    const auto array = Read(parser, json, pointer).get_array();
    EXPECT_EQ(array.error(), simdjson::SUCCESS) << pointer << " in " << json;
    return array.error() == simdjson::SUCCESS ? array.value_unsafe().size() : 0;
}

// Does not go through Read, because here a missing key is an answer and not a failure. A key that
// holds null counts as present, which lets tests tell "not asked for" from "asked for but without
// a value".
bool Has(const std::string& json, const char* pointer) {
    simdjson::dom::parser parser;
    const auto root = parser.parse(json);
    EXPECT_EQ(root.error(), simdjson::SUCCESS) << json;
    return root.at_pointer(pointer).error() == simdjson::SUCCESS;
}

// An object with just these two members, minified.
std::string StatusAndMessage(const char* status, std::string message) {
    // The inserted backslash pushes the quote one place on, so the search has to resume two places
    // later or it would find the same quote for ever. In a"b the quote at 1 moves to 2 and the
    // search goes on at 3. Quotes are the only characters escaped, so messages with a backslash or
    // a newline do not fit here.
    for (std::size_t at = 0; (at = message.find('"', at)) != std::string::npos; at += 2) {
        message.insert(at, 1, '\\');
    }
    // The order of the members is fixed because the result is compared as text with what At
    // returns.
    return std::string(R"({"status":")") + status + R"(","message":")" + message + "\"}";
}

// The worked-example driver and the boxes the form designs for it.
const Args kDriver = {"--vas", "2.0",   "--fs", "30",         "--qes",
                      "0.40",  "--qts", "0.35", "--speakers", "1"};
// Uses kDriver, so it must stay below it: objects in one file are initialised from top to bottom.
const Args kSealed = Concat(Args{"response", "sealed", "--qtc", "0.707"}, kDriver);
const Args kVented =
    Concat(Args{"response", "vented", "--vent-diameter", "3", "--vents", "1"}, kDriver);
const Args kBandPass = Concat(
    Args{"response", "bandpass", "--vent-diameter", "3", "--s", "0.7", "--f3l", "40"}, kDriver);

// Columns appear only for what the settings allow: power adds SPL, cone area with power adds
// excursion, a cabin adds its gain and the total, and a vent with power adds the air speed.
TEST(CliResponse, CsvColumnsFollowTheSettings) {
    struct Case {
        const char* name;
        Args args;
        const char* header;
    } const cases[] = {
        {"plain", kSealed, "frequency_hz,response_db"},
        {"sealed power and cone", Concat(kSealed, {"--power", "100", "--sd", "500"}),
         "frequency_hz,response_db,spl_db,excursion_mm"},
        {"vented cabin and power", Concat(kVented, {"--cabin-length", "3", "--power", "100"}),
         "frequency_hz,response_db,cabin_db,total_db,spl_db,vent_air_speed_m_s"},
    };
    for (const Case& c : cases) {
        // The format is added here, so the rows of the table hold just the settings that decide
        // the columns.
        const ProcessResult r = Calc(Concat(c.args, {"--csv"}));
        EXPECT_EQ(r.exitStatus, 0) << c.name << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        // The header plus 68 points. From 10 to 500 Hz is 5.64 octaves, or 67.7 steps of a
        // twelfth, so steps 0 to 67 fit.
        ASSERT_EQ(lines.size(), 69u) << c.name;  // 10 Hz to 500 Hz, 12 per octave
        EXPECT_EQ(lines[0], c.header) << c.name;
        EXPECT_TRUE(lines[1].starts_with("10.00,")) << c.name;
        // The last point is 10 x 2^(67/12) = 479.46 Hz. The next would be about 508 Hz, past the
        // end, and 500 Hz itself is not added.
        EXPECT_TRUE(lines[68].starts_with("479.46,")) << c.name;
    }
}

TEST(CliResponse, CsvAtListedFrequencies) {
    const ProcessResult sealed = Calc(Concat(
        kSealed, {"--freq", "20", "--freq", "60.61", "--csv", "--power", "100", "--sd", "500"}));
    // The figures hang together: 100 W is 20 dB above the 87.75 dB at 1 W, so SPL is the response
    // plus 107.75. At 20 Hz that is -19.31 + 107.75 = 88.44, and at the half-power point -3.01 +
    // 107.75 = 104.74.
    EXPECT_EQ(sealed.out,
              "frequency_hz,response_db,spl_db,excursion_mm\n"
              "20.00,-19.31,88.44,5.04\n"
              "60.61,-3.01,104.74,3.58\n");
    const ProcessResult cabin =
        Calc(Concat(kVented, {"--freq=20", "--freq=57.5", "--cabin-corner", "57.5", "--csv"}));
    // The total is rounded after adding: the printed -17.17 and 18.28 would give 1.11, but the
    // unrounded values give 1.12. At the corner of 57.5 Hz the cabin adds nothing.
    EXPECT_EQ(cabin.out,
              "frequency_hz,response_db,cabin_db,total_db\n"
              "20.00,-17.17,18.28,1.12\n"
              "57.50,-0.73,0.00,-0.73\n");
}

TEST(CliResponse, JsonScalarsAndArrays) {
    const ProcessResult r = Calc(Concat(
        kVented, {"--ql", "inf", "--power", "100", "--sd", "500", "--xmax", "17.02", "--json"}));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole object stands on one line, so a script can read the output line by line.
    EXPECT_EQ(Lines(r.out).size(), 1u);
    const std::string& j = r.out;
    EXPECT_EQ(Text(j, "/type"), "vented");
    EXPECT_EQ(Text(j, "/ql"), "inf");
    EXPECT_DOUBLE_EQ(Number(j, "/spl_1w_db"), 87.75);
    EXPECT_DOUBLE_EQ(Number(j, "/half_power_low_hz"), 29.24);
    // A vented box has a single half-power point at the low end; the high one stays in the JSON as
    // null. The band-pass box below fills both.
    EXPECT_TRUE(IsNull(j, "/half_power_high_hz"));
    // 37.64 m/s is above the 34 m/s named in the notice, so the notice has to appear with it.
    EXPECT_DOUBLE_EQ(Number(j, "/vent_air_speed_max_m_s"), 37.64);
    EXPECT_EQ(Text(j, "/vent_notice"),
              "Vent air speed above 34 m/s: the vent will be loud; give it more area.");
    EXPECT_DOUBLE_EQ(Number(j, "/excursion_max_mm"), 17.02);
    // The lowest frequency of the grid: under its tuning a vented box no longer holds the cone
    // back.
    EXPECT_DOUBLE_EQ(Number(j, "/excursion_max_hz"), 10.0);
    EXPECT_DOUBLE_EQ(Number(j, "/power_limit_w"), 100.05);  // 100 W x (17.02 / 17.0158)^2
    for (const char* column :
         {"/frequency_hz", "/response_db", "/spl_db", "/vent_air_speed_m_s", "/excursion_mm"}) {
        // All columns have to be as long as the frequency list, since a reader pairs them by
        // index.
        EXPECT_EQ(Count(j, column), 68u) << column;
    }
    // With no cabin setting the column is left out and not filled with null.
    EXPECT_FALSE(Has(j, "/cabin_db"));
}

TEST(CliResponse, TextForPeople) {
    const ProcessResult r = Calc(kBandPass);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // The table for people is coarser than the CSV. Three points per octave over 5.64 octaves make
    // 16.9 steps, so steps 0 to 16 give 17 rows.
    ASSERT_EQ(lines.size(), 5u + 1 + 1 + 17);  // scalars, gap, heading, rows
    EXPECT_EQ(lines[0], "QL: inf");
    EXPECT_EQ(lines[1], "SPL 1 W 1 m: 87.75 dB");
    // Fb lies at the geometric mean of the two half-power points on the next line: the square root
    // of 39.98 x 101.82 is 63.80.
    EXPECT_EQ(lines[2], "Level at Fb: 0.72 dB at 63.80 Hz");
    EXPECT_EQ(lines[3], "Half power: 39.98 Hz and 101.82 Hz");
    // Index 5 is the empty line between the scalars and the table, so the heading is at 6. One
    // more scalar would move both.
    EXPECT_EQ(lines[6], "Frequency Hz  Response dB");
    EXPECT_EQ(lines[7], "       10.00       -31.76");
}

TEST(CliResponse, RefusalsAndUsageErrors) {
    // Most rows break a single rule and keep the rest valid. Some lean on defaults: --from 600 is
    // not below the usual end of 500 Hz, and 2000 points per octave over 5.64 octaves are about
    // 11300, above the limit of 10000.
    struct Case {
        const char* name;
        Args args;
        int exitStatus;
        std::string err;  // its beginning
    } const cases[] = {
        {"invalid design field",
         Concat(Args{"response", "sealed", "--qtc", "0.7", "--vas", "a"},
                {"--fs", "1", "--qes", "1", "--qts", "1", "--speakers", "1"}),
         1, "Vas Value is not a valid number!\n"},
        {"incomplete design", {"response", "vented"}, 3, "Incomplete:"},
        {"no type", {"response", "--power", "1"}, 2, "dovrek-calc: response needs"},
        {"bad type", {"response", "reflex"}, 2, "dovrek-calc: unknown enclosure type"},
        {"csv and json", Concat(kSealed, {"--csv", "--json"}), 2, "dovrek-calc: --csv and --json"},
        {"not a number", Concat(kSealed, {"--power", "1e"}), 2,
         "dovrek-calc: --power: '1e' is not a number"},
        {"ql inf only", Concat(kSealed, {"--power", "inf"}), 2, "dovrek-calc: --power: 'inf'"},
        {"negative", Concat(kSealed, {"--sd", "-5", "--power", "1"}), 2,
         "dovrek-calc: --sd must be a number above 0"},
        {"zero ql", Concat(kSealed, {"--ql", "0"}), 2, "dovrek-calc: --ql must be"},
        {"from not below to", Concat(kSealed, {"--from", "600"}), 2, "dovrek-calc: --from must"},
        {"too many points", Concat(kSealed, {"--points-per-octave", "2000"}), 2,
         "dovrek-calc: --points-per-octave gives more than 10000"},
        {"freq and grid", Concat(kSealed, {"--freq", "20", "--points-per-octave", "3"}), 2,
         "dovrek-calc: --points-per-octave and a list"},
        {"xmax without sd", Concat(kSealed, {"--power", "1", "--xmax", "3"}), 2,
         "dovrek-calc: --xmax needs"},
        {"unknown units", Concat(kSealed, {"--units", "imperial"}), 2,
         "dovrek-calc: unknown units 'imperial'"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        // The beginning is enough here, so the wording after it can change without touching the
        // table.
        EXPECT_TRUE(r.err.starts_with(c.err)) << c.name << ": " << r.err;
    }

    // All inputs are valid numbers, but a lower limit of 5 Hz leads to a box that cannot exist.
    // That is a rejected design with status 1, not a usage error with 2.
    const ProcessResult noBox =
        Calc({"response", "bandpass", "--vas", "2.0", "--fs", "30", "--qes", "0.40", "--qts",
              "0.35", "--speakers", "1", "--vent-diameter", "3", "--s", "0.7", "--f3l", "5"});
    EXPECT_EQ(noBox.exitStatus, 1);
    EXPECT_EQ(noBox.out, "");
    EXPECT_EQ(noBox.err,
              "No response: the Box Volume of this design is zero, negative or not finite.\n");

    // Qes below Qts: no real driver, so no absolute figures; the normalised curve remains.
    const Args noDriver = {"response", "sealed", "--qtc", "0.707", "--vas", "2.0",        "--fs",
                           "30",       "--qes",  "0.30",  "--qts", "0.35",  "--speakers", "1"};
    // A power asks for absolute levels, which this driver cannot give, so the whole run is
    // refused.
    const ProcessResult refused = Calc(Concat(noDriver, {"--power", "10"}));
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("No sound pressure")) << refused.err;
    // The same driver without a power succeeds: the curve is relative, and the missing sensitivity
    // is shown as null.
    const ProcessResult normalised = Calc(Concat(noDriver, {"--json"}));
    EXPECT_EQ(normalised.exitStatus, 0);
    EXPECT_TRUE(IsNull(normalised.out, "/spl_1w_db"));
    EXPECT_TRUE(IsNull(normalised.out, "/ql"));  // a sealed box has no QL
}

// The README's 12-inch sub in the vented box the program designs for it, at 500 W: the power
// limit below tuning (68.29 W at 10 Hz) moves above 500 W with a 24 dB/octave filter at 22 Hz;
// response_reference.py works both out from the physical network.
const Args kSub = {"response", "vented",  "--units",    "metric",  "--vas",
                   "64",       "--fs",    "30",         "--qes",   "0.46",
                   "--qts",    "0.40",    "--speakers", "1",       "--vent-diameter",
                   "10",       "--vents", "1",          "--power", "500",
                   "--sd",     "531",     "--xmax",     "14"};

TEST(CliAmplifierSide, SubsonicFilterMovesThePowerLimit) {
    // Gives the whole line, so the test compares the frequency along with the power. If there is
    // no such line the result is empty and the comparison fails.
    const auto limit = [](const ProcessResult& r) {
        for (const std::string& line : Lines(r.out)) {
            if (line.starts_with("Power limit:")) {
                return line;
            }
        }
        return std::string();
    };
    // Excursion grows with the square root of power. A limit of 68.29 W for 14 mm therefore means
    // about 14 x sqrt(500 / 68.29) = 37.9 mm at 500 W.
    EXPECT_EQ(limit(Calc(kSub)), "Power limit: 68.29 W (Xmax reached at 10.00 Hz)");
    // With the filter, 500 W gives about 14 x sqrt(500 / 523.72) = 13.7 mm, just inside Xmax. The
    // worst frequency moves up to 21.24 Hz, which lies between the grid points 21.19 and 22.45 Hz,
    // so the search is finer than the table.
    EXPECT_EQ(limit(Calc(Concat(kSub, {"--highpass", "22"}))),
              "Power limit: 523.72 W (Xmax reached at 21.24 Hz)");
    const ProcessResult json = Calc(Concat(kSub, {"--highpass", "22", "--json"}));
    EXPECT_DOUBLE_EQ(Number(json.out, "/power_limit_w"), 523.72);
}

TEST(CliAmplifierSide, TextCsvAndJsonCarryTheNewFigures) {
    // One run with all the settings of the amplifier's side, so the order of the columns is
    // checked with none of them missing.
    const Args loaded =
        Concat(kVented, {"--re", "4", "--le", "0.5", "--power", "100", "--sd", "500", "--xmax",
                         "12", "--highpass", "20", "--vent-limit", "25"});
    const ProcessResult text = Calc(loaded);
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    for (const char* line :
         {"SPL 2.83 V 1 m: 90.76 dB into 4.00 ohm", "High-pass: 20.00 Hz, 24 dB/octave",
          "Wired DC resistance: 4.00 ohm",
          "Impedance peaks: 24.89 ohm at 18.37 Hz, 23.35 ohm at 52.31 Hz",
          "Lowest impedance: 4.03 ohm at 332.61 Hz", "Vent pipe resonance: 592.40 Hz",
          "Power limit: 268.22 W (Xmax reached at 21.01 Hz)",
          "Frequency Hz  Response dB  SPL dB  Vent m/s  Excursion mm  Max SPL dB  Impedance ohm  "
          "Phase deg  Delay ms"}) {
        // Compares whole lines but not their order. The first figure can be worked out: 2.83 V
        // into 4 ohm is 2.00 W, which is 3.01 dB above the 87.75 dB at 1 W and gives 90.76 dB.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    // A single listed frequency leaves one row, so the header and the start of the data can be
    // compared as one text.
    const ProcessResult csv = Calc(Concat(loaded, {"--freq", "30", "--csv"}));
    EXPECT_TRUE(
        csv.out.starts_with("frequency_hz,response_db,spl_db,vent_air_speed_m_s,"
                            "excursion_mm,max_spl_db,impedance_ohm,impedance_phase_deg,"
                            "group_delay_ms\n30.00,"))
        << csv.out;
    EXPECT_NE(csv.out.find(",101.95,"), std::string::npos) << csv.out;  // the maximum SPL

    const ProcessResult json = Calc(Concat(loaded, {"--json"}));
    EXPECT_DOUBLE_EQ(Number(json.out, "/spl_2_83v_db"), 90.76);
    EXPECT_DOUBLE_EQ(Number(json.out, "/re_wired_ohm"), 4.0);
    EXPECT_DOUBLE_EQ(Number(json.out, "/impedance_min_ohm"), 4.03);
    EXPECT_DOUBLE_EQ(Number(json.out, "/impedance_min_hz"), 332.61);
    // Compared as text, so the order of the peaks and of the members within each is part of the
    // check.
    EXPECT_EQ(At(json.out, "/impedance_peaks"),
              R"([{"ohm":24.89,"hz":18.37},{"ohm":23.35,"hz":52.31}])");
    // An array even with one resonance, so a reader needs no special case. The minified number
    // drops the last zero of 592.40.
    EXPECT_EQ(At(json.out, "/vent_resonance_hz"), "[592.4]");
    for (const char* column :
         {"/impedance_ohm", "/impedance_phase_deg", "/group_delay_ms", "/max_spl_db"}) {
        EXPECT_EQ(Count(json.out, column), 68u) << column;
    }
    // Ripple belongs to the band-pass box; for the vented box the key stays and holds null.
    EXPECT_TRUE(IsNull(json.out, "/ripple_db"));
    // Ripple is the height of the peak above the level at Fb, which is the 0.72 dB shown in the
    // text output for this box.
    EXPECT_DOUBLE_EQ(Number(Calc(Concat(kBandPass, {"--json"})).out, "/ripple_db"),
                     Number(Calc(Concat(kBandPass, {"--json"})).out, "/peak_db") - 0.72);
}

// Without the new settings text and CSV stay as they were, apart from the mended lines;
// JSON only gains summary keys.
TEST(CliAmplifierSide, OldOutputsStayAsTheyWere) {
    const ProcessResult sealed = Calc(kSealed);
    EXPECT_EQ(Lines(sealed.out)[2], "Peak: none");  // the Qtc 0.707 curve only rises
    // A sealed box has three scalar lines and the gap, so its heading comes at 4 and not at 6 as
    // for the band-pass box.
    EXPECT_EQ(Lines(sealed.out)[4], "Frequency Hz  Response dB");
    EXPECT_EQ(Lines(Calc(Concat(kSealed, {"--csv"})).out)[0], "frequency_hz,response_db");
    const ProcessResult json = Calc(Concat(kSealed, {"--json"}));
    // Columns that were not asked for are absent, while summary figures such as re_wired_ohm stay
    // as null.
    EXPECT_FALSE(Has(json.out, "/group_delay_ms"));
    EXPECT_FALSE(Has(json.out, "/impedance_ohm"));
    EXPECT_TRUE(IsNull(json.out, "/re_wired_ohm"));
    // A small negative value that rounds to zero has to be printed without its sign. The CSV check
    // below asks for the same.
    EXPECT_EQ(json.out.find("-0.00"), std::string::npos);
    EXPECT_EQ(Calc(Concat(kSealed, {"--csv"})).out.find("-0.00"), std::string::npos);
}

// The message is compared whole, so a second complaint after the first would fail the test.
// Several settings depend on another one, for instance --le on --re or --vent-limit on --power,
// and these cases leave the other one out.
TEST(CliAmplifierSide, SettingsAreCheckedOneProblemEach) {
    struct Case {
        Args args;
        std::string err;
    } const cases[] = {
        {{"--highpass", "0"}, "dovrek-calc: --highpass must be a number above 0\n"},
        {{"--highpass", "20", "--highpass-order", "5"},
         "dovrek-calc: --highpass-order must be a whole number from 1 to 4\n"},
        {{"--lowpass-order", "2"}, "dovrek-calc: --lowpass-order needs a low-pass frequency\n"},
        {{"--highpass", "90", "--lowpass", "80"},
         "dovrek-calc: --highpass must be below the low-pass frequency\n"},
        {{"--le", "1"}, "dovrek-calc: --le needs a voice-coil resistance\n"},
        {{"--re", "4", "--coils", "3"}, "dovrek-calc: --coils must be 1 or 2\n"},
        {{"--re", "4", "--coil-wiring", "series"}, "dovrek-calc: --coil-wiring needs two coils\n"},
        {{"--re", "4", "--driver-wiring", "star"},
         "dovrek-calc: --driver-wiring: 'star' is not series or parallel\n"},
        {{"--vent-limit", "17"}, "dovrek-calc: --vent-limit needs a power\n"},
    };
    for (const Case& c : cases) {
        // kVented is valid alone and has no analysis settings, so the fault can only come from the
        // options of the case.
        const ProcessResult r = Calc(Concat(kVented, c.args));
        EXPECT_EQ(r.exitStatus, 2) << c.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CliAmplifierSide, BatchTakesTheSameSettings) {
    const std::string line =
        R"({"type":"vented","label":"door","analysis":{"re":2,"coils":2,"coil_wiring":"series",)"
        R"("driver_wiring":"parallel","highpass":22,"highpass_order":2,"freq":[30]},)"
        R"("fields":{"vas":"2.0","fs":"30","qes":"0.40","qts":"0.35","speaker_count":"1",)"
        R"("vent_diameter":"3","vent_count":"1"}})";
    // The second line breaks two rules: its design is empty and its coils have no resistance. The
    // expected error shows that the settings are judged first.
    const ProcessResult r = Calc(
        {"batch"}, line + "\n" + R"({"type":"vented","analysis":{"coils":2},"fields":{}})" + "\n");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(Text(lines[0], "/label"), "door");
    // The line has one driver, so "parallel" for the drivers changes nothing and the two coils in
    // series decide the load.
    EXPECT_DOUBLE_EQ(Number(lines[0], "/analysis/re_wired_ohm"), 4.0);  // 2 + 2 ohm coils
    // The list [30] replaces the grid, so each column has one value.
    EXPECT_EQ(Count(lines[0], "/analysis/impedance_ohm"), 1u);
    // The wording follows the command line's message, but it names the JSON key and the line in
    // place of the option.
    EXPECT_EQ(lines[1], StatusAndMessage(
                            "error", "line 2: analysis \"coils\" needs a voice-coil resistance"));
}

TEST(CliWiring, EveryWiringSortedByLoad) {
    const ProcessResult two = Calc({"wiring", "--drivers", "2", "--coils", "2", "--ohms", "2"});
    EXPECT_EQ(two.exitStatus, 0) << two.err;
    // Two 2 ohm coils make a driver of 1 ohm in parallel or 4 ohm in series. Two such drivers give
    // 1/2, 4/2, 1 x 2 and 4 x 2 ohm. Both wirings with 2 ohm are listed, the one with the drivers
    // in parallel first.
    EXPECT_EQ(two.out,
              "0.50 ohm: coils in parallel, 2 drivers in parallel\n"
              "2.00 ohm: coils in series, 2 drivers in parallel\n"
              "2.00 ohm: coils in parallel, 2 drivers in series\n"
              "8.00 ohm: coils in series, 2 drivers in series\n");
    const ProcessResult four = Calc({"wiring", "--drivers", "4", "--ohms", "4", "--json"});
    // The load is the driver's ohms times per_string, divided by strings: 4 x 1 / 4 = 1, 4 x 2 / 2
    // = 4 and 4 x 4 / 1 = 16. coils is null because no coil count was given.
    EXPECT_EQ(four.out,
              R"({"wirings":[{"coils":null,"drivers":"parallel","strings":4,"per_string":1,)"
              R"("ohms":1.00},{"coils":null,"drivers":"series-parallel","strings":2,)"
              R"("per_string":2,"ohms":4.00},{"coils":null,"drivers":"series","strings":1,)"
              R"("per_string":4,"ohms":16.00}]})"
              "\n");
    EXPECT_EQ(Calc({"wiring", "--drivers", "1", "--ohms", "4"}).out, "4.00 ohm: one driver\n");
    // A load beyond single precision is Infinite, and JSON stays JSON.
    EXPECT_EQ(Calc({"wiring", "--drivers", "2", "--ohms", "2e38"}).out,
              "100000000000000000000000000000000000000.00 ohm: 2 drivers in parallel\n"
              "Infinite ohm: 2 drivers in series\n");
    // Both loads, 5e307 and 2e308, are past the single-precision limit of about 3.4e38, so both
    // are null. In the text case above, 1e38 still fits and only 4e38 does not.
    EXPECT_EQ(Calc({"wiring", "--drivers", "2", "--ohms", "1e308", "--json"}).out,
              R"({"wirings":[{"coils":null,"drivers":"parallel","strings":2,"per_string":1,)"
              R"("ohms":null},{"coils":null,"drivers":"series","strings":1,"per_string":2,)"
              R"("ohms":null}]})"
              "\n");
    struct Case {
        Args args;
        std::string err;
    } const refused[] = {
        {{"wiring", "--ohms", "4"}, "dovrek-calc: wiring needs --drivers\n"},
        {{"wiring", "--drivers", "65", "--ohms", "4"},
         "dovrek-calc: --drivers must be a whole number from 1 to 64\n"},
        {{"wiring", "--drivers", "2", "--coils", "2x", "--ohms", "4"},
         "dovrek-calc: --coils: '2x' is not a number\n"},
        {{"wiring", "--drivers", "2", "--ohms", "-4"},
         "dovrek-calc: --ohms must be a number above 0\n"},
    };
    for (const Case& c : refused) {
        const ProcessResult r = Calc(c.args);
        EXPECT_EQ(r.exitStatus, 2);
        // Compared whole, so each refusal has to be a single line that names the option at fault.
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CliMetric, DesignsTakeAndShowLitresAndCentimetres) {
    // The worked example in metric units: 2.0 cu. ft. x 28.32 = 56.64 liters and 3 in. x 2.54 =
    // 7.62 cm. It has to lead to the same box as the other tests.
    const Args metricVented = {
        "vented", "--vas",   "56.64", "--fs",       "30",    "--qes",
        "0.40",   "--qts",   "0.35",  "--speakers", "1",     "--vent-diameter",
        "7.62",   "--vents", "1",     "--units",    "metric"};
    const ProcessResult vented = Calc(metricVented);
    // The F3 of 33.92 Hz is the design's own figure. The half-power points that response and plot
    // report are read from the curve and depend on QL, so they need not match it.
    EXPECT_EQ(vented.out,
              "Box Volume: 45.89 liters\n"  // 1.6204 cu. ft. x 28.32
              "F3 Point: 33.92 Hz\n"
              "Box Frequency: 32.02 Hz\n"
              "Ripple: -0.59 dB\n"
              "Vent Length: 23.54 cm\n"  // 9.268 in. x 2.54
              "EBP: 75.00\n"
              "- Flexible cabinet options\n");
    const ProcessResult typed = Calc(Concat(metricVented, {"--box-volume", "8.50", "--json"}));
    EXPECT_EQ(Text(typed.out, "/units"), "metric");
    // Converting to cubic feet and back could change the digits, so fields the user typed have to
    // come back as they were typed.
    EXPECT_EQ(Text(typed.out, "/fields/box_volume"), "8.50");  // as typed
    EXPECT_EQ(Text(typed.out, "/fields/vas"), "56.64");
    EXPECT_EQ(Text(typed.out, "/fields/vent_diameter"), "7.62");

    const ProcessResult bandPass = Calc(
        {"bandpass", "--vas", "56.64", "--fs", "30", "--qes", "0.40", "--qts", "0.35", "--speakers",
         "1", "--vent-diameter", "7.62", "--s", "0.7", "--f3l", "40", "--units", "metric"});
    // 0.5677 x 28.32 = 16.08, and for the front box 0.4802 x 28.32 = 13.60: both volumes of a
    // band-pass box are converted.
    EXPECT_EQ(Lines(bandPass.out)[0], "Box Volume: 16.08 liters");      // 0.5677 cu. ft.
    EXPECT_EQ(Lines(bandPass.out)[4], "Front Box Vol.: 13.60 liters");  // 0.4802 cu. ft.

    // The converter names its units itself.
    EXPECT_EQ(Calc({"convert", "2", "--from", "cu.ft", "--to", "liters", "--units", "metric"}).out,
              "56.64\n");

    // The engine's own messages, for what was typed.
    const ProcessResult invalid =
        Calc({"sealed", "--vas", "-1", "--fs", "30", "--qes", "0.4", "--qts", "0.35", "--qtc",
              "0.7", "--speakers", "1", "--units", "metric"});
    EXPECT_EQ(invalid.exitStatus, 1);
    // The message names the field but no value or unit, so it reads the same in both systems.
    EXPECT_EQ(invalid.err, "Vas Value is not a valid number!\n");
}

// Three lengths in centimetres multiply to cubic centimetres, and 1000 of those make a liter: 30 x
// 40 x 50 = 60000, so 60.00 liters. A text that is no number is rejected with 1, while a zero
// counts as not filled in yet and gives 3.
TEST(CliMetric, DimensionsInCentimetresGiveLitres) {
    struct Case {
        Args args;
        int exitStatus;
        std::string out;
        std::string err;
    } const cases[] = {
        {{"--width", "30", "--height", "40", "--length", "50"}, 0, "60.00 liters\n", ""},
        {{"--width", "30", "--height", "4x", "--length", "50"},
         1,
         "",
         "Height is not a valid number!\n"},
        {{"--width", "30", "--height", "0", "--length", "50"},
         3,
         "",
         "Incomplete: a needed value is empty or zero.\n"},
        {{"--width", "30", "--height", "40", "--length", "50", "--unit", "cu.in"},
         2,
         "",
         "dovrek-calc: unknown unit 'cu.in' for --unit with --units metric (liters)\n"},
    };
    for (const Case& c : cases) {
        // --units metric is added to every case, so the last one shows that a unit from the other
        // system is refused by name instead of being converted.
        const ProcessResult r = Calc(Concat(Concat({"dimensions"}, c.args), {"--units", "metric"}));
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace

namespace {

// A member without the braces around it, so a test can put other members before or after it. It is
// a plain pointer, so one side of a + has to be a std::string.
const char* const kVentedFields =
    R"("fields": {"vas": "2.0", "fs": "30", "qes": "0.40", "qts": "0.35", "speaker_count": "1",)"
    R"( "vent_diameter": "3", "vent_count": "1"})";

TEST(CliBatchAnalysis, EachLineCarriesItsAnalysis) {
    const std::string input =
        std::string(R"({"type": "vented", )") + kVentedFields +
        R"(, "analysis": {"power": 100, "sd": 500, "ql": "inf", "freq": [30, 10]}})"
        "\n"
        R"({"type": "vented", "fields": {}, "analysis": {}})"
        "\n"
        R"({"type": "vented", "fields": {}, "analysis": {"power": -1}})"
        "\n"
        R"({"type": "vented", "fields": {}, "analysis": {"colour": 1}})"
        "\n"
        R"({"type": "vented", "fields": {}, "analysis": {"freq": ["20"]}})"
        "\n"
        R"({"type": "vented", "fields": {}, "analysis": [100]})"
        "\n"
        R"({"type": "bandpass", "fields": {"vas": "2.0", "fs": "30", "qes": "0.40",)"
        R"( "qts": "0.35", "speaker_count": "1", "vent_diameter": "3", "s_value": "0.7",)"
        R"( "f3l": "5"}, "analysis": {}})"
        "\n" +
        R"({"type": "vented", )" + kVentedFields + "}\n";
    const ProcessResult r = Calc({"batch"}, input);
    // Status 0 although several lines fail: batch reports a bad line in its own output line and
    // goes on with the next.
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // One output line for each input line and in the same order, so the index below is the input
    // line number minus one.
    ASSERT_EQ(lines.size(), 8u);

    const std::string& first = lines[0];
    EXPECT_EQ(Text(first, "/status"), "completed");
    // The design itself is completed as well: the vent length of 9.268 in. was not in the input.
    EXPECT_EQ(Text(first, "/fields/vent_length"), "9.27");
    const ProcessResult alone =
        Calc(Concat(kVented, {"--ql", "inf", "--power", "100", "--sd", "500", "--freq", "30",
                              "--freq", "10", "--json"}));
    // The analysis has to equal the whole output of response for the same settings, including the
    // order of the keys, because both sides are compared as minified text.
    EXPECT_EQ(At(first, "/analysis"), At(alone.out, ""));
    EXPECT_DOUBLE_EQ(Number(first, "/analysis/vent_air_speed_m_s/0"), 37.56);

    // An analysis was asked for, so the key is there, but an incomplete design has no curve and
    // the value is null.
    EXPECT_TRUE(IsNull(lines[1], "/analysis"));  // the design is incomplete
    const auto error = [](const std::string& message) {
        return StatusAndMessage("error", message);
    };
    // Here the whole output line is the error: settings that cannot be used stop the line before
    // its design is reported.
    EXPECT_EQ(At(lines[2], ""), error("line 3: analysis \"power\" must be a number above 0"));
    EXPECT_EQ(At(lines[3], ""), error("line 4: unknown analysis setting \"colour\""));
    EXPECT_EQ(At(lines[4], ""), error("line 5: analysis \"freq\" must be a list of numbers"));
    EXPECT_EQ(At(lines[5], ""), error("line 6: \"analysis\" must be an object"));
    // The settings are fine but the box has no response, so the refusal sits inside "analysis".
    // Its text is the one that response prints for the same box.
    EXPECT_EQ(At(lines[6], "/analysis"),
              StatusAndMessage("rejected",
                               "No response: the Box Volume of this design is zero, negative "
                               "or not finite."));
    // A line without settings gets no key at all, unlike the null of the second line, so batch
    // output without analysis keeps its shape.
    EXPECT_FALSE(Has(lines[7], "/analysis"));
}

TEST(CliBatchAnalysis, MetricUnitsForTheWholeBatch) {
    // The input has no newline at its end; the last line must be read all the same.
    const ProcessResult r = Calc(
        {"batch", "--units", "metric"},
        R"({"type": "vented", "fields": {"vas": "56.64", "fs": "30", "qes": "0.40",)"
        R"( "qts": "0.35", "speaker_count": "1", "vent_diameter": "7.62", "vent_count": "1"}})");
    EXPECT_EQ(Text(r.out, "/units"), "metric");
    // The units of the command line apply to what is read and to what is computed: 56.64 is taken
    // as liters, and the box comes out as the same 45.89 liters as in the single command.
    EXPECT_EQ(Text(r.out, "/fields/box_volume"), "45.89");
    EXPECT_EQ(Text(r.out, "/fields/vent_length"), "23.54");
}

}  // namespace
