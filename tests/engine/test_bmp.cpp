// BMP reading and writing: the engine's own 8-bit layout byte for byte, the
// other kinds of file the reader takes, the damaged-file corpus, and saves
// that fail without harming the file they would replace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "image_store.h"
#include "ruvel/engine.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, least significant byte first, as BMP stores them. For example,
// 0x4D42 becomes 0x42 then 0x4D.
void addU16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Appends all four bytes of v, least significant first. For example, 1078 (0x436) becomes 36 04 00
// 00.
void addU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Reads a little-endian 32-bit value starting at index at, so at + 3 must lie inside b. Only the
// top byte is cast before shifting: the lower three shifts fit in an int after promotion, but a
// byte of 0x80 or more shifted by 24 would not.
uint32_t u32At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A path that cannot be opened leaves the stream failed, and the iterator pair then yields an
// empty vector.
Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Truncates any existing file, so the result holds exactly these bytes. Tests use it both to build
// inputs and to plant old contents that a failed save must leave alone.
void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Fields of an info header of 40 bytes or more; masks are written inside
// headers of 52 bytes and more.
struct Info {
    // Written as the first header field and also used as the final block length. The tests use 40
    // for a plain info header, 52 or more for headers carrying masks, and 56, 108 and 124.
    uint32_t size = 40;
    // Written as a raw 32-bit value, so negative widths can be produced for the reader to refuse.
    int32_t width = 0;
    // A negative height gives a top-down file, whose first stored row is the top one, as the
    // top-down cases below rely on.
    int32_t height = 0;
    uint16_t planes = 1;
    // Bits per pixel: 1, 4, 8, 16, 24 or 32 in the cases here.
    uint16_t bits = 8;
    // The BMP compression code: 0 means none (BI_RGB), 1 and 2 mean run-length codes for 8 and 4
    // bits, and 3 means bit fields.
    uint32_t compression = 0;
    // Palette entry count. Zero leaves the reader to assume the full table for the depth, while 16
    // for an 8-bit file shortens the table.
    uint32_t coloursUsed = 0;
    // Red, green and blue masks in that order. For a 40-byte header they are ignored here and must
    // be passed to fileOf separately.
    std::array<uint32_t, 3> masks{};
};

// Emits the fields in info-header order and ends at byte 40, then appends the masks for larger
// headers. The resize zero-fills the rest. For example, a 124-byte header holds the masks at bytes
// 40 to 51 and zeros from 52 on.
Bytes infoBytes(const Info& h) {
    Bytes b;
    addU32(b, h.size);
    addU32(b, static_cast<uint32_t>(h.width));
    addU32(b, static_cast<uint32_t>(h.height));
    addU16(b, h.planes);
    addU16(b, h.bits);
    addU32(b, h.compression);
    // The image-size field stays zero in every file built here, compressed or not.
    addU32(b, 0);
    // Resolution of 2835 pixels per metre on both axes, about 72 per inch (72 / 0.0254 ≈ 2834.6).
    addU32(b, 2835);
    addU32(b, 2835);
    addU32(b, h.coloursUsed);
    addU32(b, 0);
    if (h.size >= 52)
        for (uint32_t m : h.masks) addU32(b, m);
    // With size 40 this changes nothing, since the fields above fill exactly 40 bytes.
    b.resize(h.size, 0);
    return b;
}

