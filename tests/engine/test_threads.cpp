// Calls on different images from different threads: each thread's scratch
// buffers and generator are its own, so a page drawn on a worker thread has
// exactly the pixels it has when drawn alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "ruvel/engine.h"

namespace {

std::vector<uint8_t> pixelsOf(RVImageHandle image) {
    int32_t w = 0, h = 0;
    RVGetImageSize(image, &w, &h);
    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(w) * h);
    std::vector<uint32_t> row(static_cast<std::size_t>(w));
    for (int32_t y = 0; y < h; ++y) {
        RVSurface surface{row.data(), w, 1, w * 4};
        RVDispImage(&surface, 0, 0, w, 1, image, 0, y);
        for (uint32_t c : row) out.push_back(static_cast<uint8_t>(c & 0xFF));
    }
    return out;
}

// One page of work that touches every piece of per-thread state: grey marks
// converted, rays searched with spread (the generator), wedges and wide lines
// drawn (the scratch buffers, sized differently for every page). The page's
// variant changes its size and its seed.
std::vector<uint8_t> drawPage(int variant) {
    const int32_t w = 240 + 37 * variant, h = 180 + 23 * variant;
    const RVImageHandle picture = RVCreateImage(w, h);
    const RVImageHandle marker = RVCreateImage(w, h);
    const RVImageHandle result = RVCreateImage(w, h);
    const int32_t cx = w / 2 + variant, cy = h / 2 - variant;
    RVFillRectangle(picture, cx, cy, cx, cy, 100);  // the centre mark
    RVDrawLine(picture, cx - 40, cy - 30, cx + 40, cy - 30, 200, 3);
    RVDrawLine(picture, cx - 40, cy + 30, cx + 40, cy + 30, 200, 3);
    RVDrawLine(picture, cx - 40 + variant, cy - 30, cx - 40, cy + 30, 200, 2);
    RVDrawLine(picture, 2, 2, w - 3, 2, 230, 4 + variant);
    RVDrawLine(picture, 2, h - 3, w - 3, h - 3, 230, 4);
    int32_t foundX = 0, foundY = 0;
    RVConvStartEnd(picture, marker, &foundX, &foundY);

    RVSeedRandom(1000u + static_cast<uint32_t>(variant));
    for (int a = 0; a < 360; a += 3) {
        int32_t sx = 0, sy = 0, ex = 0, ey = 0;
        if (RVSearchAngleLine(marker, foundX, foundY, a + 0.25 * variant, &sx, &sy, &ex, &ey, 6,
                              9) == 1)
            RVDrawWedge(result, sx, sy, ex + 2, ey - 2, ex - 2, ey + 2, 0);
    }
    std::vector<uint8_t> out = pixelsOf(result);
    const std::vector<uint8_t> marks = pixelsOf(marker);
    out.insert(out.end(), marks.begin(), marks.end());
    RVFreeImage(picture);
    RVFreeImage(marker);
    RVFreeImage(result);
    return out;
}

TEST(EngineThreads, PagesDrawnOnManyThreadsMatchThePagesDrawnAlone) {
    constexpr int kThreads = 4, kRounds = 3;
    std::vector<std::vector<uint8_t>> alone;
    for (int v = 0; v < kThreads; ++v) alone.push_back(drawPage(v));
    ASSERT_EQ(drawPage(0), alone[0]);  // a page is repeatable on one thread

    std::vector<std::vector<std::vector<uint8_t>>> seen(kThreads,
                                                        std::vector<std::vector<uint8_t>>(kRounds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int r = 0; r < kRounds; ++r) seen[t][r] = drawPage(t);
            RVSettle();  // this thread's scratch only
        });
    for (std::thread& th : threads) th.join();

    for (int t = 0; t < kThreads; ++t)
        for (int r = 0; r < kRounds; ++r) EXPECT_EQ(seen[t][r], alone[t]) << t << "/" << r;
}

TEST(EngineThreads, TheSeedDecidesTheSpreadOfTheSearch) {
    const RVImageHandle marker = RVCreateImage(200, 50);
    RVFillRectangle(marker, 20, 0, 25, 49, 0);
    RVFillRectangle(marker, 150, 0, 160, 49, 128);
    auto ends = [&](uint32_t seed) {
        RVSeedRandom(seed);
        std::vector<int32_t> out;
        for (int i = 0; i < 20; ++i) {
            int32_t sx = 0, sy = 0, ex = 0, ey = 0;
            EXPECT_EQ(RVSearchAngleLine(marker, 5, 25, 0.0, &sx, &sy, &ex, &ey, 10, 10), 1);
            out.push_back(sx);
            out.push_back(ex);
        }
        return out;
    };
    const std::vector<int32_t> first = ends(7);
    EXPECT_EQ(ends(7), first);
    EXPECT_NE(ends(8), first);
    // Another thread's draws do not move this thread's sequence.
    RVSeedRandom(7);
    std::vector<int32_t> interleaved;
    for (int i = 0; i < 20; ++i) {
        std::thread([] {
            RVSeedRandom(99);
            int32_t a = 0, b = 0, c = 0, d = 0;
            const RVImageHandle m = RVCreateImage(60, 10);
            RVFillRectangle(m, 10, 0, 12, 9, 0);
            RVSearchAngleLine(m, 0, 5, 0.0, &a, &b, &c, &d, 5, 5);
            RVFreeImage(m);
        }).join();
        int32_t sx = 0, sy = 0, ex = 0, ey = 0;
        RVSearchAngleLine(marker, 5, 25, 0.0, &sx, &sy, &ex, &ey, 10, 10);
        interleaved.push_back(sx);
        interleaved.push_back(ex);
    }
    EXPECT_EQ(interleaved, first);
    RVFreeImage(marker);
}

}  // namespace
