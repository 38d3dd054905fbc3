#include "io/png_bands.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ruvel::io {
namespace {

// Fewer rows than this per band cost more in thread starts and flush points
// than they save.
constexpr int kMinBandRows = 64;

void putBigEndian(std::string& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(out.data() + start), out.size() - start);
    putBigEndian(out, static_cast<uint32_t>(crc));
}

// One band of rows, filtered ("up": each byte minus the one above, the row
// above the first being zeros) and deflated raw. Every band but the last
// ends at a full flush point, so the bands joined are one deflate stream
// that no band reaches back across.
struct Band {
    int first = 0, last = 0;  // rows [first, last)
    bool final = false;
    std::string deflated;
    uLong adler = 1;
    std::size_t rawBytes = 0;
    bool ok = false;

    void run(const QImage& image) noexcept {
        try {
            const int width = image.width();
            const std::size_t rowBytes = static_cast<std::size_t>(width) + 1;
            // Page-sized buffers are written whole: never cleared first.
            const std::size_t rawSize = rowBytes * static_cast<std::size_t>(last - first);
            const std::unique_ptr<Bytef[]> raw(new Bytef[rawSize]);
            std::vector<uchar> zeros(static_cast<std::size_t>(width), 0);
            for (int y = first; y < last; ++y) {
                const uchar* row = image.constScanLine(y);
                const uchar* above = y > 0 ? image.constScanLine(y - 1) : zeros.data();
                Bytef* out = raw.get() + rowBytes * static_cast<std::size_t>(y - first);
                out[0] = 2;  // filter type "up"
                for (int x = 0; x < width; ++x) out[x + 1] = static_cast<Bytef>(row[x] - above[x]);
            }
            rawBytes = rawSize;
            adler = adler32_z(adler32(0L, Z_NULL, 0), raw.get(), rawSize);
            z_stream z{};
            if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
            const std::size_t bound = deflateBound(&z, static_cast<uLong>(rawSize)) + 64;
            const std::unique_ptr<Bytef[]> out(new Bytef[bound]);
            z.next_in = raw.get();
            z.avail_in = static_cast<uInt>(rawSize);
            z.next_out = out.get();
            z.avail_out = static_cast<uInt>(bound);
            const int result = deflate(&z, final ? Z_FINISH : Z_FULL_FLUSH);
            const bool done = final ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
            deflated.assign(reinterpret_cast<const char*>(out.get()), z.total_out);
            deflateEnd(&z);
            ok = done;
        } catch (...) {
            ok = false;  // no memory for the band
        }
    }
};

}  // namespace

int PngBandCache::reused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reused_;
}

void PngBandCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    image_ = QImage();
    bands_.clear();
    reused_ = 0;
}

namespace {

// Rows [first, last) of two images of the same size and format hold the
// same pixels.
bool sameRows(const QImage& a, const QImage& b, int first, int last) {
    const std::size_t n = static_cast<std::size_t>(a.width());
    for (int y = first; y < last; ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), n) != 0) return false;
    return true;
}

}  // namespace

