// An engine image's grey pixels read back through the public API, for the
// tests that compare what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ruvel/engine.h"

namespace ruvel::testing {

// Every pixel, top row first, the image's stride bytes a row.
inline std::vector<uint8_t> pixelsOf(RVImageHandle image) {
    int32_t w = 0, h = 0;
    RVGetImageSize(image, &w, &h);
    std::vector<uint8_t> out(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(RVGetImagePixels(image, out.data(), w), 0);
    return out;
}

}  // namespace ruvel::testing
