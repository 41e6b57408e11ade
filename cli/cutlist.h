// dovrek-calc cutlist: the panels to cut for a box of a given volume, or for a design.
#pragma once

#include <span>
#include <string_view>

namespace dovrek::cli {

int RunCutListCommand(std::span<const std::string_view> args);

}  // namespace dovrek::cli
