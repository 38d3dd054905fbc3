// Grey pixels in from and out to the caller's rows (top row first).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image_store.h"
#include "ruvel/engine.h"

namespace {

TEST(Pixels, RowsGoInTopFirstAndThePaddingIsWhite) {
    // 5 x 3 picture in rows of 8 bytes; the bytes past the width are junk the
    // engine must not take.
    const int32_t width = 5, height = 3, rowBytes = 8;
    // Every byte starts as 7, so any padding byte the engine took from the caller would show up as
    // 7 instead of 255.
    std::vector<uint8_t> rows(rowBytes * height, 7);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) rows[r * rowBytes + x] = static_cast<uint8_t>(10 * r + x);

    const RVImageHandle h = RVCreateImageFromPixels(width, height, rows.data(), rowBytes);
    ASSERT_NE(h, 0);
    const rv::EngineImage* img = rv::findImage(h);
    // A width of 5 gets a stride of 8 here, so each row has three padding bytes that the loop
    // below checks.
    ASSERT_EQ(img->stride, 8);
    EXPECT_EQ(img->width, 5);
    for (int r = 0; r < height; ++r) {
        // The engine keeps rows bottom first: caller row r is engine row height - 1 - r, so caller
        // row 0 is engine row 2.
        const uint8_t* engineRow = img->row(height - 1 - r);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(engineRow[x], x < width ? 10 * r + x : 255) << r << "," << x;
    }

    // Out again, top row first, into wider rows: the stride is copied and the
    // bytes past it are left alone.
    std::vector<uint8_t> out(10 * height, 1);
    // With rows of 10 bytes, bytes 0-4 are the pixels, bytes 5-7 are the white padding of the
    // 8-byte stride, and bytes 8-9 keep their 1.
    ASSERT_EQ(RVGetImagePixels(h, out.data(), 10), 0);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(out[r * 10 + x], x < width ? 10 * r + x : x < 8 ? 255 : 1) << r << "," << x;
    RVFreeImage(h);
}

TEST(Pixels, BadArgumentsMakeNothingAndCopyNothing) {
    const uint8_t some[16] = {};
    struct In {
        const char* what;
        int32_t width, height;
        const uint8_t* pixels;
        int32_t rowBytes;
    };
    // Each entry must return the null handle; the last two are sizes too large for the engine to
    // make.
    const In refused[] = {
        {"negative width", -1, 2, some, 4},
        {"negative height", 2, -1, some, 4},
        {"rows narrower than the width", 4, 2, some, 3},
        {"negative row bytes", 0, 2, some, -4},
        {"null pixels", 2, 2, nullptr, 4},
        {"over the engine's size limit", 65536, 65536, some, 65536},
        {"width at the top of int32", INT32_MAX, 1, some, INT32_MAX},
    };
    for (const In& c : refused)
        EXPECT_EQ(RVCreateImageFromPixels(c.width, c.height, c.pixels, c.rowBytes), 0) << c.what;

    // An empty picture needs no pixels.
    const RVImageHandle empty = RVCreateImageFromPixels(0, 3, nullptr, 0);
    EXPECT_NE(empty, 0);
    // An image of width 0 has no bytes, so a null buffer with 0 row bytes still succeeds.
    EXPECT_EQ(RVGetImagePixels(empty, nullptr, 0), 0);
    RVFreeImage(empty);

    const RVImageHandle h = RVCreateImage(6, 2);  // stride 8
    std::vector<uint8_t> out(32, 9);
    // Row bytes of 7 are below the stride of 8, so the call fails before it writes anything.
    EXPECT_EQ(RVGetImagePixels(h, out.data(), 7), -1);  // narrower than the stride
    EXPECT_EQ(RVGetImagePixels(h, nullptr, 8), -1);
    EXPECT_EQ(RVGetImagePixels(0, out.data(), 8), -1);
    RVFreeImage(h);
    EXPECT_EQ(RVGetImagePixels(h, out.data(), 8), -1);  // freed
    // None of the failed calls above wrote into the buffer.
    EXPECT_EQ(out, std::vector<uint8_t>(32, 9));
}

TEST(Pixels, ABandOfRowsComesOutAsTheWholeImageDoes) {
    std::vector<uint8_t> rows(8 * 5);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i);
    const RVImageHandle h = RVCreateImageFromPixels(8, 5, rows.data(), 8);
    struct Band {
        int32_t first, count;
        int32_t result;
    };
    // Each band is {first, count, result}. {5, 0} is an empty band at the end and succeeds; {3, 3}
    // would reach row 6 and {6, 0} starts past the last row, so both fail.
    const Band bands[] = {{0, 5, 0},   {1, 3, 0},  {4, 1, 0},   {5, 0, 0},
                          {-1, 2, -1}, {3, 3, -1}, {2, -1, -1}, {6, 0, -1}};
    for (const Band& b : bands) {
        std::vector<uint8_t> out(8 * 5, 1);
        EXPECT_EQ(RVGetImageRows(h, b.first, b.count, out.data(), 8), b.result)
            << b.first << "+" << b.count;
        // A successful band copies 8 * count bytes starting at caller row first, so {1, 3} gives
        // rows[8..31]; the bytes after that keep their 1.
        const std::size_t copied = b.result == 0 ? static_cast<std::size_t>(8 * b.count) : 0;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], i < copied ? rows[8 * b.first + i] : 1) << b.first << "+" << b.count;
    }
    RVFreeImage(h);
}

}  // namespace
