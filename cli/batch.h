// "dovrek-calc batch": one design per JSON line on standard input, one JSON object per line
// on standard output, in order, in constant memory.
#pragma once

#include <string>

#include "cli/units.h"

namespace dovrek::cli {

enum class BatchMode {
    Calculate,
    Echo,  // parse and re-emit each line only: the benchmark's baseline
};

// The exit status: 0 when all input was read, 4 when reading or writing failed.
// A line's "driver" is looked up in the library at libraryPath.
int RunBatch(BatchMode mode, int inFd, int outFd, Units units = Units::Form,
             const std::string& libraryPath = {});

}  // namespace dovrek::cli
