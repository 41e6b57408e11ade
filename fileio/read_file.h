// Reading a whole file the programs were given, every read checked.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace dovrek::fileio {

// Appends what is left of fd to bytes, retrying interrupted reads. False with the reason when
// a read fails, and false with an empty reason once bytes would hold more than limit.
bool ReadAll(int fd, std::string& bytes, std::string& reason,
             std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace dovrek::fileio
