// The reader as its callers extend it: their own top-level keys, decoded in document order,
// under the same strict rules as the design's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designio/design_reader.h"

namespace {

using dovrek::designio::DesignInput;
using dovrek::designio::DesignReader;
using dovrek::designio::Problem;

// A reader that takes a "label" text and a "version" number, recording what it was given.
struct LabelledReader {
    DesignReader reader;
    std::vector<std::string> decoded;

    LabelledReader() {
        reader.Accept("label", [this](simdjson::dom::element value) -> Problem {
            if (!value.is_string()) {
                return "\"label\" must be a text";
            }
            decoded.emplace_back(value.get_string().value_unsafe());
            return std::nullopt;
        });
        reader.Accept("version", [this](simdjson::dom::element value) -> Problem {
            if (!value.is_uint64() || value.get_uint64().value_unsafe() != 1) {
                return "\"version\" must be 1";
            }
            decoded.emplace_back("version 1");
            return std::nullopt;
        });
    }
};

TEST(DesignReaderTest, CallersKeysAreDecodedInDocumentOrder) {
    LabelledReader r;
    DesignInput design;
    const std::string text = R"({"version": 1, "type": "vented", "label": "Front door",
                                 "fields": {"vas": "2.0"}, "coupling": "isobaric"})";
    EXPECT_EQ(r.reader.Read(text, design), std::nullopt);
    EXPECT_EQ(r.decoded, (std::vector<std::string>{"version 1", "Front door"}));
    EXPECT_EQ(design.form.m_nEnclosureType, dovrek::EnclosureType::Vented);
    EXPECT_EQ(design.form.m_strVas, "2.0");
    EXPECT_EQ(design.coupling, dovrek::DriverCoupling::Isobaric);
}

TEST(DesignReaderTest, CallersKeysFollowTheSameRules) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"label": 7, "type": "bogus", "fields": {}})", R"("label" must be a text)"},
        {R"({"type": "bogus", "label": 7, "fields": {}})",
         R"("type" must be "sealed", "vented" or "bandpass")"},
        {R"({"label": "a", "label": "b", "type": "sealed", "fields": {}})",
         R"(duplicate key "label")"},
        {R"({"type": "sealed", "fields": {}, "version": {"x": 1, "x": 2}})",
         R"(duplicate key "x")"},
        {R"({"type": "sealed", "fields": {}, "analysis": {}})", R"(unknown key "analysis")"},
        {R"({"label": "a", "fields": {}})", R"("type" is missing)"},
    };
    for (const Case& c : cases) {
        LabelledReader r;
        DesignInput design;
        EXPECT_EQ(r.reader.Read(c.text, design), Problem(c.problem)) << c.text;
    }
}

TEST(DesignReaderTest, OneReaderServesManyInputs) {
    // A long text and then a short one: nothing of the first is read with the second.
    DesignReader reader;
    DesignInput first;
    const std::string vas(100000, '1');
    EXPECT_EQ(reader.Read(R"({"type": "sealed", "fields": {"vas": ")" + vas + R"("}})", first),
              std::nullopt);
    EXPECT_EQ(first.form.m_strVas, vas);
    DesignInput second;
    EXPECT_EQ(reader.Read(R"({"type": "bandpass", "fields": {}})", second), std::nullopt);
    EXPECT_EQ(second.form.m_strVas, "");
    EXPECT_EQ(reader.Read("", second), Problem("not valid JSON"));
    EXPECT_EQ(reader.Check(R"([{"a": 1}, {"a": 1, "b": {"a": 2}}])"), std::nullopt);
}

}  // namespace
