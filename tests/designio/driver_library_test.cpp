#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "designio/driver_library.h"

namespace dovrek::designio {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

const std::string kSub =
    R"({"name":"MG12","maker":"Audio Design","vas":64,"fs":30,"qes":0.46,"qts":0.4,"sd":531,"xmax":14,"re":2,"coils":2,"power":700})";

TEST(DriverLibrary, KeepsEveryLineItCannotReadByteForByte) {
    const std::string longLine = "{\"name\":\"" + std::string(std::size_t(1) << 20, 'x') + "\"}";
    constexpr char kNul[] = "{\"name\":\"a\0b\",\"vas\":1,\"fs\":2,\"qes\":0.5,\"qts\":0.4}";
    const std::string nul(kNul, sizeof kNul - 1);
    const std::string bytes = kSub + "\n" +                           // 1
                              "{\"name\":\"cut short\",\"vas\":\n" +  // 2
                              nul + "\n" +                            // 3
                              R"({"name":"MG12","vas":1,"fs":2,"qes":0.5,"qts":0.4})"
                              "\n" +  // 4
                              longLine +
                              "\n" +  // 5
                              R"({"name":"Zwölf","vas":20,"fs":40,"qes":0.5,"qts":0.4})"
                              "\r\n" +
                              R"({"name":"b","vas":1,"fs":2,"qes":0.5,"qts":0.4,"colour":1})"
                              "\n";
    DriverLibrary library = DriverLibrary::Parse(bytes);
    ASSERT_EQ(library.Drivers().size(), 2u);
    EXPECT_EQ(library.Drivers()[1]->name, "Zwölf");
    std::vector<std::pair<std::size_t, std::string>> damaged;
    for (const DriverLibrary::Line& line : library.Lines()) {
        if (!line.driver) {
            damaged.emplace_back(line.number, line.problem);
        }
    }
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {2, "not valid JSON"},
        {3, "not valid JSON: it holds a NUL byte"},
        {4, "the name \"MG12\" is already on line 1"},
        {5, "longer than 1 MiB"},
        {7, "unknown key \"colour\""},
    };
    EXPECT_EQ(damaged, expected);
    EXPECT_EQ(library.Text(), bytes);

    // Changing the readable drivers leaves the unreadable lines where they were.
    ASSERT_TRUE(library.Remove("Zwölf"));
    Driver added = *library.Find("MG12");
    added.name = "MG12 copy";
    EXPECT_FALSE(library.Add(added));
    EXPECT_EQ(library.Add(added), "a driver named \"MG12 copy\" is already in the library");
    const std::string text = library.Text();
    EXPECT_NE(text.find(longLine + "\n"), std::string::npos);
    EXPECT_NE(text.find(nul + "\n"), std::string::npos);
    EXPECT_EQ(text.find("Zwölf"), std::string::npos);
    EXPECT_TRUE(text.ends_with(
        R"({"name":"MG12 copy","maker":"Audio Design","vas":64,"fs":30,"qes":0.46,"qts":0.4,"sd":531,"xmax":14,"re":2,"coils":2,"power":700})"
        "\n"));
}

struct CheckCase {
    const char* name;
    Texts texts;
    std::string problem;  // empty when the driver is taken
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class DriverCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DriverCheck, ReportsWhatNoDataSheetCanMean) {
    const CheckCase& c = GetParam();
    Texts texts = {{"name", "d"}, {"vas", "64"}, {"fs", "30"}, {"qes", "0.46"}};
    texts.insert(texts.end(), c.texts.begin(), c.texts.end());
    Driver driver;
    const Problem problem = DriverFromTexts(texts, driver);
    EXPECT_EQ(problem.value_or(""), c.problem);
}

