/*
 * Writes a file so that a reader sees either the old contents or the complete new ones.
 * createBeside opens a fresh temporary file in the target's own folder, since rename cannot move a
 * file across file systems, and writeAll pushes the bytes into it. writeFileDurably then fsyncs,
 * closes, renames the temporary over the target and fsyncs the folder, in that order. Any failure
 * before the rename unlinks the temporary and leaves the target as it was.
 */
#include "io/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <random>

namespace ruvel::io {
namespace {

// Loops because write may take fewer bytes than asked. Each call is capped at 1 << 30 bytes so the
// count fits both the size_t cast and the ssize_t result. EINTR is retried; a return of 0 or any
// other error gives false, with errno left for the caller.
bool writeAll(int fd, const char* data, qsizetype n) {
    while (n > 0) {
        const ssize_t put =
            ::write(fd, data, static_cast<std::size_t>(std::min<qsizetype>(n, 1 << 30)));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        n -= put;
    }
    return true;
}

QString systemReason(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A new, empty file in `folder` under a name nobody uses.
int createBeside(const QByteArray& folder, QByteArray& tempPath) {
    // Per thread: the batch renderer writes from several at once.
    thread_local std::mt19937_64 names{std::random_device{}()};
    // Up to 64 random names are tried. O_EXCL makes open fail with EEXIST on a name already taken,
    // so the file is always new. Any other error ends the search at once with its errno.
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempPath =
            folder + "/.ruvel-" + QByteArray::number(names() & 0xFFFFFFFFFFFFull, 16) + ".tmp";
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 64 clashes the reason reported is the clash itself.
    errno = EEXIST;
    return -1;
}

}  // namespace

bool writeFileDurably(const QString& path, const QByteArray& data, QString* error) {
    auto fail = [&](int code) {
        if (error) *error = systemReason(code);
        return false;
    };
    if (path.isEmpty()) return fail(ENOENT);

    const QFileInfo link(path);
    // Renaming onto the link would replace the link itself, so the temporary goes beside the
    // link's target and is renamed onto that target.
    const QString targetPath = link.isSymLink() ? link.symLinkTarget() : path;
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());

    QByteArray tempPath;
    const int fd = createBeside(folder, tempPath);
    if (fd < 0) return fail(errno);

    // The new file takes the replaced file's permission and special-mode bits. With no old regular
    // file, the mode from open (0666 narrowed by the umask) stays.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    int code = 0;
    // The first errno is kept: a write or fsync failure is not overwritten by a later close
    // failure. The rename is tried only when everything before it succeeded.
    if (!writeAll(fd, data.constData(), data.size()) || ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(tempPath.constData(), target.constData()) != 0) code = errno;
    if (code != 0) {
        ::unlink(tempPath.constData());
        return fail(code);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here does not change the result, because the rename has already taken effect.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace ruvel::io
