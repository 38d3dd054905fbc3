/*
 * Reads a small file with POSIX calls so that a pipe, device or folder at the path cannot stall
 * the caller, and hands durable writes and temporary cleanup to the engine's support library.
 * Reading opens the file, checks its kind and size with fstat, and then reads at most one byte
 * past the limit.
 */
#include "core/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ruvel/support/durable_write.h"

namespace ruvel {

std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit,
                                                SmallFileProblem* problem) {
    SmallFileProblem ignored;
    // A null `problem` points at a local instead, so every branch can set the reason without
    // checking.
    SmallFileProblem& why = problem ? *problem : ignored;
    // O_NONBLOCK: opening a named pipe without a writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = errno == ENOENT || errno == ENOTDIR ? SmallFileProblem::Missing
              : errno == EACCES || errno == EPERM ? SmallFileProblem::Denied
                                                  : SmallFileProblem::Unreadable;
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    // Set before the checks so that a failed read in the loop, which sets no reason itself,
    // reports Unreadable.
    why = SmallFileProblem::Unreadable;
    if (::fstat(fd, &st) != 0) {
        why = SmallFileProblem::Unreadable;
    } else if (S_ISDIR(st.st_mode)) {
        why = SmallFileProblem::Folder;
    } else if (!S_ISREG(st.st_mode)) {
        why = SmallFileProblem::NotRegularFile;
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        why = SmallFileProblem::TooLarge;
    } else {
        // Read one byte past the limit, so a file that grew meanwhile is refused too.
        std::string buffer(limit + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            // An interrupted read is retried; zero bytes means end of file.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got <= limit) {
            buffer.resize(got);
            text = std::move(buffer);
        } else if (!failed) {
            why = SmallFileProblem::TooLarge;
        }
    }
    ::close(fd);
    return text;
}

void RemoveStaleTemporaries(const std::string& folder, int64_t ageSeconds) {
    support::RemoveStaleTemporaries(folder, ageSeconds);
}

bool WriteFileDurably(const std::string& path, std::string_view bytes) {
    return support::WriteFileDurably(path, bytes);
}

}  // namespace ruvel
