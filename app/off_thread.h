// Work that can take longer than a frame (reading and decoding a file) runs
// on a thread of its own while the window thread goes on painting, running
// its timers and serving the clipboard to other programs. Input waits until
// the work is done, so no command acts on a document that is about to be
// replaced; it is then handled in the order it came.
#pragma once

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// The result of `work()`, run off the window thread (on it when no thread
// can be started). `failed` is what to hand back when the work throws.
template <class T, class Work>
T RunOffWindowThread(Work work, T failed) {
    const auto guarded = [&work, &failed]() -> T {
        try {
            return work();
        } catch (...) {
            return std::move(failed);
        }
    };
    QEventLoop loop;
    std::optional<T> result;
    std::thread worker;
    try {
        worker = std::thread([&] {
            result.emplace(guarded());
            // Queued: it runs inside loop.exec() below, even when the work
            // ends before the loop starts.
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        return guarded();
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(*result);
}
