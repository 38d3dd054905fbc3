// Screen transfer into a 32-bit surface: placement, the copied rectangle,
// clipping on every side, and what is left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image_store.h"
#include "ruvel/engine.h"

namespace {

constexpr uint32_t kUntouched = 0x12345678;

// A surface of w x h pixels whose rows are 2 pixels longer than needed, so a
// wrong row pitch shows.
struct Surface {
    Surface(int32_t w, int32_t h)
        : pitch(w + 2), pixels(static_cast<std::size_t>(pitch) * h, kUntouched) {
        s = RVSurface{pixels.data(), w, h, pitch * 4};
    }
    uint32_t at(int32_t x, int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * pitch + x];
    }
    int32_t pitch;
    std::vector<uint32_t> pixels;
    RVSurface s{};
};

// 8 x 5 image (width 6, stride 8). Seen from the top, pixel (c, r) holds
// 10 r + c + 1; engine row = 4 - r.
RVImageHandle numberedImage() {
    const RVImageHandle h = RVCreateImage(6, 5);
    rv::EngineImage* img = rv::findImage(h);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c) img->row(4 - r)[c] = static_cast<uint8_t>(10 * r + c + 1);
    return h;
}

uint32_t grey(int g) {
    return 0xFF000000u | static_cast<uint32_t>(g) * 0x010101u;
}

struct DispCase {
    const char* name;
    int32_t x, y, w, h, sx, sy;
    int32_t surfaceW, surfaceH;
};

// Expected surface after the call, computed pixel by pixel from the rules:
// surface (x + i, y + j) <- image (sx + i, sy + j from the top) for
// 0 <= i < min(w, 8), 0 <= j < min(h, 5), when both lie inside.
std::vector<uint32_t> expectedSurface(const DispCase& c, int32_t pitch) {
    std::vector<uint32_t> out(static_cast<std::size_t>(pitch) * c.surfaceH, kUntouched);
    const int32_t cw = std::min(c.w, 8), ch = std::min(c.h, 5);
    for (int32_t j = 0; j < ch; ++j)
        for (int32_t i = 0; i < cw; ++i) {
            const int64_t dx = int64_t{c.x} + i, dy = int64_t{c.y} + j;
            const int64_t col = int64_t{c.sx} + i, row = int64_t{c.sy} + j;
            if (dx < 0 || dy < 0 || dx >= c.surfaceW || dy >= c.surfaceH) continue;
            if (col < 0 || row < 0 || col >= 8 || row >= 5) continue;
            out[static_cast<std::size_t>(dy * pitch + dx)] =
                grey(static_cast<int>(10 * row + col + 1));
        }
    return out;
}

TEST(DispImage, CopiesTheClippedRectangle) {
    const RVImageHandle image = numberedImage();
    const DispCase cases[] = {
        {"whole image at the origin", 0, 0, 8, 5, 0, 0, 12, 9},
        {"w and h beyond the image copy only stride x height", 2, 3, 100, 100, 0, 0, 12, 9},
        {"part of the image from an offset", 1, 1, 3, 2, 4, 2, 12, 9},
        {"source offset runs past the right and bottom", 0, 0, 8, 5, 5, 3, 12, 9},
        {"negative source offset", 0, 0, 8, 5, -2, -1, 12, 9},
        {"negative x and y", -3, -2, 8, 5, 0, 0, 12, 9},
        {"cut by the right and bottom edges", 9, 7, 8, 5, 0, 0, 12, 9},
        {"surface smaller than the image", -1, -1, 8, 5, 0, 0, 4, 3},
        {"wholly outside on the right", 12, 0, 8, 5, 0, 0, 12, 9},
        {"wholly outside above", 0, -5, 8, 5, 0, 0, 12, 9},
        {"zero width", 0, 0, 0, 5, 0, 0, 12, 9},
        {"negative height", 0, 0, 8, -4, 0, 0, 12, 9},
        {"far away coordinates", INT32_MAX - 2, INT32_MIN + 1, 8, 5, INT32_MIN, INT32_MAX, 12, 9},
    };
    for (const DispCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(c.surfaceW, c.surfaceH);
        EXPECT_EQ(RVDispImage(&surface.s, c.x, c.y, c.w, c.h, image, c.sx, c.sy), 0);
        EXPECT_EQ(surface.pixels, expectedSurface(c, surface.pitch));
    }
    RVFreeImage(image);
}

// Golden pixels for the orientation: the image's top-left pixel (engine row
// height - 1) lands at (x, y), grey g as 0xFFgggggg.
TEST(DispImage, TopRowFirstAsOpaqueGrey) {
    const RVImageHandle image = RVCreateImage(4, 2);
    rv::EngineImage* img = rv::findImage(image);
    const uint8_t bottom[4] = {0, 1, 2, 3};
    const uint8_t top[4] = {200, 201, 202, 255};
    std::copy(bottom, bottom + 4, img->row(0));
    std::copy(top, top + 4, img->row(1));
    Surface surface(6, 4);
    RVDispImage(&surface.s, 1, 1, 4, 2, image, 0, 0);
    EXPECT_EQ(surface.at(1, 1), 0xFFC8C8C8u);
    EXPECT_EQ(surface.at(4, 1), 0xFFFFFFFFu);
    EXPECT_EQ(surface.at(1, 2), 0xFF000000u);
    EXPECT_EQ(surface.at(4, 2), 0xFF030303u);
    EXPECT_EQ(surface.at(0, 1), kUntouched);
    EXPECT_EQ(surface.at(5, 2), kUntouched);
    EXPECT_EQ(surface.at(1, 3), kUntouched);
    RVFreeImage(image);
}

TEST(DispImage, DrawsNothingWithoutImageOrSurface) {
    const RVImageHandle image = numberedImage();
    Surface surface(8, 8);
    const std::vector<uint32_t> before = surface.pixels;
    EXPECT_EQ(RVDispImage(&surface.s, 0, 0, 8, 5, 0, 0, 0), 0);
    EXPECT_EQ(RVDispImage(&surface.s, 0, 0, 8, 5, 424242, 0, 0), 0);
    EXPECT_EQ(RVDispImage(nullptr, 0, 0, 8, 5, image, 0, 0), 0);

    const RVImageHandle freed = numberedImage();
    RVFreeImage(freed);
    EXPECT_EQ(RVDispImage(&surface.s, 0, 0, 8, 5, freed, 0, 0), 0);

    const RVImageHandle empty = RVCreateImage(0, 5);
    EXPECT_EQ(RVDispImage(&surface.s, 0, 0, 8, 5, empty, 0, 0), 0);
    EXPECT_EQ(surface.pixels, before);

    // A row pitch shorter than the surface's width is refused.
    RVSurface bad = surface.s;
    bad.bytesPerLine = 4 * 8 - 4;
    EXPECT_EQ(RVDispImage(&bad, 0, 0, 8, 5, image, 0, 0), 0);
    EXPECT_EQ(surface.pixels, before);
    RVFreeImage(empty);
    RVFreeImage(image);
}

}  // namespace
