// The C functions when the memory they ask for is refused: no exception may
// leave them (a C caller cannot catch one), and a refused allocation leaves
// the image either finished as without the failure or as it was. This is its
// own executable because it replaces the global allocation functions: while
// `g_refuse` is set, every plain operator new throws std::bad_alloc.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "scoped_image.h"
#include "work_pool.h"

namespace {
bool g_refuse = false;

void* allocate(std::size_t n) {
    if (g_refuse) throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* allocateOrNull(std::size_t n) noexcept {
    if (g_refuse) return nullptr;
    return std::malloc(n == 0 ? 1 : n);
}

// Refuses every allocation while alive.
struct Refusing {
    Refusing() { g_refuse = true; }
    ~Refusing() { g_refuse = false; }
};
}  // namespace

// Every non-aligned form, so each block is freed the way it was taken.
void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// Random triangles over a w x h image, some reaching past its edges.
std::vector<int32_t> randomCorners(std::mt19937& rng, int count, int w, int h) {
    std::uniform_int_distribution<int32_t> x(-w / 4, w + w / 4), y(-h / 4, h + h / 4);
    std::vector<int32_t> corners;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            corners.push_back(x(rng));
            corners.push_back(y(rng));
        }
    return corners;
}

// First in the file: the engine's kept threads are first asked for while
// memory is refused. That call runs every chunk alone; a later call, with
// memory to be had, gets the threads after all.
TEST(AllocationFailure, ThreadsRefusedAtFirstUseComeLater) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor";
    constexpr int64_t kChunks = 64;
    std::vector<std::thread::id> ran(kChunks);
    auto work = [&](int64_t i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ran[static_cast<std::size_t>(i)] = std::this_thread::get_id();
    };
    const auto everyChunkRan = [&] {
        return std::none_of(ran.begin(), ran.end(),
                            [](std::thread::id id) { return id == std::thread::id(); });
    };
    const auto otherThreads = [&] {
        return std::any_of(ran.begin(), ran.end(),
                           [](std::thread::id id) { return id != std::this_thread::get_id(); });
    };
    {
        const Refusing refusing;
        EXPECT_NO_THROW(rv::RunChunks(kChunks, work));
    }
    EXPECT_TRUE(everyChunkRan());
    // A helper that is slow to wake may leave a call to the caller alone.
    bool helped = false;
    for (int attempt = 0; attempt < 20 && !helped; ++attempt) {
        std::fill(ran.begin(), ran.end(), std::thread::id());
        rv::RunChunks(kChunks, work);
        ASSERT_TRUE(everyChunkRan());
        helped = otherThreads();
    }
    EXPECT_TRUE(helped);
}

TEST(AllocationFailure, DrawWedgesFillsEveryBandWithoutHelpers) {
    std::mt19937 rng(7);
    const std::vector<int32_t> corners = randomCorners(rng, 40, 300, 600);
    for (const int32_t threads : {0, 1, 4}) {
        Image expected(300, 600), refused(300, 600);
        RVDrawWedges(expected.handle(), corners.data(), 40, 0, threads);
        {
            const Refusing refusing;
            EXPECT_NO_THROW(RVDrawWedges(refused.handle(), corners.data(), 40, 0, threads))
                << threads;
        }
        EXPECT_EQ(refused.bytes(), expected.bytes()) << threads;
        EXPECT_NE(refused.bytes(), Image(300, 600).bytes()) << threads;  // something was drawn
    }
}

TEST(AllocationFailure, EraseWedgesLeavesTheImageAsItWas) {
    std::mt19937 rng(11);
    const std::vector<int32_t> erased = randomCorners(rng, 5, 200, 100);
    const std::vector<int32_t> kept = randomCorners(rng, 5, 200, 100);
    Image background(200, 100), image(200, 100);
    background.fillRandom(rng);
    RVCopyImage(background.handle(), image.handle());
    RVDrawWedges(image.handle(), kept.data(), 5, 0, 1);
    RVDrawWedges(image.handle(), erased.data(), 5, 0, 1);
    const std::vector<uint8_t> before = image.bytes();
    {
        const Refusing refusing;
        EXPECT_NO_THROW(RVEraseWedges(image.handle(), background.handle(), erased.data(), 5,
                                      kept.data(), 5, 0));
    }
    EXPECT_EQ(image.bytes(), before);
    // With memory the same call does erase: the refusal above was what
    // stopped it.
    RVEraseWedges(image.handle(), background.handle(), erased.data(), 5, kept.data(), 5, 0);
    EXPECT_NE(image.bytes(), before);
}

}  // namespace
