/*
 * Gives each thread its own scratch buffers and its own minstd_rand generator. ensureScratch grows
 * the three buffers together and keeps the old ones when memory is refused; ThreadScratch's
 * destructor frees them when the thread ends. Each generator is made on its thread's first draw,
 * from processSeed plus that thread's start index, so seedProcessRandom reaches only threads that
 * draw after it.
 */
#include "scratch.h"

#include <atomic>
#include <new>
#include <random>

namespace rv {
namespace {

// The seed RVInit last drew from the clock; threads that never seed their own
// generator start from it, each on a different stream.
std::atomic<uint32_t> processSeed{1};
std::atomic<uint32_t> threadsStarted{0};

// Frees a thread's buffers when the thread ends.
struct ThreadScratch {
    Scratch buffers;
    // Runs at thread exit and frees the buffers of the thread that is ending.
    ~ThreadScratch() { releaseScratch(); }
};

thread_local ThreadScratch threadScratch;

std::minstd_rand& generator() {
    thread_local std::minstd_rand engine = [] {
        // A thread's index among generators made so far, so threads starting from one processSeed
        // get different seeds.
        const uint32_t stream = threadsStarted.fetch_add(1, std::memory_order_relaxed);
        const uint32_t seed = processSeed.load(std::memory_order_relaxed) + stream * 0x9E3779B9u;
        return std::minstd_rand(seed == 0 ? 1 : seed);
    }();
    return engine;
}

}  // namespace

Scratch& scratch() {
    return threadScratch.buffers;
}

bool ensureScratch(int64_t n) {
    Scratch& s = scratch();
    if (n <= s.capacity) return true;
    // The new buffers are all obtained before the old ones are freed, so a refusal leaves the old
    // buffers usable.
    auto* left = new (std::nothrow) int32_t[static_cast<std::size_t>(n)];
    auto* right = new (std::nothrow) int32_t[static_cast<std::size_t>(n)];
    auto* points = new (std::nothrow) RVLinePoint[static_cast<std::size_t>(n)];
    if (!left || !right || !points) {
        delete[] left;
        delete[] right;
        delete[] points;
        return false;
    }
    releaseScratch();
    s.spanLeft = left;
    s.spanRight = right;
    s.linePoints = points;
    s.capacity = n;
    return true;
}

void releaseScratch() {
    Scratch& s = scratch();
    delete[] s.spanLeft;
    delete[] s.spanRight;
    delete[] s.linePoints;
    // Capacity back to 0, so the next ensureScratch allocates again.
    s = Scratch{};
}

void seedRandom(uint32_t seed) {
    generator().seed(seed == 0 ? 1 : seed);
}

void seedProcessRandom(uint32_t seed) {
    processSeed.store(seed, std::memory_order_relaxed);
    seedRandom(seed);
}

int32_t nextRandom() {
    std::uniform_int_distribution<int32_t> uniform(0, 32767);
    return uniform(generator());
}

}  // namespace rv
