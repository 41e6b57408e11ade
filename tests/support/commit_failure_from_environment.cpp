// Linked only into a test build of a program: DOVREK_FAIL_COMMIT=write|fsync|rename makes
// that step of every commit fail (ENOSPC for write, EIO for the others) from the start.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "tests/support/failing_commit.h"

namespace {

std::optional<testfiles::FailingCommit> failing;

const bool installed = [] {
    const char* step = std::getenv("DOVREK_FAIL_COMMIT");
    if (step == nullptr) {
        return false;
    }
    if (std::strcmp(step, "write") == 0) {
        failing.emplace(testfiles::CommitStep::Write);
    } else if (std::strcmp(step, "fsync") == 0) {
        failing.emplace(testfiles::CommitStep::Fsync, EIO);
    } else if (std::strcmp(step, "rename") == 0) {
        failing.emplace(testfiles::CommitStep::Rename, EIO);
    }
    return failing.has_value();
}();

}  // namespace
