#include "image_store.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "byte_order.h"

namespace rv {
namespace {

// Handles are 1-based indices into this table and are never reused, so a
// stale handle can only ever find an empty slot.
std::vector<std::unique_ptr<EngineImage>>& table() {
    static std::vector<std::unique_ptr<EngineImage>> images;
    return images;
}

// Guards the table, not the images: threads working on different images
// create, find and free them concurrently.
std::mutex& tableLock() {
    static std::mutex lock;
    return lock;
}

// Blocks from this size on are page images worth huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void PixelDeleter::operator()(uint8_t* p) const {
    std::free(p);
}

PixelBlock allocPixels(std::size_t bytes) {
    if (bytes < kHugePage) return PixelBlock(static_cast<uint8_t*>(std::malloc(bytes)));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    auto* p = static_cast<uint8_t*>(std::aligned_alloc(kHugePage, rounded));
    // Only a hint: without transparent huge pages the block is ordinary memory.
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
    return PixelBlock(p);
}

std::unique_ptr<EngineImage> allocImage(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > INT32_MAX - 3) return nullptr;
    const int32_t stride = strideFor(width);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (bytes > kMaxPixelBytes) return nullptr;

    auto image = std::unique_ptr<EngineImage>(new (std::nothrow) EngineImage);
    if (!image) return nullptr;
    image->stride = stride;
    image->height = height;
    image->width = width;

    uint8_t* h = image->header.data();
    putU32(h + 0, kInfoHeaderSize);
    putU32(h + 4, static_cast<uint32_t>(width));
    putU32(h + 8, static_cast<uint32_t>(height));
    putU16(h + 12, 1);
    putU16(h + 14, 8);
    putU32(h + 16, 0);
    putU32(h + 20, 0);
    putU32(h + 24, kPixelsPerMetre);
    putU32(h + 28, kPixelsPerMetre);
    putU32(h + 32, 0);
    putU32(h + 36, 0);
    for (int i = 0; i < 256; ++i) {
        uint8_t* entry = h + kInfoHeaderSize + 4 * i;
        entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(i);
        entry[3] = 0;
    }

    if (bytes != 0) {
        image->pixels = allocPixels(bytes);
        if (!image->pixels) return nullptr;
    }
    return image;
}

RVImageHandle registerImage(std::unique_ptr<EngineImage> image) {
    if (!image) return 0;
    const std::lock_guard<std::mutex> hold(tableLock());
    auto& images = table();
    if (images.size() >= static_cast<std::size_t>(INT32_MAX)) return 0;
    try {
        images.push_back(std::move(image));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return static_cast<RVImageHandle>(images.size());
}

EngineImage* findImage(RVImageHandle handle) {
    const std::lock_guard<std::mutex> hold(tableLock());
    auto& images = table();
    if (handle <= 0 || static_cast<std::size_t>(handle) > images.size()) return nullptr;
    return images[static_cast<std::size_t>(handle) - 1].get();
}

void releaseImage(RVImageHandle handle) {
    std::unique_ptr<EngineImage> gone;  // freed after the lock is let go
    const std::lock_guard<std::mutex> hold(tableLock());
    auto& images = table();
    if (handle <= 0 || static_cast<std::size_t>(handle) > images.size()) return;
    gone = std::move(images[static_cast<std::size_t>(handle) - 1]);
}

}  // namespace rv
