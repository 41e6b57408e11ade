// The cutting plan drawn as SVG, one sheet under another, each piece named and measured, and
// written where `cutlist --layout` is told.
#pragma once

#include <string>

#include "cli/args.h"
#include "engine/cutting_plan.h"

namespace dovrek::cli {

std::string CuttingPlanSvg(const CuttingPlan& plan, LengthUnit unit);

// "-" is standard output. A path that names one of the command's input files is a usage
// error (nothing is written); a failed write is exit 4 and leaves the old file as it was.
int WriteLayout(const std::string& path, const std::string& svg, const ParsedArgs& parsed);

}  // namespace dovrek::cli
