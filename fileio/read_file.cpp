#include "fileio/read_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dovrek::fileio {

bool ReadAll(int fd, std::string& bytes, std::string& reason, std::size_t limit) {
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(block, std::size_t(got));
        if (bytes.size() > limit) {
            reason.clear();
            return false;
        }
    }
}

}  // namespace dovrek::fileio
