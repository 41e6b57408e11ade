// The cut list as dovrek-calc prints it: its text, its JSON, and the lines of what does not fit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/design_job.h"
#include "engine/cutlist.h"
#include "engine/cutting_plan.h"

namespace dovrek::cli {

struct Labels {
    std::string_view length;
    std::string_view volume;
    std::string_view area;
    std::string_view cubicLength;
};

Labels LabelsFor(LengthUnit unit);

struct VentTubes {
    int count = 0;
    double inside = 0;  // diameter, length unit
    double outside = 0;
    double length = 0;
    // Several vents cut to the length of one merged vent tune higher than the design says.
    double tuning = 0;
    double trueTuning = 0;
    double lengthForTuning = 0;
};

// What the command prints beside the box itself; the wall, bracing and kerf as typed.
struct PlanTexts {
    std::string wall;
    std::string bracing;
    std::string baffle;
    std::string kerf;
    const CuttingPlan* plan = nullptr;
    std::vector<std::string> problems;
};

// A length or volume to the hundredth; one that rounds to nothing is shown without a sign.
std::string Fixed(double value);

// Both the rules of the box and the sheets it is cut from.
std::vector<std::string> ProblemsOf(const CutList& list, const CuttingPlan& plan, LengthUnit unit,
                                    double sheetWidth, double sheetHeight);

std::string CutListText(const CutList& list, const CutListRequest& request, const PlanTexts& texts,
                        const std::optional<VentTubes>& vents);

// The design's own object, or null for a box asked for by its volume.
std::string CutListJson(const CutList& list, const CutListRequest& request,
                        const std::optional<VentTubes>& vents, const DesignRun* run,
                        const PlanTexts& texts);

}  // namespace dovrek::cli
