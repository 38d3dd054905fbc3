// The engine's kept threads: every chunk of a call runs exactly once, also
// when several threads call at the same time, and a page reduced over the
// pool has exactly the pixels of the same page reduced in one band.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "reduction_instructions.h"
#include "ruvel/engine.h"
#include "scoped_image.h"
#include "work_pool.h"

namespace {

TEST(EngineThreads, EveryChunkRunsOnceWhileOtherThreadsShareThePool) {
    constexpr int kCallers = 4;
    const int64_t counts[] = {1, 2, 3, 7, 64, 1000};
    // runs[caller][count][chunk]: each cell written only by its own chunk.
    std::vector<std::vector<std::vector<int>>> runs(kCallers);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([c, &counts, &runs] {
            for (const int64_t count : counts) {
                std::vector<int>& hits = runs[c].emplace_back(static_cast<std::size_t>(count), 0);
                for (int round = 0; round < 5; ++round) {
                    auto work = [&hits](int64_t i) { ++hits[static_cast<std::size_t>(i)]; };
                    rv::RunChunks(count, work);
                }
            }
        });
    for (std::thread& t : callers) t.join();
    for (int c = 0; c < kCallers; ++c)
        for (std::size_t n = 0; n < std::size(counts); ++n)
            for (std::size_t i = 0; i < runs[c][n].size(); ++i)
                ASSERT_EQ(runs[c][n][i], 5)
                    << "caller " << c << ", " << counts[n] << " chunks, #" << i;
}

// Pages large enough to be shared over the pool, of odd widths and heights,
// reduced at every small factor and a few large ones, plain and composed,
// from several threads at once: each equals the one-band reduction.
TEST(EngineThreads, PagesReducedOverThePoolMatchTheOneBandReduction) {
    struct Page {
        int32_t w, h;
    };
    const Page pages[] = {{2003, 1101}, {1501, 1999}};
    const int factors[] = {2, 3, 4, 5, 6, 7, 8, 9, 16, 33, 257, 300};
    std::mt19937 rng(91);
    for (const Page& page : pages) {
        SCOPED_TRACE(testing::Message() << page.w << " x " << page.h);
        Image src(page.w, page.h), mark(page.w, page.h);
        src.fillRandom(rng);
        mark.fillRandom(rng);
        // Every factor's pixels, plain and composed, into `out`.
        struct Reduced {
            std::vector<uint8_t> plain, composed;
        };
        const auto reduceAll = [&](std::vector<Reduced>& out) {
            for (const int k : factors) {
                Image dst(src.stride() / k, page.h / k + 1);
                RVReductImage(src.handle(), dst.handle(), k);
                Reduced r{dst.bytes(), {}};
                RVComposeAndReductImage(src.handle(), mark.handle(), dst.handle(), k);
                r.composed = dst.bytes();
                out.push_back(std::move(r));
            }
        };
        // The one-band pixels first, on this thread alone.
        std::vector<Reduced> expected;
        rv::SetReductionBands(1);
        reduceAll(expected);
        rv::SetReductionBands(0);

        constexpr int kCallers = 3;
        std::vector<std::vector<Reduced>> seen(kCallers);
        std::vector<std::thread> callers;
        for (int c = 0; c < kCallers; ++c) callers.emplace_back([&, c] { reduceAll(seen[c]); });
        for (std::thread& t : callers) t.join();
        for (int c = 0; c < kCallers; ++c)
            for (std::size_t f = 0; f < std::size(factors); ++f) {
                EXPECT_EQ(seen[c][f].plain, expected[f].plain)
                    << "factor " << factors[f] << ", caller " << c;
                EXPECT_EQ(seen[c][f].composed, expected[f].composed)
                    << "factor " << factors[f] << ", caller " << c;
            }
    }
}

}  // namespace
