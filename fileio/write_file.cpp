#include "fileio/write_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "fileio/commit_calls.h"

namespace dovrek::fileio {

CommitCalls& Calls() {
    static CommitCalls calls{::write, ::fsync, ::rename};
    return calls;
}

namespace {

constexpr std::string_view kTemporaryMark = ".dovrek-";
constexpr std::size_t kRandomLetters = 6;  // mkostemp's XXXXXX

WriteResult Failure(int error) {
    return {false, std::strerror(error)};
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.dovrek-": hidden, and says whose copy it is. A long name is cut so that the
// temporary name still fits in a folder entry.
std::string TemporaryPrefix(const std::string& name) {
    constexpr std::size_t kRoom = NAME_MAX - 1 - kTemporaryMark.size() - kRandomLetters;
    return "." + name.substr(0, kRoom) + std::string(kTemporaryMark);
}

// A link is followed to the file it names, so that the rename replaces that file and the
// link itself stays.
bool ResolveLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (length < 0 || length == ssize_t(sizeof buffer)) {
            return false;
        }
        std::string target(buffer, std::size_t(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = Calls().write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO;  // no progress and no error: never spin on it
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

bool IsTemporaryOf(std::string_view entry, const std::string& prefix) {
    if (!entry.starts_with(prefix) || entry.size() != prefix.size() + kRandomLetters) {
        return false;
    }
    for (const char c : entry.substr(prefix.size())) {
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter) {
            return false;
        }
    }
    return true;
}

// Copies of this file that a killed save left behind: ours, plain files, named as we name
// them. Anything else in the folder is never touched.
void RemoveLeftTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, prefix)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid()) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string target = path;
    if (target.empty()) {
        return Failure(ENOENT);
    }
    if (!ResolveLinks(target)) {
        return Failure(errno);
    }
    mode_t mode = NewFileMode();
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            return {false, "Not a plain file"};
        }
        // A file its owner made read-only stays as it is, although the folder would let a
        // rename replace it.
        if (::access(target.c_str(), W_OK) != 0) {
            return Failure(errno);
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Failure(errno);
    }
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(NameOf(target));
    std::string temporary = folder + "/" + prefix + std::string(kRandomLetters, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return Failure(errno);
    }
    int error = 0;
    // Someone else's file saved by root stays theirs; where that is not allowed it becomes
    // ours, as any new file would.
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        [[maybe_unused]] const int kept = ::fchown(fd, st.st_uid, st.st_gid);
    }
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || Calls().fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && Calls().rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    // The rename is durable only once the folder is synced. The new file is whole and in
    // place by now, so a folder that cannot be synced does not make the save a failure.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        Calls().fsync(dir);
        ::close(dir);
    }
    RemoveLeftTemporaries(folder, prefix);
    return {true, {}};
}

WriteResult WriteFileOrDevice(const std::string& path, std::string_view bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        return WriteFileAtomically(path, bytes);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Failure(errno);
    }
    int error = WriteAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? WriteResult{true, {}} : Failure(error);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

}  // namespace dovrek::fileio
