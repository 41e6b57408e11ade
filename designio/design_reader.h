// The one strict reader of a design written as JSON, for every input path: a batch line, a
// saved design file, the plot command's design lines. A design is one object with "type" and
// "fields" and optionally "coupling" and "box_volume_edited"; a caller may accept top-level
// keys of its own and gets their values, in document order, through its decoder:
//
//   designio::DesignReader reader;
//   std::string label;
//   reader.Accept("label", [&](simdjson::dom::element value) -> designio::Problem {
//       if (!value.is_string()) return "\"label\" must be a text";
//       label = std::string(value.get_string().value_unsafe());
//       return std::nullopt;
//   });
//   designio::DesignInput design;
//   if (const designio::Problem problem = reader.Read(text, design)) { ... *problem ... }
//
// A decoder runs after the reader has checked its value for duplicate keys; a key that must
// be present is checked by its caller after Read, and what a decoder stores is its caller's
// to reset between inputs. Values handed to a decoder live until the next Read. One reader
// serves any number of inputs (reuse it: its parser keeps its memory). Strict: at most 1 MiB,
// exactly one JSON value, no NUL, every byte UTF-8, nesting at most 64 levels, no duplicate
// key at any level, texts where texts are required. A line with several
// problems is answered with the first in document order, in words a user understands.
#pragma once

#include <simdjson.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/design.h"

namespace dovrek::designio {

// What is wrong with an input, or nothing.
using Problem = std::optional<std::string>;

struct DesignInput {
    DesignForm form;  // texts, type and box-volume-edited flag; the coupling is ignored
    std::optional<DriverCoupling> coupling;
};

inline constexpr std::size_t kMaxDepth = 64;
// No design comes near this; a longer input is refused unread.
inline constexpr std::size_t kMaxInputBytes = std::size_t(1) << 20;
inline constexpr std::string_view kTooLong = "longer than 1 MiB";
// Input that has this many readable bytes after its end (of any value) is parsed in place.
inline constexpr std::size_t kPadding = simdjson::SIMDJSON_PADDING;

class DesignReader {
public:
    using Decoder = std::function<Problem(simdjson::dom::element value)>;

    DesignReader();

    // Accepts the top-level key name beside the design's own.
    void Accept(std::string_view name, Decoder decoder);

    // padded: kPadding bytes after text may be read; otherwise the text is copied first.
    Problem Read(std::string_view text, DesignInput& design, bool padded = false);
    // The same into storage the caller keeps from input to input: only what the text names
    // is set, so the caller starts each input from a fresh form.
    Problem Read(std::string_view text, DesignForm& form, std::optional<DriverCoupling>& coupling,
                 bool padded = false);

    // Only the JSON rules (no design shape): the --echo path.
    Problem Check(std::string_view text, bool padded = false);
    // The same, handing over the value for a reader of another shape; it lives until the
    // next use of this reader.
    Problem ReadValue(std::string_view text, simdjson::dom::element& root, bool padded = false);

    // Which of kFieldKeys the last design read named, so that a line's own texts can win
    // over texts filled in from elsewhere.
    const std::array<bool, 17>& FieldsNamed() const { return m_fieldsNamed; }

private:
    struct Extra {
        std::string name;
        Decoder decoder;
    };
    Problem Parse(std::string_view text, bool padded, simdjson::dom::element& root);
    Problem ReadObject(simdjson::dom::object object, DesignForm& form,
                       std::optional<DriverCoupling>& coupling);

    simdjson::dom::parser m_parser;
    std::vector<Extra> m_extras;
    // Which top-level keys the input has named, kept so that no line allocates it anew.
    std::vector<bool> m_seen;
    std::array<bool, 17> m_fieldsNamed{};
};

// A text cut to a length that keeps a message on one line, at a character boundary.
std::string Shortened(std::string_view text);

}  // namespace dovrek::designio
