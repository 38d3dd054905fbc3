/*
 * Counts pages and draws a one-line status on the original standard error, all under lock_. Each
 * public method takes the lock, and drawLine and reason expect it to be held already. A reason
 * first erases the shown line, then prints, then redraws it, so a message never lands in the
 * middle of the progress line.
 */
#include "cli/progress.h"

#include <cstdio>

#include "cli/library_messages.h"

namespace ruvel::render {

Progress::Progress(int total, bool showLine, bool showSummary)
    : total_(total),
      showLine_(showLine),
      showSummary_(showSummary),
      start_(std::chrono::steady_clock::now()) {}

void Progress::started(const std::string& picture) {
    const std::lock_guard<std::mutex> hold(lock_);
    current_ = picture;
    drawLine();
}

void Progress::finished() {
    const std::lock_guard<std::mutex> hold(lock_);
    // done_ counts every finished page, whatever its outcome; the progress line shows done_
    // against total_.
    ++done_;
    drawLine();
}

void Progress::written() {
    const std::lock_guard<std::mutex> hold(lock_);
    ++written_;
}

void Progress::skipped(const std::string& picture, const std::string& text) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++skipped_;
    reason(picture, text);
}

void Progress::failed(const std::string& picture, const std::string& text) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++failed_;
    reason(picture, text);
}

void Progress::reason(const std::string& picture, const std::string& text) {
    FILE* out = Terminal();
    // A carriage return and an erase-to-end-of-line escape clear the progress line before the
    // reason is printed.
    if (lineShown_) std::fputs("\r\033[K", out);
    std::fprintf(out, "ruvel-render: %s: %s\n", picture.c_str(), text.c_str());
    lineShown_ = false;
    drawLine();
}

void Progress::close() {
    const std::lock_guard<std::mutex> hold(lock_);
    FILE* out = Terminal();
    // The newline ends the progress line so the summary starts beneath it.
    if (lineShown_) std::fputs("\n", out);
    if (showSummary_) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(out, "%d written, %d skipped, %d failed, %.1f s\n", written_, skipped_,
                     failed_, seconds);
    }
    lineShown_ = false;
    std::fflush(out);
}

void Progress::drawLine() {
    // With no line to show, lineShown_ stays false, so reason and close never erase or end a line.
    if (!showLine_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    FILE* out = Terminal();
    // For example, "3/10  p001.png  2.4 s".
    std::fprintf(out, "\r\033[K%d/%d  %s  %.1f s", done_, total_, current_.c_str(), seconds);
    std::fflush(out);
    lineShown_ = true;
}

}  // namespace ruvel::render
