// A small tmpfs of its own, filled to the last block, so that a test sees what a real full
// disk does to a save. Only a process that may mount (root, as on CI) gets one; the others
// fall back on the commit seam.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace testfiles {

class FullDisk {
public:
    FullDisk() {
        char folder[] = "/tmp/dovrek-full-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            return;
        }
        m_folder = folder;
        m_mounted = ::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
    }
    ~FullDisk() {
        if (m_mounted) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
        if (!m_folder.empty()) {
            ::rmdir(m_folder.c_str());
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string Path(std::string_view name) const { return m_folder + "/" + std::string(name); }

    // Writes a filler file until the disk refuses another byte; true when it did.
    bool Fill() const {
        const int fd = ::open(Path(".filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        const std::string block(4096, 'f');
        bool full = false;
        for (std::size_t size = block.size(); size > 0;) {
            if (::write(fd, block.data(), size) < 0) {
                if (errno != ENOSPC) {
                    break;
                }
                size /= 2;  // the last blocks may take a part
                full = size == 0;
            }
        }
        ::close(fd);
        return full;
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

}  // namespace testfiles
