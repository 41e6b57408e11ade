// Whether a worked-out box can be built around its drivers and vents: where their holes go,
// whether the frames, the magnets and the vents have room, a slot vent's size, and how true
// several round vents tune. Lengths in the box's length unit unless a name says inches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/box_sides.h"

namespace dovrek {

enum class VentPanel { Front, Back, Side, Top };

struct DriverMount {
    int count = 0;  // none: nothing about the driver is known
    double cutout = 0;
    double frame = 0;
    double mountingDepth = 0;
};

struct RoundVents {
    int count = 0;
    double inside = 0;  // diameter
    double outside = 0;
    double length = 0;  // from the panel's outer face
};

// One slot along a side wall over the full inside height, tuned as the design's vent is.
struct SlotRequest {
    double width = 0;   // none when zero
    double tuning = 0;  // Hz
    double volume = 0;  // the net volume the design tunes, cubic length units
};

struct BoxFitRequest {
    DriverMount driver;
    RoundVents vents;
    VentPanel ventPanel = VentPanel::Front;
    SlotRequest slot;
};

struct Hole {
    std::string_view panel;
    std::string_view kind;  // "driver" or "vent"
    double diameter = 0;
    double x = 0;  // centre, from the panel's lower left corner seen from outside
    double y = 0;
};

struct SlotVent {
    double width = 0;
    double height = 0;
    // Along its centre line from the front panel's outer face, round the bend when folded.
    double length = 0;
    double inside = 0;  // of it within the box, straight
    // A slot too long to run straight turns once and runs on along the back wall.
    bool folded = false;
    double sideWall = 0;  // its wall panels' lengths
    double backWall = 0;
    double volume = 0;  // its air and its walls
};

struct BoxFit {
    std::vector<Hole> holes;
    std::optional<SlotVent> slot;
    // One line for each rule that fails: what, by how much, and what would fit.
    std::vector<std::string> problems;
};

// The box as it will be cut, to the hundredth.
struct FitGeometry {
    LengthUnit unit = LengthUnit::Inch;
    double wall = 0;
    BoxSides inside;
    BoxSides outside;
    bool divided = false;  // band-pass: the driver is on the divider
    double rearWidth = 0;  // inside widths either side of the divider
    double frontWidth = 0;
    double divider = 0;     // its thickness, a double baffle's layer included
    double frontLayer = 0;  // a double baffle's layer behind the front panel
};

// Holes, room and problems of the drivers and vents in the box; the slot, when there is one,
// stands in place of the round vents.
BoxFit FitIntoBox(const BoxFitRequest& request, const FitGeometry& box,
                  const std::optional<SlotVent>& slot);

// The slot of the request in a box of the given inside sides and wall, a double baffle's
// layer behind the front, along a side wall of a chamber of the given width; folded when
// only that way it fits.
SlotVent SizeSlot(const SlotRequest& request, LengthUnit unit, const BoxSides& inside, double wall,
                  double frontLayer, double chamberWidth);

// Room kept between a frame and a wall or another hole, and behind a magnet: a quarter inch.
inline constexpr double kClearanceInches = 0.25;

// The Helmholtz tuning of `count` round vents each of the given inside diameter and length
// in a box of the given volume (inches, cubic inches), each with its own end correction.
double RoundVentTuning(int count, double diameterInches, double lengthInches,
                       double volumeCubicInches);
// The length each of `count` round vents needs for the tuning, by the same model.
double RoundVentLength(int count, double diameterInches, double tuning, double volumeCubicInches);
// The length a rectangular vent of the given area needs for the tuning.
double SlotVentLength(double areaSquareInches, double tuning, double volumeCubicInches);

}  // namespace dovrek
