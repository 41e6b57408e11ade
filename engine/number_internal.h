// Helpers shared by the engine's own sources: reading field texts the way every
// calculation does, and formatting into a string the caller already holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dovrek::detail {

enum class FieldRead { Empty, Invalid, Ok };

// A decimal field: empty, refused (not a decimal text, or too large for single
// precision), or its value narrowed to single precision.
FieldRead ReadDecimal(std::string_view text, float& value);

// A whole-number field: empty, refused (not digits only, or above 32767), or its value.
FieldRead ReadWhole(std::string_view text, std::int16_t& value);

// Longest text FormatResult can produce: sign, 309 integer digits (one more after a
// carry), point and two decimals.
inline constexpr std::size_t kFormatBufferSize = 320;

// FormatResult into an existing string, reusing its storage.
void AssignFormatResult(std::string& out, double value);

}  // namespace dovrek::detail
