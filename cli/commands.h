// The commands of dovrek-calc. Each takes the arguments after its name and returns the exit
// status; a UsageError escapes to main.
#pragma once

#include <span>
#include <string_view>

#include "engine/design.h"

namespace dovrek::cli {

enum ExitStatus : int {
    kCompleted = 0,
    kRejected = 1,
    kUsage = 2,
    kIncomplete = 3,
    kIoError = 4,
};

int RunDesignCommand(EnclosureType type, std::span<const std::string_view> args);
int RunBatchCommand(std::span<const std::string_view> args);
int RunDimensionsCommand(std::span<const std::string_view> args);
int RunConvertCommand(std::span<const std::string_view> args);

}  // namespace dovrek::cli
