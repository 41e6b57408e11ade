// The one way either program writes a file: a temporary file beside the target, every write
// and the flush checked, the file and its folder synced, and only then the rename. A failed
// write leaves the old file byte for byte as it was, and says why. No Qt here, so the
// desktop program and the command line share it.
#pragma once

#include <string>
#include <string_view>

namespace dovrek::fileio {

struct WriteResult {
    bool ok = false;
    std::string reason;  // why it failed ("No space left on device"); empty when ok
};

// Replaces the file at path with bytes, through `.NAME.dovrek-XXXXXX` beside it. A symlink is
// written through (it stays a link), an existing file keeps its permission bits and, where
// allowed, its owner; a new one gets the bits the umask allows. A file its owner may not
// write is refused. A successful save removes the copies of the same file that a killed
// save left behind.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same for a file; a path that names a FIFO or a device (/dev/stdout, /dev/null) is
// written in place instead, every write checked: there is no old file to keep, and
// replacing the device's name would be wrong.
WriteResult WriteFileOrDevice(const std::string& path, std::string_view bytes);

// Whether two paths name one file (one device and inode), through links; false when either
// cannot be looked at.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace dovrek::fileio
