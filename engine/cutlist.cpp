#include "engine/cutlist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>

#include "engine/design.h"
#include "engine/volume_math.h"

namespace dovrek {

namespace {

// A length as shown, and as the carpenter cuts it: to the hundredth.
double Hundredths(double value) {
    return std::isfinite(value) ? ConvertLeadingDecimal(FormatResult(value)) : value;
}

// A side printed as nothing, to the hundredth or, in inches, to the sixteenth.
bool ShownAsZero(double value, LengthUnit unit) {
    const std::string text = FormatResult(value);
    return text == "0.00" || text == "-0.00" ||
           (unit == LengthUnit::Inch && SixteenthsText(value) == "0");
}

// What stands in the air along each side: the divider across the width, a double baffle's
// layer behind the front panel along the depth.
struct Offsets {
    std::array<double, 3> air{};
    double plainDivider = 0;
    double frontLayer = 0;
    double divider = 0;
};

Offsets OffsetsOf(const CutListRequest& r) {
    Offsets o;
    o.plainDivider = r.divided ? r.wall : 0.0;
    o.divider = r.divided ? r.wall + r.baffleThickness : 0.0;
    o.frontLayer = r.divided ? 0.0 : r.baffleThickness;
    o.air = {o.divider, 0.0, o.frontLayer};
    return o;
}

// The unit s of the ratio for which the free sides r s, less what stands in them, make the
// air with the given sides' air: the product rises with s beyond the largest offset / r, so
// halving the interval finds it; without offsets it is a root.
double RatioScale(const std::array<double, 3>& ratio, const std::array<double, 3>& inside,
                  const std::array<bool, 3>& free, const std::array<double, 3>& offset,
                  double air) {
    double givenAir = 1;
    double freeRatio = 1;
    int freeCount = 0;
    double lo = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (free[i]) {
            freeRatio *= ratio[i];
            ++freeCount;
            lo = std::max(lo, offset[i] / ratio[i]);
        } else {
            givenAir *= inside[i] - offset[i];
        }
    }
    const double q = air / (givenAir * freeRatio);
    const double plain = freeCount == 3 ? std::cbrt(q) : freeCount == 2 ? std::sqrt(q) : q;
    if (lo == 0) {
        return plain;
    }
    const auto held = [&](double s) {
        double product = 1;
        for (std::size_t i = 0; i < 3; ++i) {
            product *= free[i] ? ratio[i] * s - offset[i] : inside[i] - offset[i];
        }
        return product;
    };
    double hi = lo + plain;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) {
            break;
        }
        (held(mid) < air ? lo : hi) = mid;
    }
    return hi;
}

constexpr std::array<CutListError, 3> kNoRoom = {
    CutListError::NoRoomInWidth, CutListError::NoRoomInHeight, CutListError::NoRoomInDepth};

// The outside sides as they will be cut. Given sides are kept; the free ones are solved in
// the ratio and rounded to the hundredth, but the last free one is then made to hold the air
// from the others as cut, so that the rounding of only one side remains.
CutListError SolveSides(const CutListRequest& request, const Offsets& offsets, double air,
                        BoxSides& outside) {
    const double t = request.wall;
    const BoxShape& shape = request.shape;
    const std::array<double, 3> given = {shape.width, shape.height, shape.depth};
    const std::array<double, 3> ratio = {shape.ratio.width, shape.ratio.height, shape.ratio.depth};
    std::array<double, 3> inside{};
    std::array<bool, 3> free{};
    int last = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        free[i] = given[i] <= 0;
        if (free[i]) {
            last = static_cast<int>(i);
            continue;
        }
        inside[i] = given[i] - 2 * t;
        if (inside[i] - offsets.air[i] <= 0) {
            return kNoRoom[i];
        }
    }
    if (last >= 0) {
        const double s = RatioScale(ratio, inside, free, offsets.air, air);
        for (std::size_t i = 0; i < 3; ++i) {
            if (free[i]) {
                inside[i] = ratio[i] * s;
            }
        }
    }
    std::array<double, 3> cut{};
    double othersAir = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        if (static_cast<int>(i) == last) {
            continue;
        }
        cut[i] = Hundredths(inside[i] + 2 * t);
        const double sideAir = cut[i] - 2 * t - offsets.air[i];
        if (sideAir <= 0) {
            return free[i] ? CutListError::ZeroSide : kNoRoom[i];
        }
        othersAir *= sideAir;
    }
    if (last >= 0) {
        const auto i = static_cast<std::size_t>(last);
        // Volume of a rectangular box, w h d (CRC Standard Mathematical Tables, solid geometry).
        cut[i] = Hundredths(air / othersAir + offsets.air[i] + 2 * t);
    }
    outside = {cut[0], cut[1], cut[2]};
    return CutListError::None;
}

