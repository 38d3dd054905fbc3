#include "app/recovery.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <csignal>

#include "io/document_file.h"

namespace {

constexpr int kKeptAside = 3;

// "ruvel-<pid>.ora"
const QRegularExpression& fileNamePattern() {
    static const QRegularExpression re("^ruvel-(\\d+)\\.ora$");
    return re;
}

bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A regular file (links followed) of a size a copy can have.
bool readableCopy(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size <= Recovery::kCopyLimit;
}

// Whether a folder entry is a copy left by a run that is gone.
bool leftByEndedRun(const QFileInfo& f) {
    const auto m = fileNamePattern().match(f.fileName());
    if (!m.hasMatch()) return false;
    const qint64 pid = m.captured(1).toLongLong();
    return pid != QCoreApplication::applicationPid() && !processAlive(pid);
}

}  // namespace

Recovery::Recovery(QString folder, Hooks hooks, QObject* parent,
                   std::chrono::milliseconds minimumGap, std::chrono::milliseconds checkEvery)
    : QObject(parent),
      folder_(std::move(folder)),
      hooks_(std::move(hooks)),
      minimumGap_(minimumGap) {
    QDir().mkpath(folder_);
    connect(&timer_, &QTimer::timeout, this, &Recovery::check);
    timer_.start(checkEvery);
}

Recovery::~Recovery() {
    timer_.stop();
    joinWorker();
    QFile::remove(ownFile());
}

QString Recovery::ownFile() const {
    return QDir(folder_).filePath(QString("ruvel-%1.ora").arg(QCoreApplication::applicationPid()));
}

QStringList Recovery::orphans() const {
    QFileInfoList found;
    const QFileInfoList files = QDir(folder_).entryInfoList({"ruvel-*.ora"}, QDir::Files);
    for (const QFileInfo& f : files)
        if (leftByEndedRun(f) && readableCopy(f.absoluteFilePath())) found << f;
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList out;
    for (const QFileInfo& f : found) out << f.absoluteFilePath();
    return out;
}

QStringList Recovery::unreadableOrphans() const {
    QStringList out;
    const QFileInfoList entries = QDir(folder_).entryInfoList(
        {"ruvel-*.ora"}, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : entries)
        if (leftByEndedRun(f) && !readableCopy(f.absoluteFilePath())) out << f.absoluteFilePath();
    return out;
}

void Recovery::moveAside(const QString& file) const {
    const QDir old(QDir(folder_).filePath("old"));
    QDir().mkpath(old.path());
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
    QFile::rename(file, old.filePath(stamp + "-" + QFileInfo(file).fileName()));
    // The copies' own times (a rename keeps them) say which are newest; the
    // names only say when each was moved, and copies moved together in one
    // go are moved newest first.
    QFileInfoList kept = old.entryInfoList({"*.ora"}, QDir::Files);
    std::sort(kept.begin(), kept.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        return ta != tb ? ta < tb : a.fileName() < b.fileName();
    });
    while (kept.size() > kKeptAside) QFile::remove(kept.takeFirst().absoluteFilePath());
}

void Recovery::check() {
    if (writing()) return;
    joinWorker();
    const std::optional<uint64_t> fingerprint = hooks_.fingerprint();
    if (!fingerprint) {
        // Nothing unsaved: an older copy would only raise a false alarm.
        if (everWritten_) QFile::remove(ownFile());
        everWritten_ = false;
        writtenFingerprint_.reset();
        return;
    }
    if (writtenFingerprint_ == fingerprint) return;
    const auto now = std::chrono::steady_clock::now();
    if (everWritten_ && now - lastWrite_ < minimumGap_) return;
    if (hooks_.busy()) return;  // looked at again at the next tick
    capture_ = hooks_.beginCapture();
    if (!capture_) return;
    lastWrite_ = now;
    captureFingerprint_ = *fingerprint;
    captureStep();
}

// One slice of the capture per turn of the event loop, each well inside a
// frame; the encoding and the write then go to the worker.
void Recovery::captureStep() {
    if (!capture_) return;
    if (!capture_->step(std::chrono::milliseconds(6))) {
        QTimer::singleShot(0, this, &Recovery::captureStep);
        return;
    }
    const bool ok = capture_->ok();
    ruvel::DocumentSnapshot snapshot = capture_->take();
    capture_.reset();
    if (!ok) {
        emit written(false);
        return;
    }
    hooks_.finishCapture(snapshot);
    running_.store(true);
    const QString path = ownFile();
    const uint64_t value = captureFingerprint_;
    worker_ = std::thread([this, path, value, s = std::move(snapshot), layers = hooks_.layers] {
        // No message is made (none is asked for): nothing here needs the window's thread.
        const bool ok = ruvel::io::WriteDocumentFile(path, s, nullptr, layers.get());
        QMetaObject::invokeMethod(
            this, [this, ok, value] { finishWrite(ok, value); }, Qt::QueuedConnection);
        running_.store(false);
    });
}

void Recovery::finishWrite(bool ok, uint64_t fingerprint) {
    joinWorker();
    if (ok) {
        writtenFingerprint_ = fingerprint;
        everWritten_ = true;
    }
    emit written(ok);
}

void Recovery::joinWorker() {
    if (worker_.joinable()) worker_.join();
}
