// Image records, handles and the scratch buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image_store.h"
#include "ruvel/engine.h"
#include "scratch.h"

namespace {

// Header fields are stored little-endian, so the lowest byte comes first; u16At reads two bytes
// the same way.
uint32_t u32At(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t u16At(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// RVGetImageSize reports the stride, not the width asked for, as its width. For example, 101
// rounds up to 104 and 5 to 8, while 0 stays 0.
TEST(Images, StrideIsTheWidthRoundedUpToFour) {
    struct Case {
        int32_t width, height, stride;
    };
    const Case cases[] = {{0, 3, 0}, {1, 1, 4}, {2, 5, 4},       {3, 2, 4},
                          {4, 2, 4}, {5, 1, 8}, {101, 100, 104}, {104, 7, 104}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const RVImageHandle h = RVCreateImage(c.width, c.height);
        ASSERT_NE(h, 0);
        int32_t w = -1, ht = -1;
        RVGetImageSize(h, &w, &ht);
        EXPECT_EQ(w, c.stride);
        EXPECT_EQ(ht, c.height);
        const rv::EngineImage* img = rv::findImage(h);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->width, c.width);  // kept for the header and the default centre
        RVFreeImage(h);
    }
}

TEST(Images, NewImageIsWhiteWithItsHeaderAndGreyColourTable) {
    const RVImageHandle h = RVCreateImage(101, 100);
    const rv::EngineImage* img = rv::findImage(h);
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->pixels, nullptr);
    // 10400 bytes is stride 104 times 100 rows, so the padding columns are white too.
    for (std::size_t i = 0; i < 10400; ++i) ASSERT_EQ(img->pixels[i], 255) << i;

    const uint8_t* hd = img->header.data();
    // 1064 bytes is the 40-byte header followed by 256 colour-table entries of four bytes each.
    EXPECT_EQ(img->header.size(), 1064u);
    EXPECT_EQ(u32At(hd + 0), 40u);   // biSize
    EXPECT_EQ(u32At(hd + 4), 101u);  // biWidth: the width asked for, not the stride
    EXPECT_EQ(u32At(hd + 8), 100u);  // biHeight: positive, bottom-up
    EXPECT_EQ(u16At(hd + 12), 1);    // biPlanes
    EXPECT_EQ(u16At(hd + 14), 8);    // biBitCount
    EXPECT_EQ(u32At(hd + 16), 0u);   // BI_RGB
    EXPECT_EQ(u32At(hd + 20), 0u);   // biSizeImage
    EXPECT_EQ(u32At(hd + 24), 24000u);
    EXPECT_EQ(u32At(hd + 28), 24000u);
    EXPECT_EQ(u32At(hd + 32), 0u);
    EXPECT_EQ(u32At(hd + 36), 0u);
    // Entry i holds (i, i, i, 0), so a pixel's byte value is its own grey level.
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = hd + 40 + 4 * i;
        ASSERT_EQ(e[0], i);
        ASSERT_EQ(e[1], i);
        ASSERT_EQ(e[2], i);
        ASSERT_EQ(e[3], 0);
    }
    EXPECT_EQ(std::vector<uint8_t>(hd + 40 + 4 * 128, hd + 40 + 4 * 129),
              (std::vector<uint8_t>{128, 128, 128, 0}));
    RVFreeImage(h);

    // A 1 x 1 image still has a stride of 4, so byteCount is 4 and all four bytes start white.
    const RVImageHandle tiny = RVCreateImage(1, 1);
    const rv::EngineImage* t = rv::findImage(tiny);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->byteCount(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->pixels[i], 255);
    RVFreeImage(tiny);
}

// A zero side still yields a live handle, but with no pixel block. For example, width 50 is still
// reported as its stride of 52.
TEST(Images, ZeroSizedImagesHaveNoPixels) {
    struct Case {
        int32_t width, height, reportedWidth, reportedHeight;
    };
    const Case cases[] = {{0, 50, 0, 50}, {50, 0, 52, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const RVImageHandle h = RVCreateImage(c.width, c.height);
        ASSERT_NE(h, 0);
        EXPECT_EQ(rv::findImage(h)->pixels, nullptr);
        RVClearImage(h);  // nothing to clear
        int32_t w = -1, ht = -1;
        RVGetImageSize(h, &w, &ht);
        EXPECT_EQ(w, c.reportedWidth);
        EXPECT_EQ(ht, c.reportedHeight);
        RVFreeImage(h);
        // Once an image is freed, its handle no longer finds a record.
        EXPECT_EQ(rv::findImage(h), nullptr);
    }
}

TEST(Images, ClearAndCopy) {
    // Byte i is i * 7 wrapping at 256, so byte 3 is 21. The whole image is 8 x 3 = 24 bytes.
    const RVImageHandle a = RVCreateImage(6, 3);  // stride 8
    const RVImageHandle b = RVCreateImage(6, 3);
    rv::EngineImage* ia = rv::findImage(a);
    for (std::size_t i = 0; i < ia->byteCount(); ++i) ia->pixels[i] = static_cast<uint8_t>(i * 7);
    // The first argument is the source and the second the target.
    RVCopyImage(a, b);
    const rv::EngineImage* ib = rv::findImage(b);
    EXPECT_EQ(std::memcmp(ia->pixels.get(), ib->pixels.get(), 24), 0);
    RVClearImage(a);
    for (std::size_t i = 0; i < ia->byteCount(); ++i) ASSERT_EQ(ia->pixels[i], 255);
    // Clearing a leaves b at 21, so b has its own pixel storage.
    EXPECT_EQ(ib->pixels[3], 21);  // the copy is independent
    // A smaller target takes only what it holds.
    const RVImageHandle small = RVCreateImage(4, 1);
    RVCopyImage(b, small);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rv::findImage(small)->pixels[i], ib->pixels[i]);
    RVFreeImage(a);
    RVFreeImage(b);
    RVFreeImage(small);
}

