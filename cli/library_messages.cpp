/*
 * Redirects descriptor 2 into a non-blocking pipe so that libraries' own writes can be collected,
 * and keeps a duplicate of the original descriptor as Terminal(). Until CaptureLibraryMessages
 * succeeds, Terminal() is plain stderr and TakeLibraryMessages returns an empty string.
 */
#include "cli/library_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ruvel::render {
namespace {

int captureFd = -1;  // the pipe's reading end
FILE* terminal = nullptr;
std::mutex takeLock;

}  // namespace

bool CaptureLibraryMessages() {
    // A second call changes nothing and reports success.
    if (captureFd >= 0) return true;
    int ends[2];
    if (::pipe(ends) != 0) return false;
    // The duplicate keeps the real standard error reachable after dup2 replaces descriptor 2.
    const int original = ::dup(STDERR_FILENO);
    FILE* out = original >= 0 ? ::fdopen(original, "w") : nullptr;
    if (out == nullptr) {
        if (original >= 0) ::close(original);
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    // Unbuffered, so each renderer line reaches the terminal at once, in the order it was written.
    std::setvbuf(out, nullptr, _IONBF, 0);
    // Neither end ever waits: a full pipe loses a library's message rather
    // than stopping a worker, and draining stops when nothing is left.
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    // Sends output already buffered for stderr to the real terminal before descriptor 2 becomes
    // the pipe.
    std::fflush(stderr);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    captureFd = ends[0];
    terminal = out;
    return true;
}

FILE* Terminal() {
    return terminal != nullptr ? terminal : stderr;
}

std::string TakeLibraryMessages() {
    // One drain at a time, so two workers cannot each take half of the same text.
    const std::lock_guard<std::mutex> hold(takeLock);
    if (captureFd < 0) return {};
    // Pushes stdio's buffered stderr into the pipe so that this drain picks it up.
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(captureFd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // empty (EAGAIN) or closed
    }
    std::string joined;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) joined += (joined.empty() ? "" : "; ") + line;
        from = end + 1;
    }
    return joined;
}

std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace ruvel::render
