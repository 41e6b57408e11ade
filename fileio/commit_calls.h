// The system calls through which the writer commits a file. The programs never change them;
// a test swaps one for a failing stand-in to show what a full disk, a failed sync or a
// failed rename leaves behind.
#pragma once

#include <sys/types.h>
#include <cstddef>

namespace dovrek::fileio {

struct CommitCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use: write(2), fsync(2) and rename(2) unless a test has set others.
CommitCalls& Calls();

}  // namespace dovrek::fileio
