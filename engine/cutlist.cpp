#include "engine/cutlist.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "engine/design.h"
#include "engine/volume_math.h"

namespace dovrek {

namespace {

// A length as shown, and as the carpenter cuts it: to the hundredth.
double Hundredths(double value) {
    return std::isfinite(value) ? ConvertLeadingDecimal(FormatResult(value)) : value;
}

// The side s of the ratio's unit for which the inside holds gross. With a divider the inside
// is one wall wider than the chambers: (a s - T) b c s^2 = gross, which rises with s beyond
// T / a, so halving the interval finds it.
double RatioScale(const BoxRatio& r, double gross, double divider) {
    const double plain = std::cbrt(gross / (r.width * r.height * r.depth));
    if (divider == 0) {
        return plain;
    }
    double lo = divider / r.width;
    double hi = lo + plain;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) {
            break;
        }
        ((r.width * mid - divider) * r.height * r.depth * mid * mid < gross ? lo : hi) = mid;
    }
    return hi;
}

}  // namespace

double CubicUnitsPerShownVolume(LengthUnit unit) {
    // 12^3 cubic inches in a cubic foot; 1000 cubic centimetres in a litre.
    return unit == LengthUnit::Inch ? double{kCubicInchesPerCubicFoot} : 1000.0;
}

double SquareUnitsPerShownArea(LengthUnit unit) {
    return unit == LengthUnit::Inch ? 144.0 : 10000.0;
}

CutList WorkOutCutList(const CutListRequest& request) {
    CutList out;
    const double t = request.wall;
    const double divider = request.divided ? t : 0.0;
    const double bracingShare = request.bracingPercent / 100.0;

    double rearGross = 0;
    for (const Chamber* c : {&request.main, request.divided ? &request.front : nullptr}) {
        if (c == nullptr) {
            continue;
        }
        const double bracing = c->net * bracingShare;
        out.net += c->net;
        out.driver += c->driver;
        out.vent += c->vent;
        out.bracing += bracing;
        if (c == &request.main) {
            rearGross = c->net + c->driver + c->vent + bracing;
        }
    }
    out.gross = out.net + out.driver + out.vent + out.bracing;
    if (!std::isfinite(out.gross)) {
        out.error = CutListError::TooLarge;
        return out;
    }

    // The inside before rounding; only the width and the height are kept from it.
    const BoxShape& shape = request.shape;
    double insideWidth = 0;
    double insideHeight = 0;
    if (shape.kind == ShapeKind::Ratio) {
        const double s = RatioScale(shape.ratio, out.gross, divider);
        insideWidth = shape.ratio.width * s;
        insideHeight = shape.ratio.height * s;
    } else {
        insideWidth = shape.width - 2 * t;
        if (insideWidth - divider <= 0) {
            out.error = CutListError::NoRoomInWidth;
            return out;
        }
        if (shape.kind == ShapeKind::Width) {
            // h d = gross / w with d = (c / b) h.
            insideHeight = std::sqrt(
                out.gross / ((insideWidth - divider) * shape.ratio.depth / shape.ratio.height));
        } else {
            insideHeight = shape.height - 2 * t;
            if (insideHeight <= 0) {
                out.error = CutListError::NoRoomInHeight;
                return out;
            }
        }
    }

    // Width and height are rounded first; the depth then makes up the volume from the sides as
    // they will be cut, so that the rounding of only one side remains.
    out.outside.width = Hundredths(insideWidth + 2 * t);
    out.outside.height = Hundredths(insideHeight + 2 * t);
    const double chamberWidth = out.outside.width - 2 * t - divider;
    const double cutHeight = out.outside.height - 2 * t;
    if (chamberWidth <= 0) {
        out.error = CutListError::NoRoomInWidth;
        return out;
    }
    if (cutHeight <= 0) {
        out.error = CutListError::NoRoomInHeight;
        return out;
    }
    // Volume of a rectangular box, w h d (CRC Standard Mathematical Tables, solid geometry).
    out.outside.depth = Hundredths(out.gross / (chamberWidth * cutHeight) + 2 * t);
    out.inside = {Hundredths(out.outside.width - 2 * t), Hundredths(out.outside.height - 2 * t),
                  Hundredths(out.outside.depth - 2 * t)};

    const double panelDepth = out.outside.depth - 2 * t;
    const double sideHeight = out.outside.height - 2 * t;
    // Butt joints: front and back cover everything, top and bottom lie between them, the sides
    // between all four.
    out.panels = {
        {"Front and back", 2, out.outside.width, out.outside.height},
        {"Top and bottom", 2, out.outside.width, panelDepth},
        {"Sides", 2, sideHeight, panelDepth},
    };
    if (request.divided) {
        out.panels.push_back({"Divider", 1, sideHeight, panelDepth});
        const double across = out.inside.height * out.inside.depth;
        out.rearWidth = Hundredths(rearGross / across);
        out.frontWidth = Hundredths(out.inside.width - divider - out.rearWidth);
    }
    for (const Panel& p : out.panels) {
        out.panelArea += p.count * Hundredths(p.length) * Hundredths(p.width);
    }
    if (!std::isfinite(out.outside.width * out.outside.height * out.outside.depth) ||
        !std::isfinite(out.panelArea)) {
        out.error = CutListError::TooLarge;
        return out;
    }

    // The dimensions calculator's product of the three inside sides as shown; without the
    // cubic-feet factor it stays in the cube of whatever unit the sides are in.
    const UtilityAnswer check = CurrentVolumeCalculation(
        FormatResult(out.inside.width - divider), FormatResult(out.inside.height),
        FormatResult(out.inside.depth), VolumeUnit::CubicInches);
    // Beyond single precision the calculator shows "Infinite", which is no volume to pass.
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    out.checkVolume = check.action != UtilityAction::Result   ? 0
                      : check.text == FormatResult(kInfinity) ? kInfinity
                                                              : ConvertLeadingDecimal(check.text);
    out.checkDeviationPercent = (out.checkVolume - out.gross) / out.gross * 100.0;
    out.checkPassed = std::fabs(out.checkDeviationPercent) <= kCheckTolerancePercent;
    return out;
}

double VentTubeDisplacement(int count, double outsideDiameter, double length) {
    // Volume of a right circular cylinder, pi r^2 h (CRC Standard Mathematical Tables).
    const double tube = std::numbers::pi * outsideDiameter * outsideDiameter / 4.0 * length;
    return length > 0 && std::isfinite(tube) ? count * tube : 0.0;
}

std::string SixteenthsText(double inches) {
    if (!std::isfinite(inches)) {
        return FormatResult(inches);
    }
    const double sixteenths = std::round(inches * 16.0);
    const double whole = std::floor(sixteenths / 16.0);
    int numerator = static_cast<int>(sixteenths - whole * 16.0);
    int denominator = 16;
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    char text[400];
    if (numerator == 0) {
        std::snprintf(text, sizeof text, "%.0f", whole);
    } else if (whole == 0) {
        std::snprintf(text, sizeof text, "%d/%d", numerator, denominator);
    } else {
        std::snprintf(text, sizeof text, "%.0f %d/%d", whole, numerator, denominator);
    }
    return text;
}

}  // namespace dovrek
