// Engine-internal scratch buffers shared by the line, wedge and ray functions,
// and the library's random generator.
#pragma once

#include <cstdint>

#include "ruvel/engine.h"

namespace rv {

struct Scratch {
    int32_t* spanLeft = nullptr;
    int32_t* spanRight = nullptr;
    RVLinePoint* linePoints = nullptr;
    int64_t capacity = 0;  // elements in each buffer; never shrinks
};

Scratch& scratch();

// Grows every scratch buffer to at least n elements (contents not kept).
// Returns false, leaving the old buffers, when the memory cannot be obtained.
bool ensureScratch(int64_t n);

// Frees the scratch buffers (RVSettle).
void releaseScratch();

// Seeds the generator (RVInit uses the clock; tests use a fixed seed).
void seedRandom(uint32_t seed);

// Uniform integer 0 ... 32767.
int32_t nextRandom();

}  // namespace rv
