// The PNG bytes of a document's picture and marks layers, kept from the
// last open or save together with the pixels they hold, so that a save
// encodes again only the layers that changed (the picture rarely does).
// Shared by the window's saves and the recovery writer's thread.
#pragma once

#include <QByteArray>
#include <QSize>
#include <array>
#include <mutex>

#include "core/document_snapshot.h"
#include "io/png_bands.h"

namespace ruvel::io {

class LayerPngCache {
public:
    enum class Layer { Picture, Marks };

    // The bytes kept for `layer` if they were made from exactly `pixels`
    // (compared byte for byte) with the resolution `dotsPerMetre` in their
    // pHYs chunk; else empty.
    QByteArray find(Layer layer, const GreyPixels& pixels, QSize dotsPerMetre) const;
    // Keeps `png` as the encoding of `pixels` (copied) for `layer`.
    void keep(Layer layer, const GreyPixels& pixels, QSize dotsPerMetre, const QByteArray& png);
    // Forgets everything (a new picture).
    void clear();
    // The strokes layer and the merged page change with every stroke, but
    // only where it lies: their bands are kept (png_bands.h).
    PngBandCache& strokesBands() { return strokesBands_; }
    PngBandCache& mergedBands() { return mergedBands_; }

private:
    PngBandCache strokesBands_, mergedBands_;
    struct Entry {
        GreyPixels pixels;
        QSize dotsPerMetre;
        QByteArray png;
    };
    mutable std::mutex mutex_;
    std::array<Entry, 2> entries_;
};

// True when `png` is an 8-bit grey PNG (the form the picture layer is
// written in), judged from its header; bytes of any other form read back to
// the same pixels but are not kept, so a save writes the usual form.
bool IsGrey8Png(const QByteArray& png);
// The same for 8-bit indexed colour (the marks layer's form).
bool IsIndexed8Png(const QByteArray& png);
// True when the PNG has a pHYs chunk (before its pixels) stating exactly
// `dotsPerMetre` in metres.
bool CarriesDotsPerMetre(const QByteArray& png, QSize dotsPerMetre);

}  // namespace ruvel::io
