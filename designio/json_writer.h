// The project's JSON writer: the fixed-shape objects of dovrek-calc are written straight
// into a text, since building a JSON tree for each of a million batch lines costs more than
// the designs themselves. Nothing is allocated per field beyond the output's own growth.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dovrek::designio {

// text as a JSON string with its quotes; every control character is escaped. Bytes that do
// not form UTF-8 become U+FFFD, since JSON cannot carry them.
void AppendJsonString(std::string& out, std::string_view text);

// For writers of fixed shapes that size their output once: the most bytes a text of this
// length can take as a JSON string (a control character takes six), quotes included.
constexpr std::size_t JsonStringBound(std::size_t bytes) {
    return 6 * bytes + 2;
}
// Writes text as AppendJsonString does at p, which has JsonStringBound(text.size()) bytes of
// room; answers the end of what was written.
char* WriteJsonString(char* p, std::string_view text);

// The same, or null when text is absent.
void AppendJsonStringOrNull(std::string& out, const std::string* text);

// One JSON value written into out as its parts are named, for the one-shot answers: the
// commas and colons come from here, so a caller states only the shape. It writes straight
// into out like the functions above, and checks nothing: keys are the program's own.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view text);
    JsonWriter& StringOrNull(const std::string* text);
    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Int(long long value);
    // A value already in its JSON form: a number, or what a fixed-shape writer appends.
    JsonWriter& Raw(std::string_view json);
    template <class Write>
    JsonWriter& Value(Write&& write) {
        Separate();
        write(out_);
        separate_ = true;
        return *this;
    }

private:
    void Separate();

    std::string& out_;
    bool separate_ = false;  // the next member or element needs a comma
};

}  // namespace dovrek::designio