QByteArray EncodePngInBands(const QImage& image, int bands, PngBandCache* cache) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const bool indexed = image.format() == QImage::Format_Indexed8;
    if ((!grey && !indexed) || image.isNull()) return {};
    // One deflate call per band takes its size as a 32-bit count.
    const int height = image.height();
    if (int64_t{image.width() + 1} * height > int64_t{1} << 31) return {};
    const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    if (cache != nullptr)
        bands = (height + kCachedBandRows - 1) / kCachedBandRows;
    else if (bands <= 0)
        bands = std::max(1, std::min<int>(processors, height / kMinBandRows));
    bands = std::clamp(bands, 1, height);
    std::unique_lock<std::mutex> lock;
    if (cache != nullptr) lock = std::unique_lock<std::mutex>(cache->mutex_);
    try {
        std::vector<Band> parts(static_cast<std::size_t>(bands));
        for (int i = 0; i < bands; ++i) {
            Band& b = parts[static_cast<std::size_t>(i)];
            if (cache != nullptr) {
                b.first = i * kCachedBandRows;
                b.last = std::min(b.first + kCachedBandRows, height);
            } else {
                b.first = static_cast<int>(int64_t{height} * i / bands);
                b.last = static_cast<int>(int64_t{height} * (i + 1) / bands);
            }
            b.final = i == bands - 1;
        }
        // Bands whose rows, and the row above them, are as the cache's
        // image has them are taken from the cache.
        const bool comparable = cache != nullptr && cache->image_.size() == image.size() &&
                                cache->image_.format() == image.format() &&
                                cache->bands_.size() == parts.size();
        std::vector<Band*> todo;
        int reused = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Band& b = parts[i];
            if (comparable && sameRows(cache->image_, image, std::max(b.first - 1, 0), b.last)) {
                PngBandCache::Kept& k = cache->bands_[i];
                b.deflated = k.deflated;
                b.adler = k.adler;
                b.rawBytes = k.rawBytes;
                b.ok = true;
                ++reused;
            } else {
                todo.push_back(&b);
            }
        }
        // The bands to compress dealt round the processors; the calling
        // thread takes the first share.
        const std::size_t threads =
            std::min<std::size_t>(static_cast<std::size_t>(processors), todo.size());
        const auto share = [&todo, &image, threads](std::size_t t) {
            for (std::size_t j = t; j < todo.size(); j += threads) todo[j]->run(image);
        };
        std::vector<std::thread> workers;
        std::vector<std::size_t> leftOver;
        for (std::size_t t = 1; t < threads; ++t) {
            try {
                workers.emplace_back(share, t);
            } catch (...) {
                leftOver.push_back(t);  // no thread: done here
            }
        }
        if (threads > 0) share(0);
        for (const std::size_t t : leftOver) share(t);
        for (std::thread& t : workers) t.join();
        if (cache != nullptr) {
            cache->reused_ = reused;
            // The cache keeps pixels of its own (the image may lie over
            // memory its caller frees next): the first time a whole copy,
            // then only the bands that changed.
            if (comparable) {
                const std::size_t n = static_cast<std::size_t>(image.width());
                for (const Band* b : todo)
                    for (int y = b->first; y < b->last; ++y)
                        std::memcpy(cache->image_.scanLine(y), image.constScanLine(y), n);
            } else {
                cache->image_ = image.copy();
            }
            cache->bands_.assign(parts.size(), {});
            for (std::size_t i = 0; i < parts.size(); ++i)
                cache->bands_[i] = {parts[i].deflated, parts[i].adler, parts[i].rawBytes};
            if (cache->image_.isNull() ||
                std::any_of(parts.begin(), parts.end(), [](const Band& b) { return !b.ok; })) {
                cache->image_ = QImage();
                cache->bands_.clear();
            }
        }

        std::string out("\x89PNG\r\n\x1a\n", 8);
        std::string header;
        putBigEndian(header, static_cast<uint32_t>(image.width()));
        putBigEndian(header, static_cast<uint32_t>(height));
        // 8 bits, grey or palette; deflate, adaptive filters, no interlace.
        const char kinds[5] = {8, static_cast<char>(grey ? 0 : 3), 0, 0, 0};
        header.append(kinds, 5);
        putChunk(out, "IHDR", header);
        if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
            std::string phys;
            putBigEndian(phys, static_cast<uint32_t>(image.dotsPerMeterX()));
            putBigEndian(phys, static_cast<uint32_t>(image.dotsPerMeterY()));
            phys += '\x01';  // per metre
            putChunk(out, "pHYs", phys);
        }
        if (indexed) {
            const QList<QRgb> table = image.colorTable();
            if (table.isEmpty() || table.size() > 256) return {};
            std::string plte, trns;
            int lastTranslucent = -1;
            for (int i = 0; i < table.size(); ++i) {
                plte += static_cast<char>(qRed(table[i]));
                plte += static_cast<char>(qGreen(table[i]));
                plte += static_cast<char>(qBlue(table[i]));
                if (qAlpha(table[i]) != 255) lastTranslucent = i;
            }
            putChunk(out, "PLTE", plte);
            for (int i = 0; i <= lastTranslucent; ++i) trns += static_cast<char>(qAlpha(table[i]));
            if (!trns.empty()) putChunk(out, "tRNS", trns);
        }
        std::string idat("\x78\x01", 2);  // deflate, 32K window, fastest
        uLong adler = adler32(0L, Z_NULL, 0);
        for (const Band& b : parts) {
            if (!b.ok) return {};
            idat += b.deflated;
            adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawBytes));
        }
        putBigEndian(idat, static_cast<uint32_t>(adler));
        putChunk(out, "IDAT", idat);
        putChunk(out, "IEND", {});
        return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
    } catch (...) {
        return {};
    }
}

}  // namespace ruvel::io