// A whole file; bfOffBits points right after the palette plus `gap` bytes.
Bytes fileOf(const Bytes& info, const Bytes& palette, const Bytes& pixels, const Bytes& masks = {},
             std::size_t gap = 0) {
    // Lays out the body as info header, separate masks, palette, gap, then pixels. Masks passed
    // here model bit-field files whose 40-byte header is followed by the three masks.
    Bytes body = info;
    body.insert(body.end(), masks.begin(), masks.end());
    body.insert(body.end(), palette.begin(), palette.end());
    // The gap is filled with 0xEE rather than zero, so pixels taken from the gap instead of from
    // bfOffBits would show up in the probes.
    body.resize(body.size() + gap, 0xEE);
    // The pixel offset counts the 14-byte file header. For example, a 40-byte header with a
    // 1024-byte palette gives 1078.
    const std::size_t offset = 14 + body.size();
    body.insert(body.end(), pixels.begin(), pixels.end());
    Bytes file;
    // File header: the signature, bfSize (14 plus the body), the reserved word and bfOffBits.
    addU16(file, 0x4D42);
    addU32(file, static_cast<uint32_t>(14 + body.size()));
    addU32(file, 0);
    addU32(file, static_cast<uint32_t>(offset));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Palette of 4-byte entries (blue, green, red, 0).
Bytes palette4(const std::vector<std::array<uint8_t, 3>>& bgr) {
    Bytes b;
    // Each entry gets a zero fourth byte, so a 16-entry table is 64 bytes.
    for (const auto& e : bgr) b.insert(b.end(), {e[0], e[1], e[2], 0});
    return b;
}
// Entry i has blue, green and red all equal to i, the same ramp the engine keeps in its own
// header. The default 256 entries give 1024 bytes.
Bytes greyPalette(int entries = 256) {
    Bytes b;
    for (int i = 0; i < entries; ++i) {
        const auto v = static_cast<uint8_t>(i);
        b.insert(b.end(), {v, v, v, 0});
    }
    return b;
}

// Rows of 8-bit values padded to whole 32-bit words, in the given order.
Bytes paddedRows(const std::vector<Bytes>& rows) {
    // Rows are emitted in the order given, so for a positive height the caller lists the bottom
    // row first.
    Bytes b;
    for (const Bytes& r : rows) {
        b.insert(b.end(), r.begin(), r.end());
        // The running size is already a multiple of 4 before each row, so rounding the total pads
        // each row on its own. For example, a 5-byte row grows from 5 to 8, and a 9-byte 24-bit
        // row grows to 12.
        b.resize((b.size() + 3) / 4 * 4, 0);
    }
    return b;
}

// Kept in red, green, blue order for readability. bgr24 and the lambdas below reorder the channels
// into the byte order each format stores.
struct Rgb {
    uint8_t r, g, b;
};
// Three bytes per pixel, blue first, with no padding; paddedRows adds it.
Bytes bgr24(const std::vector<Rgb>& row) {
    Bytes b;
    for (const Rgb& c : row) b.insert(b.end(), {c.b, c.g, c.r});
    return b;
}

// Each test works in a fresh folder under /tmp.
class BmpFiles : public ::testing::Test {
protected:
    // mkdtemp replaces the Xs in place with a unique name and creates the folder. A failed ASSERT
    // in SetUp stops the test before it runs.
    void SetUp() override {
        char tmpl[] = "/tmp/ruvel-bmp-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights are restored first because SaveIntoAReadOnlyFolderFails leaves the folder
        // at 0555, where its entries could not be removed. The error_code overloads keep teardown
        // from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path path(const char* name) const { return dir_ / name; }
    // Lists only file names, in directory order, which is unspecified; callers that compare
    // several names sort first.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        return out;
    }
    // The absolute path of this test's own folder, set in SetUp.
    fs::path dir_;
};

// Engine rows bottom-up, `stride` bytes each.
std::vector<Bytes> engineRows(RVImageHandle handle) {
    // An unknown handle gives a null image, so the loop never runs and the result is empty rather
    // than a crash.
    const rv::EngineImage* img = rv::findImage(handle);
    std::vector<Bytes> rows;
    // Each copy spans the full stride, padding bytes included, so comparisons also cover what the
    // reader put in the padding.
    for (int32_t y = 0; img && y < img->height; ++y)
        rows.emplace_back(img->row(y), img->row(y) + img->stride);
    return rows;
}

// An image with every byte set from its position.
RVImageHandle patternImage(int32_t width, int32_t height) {
    // Each byte is (7 i + i / 13) mod 256, so neighbouring bytes and rows differ. For example, i =
    // 13 gives 91 + 1 = 92. The handle must be valid, since img is used unchecked.
    const RVImageHandle h = RVCreateImage(width, height);
    rv::EngineImage* img = rv::findImage(h);
    for (std::size_t i = 0; i < img->byteCount(); ++i)
        img->pixels[i] = static_cast<uint8_t>(i * 7 + i / 13);
    return h;
}

// --- writing ---

TEST_F(BmpFiles, WritesTheEngineLayoutByteForByte) {
    // Width 101 makes the engine round each row up to a 104-byte stride, so the file size, the
    // pixel block and the reported size all follow 104.
    const RVImageHandle image = patternImage(101, 100);
    const fs::path file = path("page.bmp");
    ASSERT_EQ(RVWriteBitmap(file.c_str(), image), 0);

    // The expected total works out to 14 + 40 + 1024 = 1078 header and table bytes, plus 104 × 100
    // = 10400 pixel bytes.
    Bytes expected;
    addU16(expected, 0x4D42);  // "BM"
    addU32(expected, 11478);   // 1078 + 104 x 100
    addU32(expected, 0);       // reserved
    addU32(expected, 1078);    // pixel offset
    addU32(expected, 40);      // biSize
    addU32(expected, 101);     // biWidth: the width asked for, not the stride
    addU32(expected, 100);     // biHeight
    addU16(expected, 1);       // planes
    addU16(expected, 8);       // bits
    // The six remaining header fields: image size 0, 24000 pixels per metre on each axis, then
    // zero colours used and zero important.
    for (uint32_t v : {0u, 0u, 24000u, 24000u, 0u, 0u}) addU32(expected, v);
    const Bytes table = greyPalette();
    expected.insert(expected.end(), table.begin(), table.end());
    const rv::EngineImage* img = rv::findImage(image);
    // The engine buffer goes out verbatim: bottom-up rows, stride padding included.
    expected.insert(expected.end(), img->pixels.get(), img->pixels.get() + img->byteCount());

    EXPECT_EQ(readAll(file), expected);
    EXPECT_EQ(names(), std::vector<std::string>{"page.bmp"});  // no temporary left behind

    const RVImageHandle back = RVReadBitmap(file.c_str());
    ASSERT_NE(back, 0);
    int32_t w = 0, h = 0;
    // The size call reports the stride, not the width; the true width survives only in the image's
    // width field.
    RVGetImageSize(back, &w, &h);
    EXPECT_EQ(w, 104);
    EXPECT_EQ(h, 100);
    // The width round-trips through biWidth: reading the file back restores 101, not the stride.
    EXPECT_EQ(rv::findImage(back)->width, 101);
    // Padding bytes round-trip too, since engineRows copies whole strides.
    EXPECT_EQ(engineRows(back), engineRows(image));
    RVFreeImage(back);
    RVFreeImage(image);
}

TEST_F(BmpFiles, FileSizeFollowsStrideAndHeight) {
    // The expected size is 1078 + stride × height, with the stride rounded up to a multiple of 4.
    // For example, widths 98 and 100 both have stride 100, giving 1078 + 5000 = 6078; 1 × 1 gives
    // stride 4 and 1082. A zero width or height still writes a header-only file, and biWidth keeps
    // the requested width.
    struct Case {
        int32_t width, height;
        uint32_t bytes;
    };
    for (const Case& c : {Case{98, 50, 6078}, Case{100, 50, 6078}, Case{101, 100, 11478},
                          Case{1, 1, 1082}, Case{0, 5, 1078}, Case{7, 0, 1078}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const RVImageHandle image = RVCreateImage(c.width, c.height);
        const fs::path file = path("size.bmp");
        ASSERT_EQ(RVWriteBitmap(file.c_str(), image), 0);
        const Bytes bytes = readAll(file);
        EXPECT_EQ(bytes.size(), c.bytes);
        // Guards the reads below, whose last field ends at byte 25.
        ASSERT_GE(bytes.size(), 26u);
        EXPECT_EQ(u32At(bytes, 2), c.bytes);                           // bfSize
        EXPECT_EQ(u32At(bytes, 18), static_cast<uint32_t>(c.width));   // biWidth
        EXPECT_EQ(u32At(bytes, 22), static_cast<uint32_t>(c.height));  // biHeight
        RVFreeImage(image);
    }
}

TEST_F(BmpFiles, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const fs::path file = path("result.bmp");
    // The old file is larger than the new one, so the size check proves it was replaced rather
    // than overwritten in place.
    writeAll(file, Bytes(5000, 0x55));
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const RVImageHandle image = patternImage(16, 4);
    ASSERT_EQ(RVWriteBitmap(file.c_str(), image), 0);
    // A 16 × 4 image has stride 16, giving 1078 + 64 bytes.
    EXPECT_EQ(readAll(file).size(), 1078u + 64u);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets the usual 0666 less the umask.
    const mode_t old = umask(022);
    const fs::path fresh = path("fresh.bmp");
    EXPECT_EQ(RVWriteBitmap(fresh.c_str(), image), 0);
    umask(old);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    // umask 022 clears group and other write from 0666, which leaves 0644. The mask was restored
    // right after the save, so later tests see the old one.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    RVFreeImage(image);
}

TEST_F(BmpFiles, WritesThroughASymbolicLink) {
    const fs::path target = path("target.bmp");
    const fs::path link = path("link.bmp");
    writeAll(target, Bytes(10, 1));
    // The link points at an existing 10-byte file, so a writer that replaced the link itself would
    // leave the target at 10 bytes.
    fs::create_symlink(target, link);
    const RVImageHandle image = patternImage(8, 2);
    ASSERT_EQ(RVWriteBitmap(link.c_str(), image), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    // The link survives and the target holds the new image of 1078 + 8 × 2 bytes, so the save
    // follows the link to its target.
    EXPECT_EQ(readAll(target).size(), 1078u + 16u);
    RVFreeImage(image);
}

TEST_F(BmpFiles, FailedSaveReturnsMinusOneAndLeavesTheOldFile) {
    const RVImageHandle image = patternImage(100, 100);
    const Bytes good(3000, 0x42);

    // No such folder.
    EXPECT_EQ(RVWriteBitmap(path("missing/out.bmp").c_str(), image), -1);
    // A failed save must not create the missing folder.
    EXPECT_FALSE(fs::exists(path("missing")));

    // The name is taken by a folder: the new file cannot be put in its place.
    fs::create_directory(path("taken.bmp"));
    // A folder already holds this name, so nothing can be put in its place.
    EXPECT_EQ(RVWriteBitmap(path("taken.bmp").c_str(), image), -1);
    EXPECT_TRUE(fs::is_directory(path("taken.bmp")));

    // The disk refuses the bytes halfway (file size limit 2000 bytes).
    const fs::path file = path("old.bmp");
    // This file is 3000 bytes, more than the 2000-byte limit set below. The limit only stops
    // writes past 2000 bytes, so the old contents stay readable for the final check.
    writeAll(file, good);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 2000;
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of the signal
    // ending the test process.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The image needs 1078 + 100 × 100 = 11078 bytes, so the write must stop partway through.
    const int32_t result = RVWriteBitmap(file.c_str(), image);
    // The limit and handler are restored before any check, so a failing expectation cannot leave
    // the process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, -1);
    // The old bytes must be intact, so the partial output cannot have gone into old.bmp itself.
    EXPECT_EQ(readAll(file), good);

    // An unknown handle writes nothing.
    EXPECT_EQ(RVWriteBitmap(path("none.bmp").c_str(), 0), -1);
    // Handle 0 and a handle never issued are both refused.
    EXPECT_EQ(RVWriteBitmap(path("none.bmp").c_str(), 999999), -1);
    // A null path is refused before anything is opened.
    EXPECT_EQ(RVWriteBitmap(nullptr, image), -1);

    // Nothing but what the test made: no temporary files, no "none.bmp".
    auto left = names();
    // Sorting is needed because names() returns directory order. Neither "missing" nor "none.bmp"
    // may appear, nor any leftover temporary file.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"old.bmp", "taken.bmp"}));
    RVFreeImage(image);
}

TEST_F(BmpFiles, SaveIntoAReadOnlyFolderFails) {
    // Root ignores the folder's missing write bit, so the save would succeed and the check would
    // not hold.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const fs::path file = path("old.bmp");
    writeAll(file, Bytes(100, 9));
    // The folder loses write permission while old.bmp itself stays writable. The failure therefore
    // shows the writer needs a new entry in the folder, not just write access to the file.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    const RVImageHandle image = patternImage(8, 8);
    EXPECT_EQ(RVWriteBitmap(file.c_str(), image), -1);
    EXPECT_EQ(readAll(file), Bytes(100, 9));
    RVFreeImage(image);
}

// --- reading the engine's own layout ---

TEST_F(BmpFiles, PixelBecomesBlueByteOfItsColourTableEntry) {
    // 256 x 2: row 0 holds every value once, row 1 the same backwards.
    Bytes row0(256), row1(256);
    // Each row is exactly 256 bytes, so no padding is added, and every index appears once per row.
    for (int i = 0; i < 256; ++i) {
        row0[i] = static_cast<uint8_t>(i);
        row1[i] = static_cast<uint8_t>(255 - i);
    }
    // The height is positive, so row0 is stored first and becomes engine row 0.
    const Bytes pixels = paddedRows({row0, row1});

    // Pairs a colour table with the value expected for each index: the blue byte of that entry.
    struct Case {
        const char* name;
        Bytes table;
        std::array<uint8_t, 256> expected;
    };
    std::vector<Case> cases;
    {
        // Entry j is grey 255 - j, so a stored index j must come back as 255 - j, not as j.
        Case reversed{"reversed grey ramp", {}, {}};
        for (int j = 0; j < 256; ++j) {
            const auto v = static_cast<uint8_t>(255 - j);
            reversed.table.insert(reversed.table.end(), {v, v, v, 0});
            reversed.expected[j] = v;
        }
        cases.push_back(reversed);
        // Only entry 7 changes. The expected byte is its blue value 10, showing that green and red
        // play no part.
        Case colour{"entry 7 = blue 10, green 200, red 30", greyPalette(), {}};
        colour.table[7 * 4 + 0] = 10;
        colour.table[7 * 4 + 1] = 200;
        colour.table[7 * 4 + 2] = 30;
        for (int j = 0; j < 256; ++j) colour.expected[j] = static_cast<uint8_t>(j == 7 ? 10 : j);
        cases.push_back(colour);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = path("table.bmp");
        // Uses an 8-bit, uncompressed, 40-byte header with a full 1024-byte table, so the pixels
        // start at 1078.
        writeAll(file, fileOf(infoBytes({.width = 256, .height = 2}), c.table, pixels));
        const RVImageHandle image = RVReadBitmap(file.c_str());
        ASSERT_NE(image, 0);
        const auto rows = engineRows(image);
        ASSERT_EQ(rows.size(), 2u);
        for (int p = 0; p < 256; ++p) {
            EXPECT_EQ(rows[0][p], c.expected[p]) << "pixel " << p;
            // Row 1 holds 255 - p at column p, so column 255 - p holds index p and must give
            // expected[p].
            EXPECT_EQ(rows[1][255 - p], c.expected[p]) << "pixel " << p;
        }
        // The image keeps the grey ramp, not the file's table.
        EXPECT_EQ(rv::findImage(image)->header[40 + 7 * 4 + 1], 7);
        RVFreeImage(image);
    }
}

// Width 6 pads each row to 8 bytes with zeros. Through the reversed table, pixels 1 to 6 read as
// 254 to 249, and the two zero pads read as entry 0, which is 255.
TEST_F(BmpFiles, RowPaddingGoesThroughTheColourTableToo) {
    // Width 6: each row has two padding bytes (0), read like pixels.
    Bytes table;
    for (int j = 0; j < 256; ++j) {
        const auto v = static_cast<uint8_t>(255 - j);
        table.insert(table.end(), {v, v, v, 0});
    }
    const fs::path file = path("pad.bmp");
    writeAll(file,
             fileOf(infoBytes({.width = 6, .height = 1}), table, paddedRows({{1, 2, 3, 4, 5, 6}})));
    const RVImageHandle image = RVReadBitmap(file.c_str());
    ASSERT_NE(image, 0);
    EXPECT_EQ(engineRows(image)[0], (Bytes{254, 253, 252, 251, 250, 249, 255, 255}));
    EXPECT_EQ(rv::findImage(image)->width, 6);
    RVFreeImage(image);
}

// A missing folder, a directory, an empty path and a null path each yield handle 0.
TEST(BmpRead, FilesThatCannotBeOpenedGiveNoImage) {
    EXPECT_EQ(RVReadBitmap("/nonexistent/folder/picture.bmp"), 0);
    EXPECT_EQ(RVReadBitmap("/tmp"), 0);
    EXPECT_EQ(RVReadBitmap(""), 0);
    EXPECT_EQ(RVReadBitmap(nullptr), 0);
}

// The same file read through a descriptor the caller opened: the same
// pixels, the descriptor left open and usable; what is not a regular BMP
// gives no image.
TEST_F(BmpFiles, AnOpenFileReadsAsItsPath) {
    // This table is the identity grey ramp, so indices come back unchanged and the descriptor and
    // path reads can be compared directly.
    Bytes table;
    for (int j = 0; j < 256; ++j) {
        const auto v = static_cast<uint8_t>(j);
        table.insert(table.end(), {v, v, v, 0});
    }
    const fs::path file = path("open.bmp");
    writeAll(file, fileOf(infoBytes({.width = 5, .height = 2}), table,
                          paddedRows({{1, 2, 3, 4, 5}, {9, 8, 7, 6, 5}})));
    const RVImageHandle byPath = RVReadBitmap(file.c_str());
    ASSERT_NE(byPath, 0);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The first read moves the shared file offset, so identical pixels on the second pass show the
    // reader does not depend on the descriptor's current position.
    for (int pass = 0; pass < 2; ++pass) {  // the second read proves it stayed open
        const RVImageHandle byFd = RVReadBitmapFile(fd);
        ASSERT_NE(byFd, 0);
        EXPECT_EQ(engineRows(byFd), engineRows(byPath));
        RVFreeImage(byFd);
    }
    ::close(fd);
    RVFreeImage(byPath);

    const fs::path text = path("text.bmp");
    writeAll(text, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    const int textFd = ::open(text.c_str(), O_RDONLY | O_CLOEXEC);
    const int dirFd = ::open("/tmp", O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    // Covers -1, a 9-byte file with no BMP header, and a directory opened for reading; each must
    // yield 0.
    for (const int bad : {-1, textFd, dirFd}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RVReadBitmapFile(bad), 0);
    }
    ::close(textFd);
    ::close(dirFd);
}

// --- reading the other kinds ---

struct KindCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    Bytes file;
    // The expected size as reported by RVGetImageSize: stride, not width.
    int32_t stride, height;
    std::vector<Bytes> rows;  // expected engine rows, bottom-up, full stride
};

// Each case builds a small file and the engine rows it must read as. Colour pixels become rounded
// luminance, and each row's padding up to the 4-byte stride becomes 255.
std::vector<KindCase> kindCases() {
    std::vector<KindCase> cases;
    // Known colours and their greys, round(0.299 R + 0.587 G + 0.114 B):
    // red 76, green 150, blue 29, (10, 20, 30) 18, (0, 0, 250) 28.5 -> 29,
    // (0, 12, 4) 7.5 -> 8.
    const std::vector<Rgb> lower = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Row order is bottom-up: lower is stored first and becomes engine row 0.
    const std::vector<Rgb> upper = {{255, 255, 255}, {0, 0, 0}, {10, 20, 30}};
    const std::vector<Rgb> halves = {{0, 0, 250}, {0, 12, 4}, {200, 100, 50}};
    // Each expected row is three greys followed by 255 in the stride padding. For the last pixel,
    // (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, which rounds to 124.
    const std::vector<Bytes> greys = {{76, 150, 29, 255}, {255, 0, 18, 255}, {29, 8, 124, 255}};

    cases.push_back({"24 bits",
                     fileOf(infoBytes({.width = 3, .height = 3, .bits = 24}), {},
                            paddedRows({bgr24(lower), bgr24(upper), bgr24(halves)})),
                     4, 3, greys});

    // Each pixel is blue, green, red and an unused fourth byte.
    auto bgrx = [](const std::vector<Rgb>& row) {
        Bytes b;
        // The fourth byte is set to 0x7F so that a reader using it would change the result.
        for (const Rgb& c : row) b.insert(b.end(), {c.b, c.g, c.r, 0x7F});  // unused byte set
        return b;
    };
    cases.push_back({"32 bits, BI_RGB",
                     fileOf(infoBytes({.width = 3, .height = 3, .bits = 32}), {},
                            paddedRows({bgrx(lower), bgrx(upper), bgrx(halves)})),
                     4, 3, greys});

    // Red in the low byte: the masks, not the byte order, decide.
    auto rgbx = [](const std::vector<Rgb>& row) {
        Bytes b;
        for (const Rgb& c : row) b.insert(b.end(), {c.r, c.g, c.b, 0xFF});
        return b;
    };
    Bytes masks;
    // The masks put red in the lowest byte. They are passed to fileOf to sit right after the
    // 40-byte header, ahead of the pixels, with no palette.
    for (uint32_t m : {0x000000FFu, 0x0000FF00u, 0x00FF0000u}) addU32(masks, m);
    cases.push_back({"32 bits, bit fields after a 40-byte header",
                     fileOf(infoBytes({.width = 3, .height = 3, .bits = 32, .compression = 3}), {},
                            paddedRows({rgbx(lower), rgbx(upper), rgbx(halves)}), masks),
                     4, 3, greys});
    // Here the masks live inside the 124-byte header itself, so nothing separate follows the
    // header.
    cases.push_back({"32 bits, bit fields in a V5 header",
                     fileOf(infoBytes({.size = 124,
                                       .width = 3,
                                       .height = 3,
                                       .bits = 32,
                                       .compression = 3,
                                       .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}}),
                            {}, paddedRows({rgbx(lower), rgbx(upper), rgbx(halves)})),
                     4, 3, greys});

    // 16 bits 5-6-5: (16, 32, 16) scales to (132, 130, 132) -> 131.
    auto px16 = [](std::initializer_list<uint16_t> values) {
        Bytes b;
        for (uint16_t v : values) addU16(b, v);
        return b;
    };
    // Channels scale from their bit widths to 0 to 255. For example, 16 of 31 gives 131.6, which
    // rounds to 132, and 32 of 63 gives 129.5, which rounds to 130. Luminance is then 39.5 + 76.3
    // + 15.0 = 130.8, which rounds to 131. The four 2-byte pixels fill 8 bytes with no padding.
    cases.push_back(
        {"16 bits 5-6-5 bit fields",
         fileOf(infoBytes({.size = 56,
                           .width = 4,
                           .height = 1,
                           .bits = 16,
                           .compression = 3,
                           .masks = {0xF800, 0x07E0, 0x001F}}),
                {}, paddedRows({px16({0xF800, 0x07E0, 0x001F, 16 << 11 | 32 << 5 | 16})})),
         4,
         1,
         {{76, 150, 29, 131}}});
    // With no masks, 16 bits means 5 bits each for red, green and blue. 0x7FFF is white, 0 is
    // black, and 0x7C00 is pure red at 76. Width 3 gives stride 4, so the fourth byte is 255.
    cases.push_back({"16 bits 5-5-5, BI_RGB",
                     fileOf(infoBytes({.width = 3, .height = 1, .bits = 16}), {},
                            paddedRows({px16({0x7FFF, 0x0000, 0x7C00})})),
                     4,
                     1,
                     {{255, 0, 76, 255}}});

    // Top-down: the first row in the file is the top row (engine row 2).
    cases.push_back(
        {"24 bits, top-down",
         fileOf(infoBytes({.width = 2, .height = -3, .bits = 24}), {},
                paddedRows({bgr24({{255, 0, 0}, {255, 0, 0}}), bgr24({{0, 255, 0}, {0, 255, 0}}),
                            bgr24({{0, 0, 255}, {0, 0, 0}})})),
         4,
         3,
         {{29, 0, 255, 255}, {150, 150, 255, 255}, {76, 76, 255, 255}}});
    // The first stored row {1, 2, 3, 4} is the top of a 2-row image, so it becomes engine row 1.
    cases.push_back({"8 bits, 256 colours, top-down",
                     fileOf(infoBytes({.width = 4, .height = -2}), greyPalette(),
                            paddedRows({{1, 2, 3, 4}, {5, 6, 7, 8}})),
                     4,
                     2,
                     {{5, 6, 7, 8}, {1, 2, 3, 4}}});

    // 4 bits, 16 colourful entries: entry i = (blue 17 i, green 255 - 17 i,
    // red 3 i); a pixel takes the blue byte. Width 5: a half-used last byte.
    {
        // Each byte holds two indices, high nibble first. Row 0's bytes 0x01 0x2F 0xE0 give 0, 1,
        // 2, 15, 14, which read as 0, 17, 34, 255, 238. The sixth nibble is ignored, and columns 5
        // to 7 of the 8-byte stride are 255.
        std::vector<std::array<uint8_t, 3>> entries;
        for (int i = 0; i < 16; ++i)
            entries.push_back({static_cast<uint8_t>(17 * i), static_cast<uint8_t>(255 - 17 * i),
                               static_cast<uint8_t>(3 * i)});
        // Row 1's bytes 0xA5 0x5A 0x3C give indices 10, 5, 5, 10, 3, which read as 170, 85, 85,
        // 170, 51.
        cases.push_back(
            {"4 bits, 16-entry palette",
             fileOf(infoBytes({.width = 5, .height = 2, .bits = 4}), palette4(entries),
                    paddedRows({{0x01, 0x2F, 0xE0}, {0xA5, 0x5A, 0x3C}})),
             8,
             2,
             {{0, 17, 34, 255, 238, 255, 255, 255}, {170, 85, 85, 170, 51, 255, 255, 255}}});
    }
    // Bits are read high first. 0xB2 0x40 gives 1011001001 for the 10 pixels, where 1 reads as
    // blue 220 and 0 as blue 30; the unused bits are dropped. Width 10 rounds to stride 12, padded
    // with 255.
    cases.push_back({"1 bit, 2-entry palette",
                     fileOf(infoBytes({.width = 10, .height = 1, .bits = 1}),
                            palette4({{30, 0, 0}, {220, 0, 0}}), paddedRows({{0xB2, 0x40}})),
                     12,
                     1,
                     {{220, 30, 220, 220, 30, 30, 220, 30, 30, 220, 255, 255}}});

    // Fewer than 256 entries: pixels start at bfOffBits (here after a gap),
    // not at 1078.
    cases.push_back({"8 bits, 16 colours, gap before the pixels",
                     fileOf(infoBytes({.width = 4, .height = 1, .coloursUsed = 16}),
                            greyPalette(16), paddedRows({{0, 5, 15, 9}}), {}, 6),
                     4,
                     1,
                     {{0, 5, 15, 9}}});
    // The offset is 14 + 108 + 1024 + 10 = 1156, so a reader that assumes 1078 would start inside
    // the 0xEE gap.
    cases.push_back({"8 bits, 256 colours, V4 header, gap before the pixels",
                     fileOf(infoBytes({.size = 108, .width = 4, .height = 1}), greyPalette(),
                            paddedRows({{3, 1, 4, 1}}), {}, 10),
                     4,
                     1,
                     {{3, 1, 4, 1}}});

    // 12-byte core header: 16-bit sizes, 3-byte palette entries.
    auto core = [](uint16_t w, uint16_t h, uint16_t bits) {
        // The core header is 12 bytes: size, 16-bit width and height, planes, bits, with no
        // compression field.
        Bytes b;
        addU32(b, 12);
        addU16(b, w);
        addU16(b, h);
        addU16(b, 1);
        addU16(b, bits);
        return b;
    };
    // Core palettes use 3-byte entries, so 16 entries take 48 bytes. Entry i has blue 10 i, and
    // bytes 0x12 0xF0 give indices 1, 2, 15, which read as 10, 20, 150.
    cases.push_back({"core header, 4 bits",
                     fileOf(
                         core(3, 1, 4),
                         [] {
                             Bytes p;
                             for (int i = 0; i < 16; ++i)
                                 p.insert(p.end(), {static_cast<uint8_t>(i * 10), 99, 99});
                             return p;
                         }(),
                         paddedRows({{0x12, 0xF0}})),
                     4,
                     1,
                     {{10, 20, 150, 255}}});
    // The 24-bit pixels still read as luminance: red gives 76 and (10, 20, 30) gives 18.
    cases.push_back({"core header, 24 bits",
                     fileOf(core(2, 1, 24), {}, paddedRows({bgr24({{255, 0, 0}, {10, 20, 30}})})),
                     4,
                     1,
                     {{76, 18, 255, 255}}});
    return cases;
}

// Every case reuses the same file name, so each write replaces the previous case's file.
TEST_F(BmpFiles, ReadsOtherKindsAsGreyLevels) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        const fs::path file = path("kind.bmp");
        writeAll(file, c.file);
        const RVImageHandle image = RVReadBitmap(file.c_str());
        ASSERT_NE(image, 0);
        int32_t stride = -1, height = -1;
        RVGetImageSize(image, &stride, &height);
        EXPECT_EQ(stride, c.stride);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(engineRows(image), c.rows);
        // The image is of the engine's own kind: grey ramp, width from the file.
        const rv::EngineImage* img = rv::findImage(image);
        // Byte 14 of the engine header is the bit depth, and the colour table starts at byte 40.
        // Entry 200's blue byte being 200 shows the grey ramp was kept.
        EXPECT_EQ(img->header[14], 8);
        EXPECT_EQ(img->header[40 + 4 * 200], 200);
        RVFreeImage(image);
    }
}

