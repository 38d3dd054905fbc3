// Colour to grey, shared by every path that turns a colour picture into an
// engine image (the engine's reader and clipboard, and the picture import).
#pragma once

#include <cstdint>

namespace ruvel::support {

// Rec. 601 luma of 8-bit components, rounded half up:
// (299 R + 587 G + 114 B + 500) / 1000, exact in integers. Pure red gives 76,
// green 150, blue 29; equal components give that component.
inline uint8_t lumaGrey(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// One 8-bit component of a colour with alpha a (0 transparent ... 255
// opaque) laid over white, rounded to nearest: (c a + 255 (255 - a) + 127) / 255.
inline uint32_t overWhite(uint32_t c, uint32_t a) {
    return (c * a + 255 * (255 - a) + 127) / 255;
}

}  // namespace ruvel::support
