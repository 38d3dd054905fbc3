// Engine-internal view of an image and the handle table that owns them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ruvel/engine.h"

namespace rv {

inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kColourTableSize = 256 * 4;
inline constexpr std::size_t kHeaderBlockSize = kInfoHeaderSize + kColourTableSize;  // 1064
inline constexpr int32_t kPixelsPerMetre = 24000;

// Pixel blocks come from allocPixels and go back through freePixels.
struct PixelDeleter {
    void operator()(uint8_t* p) const;
};
using PixelBlock = std::unique_ptr<uint8_t[], PixelDeleter>;

// A pixel block of `bytes` bytes (contents not set), or null when the memory
// cannot be obtained. Large blocks are aligned for huge pages, which makes
// their first touch (clearing a page-sized image) several times cheaper.
PixelBlock allocPixels(std::size_t bytes);

// One grey image. Pixel (x, y) is pixels[y * stride + x]; row 0 is the
// bottom row. `width` is the width asked for at creation (biWidth); every
// operation uses `stride`.
struct EngineImage {
    int32_t stride = 0;
    int32_t height = 0;
    int32_t width = 0;
    // Bitmap info header (40 bytes) followed by the 256-entry colour table,
    // little-endian, exactly as written to files.
    std::array<uint8_t, kHeaderBlockSize> header{};
    PixelBlock pixels;  // null when stride * height is 0

    uint8_t* row(int32_t y) { return pixels.get() + static_cast<std::size_t>(y) * stride; }
    const uint8_t* row(int32_t y) const {
        return pixels.get() + static_cast<std::size_t>(y) * stride;
    }
    std::size_t byteCount() const { return static_cast<std::size_t>(stride) * height; }
};

// Width rounded up to a multiple of 4 (0 -> 0, 1 -> 4, 101 -> 104).
inline int32_t strideFor(int32_t width) {
    return width % 4 == 0 ? width : width + 4 - width % 4;
}

// Largest pixel block the engine makes (1 GiB); larger requests are refused.
inline constexpr std::size_t kMaxPixelBytes = std::size_t{1} << 30;

// Makes an image with the 40 header bytes filled and the grey colour table,
// pixels uninitialised. Returns null when the size is negative, too large, or
// the memory cannot be obtained.
std::unique_ptr<EngineImage> allocImage(int32_t width, int32_t height);

// Adds an image to the table and returns its new handle (never 0, never
// reused). Returns 0 when image is null.
RVImageHandle registerImage(std::unique_ptr<EngineImage> image);

// The live image behind a handle, or null for 0, unknown or freed handles.
EngineImage* findImage(RVImageHandle handle);

// Frees the image behind a handle; the handle is never valid again.
void releaseImage(RVImageHandle handle);

}  // namespace rv
