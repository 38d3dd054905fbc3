/*
 * Replaces a file with new bytes through a private temporary in the same folder. The temporary is
 * written, flushed, closed and renamed over the target, and then the folder is flushed; any
 * failure removes the temporary and reports errno's text.
 */
#include "io/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvel::io {

namespace {

// A write may take fewer bytes than asked, so it loops until all are written; EINTR retries.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error) {
    const QFileInfo target(path);
    const QByteArray dir = QFile::encodeName(target.absolutePath());
    QByteArray temp = QFile::encodeName(target.absoluteFilePath()) + ".XXXXXX";
    const auto fail = [&](int fd, bool unlinkTemp) {
        // Kept before close or unlink can change errno.
        const int saved = errno;
        if (fd >= 0) ::close(fd);
        if (unlinkTemp) ::unlink(temp.constData());
        if (error) *error = QString::fromLocal8Bit(std::strerror(saved));
        return false;
    };
    // mkstemp fills in the XXXXXX of temp, so temp then names the real file for unlink and rename.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(-1, false);
    // mkstemp makes the file private; a document is as readable as any file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask has no read-only form, so it is set and restored. A umask of 022 gives mode 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0 || !writeAll(fd, data.constData(), data.size()) ||
        ::fsync(fd) != 0)
        return fail(fd, true);
    if (::close(fd) != 0) return fail(-1, true);
    // The temporary sits beside the target, so the rename stays on one file system.
    if (::rename(temp.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(-1, true);
    // Keep the rename across a power cut.
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    // A failed folder flush does not undo a rename that has already happened.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace ruvel::io
