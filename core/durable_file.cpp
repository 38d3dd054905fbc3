#include "core/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ruvel {
namespace {

constexpr const char* kTempPrefix = ".ruvel-";
constexpr const char* kTempSuffix = ".tmp";

bool isOwnTemporaryName(const std::string& name) {
    const std::string prefix = kTempPrefix;
    const std::string suffix = kTempSuffix;
    return name.size() > prefix.size() + suffix.size() &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a save replaces: a symbolic link is followed.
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

bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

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

std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit) {
    // O_NONBLOCK: opening a named pipe without a writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) <= limit) {
        // Read one byte past the limit, so a file that grew meanwhile is refused too.
        std::string buffer(limit + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got <= limit) {
            buffer.resize(got);
            text = std::move(buffer);
        }
    }
    ::close(fd);
    return text;
}

void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isOwnTemporaryName(name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || now - static_cast<int64_t>(st.st_mtime) <= ageSeconds) continue;
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    const std::string target = saveTarget(path);
    const std::string folder = folderOf(target);
    RemoveStaleTemporaries(folder, 60);

    std::string tempPath;
    int fd = -1;
    static std::atomic<uint32_t> counter{0};  // the recovery writer runs on its own thread
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        const uint64_t tag = static_cast<uint64_t>(now) ^ (uint64_t{++counter} << 40) ^
                             (static_cast<uint64_t>(::getpid()) << 20);
        char name[40];
        std::snprintf(name, sizeof name, "/%s%012llx%s", kTempPrefix,
                      static_cast<unsigned long long>(tag & 0xFFFFFFFFFFFFull), kTempSuffix);
        tempPath = folder + name;
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    // A replaced file keeps its permission bits.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(fd, bytes.data(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename itself is on disk only once the folder is.
    return syncFolder(folder);
}

}  // namespace ruvel
