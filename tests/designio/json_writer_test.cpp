#include "designio/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrek::designio {
namespace {

// The separators are the writer's whole job: empty containers, a container right after a key
// or as a later element, and a value written by a fixed-shape writer among the members.
TEST(JsonWriter, PutsCommasOnlyBetweenMembersAndElements) {
    std::string out;
    JsonWriter json(out);
    json.BeginObject().Key("none").BeginArray().EndArray().Key("empty").BeginObject().EndObject();
    json.Key("list").BeginArray().Int(-3).BeginObject().Key("a").Null().EndObject();
    json.BeginArray().EndArray().Bool(false).EndArray();
    json.Key("raw").Value([](std::string& o) { o += "{\"x\":1}"; });
    const std::string text = "a\"b";
    json.Key("text").StringOrNull(&text).Key("absent").StringOrNull(nullptr);
    json.Key("n").Raw("0.50").EndObject();
    EXPECT_EQ(out, R"({"none":[],"empty":{},"list":[-3,{"a":null},[],false],"raw":{"x":1},)"
                   R"("text":"a\"b","absent":null,"n":0.50})");
}

// Written after what out already holds, as a batch line's answer grows.
TEST(JsonWriter, AppendsToWhatIsThere) {
    std::string out = "x";
    JsonWriter(out).BeginArray().String("\n").EndArray();
    EXPECT_EQ(out, R"(x["\n"])");
}

}  // namespace
}  // namespace dovrek::designio
