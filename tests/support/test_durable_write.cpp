// The one durable file replacement: the write loop against a system call
// that misbehaves in each way a real one may, and parts laid end to end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ruvel/support/durable_write.h"

namespace ruvel::support {
namespace {

namespace fs = std::filesystem;

// A scripted stand-in for ::write: each call takes the next step (a count
// to accept, 0, or -1 with an errno); past the script it stops making
// progress, so a loop that does not give up fails the test by hanging
// ctest's timeout rather than passing.
struct Step {
    ssize_t result;  // > 0: accept at most this many bytes
    int error;
};
std::vector<Step> g_script;
std::size_t g_next = 0;
std::string g_written;

ssize_t scriptedWrite(int, const void* data, std::size_t n) {
    if (g_next >= g_script.size()) return 0;
    const Step step = g_script[g_next++];
    if (step.result < 0) {
        errno = step.error;
        return -1;
    }
    const std::size_t put = std::min<std::size_t>(n, static_cast<std::size_t>(step.result));
    g_written.append(static_cast<const char*>(data), put);
    return static_cast<ssize_t>(put);
}

TEST(WriteAll, GivesUpOnNoProgressAndErrorsButNotOnShortWrites) {
    const std::string bytes = "0123456789";
    struct Case {
        const char* what;
        std::vector<Step> script;
        bool ok;
        std::string written;
    } cases[] = {
        {"one call takes all", {{10, 0}}, true, bytes},
        {"short writes continue", {{3, 0}, {3, 0}, {1, 0}, {3, 0}}, true, bytes},
        {"an interrupted call is repeated", {{4, 0}, {-1, EINTR}, {6, 0}}, true, bytes},
        {"a call that writes nothing fails", {{4, 0}, {0, 0}, {6, 0}}, false, "0123"},
        {"a failing call fails", {{-1, ENOSPC}, {10, 0}}, false, ""},
        {"an error after a short write fails", {{5, 0}, {-1, EIO}}, false, "01234"},
    };
    for (const Case& c : cases) {
        g_script = c.script;
        g_next = 0;
        g_written.clear();
        EXPECT_EQ(WriteAll(3, bytes.data(), bytes.size(), scriptedWrite), c.ok) << c.what;
        EXPECT_EQ(g_written, c.written) << c.what;
    }
}

TEST(WriteAll, NothingToWriteCallsNothing) {
    g_script = {{-1, EIO}};
    g_next = 0;
    EXPECT_TRUE(WriteAll(3, "", 0, scriptedWrite));
    EXPECT_EQ(g_next, 0u);
}

TEST(WriteFileDurably, PartsAreLaidEndToEnd) {
    const fs::path dir =
        fs::temp_directory_path() / ("ruvel-support-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "out.bin").string();
    const std::string_view parts[] = {"head", "", std::string_view("\0pix", 4), "els"};
    ASSERT_TRUE(WriteFileDurably(path, parts));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("head\0pixels", 11));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary left beside it
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ruvel::support
