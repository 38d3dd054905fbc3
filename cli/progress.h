// What the renderer tells the person at the terminal: one progress line that
// updates in place (pages done of total, the current file, the time so far)
// when standard error is a terminal, and a summary at the end, on a terminal
// or not (the logs of parallel and cluster runs keep it); --quiet leaves
// nothing but the errors. Everything goes to
// the terminal the program started with (cli/library_messages.h). Safe to
// call from every worker.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace ruvel::render {

class Progress {
public:
    Progress(int total, bool showLine, bool showSummary);
    // A page has been started or finished.
    void started(const std::string& picture);
    void finished();
    // A page's result file was written.
    void written();
    // A page not drawn (its marks give no centre to draw from) or failed,
    // on a line of its own: "ruvel-render: PICTURE: REASON".
    void skipped(const std::string& picture, const std::string& reason);
    void failed(const std::string& picture, const std::string& reason);
    // Ends the progress line with a newline and, under it, one line that
    // sums the run up: "N written, N skipped, N failed, T s".
    void close();

private:
    void drawLine();                                                   // with the lock held
    void reason(const std::string& picture, const std::string& text);  // likewise

    std::mutex lock_;
    const int total_;
    const bool showLine_;
    const bool showSummary_;
    int done_ = 0;
    int written_ = 0, skipped_ = 0, failed_ = 0;
    std::string current_;
    bool lineShown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace ruvel::render
