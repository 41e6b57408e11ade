#include "engine/box_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/design.h"

namespace dovrek {

namespace {

// c^2 / (4 pi) in inches (c = 13,560 in/s), the vented calculation's own constant: a vent of
// radius R and length L tunes a box V to f^2 = kHelmholtz R^2 / (V (L + 1.463 R)).
constexpr double kHelmholtz = 14630000.0;
// One flanged and one free end: 0.85 R + 0.613 R (Dickason, Loudspeaker Design Cookbook,
// k = 0.732 D).
constexpr double kEndCorrection = 1.463;

std::string Length(double value, LengthUnit unit) {
    return HundredthsText(value) + (unit == LengthUnit::Inch ? " in." : " cm");
}

struct Region {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// How the box grows to give a panel more room along one of its axes.
struct Axis {
    std::string_view grows;  // "wide", "high" or "deep"
    double outside = 0;
};

struct RowItem {
    std::string_view kind;
    double hole = 0;
    double span = 0;  // what must clear the walls and the neighbours
};

struct Row {
    std::string_view panel;
    Region region;
    Axis across, up;
    std::vector<RowItem> items;
};

std::string Subject(const DriverMount& driver, int drivers, int vents) {
    const std::string_view part = driver.frame > 0 ? "frame" : "cutout";
    std::string out;
    if (drivers == 1) {
        out = "The driver's " + std::string(part);
    } else if (drivers > 1) {
        out = "The " + std::to_string(drivers) + " drivers' " + std::string(part) + "s";
    }
    if (vents > 0) {
        out += out.empty() ? "The " : " and the ";
        out += vents == 1 ? std::string("vent") : std::to_string(vents) + " vents";
    }
    return out;
}

// The holes of a row side by side, centred on the panel's air; a row that is too long or too
// tall for it is still placed, and said so.
void PlaceRow(const Row& row, const std::string& subject, LengthUnit unit, BoxFit& out) {
    if (row.items.empty()) {
        return;
    }
    const double c = kClearanceInches * UnitsPerInch(unit);
    double length = 0;
    double tallest = 0;
    for (const RowItem& item : row.items) {
        length += item.span;
        tallest = std::max(tallest, item.span);
    }
    length += c * static_cast<double>(row.items.size() - 1);
    const double across = row.region.x1 - row.region.x0;
    const double up = row.region.y1 - row.region.y0;
    double x = row.region.x0 + (across - length) / 2;
    for (const RowItem& item : row.items) {
        out.holes.push_back({row.panel, item.kind, item.hole, x + item.span / 2,
                             (row.region.y0 + row.region.y1) / 2});
        x += item.span + c;
    }
    const bool one = row.items.size() == 1;
    const auto check = [&](double need, double have, std::string_view along, const Axis& axis) {
        if (need <= have) {
            return;
        }
        const double shortBy = need - have;
        out.problems.push_back(subject + (one ? " needs " : " need ") + Length(need, unit) +
                               " of the " + std::string(row.panel) + " panel's inside " +
                               std::string(along) + ", it has " + Length(have, unit) + ": " +
                               Length(shortBy, unit) + " short; a box at least " +
                               Length(axis.outside + shortBy, unit) + " " +
                               std::string(axis.grows) + " would hold " + (one ? "it." : "them."));
    };
    check(length + 2 * c, across, "length", row.across);
    check(tallest + 2 * c, up, "height", row.up);
}

// A vent or magnet that reaches into the box along one axis, against the room it has there.
void CheckReach(const std::string& what, double need, double have, std::string_view room,
                const Axis& axis, std::string_view instead, LengthUnit unit, BoxFit& out) {
    if (need <= have) {
        return;
    }
    const double shortBy = need - have;
    out.problems.push_back(what + " needs " + Length(need, unit) + " " + std::string(room) +
                           ", the box has " + Length(have, unit) + ": " + Length(shortBy, unit) +
                           " short; a box at least " + Length(axis.outside + shortBy, unit) + " " +
                           std::string(axis.grows) + " would hold it" + std::string(instead) + ".");
}

// The panel the vents open in, and how far they may reach straight in from it.
struct VentReach {
    Row row;
    double room = 0;
    Axis axis;
    std::string_view roomText;
    double panelThickness = 0;
};

VentReach VentReachOf(VentPanel panel, const FitGeometry& box, const Region& frontAir) {
    const double t = box.wall;
    const BoxSides& in = box.inside;
    const BoxSides& o = box.outside;
    const Axis wide{"wide", o.width}, high{"high", o.height}, deep{"deep", o.depth};
    const double depthBehindFront = in.depth - box.frontLayer;
    switch (panel) {
        case VentPanel::Front:
            return {{"front", frontAir, wide, high, {}},
                    depthBehindFront,
                    deep,
                    "of inside depth behind the front panel",
                    t + box.frontLayer};
        case VentPanel::Back: {
            // Seen from behind, a band-pass box's front chamber is on the left.
            const Region air{t, box.divided ? t + box.frontWidth : o.width - t, t, o.height - t};
            return {{"back", air, wide, high, {}},
                    depthBehindFront,
                    deep,
                    "of inside depth in front of the back panel",
                    t};
        }
        case VentPanel::Side:
            return {{"side", {box.frontLayer, in.depth, 0, in.height}, deep, high, {}},
                    box.divided ? box.frontWidth : in.width,
                    wide,
                    box.divided ? "of front chamber width beside the side panel"
                                : "of inside width beside the side panel",
                    t};
        case VentPanel::Top:
            break;
    }
    const Region air{box.divided ? t + box.rearWidth + box.divider : t, o.width - t, box.frontLayer,
                     in.depth};
    return {
        {"top", air, wide, deep, {}}, in.height, high, "of inside height below the top panel", t};
}

// A box inside the air, from the left, bottom and front inner faces.
struct Extent {
    std::array<double, 3> lo{};
    std::array<double, 3> hi{};
};

// Where a hole's tube or body lies in the air: across its panel as placed, and `reach` in
// from the panel's inner face.
Extent ExtentOf(const Hole& h, double across, double reach, const FitGeometry& box) {
    const double t = box.wall;
    const double r = across / 2;
    const BoxSides& in = box.inside;
    double x = 0, y = 0, z = 0;
    std::size_t axis = 2;
    double from = 0;
    double sign = 1;
    if (h.panel == "front") {
        x = h.x - t, y = h.y - t, from = 0;
    } else if (h.panel == "back") {
        // Seen from behind, the back's left edge is the box's right.
        x = box.outside.width - h.x - t, y = h.y - t, from = in.depth, sign = -1;
    } else if (h.panel == "side") {
        z = h.x, y = h.y, axis = 0, from = in.width, sign = -1;
    } else {
        x = h.x - t, z = h.y, axis = 1, from = in.height, sign = -1;
    }
    Extent e;
    const std::array<double, 3> centre = {x, y, z};
    for (std::size_t i = 0; i < 3; ++i) {
        e.lo[i] = centre[i] - r;
        e.hi[i] = centre[i] + r;
    }
    e.lo[axis] = std::min(from, from + sign * reach);
    e.hi[axis] = std::max(from, from + sign * reach);
    return e;
}

constexpr std::array<std::string_view, 3> kAxisGrows = {"wide", "high", "deep"};

// A vent whose tube, and the diameter free ahead of it, would run into a driver's body
// behind the front panel.
void CheckVentsClearDrivers(const DriverMount& d, const RoundVents& v, double ventReach,
                            const FitGeometry& box, BoxFit& out) {
    const double c = kClearanceInches * UnitsPerInch(box.unit);
    const std::array<double, 3> outside = {box.outside.width, box.outside.height,
                                           box.outside.depth};
    for (const Hole& driver : out.holes) {
        if (driver.kind != "driver") {
            continue;
        }
        Extent body = ExtentOf(driver, d.cutout > 0 ? d.cutout : d.frame, 0, box);
        body.lo[2] = box.frontLayer;
        body.hi[2] = box.frontLayer + d.mountingDepth;
        for (const Hole& vent : out.holes) {
            if (vent.kind != "vent" || vent.panel == "front") {
                continue;
            }
            const Extent tube = ExtentOf(vent, v.outside, ventReach + v.inside, box);
            const std::size_t axis = vent.panel == "back" ? 2 : vent.panel == "side" ? 0 : 1;
            bool apart = false;
            for (std::size_t i = 0; i < 3; ++i) {
                apart = apart || (i != axis &&
                                  (tube.lo[i] >= body.hi[i] + c || body.lo[i] >= tube.hi[i] + c));
            }
            const double shortBy =
                std::min(tube.hi[axis] - (body.lo[axis] - c), (body.hi[axis] + c) - tube.lo[axis]);
            if (apart || shortBy <= 0) {
                continue;
            }
            out.problems.push_back(
                "The vent at " + Length(vent.x, box.unit) + ", " + Length(vent.y, box.unit) +
                " on the " + std::string(vent.panel) +
                " panel, with one vent diameter free ahead, runs into the driver's body (" +
                Length(d.mountingDepth, box.unit) + " deep): " + Length(shortBy, box.unit) +
                " short; a box at least " + Length(outside[axis] + shortBy, box.unit) + " " +
                std::string(kAxisGrows[axis]) +
                " would clear it, or open the vents beside the "
                "driver.");
            return;
        }
    }
}

}  // namespace

double RoundVentTuning(int count, double diameterInches, double lengthInches,
                       double volumeCubicInches) {
    // The vent as the mass of a Helmholtz resonator (Small, Vented-Box Loudspeaker Systems,
    // JAES 1973), every vent with its own end correction.
    const double r = diameterInches / 2;
    return std::sqrt(kHelmholtz * count * r * r /
                     (volumeCubicInches * (lengthInches + kEndCorrection * r)));
}

double RoundVentLength(int count, double diameterInches, double tuning, double volumeCubicInches) {
    // The same resonator solved for the length (Small, JAES 1973).
    const double r = diameterInches / 2;
    return kHelmholtz * count * r * r / (tuning * tuning * volumeCubicInches) - kEndCorrection * r;
}

double SlotVentLength(double areaSquareInches, double tuning, double volumeCubicInches) {
    // A rectangular vent as the round one of the same area, end corrections included (the
    // equivalent-diameter rule of Dickason, Loudspeaker Design Cookbook).
    const double r2 = areaSquareInches / std::numbers::pi;
    return kHelmholtz * r2 / (tuning * tuning * volumeCubicInches) - kEndCorrection * std::sqrt(r2);
}

SlotVent SizeSlot(const SlotRequest& request, LengthUnit unit, const BoxSides& inside, double wall,
                  double frontLayer, double chamberWidth) {
    const double perInch = UnitsPerInch(unit);
    SlotVent slot;
    const double w = request.width;
    slot.width = w;
    slot.height = inside.height;
    const double area = w * inside.height / (perInch * perInch);
    slot.length =
        SlotVentLength(area, request.tuning, request.volume / (perInch * perInch * perInch)) *
        perInch;
    slot.inside = std::max(0.0, slot.length - wall - frontLayer);
    slot.sideWall = slot.inside;
    const double across = w + wall;
    slot.volume = across * inside.height * slot.inside;
    if (slot.inside + w <= inside.depth - frontLayer) {
        return slot;
    }
    // Folded, the centre line runs from the front's outer face to the middle of the back
    // channel, then along it to where the slot opens, one slot width short of the far wall.
    const double backLeg = slot.length - (wall + inside.depth - w / 2);
    const double end = w / 2 + backLeg;
    const double sideWall = inside.depth - frontLayer - across;
    if (backLeg <= 0 || sideWall <= 0 || end + w > chamberWidth) {
        return slot;
    }
    slot.folded = true;
    slot.sideWall = sideWall;
    slot.backWall = end - w;
    slot.volume = across * inside.height * (sideWall + end);
    return slot;
}

BoxFit FitIntoBox(const BoxFitRequest& request, const FitGeometry& box,
                  const std::optional<SlotVent>& slot) {
    BoxFit out;
    out.slot = slot;
    const double t = box.wall;
    const BoxSides& in = box.inside;
    const BoxSides& o = box.outside;
    const LengthUnit unit = box.unit;
    const double c = kClearanceInches * UnitsPerInch(unit);
    const Axis wide{"wide", o.width}, high{"high", o.height}, deep{"deep", o.depth};
    const double slotStrip = slot ? slot->width + t : 0.0;

    // The air of the chamber the vents open into, across the front panel seen from the front
    // (the slot along the left wall, or a band-pass box's right-hand front chamber).
    const Region frontAir = box.divided ? Region{t + box.rearWidth + box.divider,
                                                 o.width - t - slotStrip, t, o.height - t}
                                        : Region{t + slotStrip, o.width - t, t, o.height - t};
    const double depthBehindFront = in.depth - box.frontLayer;

    const DriverMount& d = request.driver;
    std::vector<RowItem> drivers;
    for (int i = 0; i < d.count && (d.cutout > 0 || d.frame > 0); ++i) {
        drivers.push_back({"driver", d.cutout, d.frame > 0 ? d.frame : d.cutout});
    }
    const RoundVents& v = slot ? RoundVents{} : request.vents;
    std::vector<RowItem> vents(static_cast<std::size_t>(std::max(0, v.count)),
                               RowItem{"vent", v.outside, v.outside});

    Row driverRow = box.divided
                        ? Row{"divider", {box.frontLayer, in.depth, 0, in.height}, deep, high, {}}
                        : Row{"front", frontAir, wide, high, {}};
    driverRow.items = drivers;
    std::string ventSubject = Subject(d, 0, v.count);
    if (request.ventPanel == VentPanel::Front && !box.divided) {
        driverRow.items.insert(driverRow.items.end(), vents.begin(), vents.end());
        vents.clear();
    }
    PlaceRow(driverRow,
             Subject(d, static_cast<int>(drivers.size()),
                     static_cast<int>(driverRow.items.size() - drivers.size())),
             unit, out);

    // Where the vents reach: straight in from their panel, one inside diameter short of the
    // wall ahead.
    VentReach reach = VentReachOf(request.ventPanel, box, frontAir);
    reach.row.items = vents;
    PlaceRow(reach.row, ventSubject, unit, out);

    if (!box.divided && d.mountingDepth > 0 && v.count > 0) {
        CheckVentsClearDrivers(d, v, v.length - reach.panelThickness, box, out);
    }
    if (v.count > 0) {
        const std::string what =
            (v.count == 1 ? "The vent of " : "Each vent of ") + Length(v.length, unit);
        CheckReach(what, v.length - reach.panelThickness + v.inside, reach.room,
                   std::string(reach.roomText) + " (its length inside and one vent diameter free)",
                   reach.axis, ", or use a slot vent", unit, out);
    }
    if (slot && !slot->folded) {
        CheckReach("The slot vent of " + Length(slot->length, unit), slot->inside + slot->width,
                   depthBehindFront,
                   "of inside depth along the side wall (its length inside and one slot width "
                   "free)",
                   deep, "", unit, out);
    }
    if (d.count > 0 && d.mountingDepth > 0) {
        // A folded slot's channel along the back is a wall ahead of the magnet.
        const double folded = slot && slot->folded ? slot->width + t : 0.0;
        CheckReach("The driver's mounting depth of " + Length(d.mountingDepth, unit),
                   d.mountingDepth + c, box.divided ? box.rearWidth : depthBehindFront - folded,
                   box.divided ? "behind the divider" : "behind the front panel",
                   box.divided ? wide : deep, "", unit, out);
    }
    // A frame given without its cutout keeps its room, but a hole of the frame's size would
    // let the driver fall through: none is listed.
    std::erase_if(out.holes, [](const Hole& h) { return h.diameter == 0; });
    return out;
}

}  // namespace dovrek