// The chambers' volumes over the box, and the air the rear chamber alone needs.
double AddUpVolumes(const CutListRequest& request, double slotVent, CutList& out) {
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
    out.slotVent = slotVent;
    out.gross = out.net + out.driver + out.vent + out.bracing + out.slotVent;
    return rearGross;
}

// Sizes and panels of the box around the given slot vent's volume, before any check.
CutList SizeBox(const CutListRequest& request, const Offsets& offsets, double slotVent) {
    CutList out;
    const double rearGross = AddUpVolumes(request, slotVent, out);
    if (!std::isfinite(out.gross)) {
        out.error = CutListError::TooLarge;
        return out;
    }
    out.error = SolveSides(request, offsets, out.gross, out.outside);
    if (out.error != CutListError::None) {
        return out;
    }
    const double t = request.wall;
    out.inside = {Hundredths(out.outside.width - 2 * t), Hundredths(out.outside.height - 2 * t),
                  Hundredths(out.outside.depth - 2 * t)};
    // Walls far thicker than the air can round the made-up side to less than nothing.
    const bool airInEverySide = out.inside.width - offsets.divider > 0 && out.inside.height > 0 &&
                                out.inside.depth - offsets.frontLayer > 0;
    if (!airInEverySide || ShownAsZero(out.inside.width, request.unit) ||
        ShownAsZero(out.inside.height, request.unit) ||
        ShownAsZero(out.inside.depth, request.unit)) {
        out.error = CutListError::ZeroSide;
        return out;
    }
    const double panelDepth = out.outside.depth - 2 * t;
    const double sideHeight = out.outside.height - 2 * t;
    // Butt joints: front and back cover everything, top and bottom lie between them, the sides
    // between all four.
    out.panels = {
        {"Front and back", 2, out.outside.width, out.outside.height, {"Front", "Back"}},
        {"Top and bottom", 2, out.outside.width, panelDepth, {"Top", "Bottom"}},
        {"Sides", 2, sideHeight, panelDepth, {"Left side", "Right side"}},
    };
    if (request.divided) {
        out.panels.push_back({"Divider", 1, sideHeight, panelDepth, {"Divider", ""}});
        const double across = out.inside.height * out.inside.depth;
        out.rearWidth = Hundredths(rearGross / across);
        out.frontWidth = Hundredths(out.inside.width - offsets.divider - out.rearWidth);
    }
    return out;
}

// A slot's volume changes the box, whose height changes the slot: settle on a box that
// sizes its own slot again.
CutList SizeBoxAroundSlot(const CutListRequest& request, const Offsets& offsets,
                          std::optional<SlotVent>& slot) {
    CutList out = SizeBox(request, offsets, 0);
    if (request.fit.slot.width <= 0) {
        return out;
    }
    // A box that cannot hold its own slot (a narrow given side and a wide slot) never settles:
    // each round the slot asks for more than the box gained.
    bool settled = false;
    for (int round = 0; round < 1000 && out.error == CutListError::None; ++round) {
        const SlotVent sized =
            SizeSlot(request.fit.slot, request.unit, out.inside, request.wall, offsets.frontLayer,
                     request.divided ? out.frontWidth : out.inside.width);
        const double volume = sized.volume;
        if (slot && FormatResult(volume) == FormatResult(out.slotVent)) {
            settled = true;
            break;
        }
        slot = sized;
        if (!std::isfinite(volume)) {
            out.error = CutListError::TooLarge;
            break;
        }
        out = SizeBox(request, offsets, volume);
    }
    if (!settled && out.error == CutListError::None) {
        out.error = CutListError::SlotUnsettled;
    }
    return out;
}

