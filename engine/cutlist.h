// The cut list of a box of butt-jointed panels: from the volume it must hold, its wall
// thickness and its shape, the inside and outside sizes, the panels to cut, a check of the
// finished box's volume and whether its drivers and vents fit (engine/box_fit.h); a plain
// value that a printed sheet can show as it is. No window system; lengths and volumes are in
// one length unit and its cube throughout (inches or centimetres), so that rounding happens in
// the unit shown.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/box_fit.h"
#include "engine/box_sides.h"

namespace dovrek {

// Cubic length units in one cubic foot or one litre, the units a volume is shown in.
double CubicUnitsPerShownVolume(LengthUnit unit);
// Square length units in one square foot or one square metre.
double SquareUnitsPerShownArea(LengthUnit unit);

// Inside width : height : depth; the default is the golden box (the golden section, 1.618,
// and its reciprocal, 0.618, as box builders round them).
struct BoxRatio {
    double width = 1.618;
    double height = 1.0;
    double depth = 0.618;
};

// An outside side that is not given is zero: the free sides keep the ratio between them, and
// the last free one (width, height, depth in that order) makes up the volume.
struct BoxShape {
    BoxRatio ratio;
    double width = 0;
    double height = 0;
    double depth = 0;
};

// One chamber's air and what stands in it, in cubic length units.
struct Chamber {
    double net = 0;
    double driver = 0;
    double vent = 0;
};

struct CutListRequest {
    LengthUnit unit = LengthUnit::Inch;
    double wall = 0;
    // The only chamber; of a band-pass box the sealed rear chamber, which holds the driver.
    Chamber main;
    // The vented front chamber of a band-pass box, beyond a divider panel as thick as the
    // walls and parallel to the sides.
    bool divided = false;
    Chamber front;
    double bracingPercent = 0;  // of the net volume of each chamber
    BoxShape shape;
    // A second layer glued inside the panel the drivers are on (the front, or the divider).
    double baffleThickness = 0;
    BoxFitRequest fit;
};

struct Panel {
    std::string_view name;
    int count = 0;
    double length = 0;
    double width = 0;
    // Each piece's own name, for a cutting plan.
    std::array<std::string_view, 2> pieces;
};

enum class CutListError {
    None,
    NoRoomInWidth,   // the walls (and divider) fill the given outside width
    NoRoomInHeight,  // the walls fill the given outside height
    NoRoomInDepth,   // the walls (and a double baffle) fill the given outside depth
    ZeroSide,        // a side that would be cut to nothing, as shown to the hundredth
    TooLarge,        // a size or an area beyond the range of a double
    SlotUnsettled,   // the slot grows the box faster than the box holds it: no box settles
};

struct CutList {
    CutListError error = CutListError::None;
    // Over every chamber.
    double net = 0;
    double driver = 0;
    double vent = 0;
    double bracing = 0;
    double baffle = 0;    // the double baffle's layer
    double slotVent = 0;  // the slot vent's air and its wall
    double gross = 0;     // everything above: what the box must enclose
    // To the hundredth, as shown: the outside sides are what is cut; the inside sides are
    // those less two walls.
    BoxSides inside;
    BoxSides outside;
    // Band-pass: the inside widths of the rear and the front chamber either side of the divider.
    double rearWidth = 0;
    double frontWidth = 0;
    std::vector<Panel> panels;
    double panelArea = 0;  // square length units
    // The volume that the rounded inside sides enclose (less the divider), as the dimensions
    // calculator works it out, and how far it is from the gross volume, in percent.
    double checkVolume = 0;
    double checkDeviationPercent = 0;
    bool checkPassed = false;
    // With all three outside sides given: the net volume they hold, against the one asked for.
    bool allSidesGiven = false;
    double heldNet = 0;
    BoxFit fit;
};

inline constexpr double kCheckTolerancePercent = 0.1;

// Every number of the request is finite; the volumes, the wall and the given sides are
// positive, the displacements and the bracing zero or more, the ratio's parts positive.
CutList WorkOutCutList(const CutListRequest& request);

// What `count` vent tubes of the given outside diameter and length take up inside a box; a
// tube too short to build (a length of zero or less) takes up nothing.
double VentTubeDisplacement(int count, double outsideDiameter, double length);

// A length to the nearest sixteenth of an inch, as a carpenter reads it: "20 15/16", "12",
// "7/16", "-1 1/2"; a value that is not finite as FormatResult shows it.
std::string SixteenthsText(double inches);

}  // namespace dovrek