// Run-length codes with random bytes changed and random cuts: every file
// gives a picture of the declared size or no picture, and no code ever
// writes outside it (the ASan build checks every byte).
TEST_F(BmpFiles, MutatedRunLengthCodesStayInsideThePicture) {
    // Entry i is i × 0x111111, stored little-endian, so blue, green and red are each 17 i. For
    // example, 15 gives 255. grey256 likewise gives i in each channel.
    Bytes grey16;
    for (uint32_t i = 0; i < 16; ++i) addU32(grey16, i * 0x111111u);
    Bytes grey256;
    for (uint32_t i = 0; i < 256; ++i) addU32(grey256, i * 0x010101u);
    // Runs, stored indices (odd and even), a delta, row ends and an end.
    const Bytes codes = {3, 7, 0, 3, 1, 2,    3, 0, 0, 2, 1, 1, 2, 9, 0, 0, 0, 4,
                         5, 6, 7, 8, 9, 0x21, 0, 0, 4, 1, 0, 0, 7, 3, 0, 0, 0, 1};
    // A fixed seed makes all 1000 mutated files repeat exactly from run to run.
    std::mt19937 rng(11);
    const fs::path file = path("mutated.bmp");
    for (const uint16_t bits : {uint16_t{8}, uint16_t{4}}) {
        // Width 7 gives stride 8, so column 7 of every row is padding that no code may reach.
        // Compression 1 goes with 8 bits and 2 with 4 bits.
        const Info info{.width = 7, .height = 5, .bits = bits, .compression = bits == 8 ? 1u : 2u};
        for (int round = 0; round < 500; ++round) {
            Bytes mutated = codes;
            // Between 1 and 6 random bytes are replaced, since k runs from rng() % 6 down to 0.
            // The codes are then cut to any length from 0 to their full size.
            for (int k = rng() % 6; k >= 0; --k)
                mutated[rng() % mutated.size()] = static_cast<uint8_t>(rng());
            mutated.resize(rng() % (mutated.size() + 1));
            writeAll(file, fileOf(infoBytes(info), bits == 8 ? grey256 : grey16, mutated));
            const RVImageHandle image = RVReadBitmap(file.c_str());
            // Damaged codes must still yield an image; only its contents may differ.
            ASSERT_NE(image, 0);
            int32_t stride = 0, height = 0;
            RVGetImageSize(image, &stride, &height);
            EXPECT_EQ(stride, 8);
            EXPECT_EQ(height, 5);
            const rv::EngineImage* img = rv::findImage(image);
            // Padding starts white, and the 255 check catches any run or delta that runs past the
            // last column.
            for (int32_t y = 0; y < 5; ++y)
                EXPECT_EQ(img->row(y)[7], 255);  // padding never written
            RVFreeImage(image);
        }
    }
}

