// The saved design as bytes on disk: what Ctrl+S writes and what Ctrl+O makes of any file.
#include "designio/design_file.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrek::designio {
namespace {

DesignForm Vented() {
    DesignForm d;
    d.m_nEnclosureType = EnclosureType::Vented;
    d.m_strVas = "2.0";
    d.m_strFs = "30";
    d.m_strQes = "0.40";
    d.m_strQts = "0.35";
    d.m_strSpeakerCount = "1";
    d.m_strVentDiameter = "3";
    d.m_strVentCount = "1";
    d.m_strBoxVolume = "1.62";
    d.m_strF3 = "33.92";
    d.m_strBoxFrequency = "32.02";
    d.m_strRipple = "-0.59";
    d.m_strVentLength = "9.27";
    return d;
}

TEST(DesignFile, IsOneLineOfTheBatchShapeWithItsMarks) {
    EXPECT_EQ(DesignFileText(Vented()),
              R"({"format":"dovrek-design","version":1,"type":"vented","coupling":"none",)"
              R"("box_volume_edited":false,"fields":{"vas":"2.0","fs":"30","qes":"0.40",)"
              R"("qts":"0.35","qtc":"","vent_diameter":"3","vent_count":"1","s_value":"",)"
              R"("f3l":"","speaker_count":"1","box_volume":"1.62","f3":"33.92",)"
              R"("box_frequency":"32.02","ripple":"-0.59","vent_length":"9.27",)"
              R"("front_box_volume":"","gain":""}})"
              "\n");
}

TEST(DesignFile, EveryTypeAndCouplingComesBackAsSaved) {
    for (const EnclosureType type :
         {EnclosureType::Sealed, EnclosureType::Vented, EnclosureType::BandPass}) {
        for (const DriverCoupling coupling :
             {DriverCoupling::None, DriverCoupling::AcousticCoupled, DriverCoupling::Isobaric,
              DriverCoupling::AcousticIsobaric}) {
            for (const bool edited : {false, true}) {
                DesignForm d = Vented();
                d.m_nEnclosureType = type;
                d.m_nCoupling = coupling;
                d.m_bBoxVolumeEdited = edited;
                // Kept as typed: no number rule applies to a saved text.
                d.m_strVas = "1,5";
                d.m_strQtc = " 0.707";
                d.m_strGain = "\"dB\"\\\t\xc3\xa9";
                const DesignFile file = ReadDesignFile(DesignFileText(d));
                ASSERT_EQ(file.kind, DesignFileKind::Design) << file.why;
                EXPECT_TRUE(file.design == d) << int(type) << " " << int(coupling) << " " << edited;
            }
        }
    }
}

TEST(DesignFile, AnEmptyFileIsAnEmptyForm) {
    const DesignFile file = ReadDesignFile("");
    EXPECT_EQ(file.kind, DesignFileKind::Empty);
    EXPECT_TRUE(file.design == DesignForm{});
}

TEST(DesignFile, SaysWhyAFileIsNoDesign) {
    const std::string notADesign = "It is not a Dovrek design.";
    std::string saved = DesignFileText(Vented());
    const std::string noMark = saved.substr(saved.find(",\"type\"") + 1);
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    const Case cases[] = {
        {"other JSON", R"({"name": "door", "size": 3})", notADesign},
        {"a batch line without the marks", "{" + noMark, notADesign},
        {"a JSON array", "[1, 2, 3]\n", notADesign},
        {"text", "Shopping list\nmilk\n", notADesign},
        {"a blank line", "\n", notADesign},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), notADesign},
        {"another format",
         R"({"format": "dovrek-profile", "version": 1, "type": "sealed", "fields": {}})",
         notADesign},
        {"too large", std::string(kMaxInputBytes + 1, ' '), std::string(kTooLargeForADesign)},
        {"a later version",
         R"({"format": "dovrek-design", "version": 2, "type": "sealed", "fields": {}})",
         "It is a Dovrek design of version 2, which this program cannot read."},
        {"no version", R"({"format": "dovrek-design", "type": "sealed", "fields": {}})",
         "It is a damaged Dovrek design: \"version\" is missing."},
        {"cut short", saved.substr(0, saved.size() / 2),
         "It is a damaged Dovrek design: not valid JSON."},
        {"an unknown field",
         R"({"format": "dovrek-design", "version": 1, "type": "sealed",)"
         R"( "fields": {"colour": "red"}})",
         "It is a damaged Dovrek design: unknown field \"colour\"."},
        {"a field that is no text",
         R"({"format": "dovrek-design", "version": 1, "type": "sealed", "fields": {"vas": 2}})",
         "It is a damaged Dovrek design: field \"vas\" must be a text."},
    };
    for (const Case& c : cases) {
        const DesignFile file = ReadDesignFile(c.bytes);
        EXPECT_EQ(file.kind, DesignFileKind::NotADesign) << c.name;
        EXPECT_EQ(file.why, c.why) << c.name;
    }
}

}  // namespace
}  // namespace dovrek::designio

namespace dovrek::designio {
namespace {

TEST(DesignFileDriver, CarriesTheHeldDriversRecordWhole) {
    Driver driver;
    ASSERT_FALSE(DriverFromTexts({{"name", "MG12"},
                                  {"vas", "64"},
                                  {"fs", "30"},
                                  {"qes", "0.46"},
                                  {"qts", "0.40"},
                                  {"sd", "531"},
                                  {"xmax", "14"},
                                  {"coils", "2"}},
                                 driver));
    DesignForm design;
    design.m_strVas = "2.26";
    const std::string text = DesignFileText(design, &driver);
    EXPECT_TRUE(text.ends_with(
        R"("driver":{"name":"MG12","vas":64,"fs":30,"qes":0.46,"qts":0.4,"sd":531,"xmax":14,"coils":2}})"
        "\n"));
    const DesignFile back = ReadDesignFile(text);
    ASSERT_EQ(back.kind, DesignFileKind::Design) << back.why;
    EXPECT_EQ(back.driver, driver);
    EXPECT_EQ(back.design.m_strVas, "2.26");

    EXPECT_FALSE(ReadDesignFile(DesignFileText(design)).driver);
    std::string damaged = text;
    damaged.replace(damaged.find("\"qts\":0.4"), 9, "\"qts\":0.5");
    EXPECT_EQ(ReadDesignFile(damaged).why,
              "It is a damaged Dovrek design: \"driver\": Qts 0.5 must be below Qes 0.46.");
}

}  // namespace
}  // namespace dovrek::designio
