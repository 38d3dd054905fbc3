// Reading an engine image's pixels through the public API, for the editor
// tests (which link the shared library, not the engine's internals).
#pragma once

#include <cstdint>
#include <vector>

#include "ruvel/engine.h"

namespace ruvel::testing {

// Grey value of engine image pixel (x, y), y counted from the top.
inline int greyAt(RVImageHandle image, int x, int y) {
    int32_t stride = 0, height = 0;
    RVGetImageSize(image, &stride, &height);
    std::vector<uint32_t> pixels(static_cast<size_t>(stride) * height, 0);
    RVSurface surface{pixels.data(), stride, height, stride * 4};
    RVDispImage(&surface, 0, 0, stride, height, image, 0, 0);
    return static_cast<int>(pixels[static_cast<size_t>(y) * stride + x] & 0xFF);
}

}  // namespace ruvel::testing
