#include "scratch.h"

#include <new>
#include <random>

namespace rv {
namespace {

std::minstd_rand& generator() {
    static std::minstd_rand engine;
    return engine;
}

}  // namespace

Scratch& scratch() {
    static Scratch buffers;
    return buffers;
}

bool ensureScratch(int64_t n) {
    Scratch& s = scratch();
    if (n <= s.capacity) return true;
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
    s = Scratch{};
}

void seedRandom(uint32_t seed) {
    generator().seed(seed == 0 ? 1 : seed);
}

int32_t nextRandom() {
    std::uniform_int_distribution<int32_t> uniform(0, 32767);
    return uniform(generator());
}

}  // namespace rv
