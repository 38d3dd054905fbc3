// Crash recovery: while strokes are unsaved, the document is written now and
// then to a file of this process in the recovery folder, from a worker
// thread so the window never waits for the encoding. A normal end removes
// the file; a file whose process is gone is what a crash left behind.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "core/document_snapshot.h"
#include "io/layer_png_cache.h"

class Recovery : public QObject {
    Q_OBJECT
public:
    // What the window answers each time the timer looks.
    struct Hooks {
        // nullopt: nothing to keep (no picture, or everything saved); else a
        // number that changes whenever the document does.
        std::function<std::optional<uint64_t>()> fingerprint;
        // True while a stroke is being laid (a button held, an end awaited).
        std::function<bool()> busy;
        // A capture of the document as it is now, run in short steps between
        // events; then the window's own fields (paths, tool windows) added.
        std::function<std::unique_ptr<ruvel::SteppedCapture>()> beginCapture;
        std::function<void(ruvel::DocumentSnapshot&)> finishCapture;
        // The layers' PNGs the window's saves keep (may be null): the
        // picture is then not encoded again for every copy.
        std::shared_ptr<ruvel::io::LayerPngCache> layers;
    };

    // At most one write every `minimumGap`; the document is looked at every
    // `checkEvery`.
    Recovery(QString folder, Hooks hooks, QObject* parent = nullptr,
             std::chrono::milliseconds minimumGap = std::chrono::seconds(30),
             std::chrono::milliseconds checkEvery = std::chrono::seconds(2));
    // Waits for a write in flight, then removes this process's file.
    ~Recovery() override;

    // A recovery copy larger than this is no copy this program wrote.
    static constexpr qint64 kCopyLimit = qint64{1} << 30;

    QString folder() const { return folder_; }
    QString ownFile() const;
    // Files left by runs that did not end normally and whose process is gone,
    // newest first; only regular files (links followed) of at most
    // kCopyLimit bytes, so that opening one can never wait or run away.
    QStringList orphans() const;
    // The other files in a copy's name and place: a named pipe, a device or
    // a link to one, a folder, a file too large. Never to be opened.
    QStringList unreadableOrphans() const;
    // Moves a file into the folder's "old" subfolder; only the three newest
    // there (by the files' modification times) stay.
    void moveAside(const QString& file) const;

    // One look now (the timer calls it): writes when the document changed
    // since the last write, no stroke is being laid, and the gap has passed;
    // removes the file when there is nothing left to keep.
    void check();
    // True from the start of a capture until its write has ended.
    bool writing() const { return capture_ != nullptr || running_.load(); }

signals:
    // A write has ended (ok: the file is in place).
    void written(bool ok);

private:
    void captureStep();
    void finishWrite(bool ok, uint64_t fingerprint);
    void joinWorker();

    QString folder_;
    Hooks hooks_;
    std::chrono::milliseconds minimumGap_;
    QTimer timer_;
    std::unique_ptr<ruvel::SteppedCapture> capture_;
    uint64_t captureFingerprint_ = 0;
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::optional<uint64_t> writtenFingerprint_;
    std::chrono::steady_clock::time_point lastWrite_{};
    bool everWritten_ = false;
};