// Qts = Qes Qms / (Qes + Qms): from Qes 0.455..0.465 and Qms 4.95..5.05 it lies in
// 0.4167..0.4258 (0.4212 at 0.46 and 5.0), and Qms 3.07 gives 0.40006 (worked by hand).
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverCheck,
    testing::Values(
        CheckCase{"consistent", {{"qts", "0.40"}, {"qms", "3.07"}}, ""},
        CheckCase{"within the rounding of Qts", {{"qts", "0.42"}, {"qms", "5.0"}}, ""},
        CheckCase{"beyond it",
                  {{"qts", "0.41"}, {"qms", "5.0"}},
                  "Qts 0.41 disagrees with Qes 0.46 and Qms 5.0, which give Qts 0.421"},
        CheckCase{"two digits given mean two digits",
                  {{"qts", "0.40"}, {"qms", "5.0"}},
                  "Qts 0.40 disagrees with Qes 0.46 and Qms 5.0, which give Qts 0.421"},
        CheckCase{"one digit given is looser", {{"qts", "0.4"}, {"qms", "5.0"}}, ""},
        CheckCase{"Qts not below Qes", {{"qts", "0.46"}}, "Qts 0.46 must be below Qes 0.46"},
        CheckCase{"missing", {}, "Qts is missing"},
        CheckCase{"zero", {{"qts", "0"}}, "Qts must be above 0"},
        CheckCase{"not a number", {{"qts", "-0.4"}}, "Qts \"-0.4\" is not a valid number"},
        CheckCase{"coils not whole",
                  {{"qts", "0.4"}, {"coils", "1.5"}},
                  "Coils \"1.5\" is not a valid whole number"},
        CheckCase{"unknown field", {{"qts", "0.4"}, {"price", "9"}}, "unknown field \"price\""},
        CheckCase{"empty name", {{"name", ""}, {"qts", "0.4"}}, "the name is empty"},
        CheckCase{"name with a line break",
                  {{"name", "a\nb"}, {"qts", "0.4"}},
                  "the name holds a control character"}),
    [](const testing::TestParamInfo<CheckCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(DriverCsv, ReadsBackWhatItWrites) {
    Driver a;
    ASSERT_FALSE(DriverFromTexts({{"name", "Big, \"quoted\" one"},
                                  {"maker", "Zwölf GmbH"},
                                  {"notes", "line one\nline two"},
                                  {"vas", "64"},
                                  {"fs", "30"},
                                  {"qes", "0.46"},
                                  {"qts", "0.4"},
                                  {"le", "2.75"}},
                                 a));
    Driver b;
    ASSERT_FALSE(DriverFromTexts(
        {{"name", " padded "}, {"vas", "0.5"}, {"fs", "100"}, {"qes", "1"}, {"qts", "0.7"}}, b));
    const std::string csv = DriversCsv({&a, &b});
    EXPECT_TRUE(csv.starts_with(
        "name,maker,model,notes,vas,fs,qes,qts,qms,sd,xmax,re,le,coils,power,znom,bl,mms\r\n"
        "\"Big, \"\"quoted\"\" one\",Zwölf GmbH,,\"line one\nline two\",64,30,0.46,0.4,,,,,2.75,"))
        << csv;
    const ImportFile back = ReadImport(csv);
    ASSERT_EQ(back.problem, "");
    ASSERT_EQ(back.lines.size(), 2u);
    EXPECT_EQ(back.lines[0].driver, a);
    EXPECT_EQ(back.lines[1].driver, b);
    EXPECT_EQ(back.lines[1].number, 4u);  // the quoted line break counts
}

TEST(DriverCsv, TakesASpreadsheetsOwnHeaderAndNamesEveryRefusal) {
    const std::string csv =
        "\xEF\xBB\xBFQts,Name,VAS,fs,qes,Xmax\n"
        "0.4,MG12,64,30,0.46,14\n"
        "\n"
        "0.5,broken,64,30,0.46\n"
        "0.4,too many,64,30,0.46,14,9\n"
        "0.4,\"open quote,64,30,0.46\n";
    const ImportFile file = ReadImport(csv);
    ASSERT_EQ(file.problem, "");
    ASSERT_EQ(file.lines.size(), 4u);
    ASSERT_TRUE(file.lines[0].driver);
    EXPECT_EQ(file.lines[0].driver->xmax, 14);
    EXPECT_EQ(file.lines[1].number, 4u);
    EXPECT_EQ(file.lines[1].problem, "Qts 0.5 must be below Qes 0.46");
    EXPECT_EQ(file.lines[2].problem, "more cells than the header row names");
    EXPECT_EQ(file.lines[3].problem, "a quoted cell is not closed");

    EXPECT_EQ(ReadImport("name,vas,fs,qes\nx,1,2,3\n").problem, "the header row has no column qts");
    EXPECT_EQ(ReadImport("name,vas,fs,qes,qts,price\n").problem,
              "unknown column \"price\" in the header row");
}

class LibraryFileTest : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/dovrek-drivers-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }
    std::string m_dir;
};

TEST_F(LibraryFileTest, SavesIntoFoldersItMakesAndNeverReadsWhatIsNoFile) {
    const std::string path = m_dir + "/share/dovrek/drivers.jsonl";
    LibraryFile missing = LoadLibrary(path);
    ASSERT_TRUE(missing.ok);
    EXPECT_TRUE(missing.library.Lines().empty());
    DriverLibrary library = DriverLibrary::Parse(kSub + "\nnot json\n");
    ASSERT_TRUE(SaveLibrary(path, library).ok);
    const LibraryFile back = LoadLibrary(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.library.Text(), kSub + "\nnot json\n");

    const std::string fifo = m_dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const LibraryFile notAFile = LoadLibrary(fifo);
    EXPECT_FALSE(notAFile.ok);
    EXPECT_EQ(notAFile.reason, "It is not a plain file.");
}

TEST(DriverLibraryPath, FollowsTheDataHome) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string saved = savedData ? savedData : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(DefaultLibraryPath(), "/data/dovrek/drivers.jsonl");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DefaultLibraryPath(), "/home/u/.local/share/dovrek/drivers.jsonl");
    if (savedData) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace dovrek::designio

namespace dovrek::designio {
namespace {

// Found by fuzzing: a whole number beyond 64 bits was written as JSON the reader refuses,
// and a long typed number must read back as itself from its shortest text.
TEST(DriverLine, ReadsBackEveryNumberItWrites) {
    Driver driver;
    ASSERT_FALSE(DriverFromTexts({{"name", "huge"},
                                  {"vas", "1"},
                                  {"fs", std::string(70, '2')},
                                  {"qes", "0.5"},
                                  {"qts", "0.4"},
                                  {"le", "0.000000000000000000001"}},
                                 driver));
    DesignReader reader;
    Driver back;
    EXPECT_EQ(ReadDriverLine(reader, DriverLine(driver), back), std::nullopt);
    EXPECT_EQ(back, driver);
    const ImportFile csv = ReadImport(DriversCsv({&driver}));
    ASSERT_EQ(csv.lines.size(), 1u);
    EXPECT_EQ(csv.lines[0].driver, driver);
}

}  // namespace
}  // namespace dovrek::designio
