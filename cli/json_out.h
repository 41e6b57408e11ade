// Writing the fixed-shape objects of dovrek-calc straight into a text: building a JSON tree
// for each of a million batch lines costs more than the designs themselves.
#pragma once

#include <string>
#include <string_view>

namespace dovrek::cli {

// text as a JSON string with its quotes. Bytes that do not form UTF-8 become U+FFFD, since
// JSON cannot carry them.
void AppendJsonString(std::string& out, std::string_view text);

// The same, or null when text is absent.
void AppendJsonStringOrNull(std::string& out, const std::string* text);

}  // namespace dovrek::cli
