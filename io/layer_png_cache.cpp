#include "io/layer_png_cache.h"

#include <cstring>

namespace ruvel::io {

namespace {

std::size_t slot(LayerPngCache::Layer layer) {
    return layer == LayerPngCache::Layer::Picture ? 0 : 1;
}

// The signature, then IHDR as the first chunk: width, height, bit depth
// and colour type at bytes 16 to 25.
bool pngOfForm(const QByteArray& png, uint8_t depth, uint8_t colourType) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (png.size() < 33 || std::memcmp(png.constData(), kSignature, 16) != 0) return false;
    return static_cast<uint8_t>(png[24]) == depth && static_cast<uint8_t>(png[25]) == colourType;
}

}  // namespace

QByteArray LayerPngCache::find(Layer layer, const GreyPixels& pixels) const {
    const std::lock_guard lock(mutex_);
    const Entry& e = entries_[slot(layer)];
    if (e.png.isEmpty() || !(e.pixels == pixels)) return {};
    return e.png;
}

void LayerPngCache::keep(Layer layer, const GreyPixels& pixels, const QByteArray& png) {
    GreyPixels copy = pixels;  // made before the lock: the other thread need not wait
    const std::lock_guard lock(mutex_);
    Entry& e = entries_[slot(layer)];
    e.pixels = std::move(copy);
    e.png = png;
}

void LayerPngCache::clear() {
    const std::lock_guard lock(mutex_);
    entries_ = {};
}

bool IsGrey8Png(const QByteArray& png) {
    return pngOfForm(png, 8, 0);
}

bool IsRgba8Png(const QByteArray& png) {
    return pngOfForm(png, 8, 6);
}

}  // namespace ruvel::io
