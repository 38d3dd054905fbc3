#include "cli/progress.h"

#include <cstdio>

namespace ruvel::render {

Progress::Progress(int total, bool showLine)
    : total_(total), showLine_(showLine), start_(std::chrono::steady_clock::now()) {}

void Progress::started(const std::string& picture) {
    const std::lock_guard<std::mutex> hold(lock_);
    current_ = picture;
    drawLine();
}

void Progress::finished() {
    const std::lock_guard<std::mutex> hold(lock_);
    ++done_;
    drawLine();
}

void Progress::failed(const std::string& picture, const std::string& reason) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (lineShown_) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "ruvel-render: %s: %s\n", picture.c_str(), reason.c_str());
    lineShown_ = false;
    drawLine();
}

void Progress::close() {
    const std::lock_guard<std::mutex> hold(lock_);
    if (lineShown_) std::fputs("\n", stderr);
    lineShown_ = false;
    std::fflush(stderr);
}

void Progress::drawLine() {
    if (!showLine_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "\r\033[K%d/%d  %s  %.1f s", done_, total_, current_.c_str(), seconds);
    std::fflush(stderr);
    lineShown_ = true;
}

}  // namespace ruvel::render