void CheckVolume(const Offsets& offsets, CutList& out) {
    // The dimensions calculator's product of the three inside sides as shown; without the
    // cubic-feet factor it stays in the cube of whatever unit the sides are in.
    const UtilityAnswer check = CurrentVolumeCalculation(
        FormatResult(out.inside.width - offsets.plainDivider), FormatResult(out.inside.height),
        FormatResult(out.inside.depth), VolumeUnit::CubicInches);
    // Beyond single precision the calculator shows "Infinite", which is no volume to pass.
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    out.checkVolume = check.action != UtilityAction::Result   ? 0
                      : check.text == FormatResult(kInfinity) ? kInfinity
                                                              : ConvertLeadingDecimal(check.text);
    out.checkDeviationPercent = (out.checkVolume - out.gross) / out.gross * 100.0;
    out.checkPassed = std::fabs(out.checkDeviationPercent) <= kCheckTolerancePercent;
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
    const Offsets offsets = OffsetsOf(request);
    std::optional<SlotVent> slot;
    CutList out = SizeBoxAroundSlot(request, offsets, slot);
    if (out.error != CutListError::None) {
        return out;
    }
    const double t = request.wall;
    const double layer = request.baffleThickness;
    if (layer > 0) {
        // Glued to the driver's panel inside, as large as the air it faces.
        const Panel baffle = request.divided ? Panel{"Double baffle",
                                                     1,
                                                     out.inside.height,
                                                     out.inside.depth,
                                                     {"Double baffle", ""}}
                                             : Panel{"Double baffle",
                                                     1,
                                                     out.inside.width,
                                                     out.inside.height,
                                                     {"Double baffle", ""}};
        out.baffle = baffle.length * baffle.width * layer;
        out.gross += out.baffle;
        out.panels.push_back(baffle);
    }
    if (slot && slot->folded) {
        out.panels.push_back(
            {"Slot side wall", 1, out.inside.height, slot->sideWall, {"Slot side wall", ""}});
        out.panels.push_back(
            {"Slot back wall", 1, out.inside.height, slot->backWall, {"Slot back wall", ""}});
    } else if (slot) {
        out.panels.push_back({"Slot wall", 1, out.inside.height, slot->inside, {"Slot wall", ""}});
    }
    for (const Panel& p : out.panels) {
        out.panelArea += p.count * Hundredths(p.length) * Hundredths(p.width);
    }
    if (!std::isfinite(out.outside.width * out.outside.height * out.outside.depth) ||
        !std::isfinite(out.panelArea)) {
        out.error = CutListError::TooLarge;
        return out;
    }
    CheckVolume(offsets, out);

    const BoxShape& shape = request.shape;
    out.allSidesGiven = shape.width > 0 && shape.height > 0 && shape.depth > 0;
    if (out.allSidesGiven) {
        const double air = (out.inside.width - offsets.divider) * out.inside.height *
                           (out.inside.depth - offsets.frontLayer);
        out.heldNet =
            (air - out.driver - out.vent - out.slotVent) / (1 + request.bracingPercent / 100.0);
    }
    FitGeometry geometry;
    geometry.unit = request.unit;
    geometry.wall = t;
    geometry.inside = out.inside;
    geometry.outside = out.outside;
    geometry.divided = request.divided;
    geometry.rearWidth = out.rearWidth;
    geometry.frontWidth = out.frontWidth;
    geometry.divider = offsets.divider;
    geometry.frontLayer = offsets.frontLayer;
    out.fit = FitIntoBox(request.fit, geometry, slot);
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
    // From 2^52 on every double is whole; below, sixteenths of it stay exact integers.
    const double magnitude = std::fabs(inches);
    const double sixteenths = magnitude < 0x1p52 ? std::round(magnitude * 16.0) : 0.0;
    const double whole = magnitude < 0x1p52 ? std::floor(sixteenths / 16.0) : magnitude;
    int numerator = magnitude < 0x1p52 ? static_cast<int>(sixteenths - whole * 16.0) : 0;
    int denominator = 16;
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    // A length that rounds to nothing is no negative length.
    const char* sign = inches < 0 && (whole != 0 || numerator != 0) ? "-" : "";
    char text[400];
    if (numerator == 0) {
        std::snprintf(text, sizeof text, "%s%.0f", sign, whole);
    } else if (whole == 0) {
        std::snprintf(text, sizeof text, "%s%d/%d", sign, numerator, denominator);
    } else {
        std::snprintf(text, sizeof text, "%s%.0f %d/%d", sign, whole, numerator, denominator);
    }
    return text;
}

}  // namespace dovrek