// --- the damaged-file corpus ---

struct Probe {
    // x indexes bytes within the full stride, so padding columns can be probed too.
    int32_t x, row;  // row: engine row, 0 at the bottom
    uint8_t value;
};
// Each row names a file in the corpus folder and states whether the reader must refuse it or which
// size and pixels it must yield.
struct CorpusCase {
    const char* file;
    // No value: the reader refuses the file. Otherwise the image it makes.
    std::optional<std::pair<int32_t, int32_t>> strideHeight;
    std::vector<Probe> probes;
};

const std::vector<CorpusCase>& corpus() {
    // A function-local static is built once, so repeated corpus() calls, such as the begin and end
    // pair below, refer to the same vector.
    static const std::vector<CorpusCase> cases = {
        // Refused.
        {"empty.bmp", {}, {}},
        {"not_a_bmp.bmp", {}, {}},
        {"file_header_cut.bmp", {}, {}},
        {"info_header_cut.bmp", {}, {}},
        {"palette_cut.bmp", {}, {}},
        {"header_size_unknown.bmp", {}, {}},
        {"header_size_huge.bmp", {}, {}},
        {"width_negative.bmp", {}, {}},
        {"width_huge.bmp", {}, {}},
        {"size_4gib.bmp", {}, {}},
        {"size_over_1gib.bmp", {}, {}},
        {"height_int_min.bmp", {}, {}},
        {"file_rows_over_1gib.bmp", {}, {}},
        {"planes_zero.bmp", {}, {}},
        {"depth_0.bmp", {}, {}},
        {"depth_2.bmp", {}, {}},
        {"depth_7.bmp", {}, {}},
        {"depth_64.bmp", {}, {}},
        {"rle8_top_down.bmp", {}, {}},
        {"rle8_depth_4.bmp", {}, {}},
        {"rle4_depth_8.bmp", {}, {}},
        {"jpeg.bmp", {}, {}},
        {"png.bmp", {}, {}},
        {"bitfields_24.bmp", {}, {}},
        {"compression_unknown.bmp", {}, {}},
        {"colours_used_huge.bmp", {}, {}},
        {"colours_used_257.bmp", {}, {}},
        {"offset_past_end.bmp", {}, {}},
        {"offset_into_header.bmp", {}, {}},
        {"offset_inside_palette.bmp", {}, {}},
        {"masks_cut.bmp", {}, {}},
        {"mask_gappy.bmp", {}, {}},
        {"mask_16_too_wide.bmp", {}, {}},
        {"core_cut.bmp", {}, {}},
        {"core_depth_16.bmp", {}, {}},
        // Readable. Pixel (x, row) of the engine layout files is 10 x + row.
        {"rows_cut.bmp",  // 8 + 4 pixel bytes present, the rest white
         std::pair{8, 4},
         {{0, 0, 0}, {7, 0, 70}, {0, 1, 1}, {3, 1, 31}, {4, 1, 255}, {0, 3, 255}, {7, 3, 255}}},
        {"offset_ignored.bmp", std::pair{8, 4}, {{0, 0, 0}, {5, 2, 52}, {7, 3, 73}}},
        {"width_zero.bmp", std::pair{0, 5}, {}},
        {"surplus_bytes.bmp", std::pair{4, 2}, {{0, 0, 76}, {2, 0, 76}, {3, 0, 255}, {1, 1, 29}}},
        {"index_beyond_palette.bmp",  // indices 0, 1, 5, 15; entries beyond 1 read as entry 0
         std::pair{4, 1},
         {{0, 0, 40}, {1, 0, 200}, {2, 0, 40}, {3, 0, 40}}},
        {"offset_at_end.bmp", std::pair{4, 2}, {{0, 0, 255}, {2, 1, 255}}},
        // Run-length codes; every pixel a code does not reach is white.
        {"rle8.bmp", std::pair{4, 4}, {{0, 0, 7}, {3, 0, 7}, {0, 1, 255}, {3, 3, 255}}},
        {"rle4.bmp", std::pair{4, 4}, {{0, 0, 7}, {1, 0, 9}, {2, 0, 7}, {3, 0, 9}, {0, 1, 255}}},
        {"rle8_run_past_row.bmp",  // the run's last two pixels are dropped, not wrapped
         std::pair{4, 2},
         {{0, 0, 9}, {3, 0, 9}, {0, 1, 5}, {1, 1, 5}, {2, 1, 255}}},
        {"rle8_delta_skips.bmp",
         std::pair{4, 2},
         {{0, 0, 3}, {1, 0, 255}, {3, 0, 255}, {0, 1, 255}, {1, 1, 255}, {2, 1, 8}, {3, 1, 255}}},
        {"rle8_delta_past_row.bmp",
         std::pair{4, 2},
         {{0, 0, 255}, {3, 0, 255}, {0, 1, 4}, {1, 1, 4}, {2, 1, 255}}},
        {"rle8_delta_past_end.bmp", std::pair{4, 2}, {{0, 0, 3}, {2, 0, 255}, {2, 1, 255}}},
        {"rle8_delta_cut.bmp", std::pair{4, 1}, {{0, 0, 7}, {1, 0, 255}}},
        {"rle8_no_end.bmp",
         std::pair{4, 3},
         {{0, 0, 1}, {1, 0, 1}, {2, 0, 255}, {2, 1, 2}, {3, 1, 255}, {0, 2, 255}}},
        {"rle8_rows_past_end.bmp", std::pair{4, 1}, {{0, 0, 6}, {1, 0, 255}}},
        {"rle8_absolute_past_row.bmp",
         std::pair{4, 2},
         {{0, 0, 1}, {3, 0, 4}, {0, 1, 9}, {1, 1, 255}}},
        {"rle8_absolute_cut.bmp", std::pair{4, 1}, {{0, 0, 10}, {1, 0, 20}, {2, 0, 255}}},
        {"rle8_no_codes.bmp", std::pair{4, 2}, {{0, 0, 255}, {3, 1, 255}}},
        {"rle4_absolute_odd.bmp",
         std::pair{4, 2},
         {{0, 0, 1},
          {1, 0, 2},
          {2, 0, 3},
          {3, 0, 255},
          {0, 1, 4},
          {1, 1, 5},
          {2, 1, 4},
          {3, 1, 5}}},
        {"rle4_absolute_cut.bmp",  // five indices announced, two present
         std::pair{8, 1},
         {{0, 0, 10}, {1, 0, 11}, {2, 0, 255}, {5, 0, 255}}},
        {"rows_cut_24.bmp",  // row 1 holds one whole pixel
         std::pair{4, 2},
         {{0, 0, 76}, {2, 0, 76}, {0, 1, 29}, {1, 1, 255}, {2, 1, 255}}},
    };
    return cases;
}

