// A PNG writer for the document's page-sized layers: the rows are filtered
// and compressed in bands on every processor, and the bands joined into one
// zlib stream at flush points, so a page takes a fraction of the time one
// thread needs. Every PNG reader sees one ordinary image.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ruvel::io {

// Rows per band when a cache is given: a stroke then touches few bands.
inline constexpr int kCachedBandRows = 128;

// The compressed bands of the last image written with it, with the image
// itself, so that the next image of the same size and format compresses only
// the bands whose rows (or the row just above them, which their filtering
// reads) changed; the others are taken as they were. Each band is a
// deflate stream of its own, so a band's bytes depend on its rows alone.
// Safe to share between threads (one write at a time).
class PngBandCache {
public:
    // Bands of the last write taken from the cache.
    int reused() const;
    void clear();

private:
    friend QByteArray EncodePngInBands(const QImage&, int, PngBandCache*);
    struct Kept {
        std::string deflated;
        unsigned long adler = 1;
        std::size_t rawBytes = 0;
    };
    mutable std::mutex mutex_;
    QImage image_;
    std::vector<Kept> bands_;
    int reused_ = 0;
};

// PNG bytes of an 8-bit grey or 8-bit indexed image at zlib level 1, with
// the image's dots per metre (pHYs) when it has them and, for an indexed
// image, its colour table (PLTE, and tRNS for the alpha). `bands` splits the
// rows (0: one band per processor, fewer on a small image); with a cache
// the bands are kCachedBandRows rows each, spread over the processors.
// Empty for any other format, an empty image, or when memory runs out.
QByteArray EncodePngInBands(const QImage& image, int bands = 0, PngBandCache* cache = nullptr);

}  // namespace ruvel::io
