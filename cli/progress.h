// What the renderer tells the person at the terminal: one progress line that
// updates in place (pages done of total, the current file, the time so far)
// when standard error is a terminal and --quiet was not given; otherwise
// nothing but the errors. Safe to call from every worker.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace ruvel::render {

class Progress {
public:
    Progress(int total, bool showLine);
    // A page has been started or finished.
    void started(const std::string& picture);
    void finished();
    // A failure, on a line of its own: "ruvel-render: PICTURE: REASON".
    void failed(const std::string& picture, const std::string& reason);
    // Ends the progress line.
    void close();

private:
    void drawLine();  // with the lock held

    std::mutex lock_;
    const int total_;
    const bool showLine_;
    int done_ = 0;
    std::string current_;
    bool lineShown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace ruvel::render
