// Image lifetime and whole-image operations, and the library's start and end.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "image_store.h"
#include "scratch.h"

using rv::EngineImage;

extern "C" {

// Seeds the process generator with the current time in whole seconds since the clock's epoch, cut
// to 32 bits, so two starts in the same second get the same seed.
void RVInit(void) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    rv::seedProcessRandom(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

void RVSeedRandom(uint32_t seed) {
    rv::seedRandom(seed);
}

// Gives back the scratch space that drawing and ray searches reserve through ensureScratch.
void RVSettle(void) {
    rv::releaseScratch();
}

RVImageHandle RVCreateImage(int32_t width, int32_t height) {
    auto image = rv::allocImage(width, height);
    if (!image) return 0;
    // New images start white, padding columns past the width included, since byteCount counts
    // whole strides; a zero-sized image has no pixel block and skips this.
    if (image->pixels) std::memset(image->pixels.get(), 255, image->byteCount());
    return rv::registerImage(std::move(image));
}

void RVFreeImage(RVImageHandle image) {
    rv::releaseImage(image);
}

void RVClearImage(RVImageHandle image) {
    EngineImage* img = rv::findImage(image);
    if (img && img->pixels) std::memset(img->pixels.get(), 255, img->byteCount());
}

void RVGetImageSize(RVImageHandle image, int32_t* width, int32_t* height) {
    const EngineImage* img = rv::findImage(image);
    if (!img) return;
    // Reports the stride, not the requested width: an image made 101 wide reports 104.
    if (width) *width = img->stride;
    if (height) *height = img->height;
}

void RVCopyImage(RVImageHandle source, RVImageHandle target) {
    const EngineImage* src = rv::findImage(source);
    EngineImage* dst = rv::findImage(target);
    // Images of different sizes are allowed here, unlike RVCopyImageRows; an image copied onto
    // itself is left alone.
    if (!src || !dst || !src->pixels || !dst->pixels || src == dst) return;
    // The caller passes a target at least as large; never write past it.
    const std::size_t n = std::min(src->byteCount(), dst->byteCount());
    std::memcpy(dst->pixels.get(), src->pixels.get(), n);
}

void RVCopyImageRows(RVImageHandle source, RVImageHandle target, int32_t firstRow,
                     int32_t rowCount) {
    const EngineImage* src = rv::findImage(source);
    EngineImage* dst = rv::findImage(target);
    if (!src || !dst || !src->pixels || !dst->pixels || src == dst) return;
    if (src->stride != dst->stride || src->height != dst->height) return;
    // Comparing against height - firstRow, rather than summing firstRow + rowCount, keeps the test
    // free of int32 overflow.
    if (firstRow < 0 || rowCount <= 0 || rowCount > dst->height - firstRow) return;
    // Rows counted from the top; row 0 of the pixels is the bottom row.
    const int32_t bottom = dst->height - firstRow - rowCount;
    // Example: height 10, firstRow 2, rowCount 3 gives bottom 5, so pixel rows 5 to 7 are copied
    // in one block, because rows lie back to back at the stride.
    std::memcpy(dst->row(bottom), src->row(bottom),
                static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(dst->stride));
}

}  // extern "C"
