/*
 * Keeps, under one mutex, the last PNG bytes of the picture and marks layers beside a copy of
 * their pixels and resolution, so find hands them back only for identical pixels and dots per
 * metre; keep overwrites the slot. The free functions judge PNG bytes from their headers alone.
 */
#include "io/layer_png_cache.h"

#include <cstring>

namespace ruvel::io {

namespace {

std::size_t slot(LayerPngCache::Layer layer) {
    // Every layer but Picture shares slot 1.
    return layer == LayerPngCache::Layer::Picture ? 0 : 1;
}

// The signature, then IHDR as the first chunk: width, height, bit depth
// and colour type at bytes 16 to 25.
bool pngOfForm(const QByteArray& png, uint8_t depth, uint8_t colourType) {
    // 8 signature bytes, then IHDR's length 13 and its type; 33 bytes is signature, length, type,
    // 13 data bytes and CRC.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (png.size() < 33 || std::memcmp(png.constData(), kSignature, 16) != 0) return false;
    // IHDR data starts at 16, so after width and height, byte 24 is bit depth and 25 colour type
    // (0 grey, 3 indexed).
    return static_cast<uint8_t>(png[24]) == depth && static_cast<uint8_t>(png[25]) == colourType;
}

}  // namespace

QByteArray LayerPngCache::find(Layer layer, const GreyPixels& pixels, QSize dotsPerMetre) const {
    const std::lock_guard lock(mutex_);
    const Entry& e = entries_[slot(layer)];
    // An empty png marks a slot never kept or cleared.
    if (e.png.isEmpty() || e.dotsPerMetre != dotsPerMetre || !(e.pixels == pixels)) return {};
    return e.png;
}

void LayerPngCache::keep(Layer layer, const GreyPixels& pixels, QSize dotsPerMetre,
                         const QByteArray& png) {
    GreyPixels copy = pixels;  // made before the lock: the other thread need not wait
    const std::lock_guard lock(mutex_);
    Entry& e = entries_[slot(layer)];
    e.pixels = std::move(copy);
    e.dotsPerMetre = dotsPerMetre;
    e.png = png;
}

void LayerPngCache::clear() {
    {
        const std::lock_guard lock(mutex_);
        entries_ = {};
    }
    // Each band cache takes its own lock, so this one is released first.
    strokesBands_.clear();
    mergedBands_.clear();
}

bool IsGrey8Png(const QByteArray& png) {
    return pngOfForm(png, 8, 0);
}

bool IsIndexed8Png(const QByteArray& png) {
    return pngOfForm(png, 8, 3);
}

bool CarriesDotsPerMetre(const QByteArray& png, QSize dotsPerMetre) {
    const auto u32 = [&](qsizetype at) {
        return uint32_t{static_cast<uint8_t>(png[at])} << 24 |
               uint32_t{static_cast<uint8_t>(png[at + 1])} << 16 |
               uint32_t{static_cast<uint8_t>(png[at + 2])} << 8 |
               uint32_t{static_cast<uint8_t>(png[at + 3])};
    };
    // Chunks after the signature: length, type, data, CRC.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const uint32_t length = u32(at);
        const QByteArray type = png.mid(at + 4, 4);
        // pHYs must come before IDAT, so reaching IDAT means none; a length past the remaining
        // bytes means truncated data.
        if (type == "IDAT" || length > uint32_t(png.size() - at - 12)) return false;
        if (type == "pHYs")
            return length == 9 && png[at + 16] == 1 &&
                   u32(at + 8) == uint32_t(dotsPerMetre.width()) &&
                   u32(at + 12) == uint32_t(dotsPerMetre.height());
        at += 12 + qsizetype{length};
    }
    return false;
}

}  // namespace ruvel::io
