// The commands of dovrek-calc. Each takes the arguments after its name and returns the exit
// status; a UsageError escapes to main.
#pragma once

#include <cstdio>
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
int RunResponseCommand(std::span<const std::string_view> args);
int RunDriversCommand(std::span<const std::string_view> args);
int RunWiringCommand(std::span<const std::string_view> args);

// Shared by the design commands and the response command.
struct DesignRun;
class ParsedArgs;
struct OptionDef;
std::span<const OptionDef> DesignOptionDefs();
// The enclosure type that a command's one positional argument names ("response sealed");
// throws UsageError.
EnclosureType EnclosureTypeArgument(const ParsedArgs& parsed, std::string_view command);
// The design the options describe; throws UsageError.
DesignRun RunDesignFromArgs(EnclosureType type, const ParsedArgs& parsed);
// Prints a design as its command does and returns its exit status.
int ReportDesign(const DesignRun& run, bool json);

// Writes text as it is, embedded zeros and all.
void Print(std::FILE* stream, std::string_view text);

}  // namespace dovrek::cli
