// Screen transfer: part of an image into a caller's 32-bit surface.
#include <algorithm>
#include <array>
#include <cstdint>

#include "image_store.h"

namespace {

// Grey g as an opaque 0xFFgggggg surface pixel.
const std::array<uint32_t, 256>& surfaceColours() {
    static const std::array<uint32_t, 256> colours = [] {
        std::array<uint32_t, 256> c{};
        for (uint32_t g = 0; g < 256; ++g) c[g] = 0xFF000000u | g * 0x010101u;
        return c;
    }();
    return colours;
}

}  // namespace

extern "C" {

// The copied rectangle is min(width, stride) x min(height, image height)
// surface pixels with its top-left corner at (x, y). Surface pixel
// (x + i, y + j) shows image column sourceX + i of the row sourceY + j counted
// from the image's top row (engine row height - 1 - sourceY - j). Pixels that
// fall outside the surface, or whose source lies outside the image (columns
// 0 ... stride - 1, rows 0 ... height - 1), are not written.
int32_t RVDispImage(RVSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                    RVImageHandle image, int32_t sourceX, int32_t sourceY) {
    const rv::EngineImage* img = rv::findImage(image);
    if (img == nullptr || !img->pixels || surface == nullptr || surface->pixels == nullptr)
        return 0;
    if (surface->width <= 0 || surface->height <= 0 || surface->bytesPerLine / 4 < surface->width)
        return 0;

    // All limits in 64 bits: the arguments may be anywhere in int32.
    const int64_t w = std::min<int64_t>(width, img->stride);
    const int64_t h = std::min<int64_t>(height, img->height);
    const int64_t i0 = std::max<int64_t>({0, -int64_t{x}, -int64_t{sourceX}});
    const int64_t i1 =
        std::min<int64_t>({w, int64_t{surface->width} - x, int64_t{img->stride} - sourceX});
    const int64_t j0 = std::max<int64_t>({0, -int64_t{y}, -int64_t{sourceY}});
    const int64_t j1 =
        std::min<int64_t>({h, int64_t{surface->height} - y, int64_t{img->height} - sourceY});
    if (i0 >= i1 || j0 >= j1) return 0;

    const auto& colours = surfaceColours();
    auto* base = reinterpret_cast<uint8_t*>(surface->pixels);
    const int64_t count = i1 - i0;
    for (int64_t j = j0; j < j1; ++j) {
        auto* dst = reinterpret_cast<uint32_t*>(base + (y + j) * surface->bytesPerLine) + (x + i0);
        const uint8_t* src =
            img->row(static_cast<int32_t>(img->height - 1 - (sourceY + j))) + (sourceX + i0);
        for (int64_t i = 0; i < count; ++i) dst[i] = colours[src[i]];
    }
    return 0;
}

}  // extern "C"
