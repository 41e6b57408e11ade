// Makes the careful writer's commit fail as a full disk, a failed sync or a failed rename
// would, for as long as the object lives.
#pragma once

#include <unistd.h>
#include <cerrno>
#include <cstddef>

#include "fileio/commit_calls.h"

namespace testfiles {

enum class CommitStep { Write, Fsync, Rename };

class FailingCommit {
public:
    // Write: the first call takes half of what it is given, as a filling disk does, then
    // every call fails.
    explicit FailingCommit(CommitStep step, int error = ENOSPC) : m_saved(dovrek::fileio::Calls()) {
        s_error = error;
        s_written = false;
        dovrek::fileio::CommitCalls& calls = dovrek::fileio::Calls();
        switch (step) {
            case CommitStep::Write:
                calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
                    if (!s_written && size > 1) {
                        s_written = true;
                        return ::write(fd, data, size / 2);
                    }
                    errno = s_error;
                    return -1;
                };
                break;
            case CommitStep::Fsync:
                calls.fsync = [](int) {
                    errno = s_error;
                    return -1;
                };
                break;
            case CommitStep::Rename:
                calls.rename = [](const char*, const char*) {
                    errno = s_error;
                    return -1;
                };
                break;
        }
    }
    ~FailingCommit() { dovrek::fileio::Calls() = m_saved; }
    FailingCommit(const FailingCommit&) = delete;
    FailingCommit& operator=(const FailingCommit&) = delete;

private:
    inline static int s_error = 0;
    inline static bool s_written = false;
    dovrek::fileio::CommitCalls m_saved;
};

}  // namespace testfiles
