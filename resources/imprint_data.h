// Initialisation data of the attract screen's imprint texts: per control its name, font,
// caption and colour settings, as the template stores them. Plain data, no toolkit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dovrek::res {

// A colour setting as 0xRRGGBB.
constexpr std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | std::uint32_t{blue};
}

struct ImprintFont {
    std::string_view faceName;
    int height;  // negative: character height in the control's font units
    int weight;  // 700 is bold
    bool italic;
    bool underline;
    bool strikeOut;
};

struct ImprintProperties {
    int id;
    std::string_view name;
    ImprintFont font;
    std::string_view caption;
    // In stored order: background, text, face, then light and shadow pairs; the two zero
    // settings after the first pair are kept as stored.
    std::span<const std::uint32_t> colors;
};

// The imprint controls of a dialog template, in template order; empty for a template
// without any.
std::span<const ImprintProperties> FindImprintProperties(int templateId);

}  // namespace dovrek::res
