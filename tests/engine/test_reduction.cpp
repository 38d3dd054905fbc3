// Reduction and composition: golden pixels, and every factor, size and edge
// compared against a block-by-block reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image_store.h"
#include "reduction_instructions.h"
#include "ruvel/engine.h"
#include "scoped_image.h"

namespace {

// Block averages as the rule states them, one target pixel at a time.
std::vector<uint8_t> reference(const Image& src, const Image* marker, const Image& target, int k) {
    const rv::EngineImage& s = src.img();
    const rv::EngineImage& t = target.img();
    std::vector<uint8_t> out(t.byteCount());
    for (int64_t y = 0; y < t.height; ++y)
        for (int64_t x = 0; x < t.stride; ++x) {
            uint64_t sum = 0, count = 0;
            for (int64_t sy = y * k; sy < (y + 1) * k; ++sy)
                for (int64_t sx = x * k; sx < (x + 1) * k; ++sx) {
                    if (sx >= s.stride || sy >= s.height) continue;
                    uint8_t v = s.row(static_cast<int32_t>(sy))[sx];
                    if (marker) v = std::min(v, marker->img().row(static_cast<int32_t>(sy))[sx]);
                    sum += v;
                    ++count;
                }
            out[static_cast<std::size_t>(y * t.stride + x)] =
                count ? static_cast<uint8_t>(sum / count) : 0;
        }
    return out;
}

// Runs `check` once for every instruction set this processor can run, from
// the portable form up, so each vectorised form meets the same reference.
template <class Check>
void forEveryInstructionSet(Check check) {
    using rv::ReductionInstructions;
    const ReductionInstructions all[] = {ReductionInstructions::Portable,
                                         ReductionInstructions::Sse2, ReductionInstructions::Avx2,
                                         ReductionInstructions::Avx512};
    for (const ReductionInstructions use : all) {
        if (use > rv::BestReductionInstructions()) break;
        SCOPED_TRACE(testing::Message() << "instruction set " << static_cast<int>(use));
        rv::LimitReductionInstructions(use);
        check();
    }
    rv::LimitReductionInstructions(ReductionInstructions::Avx512);
}

TEST(Reduction, GoldenBlocks) {
    // Bottom row 0, 255, 10, 20; top row 255, 255, 30, 40; factor 2 into a
    // target of stride 4: the last two columns have no source pixels.
    Image src(4, 2);
    const uint8_t rows[2][4] = {{0, 255, 10, 20}, {255, 255, 30, 40}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) src.at(x, y) = rows[y][x];
    Image dst(2, 1);
    RVReductImage(src.handle(), dst.handle(), 2);
    EXPECT_EQ(dst.bytes(), (std::vector<uint8_t>{191, 25, 0, 0}));  // 191.25 truncated
}

TEST(Reduction, TopRowsBeyondTheLastBlockAreNotUsed) {
    // Factor 3, height 100 into height 33: source rows 0 to 98 only.
    Image src(8, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 8; ++x) src.at(x, y) = y == 99 ? 0 : 90;
    Image dst(2, 33);
    RVReductImage(src.handle(), dst.handle(), 3);
    for (int y = 0; y < 33; ++y) {
        EXPECT_EQ(dst.at(0, y), 90) << y;  // source columns 0 to 2
        EXPECT_EQ(dst.at(1, y), 90) << y;  // 3 to 5
        EXPECT_EQ(dst.at(2, y), 90) << y;  // the partial block of columns 6 and 7
        EXPECT_EQ(dst.at(3, y), 0) << y;   // beyond the source
    }
}

TEST(Reduction, PartialBlockAtTheRightEdgeAndBlackBeyond) {
    // Factor 3, stride 104 into width 34 (stride 36): column 34 averages the
    // 2 x 3 pixels of source columns 102 and 103, column 35 is black.
    Image src(104, 3);
    for (int y = 0; y < 3; ++y) {
        src.at(102, y) = static_cast<uint8_t>(10 + y);
        src.at(103, y) = static_cast<uint8_t>(100 + y);
    }
    Image dst(34, 1);
    ASSERT_EQ(dst.img().stride, 36);
    RVReductImage(src.handle(), dst.handle(), 3);
    EXPECT_EQ(dst.at(33, 0), 255);
    EXPECT_EQ(dst.at(34, 0), (10 + 11 + 12 + 100 + 101 + 102) / 6);
    EXPECT_EQ(dst.at(35, 0), 0);
}

TEST(Reduction, FactorOneCopies) {
    std::mt19937 rng(5);
    Image src(12, 9);
    src.fillRandom(rng);
    Image dst(12, 9);
    RVReductImage(src.handle(), dst.handle(), 1);
    EXPECT_EQ(dst.bytes(), src.bytes());
}

TEST(Compose, GoldenPixels) {
    // Factor 1: picture 200 under marker 255, 128, 0.
    Image pic(4, 1), mark(4, 1), dst(4, 1);
    for (int x = 0; x < 4; ++x) pic.at(x, 0) = 200;
    mark.at(0, 0) = 255;
    mark.at(1, 0) = 128;
    mark.at(2, 0) = 0;
    mark.at(3, 0) = 201;
    RVComposeAndReductImage(pic.handle(), mark.handle(), dst.handle(), 1);
    EXPECT_EQ(dst.bytes(), (std::vector<uint8_t>{200, 128, 0, 200}));

    // Factor 2: picture all 255, one start mark in the block.
    Image pic2(4, 2), mark2(4, 2), dst2(2, 1);
    mark2.at(0, 0) = 0;
    RVComposeAndReductImage(pic2.handle(), mark2.handle(), dst2.handle(), 2);
    EXPECT_EQ(dst2.bytes(), (std::vector<uint8_t>{191, 255, 0, 0}));

    // Factor 1 into a larger target: black where the picture does not reach.
    Image big(8, 2);
    RVComposeAndReductImage(pic.handle(), mark.handle(), big.handle(), 1);
    EXPECT_EQ(big.bytes(),
              (std::vector<uint8_t>{200, 128, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Reduction, EveryFactorAndSizeMatchesTheBlockRule) {
    std::mt19937 rng(31);
    struct Size {
        int32_t w, h;
    };
    // Widths that leave partial blocks, and ones long enough for the
    // vectorised forms (16 target pixels of factor 8 need 128 columns).
    const Size sources[] = {{1, 1}, {7, 5}, {37, 23}, {130, 17}, {256, 19}, {301, 40}, {1000, 7}};
    const int factors[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 300};
    for (const Size& ss : sources)
        for (const int k : factors) {
            SCOPED_TRACE(testing::Message() << ss.w << " x " << ss.h << " / " << k);
            Image src(ss.w, ss.h), mark(ss.w, ss.h);
            src.fillRandom(rng);
            mark.fillRandom(rng);
            const int32_t stride = src.img().stride;
            // The program's target, one a little larger, and one smaller.
            const Size targets[] = {{stride / k, ss.h / k},
                                    {stride / k + 5, ss.h / k + 2},
                                    {std::max(stride / k - 3, 1), std::max(ss.h / k - 1, 1)}};
            for (const Size& ts : targets) {
                Image dst(ts.w, ts.h);
                const std::vector<uint8_t> plain = reference(src, nullptr, dst, k);
                const std::vector<uint8_t> composed = reference(src, &mark, dst, k);
                forEveryInstructionSet([&] {
                    if (k != 1) {  // factor 1 is the copy, which needs the larger target
                        RVClearImage(dst.handle());
                        RVReductImage(src.handle(), dst.handle(), k);
                        ASSERT_EQ(dst.bytes(), plain) << ts.w << " x " << ts.h;
                    }
                    RVClearImage(dst.handle());
                    RVComposeAndReductImage(src.handle(), mark.handle(), dst.handle(), k);
                    ASSERT_EQ(dst.bytes(), composed) << "compose " << ts.w << " x " << ts.h;
                });
            }
        }
}

// A reduction split into bands of rows, each on a thread of its own, gives
// the pixels of the block rule for any number of bands: uneven bands, more
// bands than processors, as many as the target has rows, and the split a
// large page gets by default.
TEST(Reduction, EveryBandSplitMatchesTheBlockRule) {
    std::mt19937 rng(47);
    struct Case {
        int32_t w, h;  // source
        int k;
        int bands;  // 0: the default split
    };
    const Case cases[] = {{301, 40, 2, 2},    {301, 40, 3, 5},    {1000, 70, 7, 3},
                          {130, 17, 2, 8},    {256, 64, 8, 64},   {37, 23, 5, 4},
                          {600, 600, 300, 2}, {2000, 1100, 3, 0}, {2003, 1100, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << " x " << c.h << " / " << c.k << " in " << c.bands << " bands");
        Image src(c.w, c.h), mark(c.w, c.h);
        src.fillRandom(rng);
        mark.fillRandom(rng);
        // The program's target and one taller, whose last rows lie past the source.
        for (const int32_t extraRows : {0, 3}) {
            Image dst(src.img().stride / c.k, c.h / c.k + extraRows);
            const std::vector<uint8_t> plain = reference(src, nullptr, dst, c.k);
            const std::vector<uint8_t> composed = reference(src, &mark, dst, c.k);
            rv::SetReductionBands(c.bands);
            RVClearImage(dst.handle());
            RVReductImage(src.handle(), dst.handle(), c.k);
            EXPECT_EQ(dst.bytes(), plain);
            RVClearImage(dst.handle());
            RVComposeAndReductImage(src.handle(), mark.handle(), dst.handle(), c.k);
            EXPECT_EQ(dst.bytes(), composed);
            rv::SetReductionBands(0);
        }
    }
}

TEST(Reduction, ExtremeLevelsKeepExactSumsInTheVectorisedForms) {
    // Whole blocks of 255 and of 254 / 255 give the largest sums the narrow
    // lanes must hold; random marker columns between white ones check the
    // composition.
    std::mt19937 rng(7);
    for (const int k : {2, 3, 4, 8}) {
        SCOPED_TRACE(k);
        Image src(1030, 3 * k), mark(1030, 3 * k), dst(1030 / k + 3, 3);
        for (int32_t y = 0; y < 3 * k; ++y)
            for (int32_t x = 0; x < 1030; ++x) {
                src.at(x, y) =
                    y < k ? 255 : (y < 2 * k ? static_cast<uint8_t>(254 + (rng() & 1)) : 0);
                mark.at(x, y) = (x / 50) % 2 ? 255 : static_cast<uint8_t>(rng());
            }
        const std::vector<uint8_t> plain = reference(src, nullptr, dst, k);
        const std::vector<uint8_t> composed = reference(src, &mark, dst, k);
        forEveryInstructionSet([&] {
            RVReductImage(src.handle(), dst.handle(), k);
            ASSERT_EQ(dst.bytes(), plain);
            EXPECT_EQ(dst.at(0, 0), 255);
            RVComposeAndReductImage(src.handle(), mark.handle(), dst.handle(), k);
            ASSERT_EQ(dst.bytes(), composed);
        });
    }
}

TEST(Reduction, ManyRowsPerBlockKeepExactSums) {
    // Factor 300 over 600 rows of 255: column sums exceed 16 bits.
    Image src(600, 600), dst(2, 2);
    RVReductImage(src.handle(), dst.handle(), 300);
    EXPECT_EQ(dst.bytes(), (std::vector<uint8_t>{255, 255, 0, 0, 255, 255, 0, 0}));
    for (int y = 0; y < 600; ++y) src.at(5, y) = 0;  // one dark column in the first block
    RVReductImage(src.handle(), dst.handle(), 300);
    EXPECT_EQ(dst.at(0, 0), 255 * 299 / 300);
}

TEST(Reduction, EmptySourceGivesBlack) {
    Image src(0, 10), dst(4, 3);
    RVReductImage(src.handle(), dst.handle(), 2);
    EXPECT_EQ(dst.bytes(), std::vector<uint8_t>(12, 0));
    Image flat(8, 0);
    RVClearImage(dst.handle());
    RVComposeAndReductImage(flat.handle(), flat.handle(), dst.handle(), 3);
    EXPECT_EQ(dst.bytes(), std::vector<uint8_t>(12, 0));
}

TEST(Reduction, BadArgumentsLeaveTheTargetAlone) {
    std::mt19937 rng(8);
    Image src(16, 8), mark(16, 8), other(20, 8), dst(8, 4);
    src.fillRandom(rng);
    const std::vector<uint8_t> white(dst.img().byteCount(), 255);
    RVReductImage(src.handle(), dst.handle(), 0);
    RVReductImage(src.handle(), dst.handle(), -2);
    RVComposeAndReductImage(src.handle(), mark.handle(), dst.handle(), 0);
    RVComposeAndReductImage(src.handle(), other.handle(), dst.handle(), 2);  // marker size differs
    RVComposeAndReductImage(src.handle(), mark.handle(), 0, 2);
    EXPECT_EQ(dst.bytes(), white);
    // Reducing an image into itself is refused rather than read while written.
    const std::vector<uint8_t> before = src.bytes();
    RVReductImage(src.handle(), src.handle(), 2);
    RVComposeAndReductImage(src.handle(), mark.handle(), src.handle(), 2);
    EXPECT_EQ(src.bytes(), before);
}

}  // namespace