// Files come from the bmp folder under RUVEL_TEST_DATA, and a missing file fails the case before
// any reading.
TEST(BmpCorpus, DamagedFilesGiveNoImageOrTheImageTheyHold) {
    for (const CorpusCase& c : corpus()) {
        SCOPED_TRACE(c.file);
        const std::string file = std::string(RUVEL_TEST_DATA) + "/bmp/" + c.file;
        ASSERT_TRUE(fs::exists(file));
        const RVImageHandle image = RVReadBitmap(file.c_str());
        if (!c.strideHeight) {
            EXPECT_EQ(image, 0);
            continue;
        }
        ASSERT_NE(image, 0);
        int32_t stride = -1, height = -1;
        RVGetImageSize(image, &stride, &height);
        EXPECT_EQ(stride, c.strideHeight->first);
        EXPECT_EQ(height, c.strideHeight->second);
        const rv::EngineImage* img = rv::findImage(image);
        // Pixel storage exists exactly when the image has bytes. For example, width_zero's 0 × 5
        // image must have none.
        EXPECT_EQ(img->pixels == nullptr, stride * height == 0);
        for (const Probe& p : c.probes)
            EXPECT_EQ(img->row(p.row)[p.x], p.value) << "at " << p.x << ", " << p.row;
        RVFreeImage(image);
    }
}

// Every file of the corpus folder has a row in the table above.
TEST(BmpCorpus, EveryCorpusFileIsListed) {
    // Only .bmp files are counted. Each must match a row by name, and the final count check also
    // fails when the table lists a file that is not in the folder.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(std::string(RUVEL_TEST_DATA) + "/bmp")) {
        if (e.path().extension() != ".bmp") continue;
        ++files;
        const std::string name = e.path().filename();
        EXPECT_TRUE(std::any_of(corpus().begin(), corpus().end(), [&](const CorpusCase& c) {
            return name == c.file;
        })) << name;
    }
    EXPECT_EQ(files, corpus().size());
}

}  // namespace
