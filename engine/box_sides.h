// The length unit a box is worked out and shown in (volumes are in its cube), and its sides.
#pragma once

namespace dovrek {

enum class LengthUnit { Inch, Centimetre };

inline constexpr double kCentimetresPerInch = 2.54;

inline double UnitsPerInch(LengthUnit unit) {
    return unit == LengthUnit::Inch ? 1.0 : kCentimetresPerInch;
}

struct BoxSides {
    double width = 0;
    double height = 0;
    double depth = 0;
};

}  // namespace dovrek
