// Engine-internal scratch buffers shared by the line, wedge and ray functions,
// and the library's random generator. Both are per thread, so calls on
// different images from different threads never share them.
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

// Frees the calling thread's scratch buffers (RVSettle); a thread's buffers
// are also freed when it ends.
void releaseScratch();

// Seeds the calling thread's generator (RVSeedRandom; tests use a fixed seed).
void seedRandom(uint32_t seed);

// Seeds the calling thread's generator and the seed from which threads that
// never seed their own start (RVInit, from the clock).
void seedProcessRandom(uint32_t seed);

// Uniform integer 0 ... 32767.
int32_t nextRandom();

}  // namespace rv
