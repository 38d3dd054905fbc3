// Reading the parameter file without ever blocking, and replacing files so
// that a power loss or a killed save never costs the old contents. fsync is
// interposed here (this executable's definition wins over the C library's,
// for the editor core and the engine alike) to see what reaches the disk
// and when.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/durable_file.h"
#include "ruvel/engine.h"

namespace {

struct SyncRecord {
    std::string path;  // what the descriptor named when it was flushed
    bool isFolder;
    std::string targetContents;  // the watched target's contents at that moment
};
std::vector<SyncRecord> g_syncs;
std::string g_watched;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096] = {};
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    struct stat st {};
    ::fstat(fd, &st);
    g_syncs.push_back({n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string(),
                       S_ISDIR(st.st_mode), contentsOf(g_watched)});
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace ruvel {
namespace {

namespace fs = std::filesystem;

class DurableFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ruvel-durable-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        g_syncs.clear();
        g_watched.clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Sets a file's modification time `seconds` into the past.
    void age(const std::string& name, int seconds) const {
        struct timeval times[2];
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(::utimes(path(name).c_str(), times), 0);
    }

    fs::path dir_;
};

TEST_F(DurableFile, ReadsOnlySmallRegularFiles) {
    write("small.cfg", " 1 \r\n");
    write("large.cfg", std::string(65537, ' '));
    write("limit.cfg", std::string(65536, ' '));
    ASSERT_EQ(::mkfifo(path("pipe.cfg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", path("zero.cfg"));
    fs::create_symlink(path("small.cfg"), path("link.cfg"));
    fs::create_directory(path("folder.cfg"));
    struct Case {
        const char* name;
        bool read;
    } cases[] = {
        {"small.cfg", true},  {"link.cfg", true},    {"limit.cfg", true},
        {"large.cfg", false}, {"pipe.cfg", false},  // a pipe without a writer: no wait
        {"zero.cfg", false},  {"folder.cfg", false}, {"missing.cfg", false},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = ReadSmallRegularFile(path(c.name), 65536);
        EXPECT_EQ(text.has_value(), c.read) << c.name;
    }
    EXPECT_EQ(ReadSmallRegularFile(path("small.cfg"), 65536), std::string(" 1 \r\n"));
}

// The file's data reaches the disk before it takes the name (while the old
// contents still stand there), and the folder after the rename.
TEST_F(DurableFile, FileThenFolderReachTheDisk) {
    write("ruvel.cfg", "old");
    g_watched = path("ruvel.cfg");
    ASSERT_TRUE(WriteFileDurably(path("ruvel.cfg"), "new"));
    EXPECT_EQ(contentsOf(path("ruvel.cfg")), "new");
    ASSERT_EQ(g_syncs.size(), 2u);
    EXPECT_FALSE(g_syncs[0].isFolder);
    EXPECT_EQ(fs::path(g_syncs[0].path).parent_path(), dir_);
    EXPECT_EQ(g_syncs[0].targetContents, "old");
    EXPECT_TRUE(g_syncs[1].isFolder);
    EXPECT_EQ(fs::path(g_syncs[1].path), dir_);
    EXPECT_EQ(g_syncs[1].targetContents, "new");
}

TEST_F(DurableFile, PictureSavesReachTheDiskTheSameWay) {
    const RVImageHandle image = RVCreateImage(8, 4);
    ASSERT_NE(image, 0);
    write("page_c.bmp", "old");
    g_watched = path("page_c.bmp");
    ASSERT_EQ(RVWriteBitmap(path("page_c.bmp").c_str(), image), 0);
    RVFreeImage(image);
    ASSERT_EQ(g_syncs.size(), 2u);
    EXPECT_FALSE(g_syncs[0].isFolder);
    EXPECT_EQ(g_syncs[0].targetContents, "old");
    EXPECT_TRUE(g_syncs[1].isFolder);
    EXPECT_EQ(fs::path(g_syncs[1].path), dir_);
    EXPECT_EQ(g_syncs[1].targetContents.size(), 1078u + 8 * 4);
}

// What a killed save left behind goes with the next save to that folder:
// only the program's own temporary names, only when older than a minute.
TEST_F(DurableFile, StaleOwnTemporariesAreClearedByTheNextSave) {
    const RVImageHandle image = RVCreateImage(8, 4);
    ASSERT_NE(image, 0);
    const auto save = [&](int which) {
        if (which == 0) return WriteFileDurably(path("ruvel.cfg"), "x");
        return RVWriteBitmap(path("out.bmp").c_str(), image) == 0;
    };
    for (int which : {0, 1}) {
        write(".ruvel-00000000000a.tmp", "stale");
        age(".ruvel-00000000000a.tmp", 120);
        write(".ruvel-00000000000b.tmp", "a save still running");
        age(".ruvel-00000000000b.tmp", 10);
        write(".other-00000000000c.tmp", "someone else's");
        age(".other-00000000000c.tmp", 3600);
        write("notes.tmp", "the user's");
        age("notes.tmp", 3600);
        ASSERT_TRUE(save(which)) << which;
        EXPECT_FALSE(fs::exists(path(".ruvel-00000000000a.tmp"))) << which;
        EXPECT_TRUE(fs::exists(path(".ruvel-00000000000b.tmp"))) << which;
        EXPECT_TRUE(fs::exists(path(".other-00000000000c.tmp"))) << which;
        EXPECT_TRUE(fs::exists(path("notes.tmp"))) << which;
    }
    RVFreeImage(image);
}

TEST_F(DurableFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    write("ruvel.cfg", "old");
    EXPECT_FALSE(WriteFileDurably(path("no-such-folder/ruvel.cfg"), "new"));
    EXPECT_FALSE(WriteFileDurably("", "new"));
    EXPECT_EQ(contentsOf(path("ruvel.cfg")), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace ruvel
