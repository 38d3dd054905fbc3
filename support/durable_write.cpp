#include "ruvel/support/durable_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ruvel::support {
namespace {

constexpr std::string_view kTempPrefix = ".ruvel-";
constexpr std::string_view kTempSuffix = ".tmp";

bool isOwnTemporaryName(std::string_view name) {
    return name.size() > kTempPrefix.size() + kTempSuffix.size() &&
           name.substr(0, kTempPrefix.size()) == kTempPrefix &&
           name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a save replaces: a symbolic link is followed, so the link stays
// and its target gets the new contents.
std::string saveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// Creates a new, empty file in `folder` with a name nobody uses; returns its
// descriptor (or -1) and its path.
int createTemporary(const std::string& folder, std::string& tempPath) {
    static std::atomic<uint32_t> counter{0};  // saves may run on several threads
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 64; ++attempt) {
        const uint64_t tag = static_cast<uint64_t>(now) ^ (uint64_t{++counter} << 40) ^
                             (static_cast<uint64_t>(::getpid()) << 20);
        char name[40];
        std::snprintf(name, sizeof name, "/.ruvel-%012llx.tmp",
                      static_cast<unsigned long long>(tag & 0xFFFFFFFFFFFFull));
        tempPath = folder + name;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Flushes a folder's entries (a rename into it) to disk.
// Only a write error counts as failure: a file system that cannot flush
// a folder at all (EINVAL) has already placed the file.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno != EIO;
    ::close(fd);
    return ok;
}

}  // namespace

bool WriteAll(int fd, const void* data, std::size_t n, WriteCall call) {
    if (call == nullptr) call = ::write;
    const auto* at = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t put = call(fd, at, std::min<std::size_t>(n, std::size_t{1} << 30));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOwnTemporaryName(entry->d_name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || now - static_cast<int64_t>(st.st_mtime) <= ageSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteFileDurably(const std::string& path, std::span<const std::string_view> parts) {
    if (path.empty()) return false;
    const std::string target = saveTarget(path);
    const std::string folder = folderOf(target);
    RemoveStaleTemporaries(folder, 60);

    std::string tempPath;
    const int fd = createTemporary(folder, tempPath);
    if (fd < 0) return false;

    // A replaced file keeps its permission bits.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    bool ok = true;
    for (const std::string_view part : parts) ok = ok && WriteAll(fd, part.data(), part.size());
    // On disk before it takes the name, and the name on disk before success
    // is reported: a power loss leaves the old file or the new, never an
    // empty one.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // Only a complete file takes the name; the old one stands until then.
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    return syncFolder(folder);
}

}  // namespace ruvel::support
