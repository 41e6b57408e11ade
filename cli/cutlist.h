// dovrek-calc cutlist: the panels to cut for a box of a given volume, or for a design.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/design_job.h"

namespace dovrek::cli {

int RunCutListCommand(std::span<const std::string_view> args);

// What `cutlist` prints below a completed design's rows, given the command's box options
// ("--wall", "1.9", "--units", "metric", ...); the design comes from run instead of its
// options. Throws UsageError with the command's message for an option it refuses or a box
// that cannot be built.
std::string DesignCutListText(const DesignRun& run, std::span<const std::string_view> options);

}  // namespace dovrek::cli
