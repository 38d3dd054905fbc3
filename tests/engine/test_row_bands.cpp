// Building an image a band of rows at a time: every band call writes the
// pixels of the whole-image call in its rows and nothing else, so any split
// of the rows, taken in any order, gives the whole-image result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "ruvel/engine.h"
#include "scoped_image.h"

namespace {

// Rows 0 .. height-1 cut at random places into bands, in a random order.
std::vector<std::pair<int32_t, int32_t>> randomBands(std::mt19937& rng, int32_t height) {
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (int32_t top = 0; top < height;) {
        const int32_t rows = std::min<int32_t>(height - top, 1 + static_cast<int32_t>(rng() % 40));
        bands.emplace_back(top, rows);
        top += rows;
    }
    std::shuffle(bands.begin(), bands.end(), rng);
    return bands;
}

// The rows (counted from the top) of an engine image's bytes.
bool sameRows(const Image& a, const std::vector<uint8_t>& b, int32_t top, int32_t rows) {
    const std::vector<uint8_t> bytes = a.bytes();
    const std::size_t stride = static_cast<std::size_t>(a.stride());
    const std::size_t from = static_cast<std::size_t>(a.height() - top - rows) * stride;
    const std::size_t to = from + static_cast<std::size_t>(rows) * stride;
    return std::equal(bytes.begin() + from, bytes.begin() + to, b.begin() + from);
}

struct Target {
    int32_t width, height;
};

// For one operation: the whole call on a random target gives `whole`; the
// band calls over a random split give the same bytes; one band alone leaves
// every other row as it was.
void checkBands(const char* what, std::mt19937& rng, Target size,
                const std::function<void(RVImageHandle)>& wholeCall,
                const std::function<void(RVImageHandle, int32_t, int32_t)>& bandCall) {
    SCOPED_TRACE(testing::Message() << what << " " << size.width << "x" << size.height);
    Image whole(size.width, size.height), banded(size.width, size.height),
        single(size.width, size.height);
    whole.fillRandom(rng);
    const std::vector<uint8_t> before = whole.bytes();
    std::copy(before.begin(), before.end(), banded.img().pixels.get());
    std::copy(before.begin(), before.end(), single.img().pixels.get());
    wholeCall(whole.handle());
    const std::vector<uint8_t> expected = whole.bytes();
    ASSERT_NE(expected, before) << "the case must change the target";
    for (const auto& [top, rows] : randomBands(rng, size.height))
        bandCall(banded.handle(), top, rows);
    EXPECT_EQ(banded.bytes(), expected);

    const int32_t top = static_cast<int32_t>(rng() % static_cast<uint32_t>(size.height));
    const int32_t rows = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(size.height - top));
    bandCall(single.handle(), top, rows);
    EXPECT_TRUE(sameRows(single, expected, top, rows)) << "rows " << top << "+" << rows;
    if (top > 0) {
        EXPECT_TRUE(sameRows(single, before, 0, top));
    }
    const int32_t below = top + rows;
    if (below < size.height) {
        EXPECT_TRUE(sameRows(single, before, below, size.height - below));
    }

    // Rows outside the target: nothing at all.
    const std::vector<uint8_t> untouched = single.bytes();
    bandCall(single.handle(), -1, 2);
    bandCall(single.handle(), size.height - 1, 2);
    bandCall(single.handle(), 0, 0);
    EXPECT_EQ(single.bytes(), untouched);
}

TEST(RowBands, ReductionBandsMatchTheWholeReduction) {
    struct Case {
        int32_t pageWidth, pageHeight, factor;
        bool compose;
    };
    // Factor 1 plain copies bytes, composed takes the darker pixel; targets
    // reaching past the page (black there) and pages whose top rows are
    // dropped; a page large enough to be split over the processors.
    const Case cases[] = {{37, 29, 1, false},     {37, 29, 1, true},     {101, 77, 2, false},
                          {101, 77, 3, true},     {64, 300, 4, false},   {99, 97, 8, true},
                          {2000, 1100, 2, false}, {2000, 1100, 3, true}, {50, 40, 7, false}};
    std::mt19937 rng(19);
    for (const Case& c : cases) {
        Image page(c.pageWidth, c.pageHeight), marks(c.pageWidth, c.pageHeight);
        page.fillRandom(rng);
        marks.fillRandom(rng);
        const RVImageHandle marker = c.compose ? marks.handle() : 0;
        // One row more than the page gives, so the top row has no source.
        const Target size{c.pageWidth / c.factor + 1, c.pageHeight / c.factor + 1};
        checkBands(
            c.compose ? "composed" : "plain", rng, size,
            [&](RVImageHandle t) {
                if (c.compose)
                    RVComposeAndReductImage(page.handle(), marks.handle(), t, c.factor);
                else
                    RVReductImage(page.handle(), t, c.factor);
            },
            [&](RVImageHandle t, int32_t top, int32_t rows) {
                RVReductImageRows(page.handle(), marker, t, c.factor, top, rows);
            });
    }
}

TEST(RowBands, FillBandsMatchTheWholeFill) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int32_t> near(-80, 700);
    for (const Target size : {Target{45, 37}, Target{301, 517}, Target{130, 700}}) {
        std::vector<int32_t> corners(6 * 150);
        for (int32_t& v : corners) v = near(rng);
        for (const int32_t threads : {1, 3}) {
            checkBands(
                "fill", rng, size,
                [&](RVImageHandle t) { RVDrawWedges(t, corners.data(), 150, 7, threads); },
                [&](RVImageHandle t, int32_t top, int32_t rows) {
                    RVDrawWedgesRows(t, corners.data(), 150, 7, top, rows, threads);
                });
        }
    }
}

TEST(RowBands, CopyBandsMatchTheWholeCopy) {
    std::mt19937 rng(29);
    for (const Target size : {Target{1, 1}, Target{45, 37}, Target{301, 517}}) {
        Image source(size.width, size.height);
        source.fillRandom(rng);
        checkBands(
            "copy", rng, size, [&](RVImageHandle t) { RVCopyImage(source.handle(), t); },
            [&](RVImageHandle t, int32_t top, int32_t rows) {
                RVCopyImageRows(source.handle(), t, top, rows);
            });
    }
    // Images of different sizes: nothing is copied.
    Image small(10, 10), large(10, 11, 0);
    RVCopyImageRows(small.handle(), large.handle(), 0, 10);
    EXPECT_EQ(large.bytes(), std::vector<uint8_t>(large.bytes().size(), 0));
}

}  // namespace
