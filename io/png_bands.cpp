#include "io/png_bands.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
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
            std::vector<Bytef> raw(rowBytes * static_cast<std::size_t>(last - first));
            std::vector<uchar> zeros(static_cast<std::size_t>(width), 0);
            for (int y = first; y < last; ++y) {
                const uchar* row = image.constScanLine(y);
                const uchar* above = y > 0 ? image.constScanLine(y - 1) : zeros.data();
                Bytef* out = raw.data() + rowBytes * static_cast<std::size_t>(y - first);
                out[0] = 2;  // filter type "up"
                for (int x = 0; x < width; ++x)
                    out[x + 1] = static_cast<Bytef>(row[x] - above[x]);
            }
            rawBytes = raw.size();
            adler = adler32_z(adler32(0L, Z_NULL, 0), raw.data(), raw.size());
            z_stream z{};
            if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
            deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
            z.next_in = raw.data();
            z.avail_in = static_cast<uInt>(raw.size());
            z.next_out = reinterpret_cast<Bytef*>(deflated.data());
            z.avail_out = static_cast<uInt>(deflated.size());
            const int result = deflate(&z, final ? Z_FINISH : Z_FULL_FLUSH);
            const bool done = final ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
            deflated.resize(z.total_out);
            deflateEnd(&z);
            ok = done;
        } catch (...) {
            ok = false;  // no memory for the band
        }
    }
};

}  // namespace

QByteArray EncodePngInBands(const QImage& image, int bands) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const bool indexed = image.format() == QImage::Format_Indexed8;
    if ((!grey && !indexed) || image.isNull()) return {};
    // One deflate call per band takes its size as a 32-bit count.
    const int height = image.height();
    if (int64_t{image.width() + 1} * height > int64_t{1} << 31) return {};
    if (bands <= 0)
        bands = std::max(1, std::min<int>(static_cast<int>(std::thread::hardware_concurrency()),
                                          height / kMinBandRows));
    bands = std::clamp(bands, 1, height);
    try {
        std::vector<Band> parts(static_cast<std::size_t>(bands));
        for (int i = 0; i < bands; ++i) {
            Band& b = parts[static_cast<std::size_t>(i)];
            b.first = static_cast<int>(int64_t{height} * i / bands);
            b.last = static_cast<int>(int64_t{height} * (i + 1) / bands);
            b.final = i == bands - 1;
        }
        std::vector<std::thread> workers;
        std::vector<Band*> leftOver;
        for (int i = 1; i < bands; ++i) {
            Band* b = &parts[static_cast<std::size_t>(i)];
            try {
                workers.emplace_back([b, &image] { b->run(image); });
            } catch (...) {
                leftOver.push_back(b);  // no thread: done here
            }
        }
        parts[0].run(image);
        for (Band* b : leftOver) b->run(image);
        for (std::thread& t : workers) t.join();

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
