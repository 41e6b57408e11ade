// The options that describe one design, shared by every command that runs one.
#pragma once

#include <array>

#include "cli/args.h"
#include "cli/design_job.h"

namespace dovrek::cli {

// The field options and --coupling, without --json.
extern const std::array<OptionDef, 12> kDesignOptionDefs;

// The design these options describe, run on a fresh form. A refused coupling or an unknown
// coupling name is a UsageError.
DesignRun RunDesignOptions(EnclosureType type, const ParsedArgs& parsed);

}  // namespace dovrek::cli
