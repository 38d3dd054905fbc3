// Grey pixels in from and out to a caller's rows, top row first.
#include <cstring>

#include "image_store.h"

namespace {

// Rows [first, first + count) of the image, counted from the top, into the
// caller's rows.
void copyRowsOut(const rv::EngineImage& img, int32_t first, int32_t count, uint8_t* pixels,
                 int32_t rowBytes) {
    // Copies whole strides, padding included, so the caller's rowBytes must be at least the
    // stride; output row r comes from pixel row height - 1 - (first + r).
    const auto stride = static_cast<std::size_t>(img.stride);
    for (int32_t r = 0; r < count; ++r)
        std::memcpy(pixels + static_cast<std::size_t>(r) * rowBytes,
                    img.row(img.height - 1 - (first + r)), stride);
}

}  // namespace

extern "C" {

RVImageHandle RVCreateImageFromPixels(int32_t width, int32_t height, const uint8_t* pixels,
                                      int32_t rowBytes) {
    // Each source row must hold at least width bytes; rows may be longer, with the extra bytes
    // skipped.
    if (width < 0 || height < 0 || rowBytes < width) return 0;
    // A null buffer is accepted only for an image with no pixels.
    if (pixels == nullptr && width != 0 && height != 0) return 0;
    auto image = rv::allocImage(width, height);
    if (!image) return 0;
    if (image->pixels) {
        const auto w = static_cast<std::size_t>(width);
        // Columns from the width up to the stride are set white: width 101 gives stride 104 and 3
        // padding bytes per row.
        const auto pad = static_cast<std::size_t>(image->stride - width);
        for (int32_t r = 0; r < height; ++r) {
            // The caller's top row r lands in pixel row height - 1 - r, since row 0 is the bottom.
            uint8_t* dst = image->row(height - 1 - r);
            if (w != 0) std::memcpy(dst, pixels + static_cast<std::size_t>(r) * rowBytes, w);
            std::memset(dst + w, 255, pad);
        }
    }
    return rv::registerImage(std::move(image));
}

int32_t RVGetImagePixels(RVImageHandle image, uint8_t* pixels, int32_t rowBytes) {
    const rv::EngineImage* img = rv::findImage(image);
    if (img == nullptr || rowBytes < img->stride) return -1;
    // An image without pixels succeeds before the buffer is checked, so a null buffer is fine
    // there.
    if (!img->pixels) return 0;
    if (pixels == nullptr) return -1;
    copyRowsOut(*img, 0, img->height, pixels, rowBytes);
    return 0;
}

int32_t RVGetImageRows(RVImageHandle image, int32_t firstRow, int32_t rowCount, uint8_t* pixels,
                       int32_t rowBytes) {
    const rv::EngineImage* img = rv::findImage(image);
    // The row test uses height - firstRow so that firstRow + rowCount cannot overflow.
    if (img == nullptr || rowBytes < img->stride || firstRow < 0 || rowCount < 0 ||
        rowCount > img->height - firstRow)
        return -1;
    if (!img->pixels || rowCount == 0) return 0;
    if (pixels == nullptr) return -1;
    copyRowsOut(*img, firstRow, rowCount, pixels, rowBytes);
    return 0;
}

}  // extern "C"