// Each refused size returns the handle 0. INT32_MAX fails because rounding it up to a multiple of
// four would overflow.
TEST(Images, UnknownFreedAndNegativeArgumentsAreIgnored) {
    EXPECT_EQ(RVCreateImage(-1, 5), 0);
    EXPECT_EQ(RVCreateImage(5, -1), 0);
    EXPECT_EQ(RVCreateImage(INT32_MIN, INT32_MIN), 0);
    EXPECT_EQ(RVCreateImage(INT32_MAX, 1), 0);    // stride would overflow
    EXPECT_EQ(RVCreateImage(100000, 100000), 0);  // beyond the largest pixel block

    const RVImageHandle live = RVCreateImage(8, 2);
    const RVImageHandle freed = RVCreateImage(8, 2);
    RVFreeImage(freed);
    RVFreeImage(freed);  // twice: still nothing
    // None of these handles is live: 0, a negative value, a handle freed twice and a value never
    // handed out. Every call must leave its out-values and the live image alone.
    for (const RVImageHandle bad :
         {RVImageHandle{0}, RVImageHandle{-3}, freed, RVImageHandle{1 << 30}}) {
        SCOPED_TRACE(bad);
        int32_t w = 77, h = 88;
        RVGetImageSize(bad, &w, &h);
        EXPECT_EQ(w, 77);
        EXPECT_EQ(h, 88);
        RVClearImage(bad);
        RVFreeImage(bad);
        RVCopyImage(bad, live);
        RVCopyImage(live, bad);
        RVReductImage(bad, live, 2);
        RVReductImage(live, bad, 2);
        RVComposeAndReductImage(live, bad, live, 1);
        int32_t cx = 5, cy = 6;
        RVConvStartEnd(bad, live, &cx, &cy);
        EXPECT_EQ(cx, 5);
        EXPECT_EQ(cy, 6);
        EXPECT_EQ(RVSearchAngleLine(bad, 0, 0, 0.0, &cx, &cy, &w, &h, 0, 0), 0);
    }
    // Null out-pointers are skipped one by one.
    int32_t h = 0;
    RVGetImageSize(live, nullptr, &h);
    EXPECT_EQ(h, 2);
    int32_t w = 0;
    RVGetImageSize(live, &w, nullptr);
    EXPECT_EQ(w, 8);
    // The live image is still all white, so no call made with a bad handle wrote into it.
    const rv::EngineImage* img = rv::findImage(live);
    for (std::size_t i = 0; i < img->byteCount(); ++i) ASSERT_EQ(img->pixels[i], 255);
    RVFreeImage(live);
}

// The scratch buffers keep the largest capacity asked for until RVSettle releases them. A wedge on
// 1000 x 800 asks for 3 x (1000 + 800) = 5400. A line asks for dx + dy + 1, so 10 + 10 + 1 = 21
// and 4000 + 3000 + 1 = 7001. A ray search asks for stride + height + 1 = 1801.
TEST(Scratch, GrowsForAWedgeAndNeverShrinks) {
    RVSettle();  // start from no buffers
    EXPECT_EQ(rv::scratch().capacity, 0);
    const RVImageHandle h = RVCreateImage(1000, 800);
    RVDrawWedge(h, 10, 10, 500, 700, 900, 20, 0);
    EXPECT_EQ(rv::scratch().capacity, 5400);  // 3 x (1000 + 800)
    ASSERT_NE(rv::scratch().spanLeft, nullptr);
    ASSERT_NE(rv::scratch().spanRight, nullptr);
    ASSERT_NE(rv::scratch().linePoints, nullptr);
    RVDrawLine(h, 100, 100, 110, 110, 0, 1);  // asks for 21
    EXPECT_EQ(rv::scratch().capacity, 5400);
    RVDrawLine(h, 0, 0, 4000, 3000, 0, 0);  // asks for 7001
    EXPECT_EQ(rv::scratch().capacity, 7001);
    RVSearchAngleLine(h, 500, 400, 30.0, nullptr, nullptr, nullptr, nullptr, 0, 0);  // 1801
    EXPECT_EQ(rv::scratch().capacity, 7001);
    RVFreeImage(h);
    RVSettle();
    EXPECT_EQ(rv::scratch().capacity, 0);
    EXPECT_EQ(rv::scratch().linePoints, nullptr);
}

}  // namespace
