// The overlay (rubber-band) list: up to 11 lines in picture coordinates,
// drawn in XOR on the picture box and never into an image. The last line is
// the one that follows the pointer.
#pragma once

#include <array>
#include <cstdint>

namespace ruvel {

struct RubberBand {
    static constexpr int kMaxLines = 11;
    std::array<int16_t, kMaxLines> rubberX0{};
    std::array<int16_t, kMaxLines> rubberY0{};
    std::array<int16_t, kMaxLines> rubberX1{};
    std::array<int16_t, kMaxLines> rubberY1{};
    int16_t rubberCount = 0;
};

}  // namespace ruvel
