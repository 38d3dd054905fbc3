// BMP files: reading a picture into a new grey image, writing an image as
// the engine's own kind of file (8 bits, 256-entry colour table, bottom-up).
//
// Reading accepts uncompressed files of 1, 4, 8, 16, 24 and 32 bits per
// pixel (BI_RGB, and BI_BITFIELDS for 16 and 32 bits), bottom-up or top-down,
// with the 12-byte core header or the 40-, 52-, 56-, 108- and 124-byte info
// headers. Pixels become grey levels:
//  - palette files: pixel p becomes the blue byte of palette entry p; an
//    index beyond the palette reads as entry 0;
//  - 16/24/32-bit files: lumaGrey (ruvel/support/grey.h) of the pixel's colour; a mask
//    wider than 8 bits is scaled to 0...255 first, rounded to nearest; any
//    alpha or unused bits are ignored.
// RLE8 and RLE4 files (bottom-up only, as the format allows) are decoded with
// every run and delta kept inside the picture: pixels a run or delta would
// put past the row are dropped, a row or delta past the last row ends the
// picture, and pixels the codes never reach (skipped by a delta, or after a
// missing end marker or a cut) stay white.
// Everything else (embedded JPEG/PNG, other depths, malformed headers) gives
// 0, and so do sizes beyond the engine's 1 GiB limit.
//
// The engine's own layout (40-byte header, 8 bits, BI_RGB, 256 colours) is
// read exactly as it is written: pixels from byte 1078 whatever bfOffBits
// says, stride bytes per row, every byte (row padding included) through the
// palette; missing bytes count as index 255 before that conversion. In every
// other file the pixels start at bfOffBits, only the `width` pixels of each
// row are converted, and pixels the file is too short to hold stay white.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bmp_format.h"
#include "byte_order.h"
#include "image_store.h"
#include "ruvel/support/durable_write.h"
#include "ruvel/support/grey.h"

namespace rv {
namespace {

namespace fmt = bmp;
using ruvel::support::lumaGrey;

// A regular file opened for reading; every read names its offset and length,
// so nothing is ever read past what the file holds.
class InFile {
public:
    explicit InFile(const char* path) {
        // O_NONBLOCK: a FIFO must not hang the caller; it is refused below.
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        takeIfRegular();
    }
    // A file the caller opened and keeps: read by offset, never closed here.
    struct Borrowed {};
    InFile(int fd, Borrowed) : fd_(fd), owned_(false) { takeIfRegular(); }
    ~InFile() { close(); }
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    uint64_t size() const { return size_; }

    // Reads up to n bytes at offset; returns how many were read (fewer only
    // at the end of the file or on an error).
    std::size_t readSome(uint64_t offset, void* dst, std::size_t n) const {
        std::size_t done = 0;
        auto* out = static_cast<uint8_t*>(dst);
        while (done < n) {
            const uint64_t at = offset + done;
            if (at > static_cast<uint64_t>(INT64_MAX)) break;
            const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }
    bool readExact(uint64_t offset, void* dst, std::size_t n) const {
        return readSome(offset, dst, n) == n;
    }

private:
    void takeIfRegular() {
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
        if (fd_ >= 0) size_ = static_cast<uint64_t>(st.st_size);
    }
    void close() {
        if (fd_ >= 0 && owned_) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    bool owned_ = true;
    uint64_t size_ = 0;
};

// One colour channel of a 16- or 32-bit pixel, given by its mask.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // mask >> shift; 0 for an absent channel

    // False for a mask whose bits are not contiguous.
    bool set(uint32_t m) {
        mask = m;
        shift = m == 0 ? 0 : std::countr_zero(m);
        max = m >> shift;
        return (max & (max + 1)) == 0;
    }
    // The channel as 0...255, rounded to nearest.
    uint32_t value(uint32_t pixel) const {
        if (max == 0) return 0;
        const uint64_t v = (pixel & mask) >> shift;
        if (max == 255) return static_cast<uint32_t>(v);
        return static_cast<uint32_t>((v * 255 + max / 2) / max);
    }
};

// Where the parts of a file lie and how its pixels are coded.
struct Layout {
    int32_t width = 0;
    int32_t height = 0;  // rows, always >= 0
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
    uint64_t paletteOffset = 0;
    uint32_t paletteEntries = 0;
    uint32_t paletteEntrySize = 4;
    uint64_t pixelOffset = 0;
    Channel red, green, blue;
    bool engineKind = false;  // the engine's own 8-bit, 256-colour layout
};

bool isKnownHeaderSize(uint32_t size) {
    return size == fmt::kCoreHeaderSize || size == fmt::kInfoHeaderSize ||
           size == fmt::kV2HeaderSize || size == fmt::kV3HeaderSize || size == fmt::kV4HeaderSize ||
           size == fmt::kV5HeaderSize;
}

bool isPaletteDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

// Reads and checks the headers; false for any file the reader does not take.
bool readLayout(const InFile& file, Layout& out) {
    uint8_t fileHeader[fmt::kFileHeaderSize];
    if (!file.readExact(0, fileHeader, sizeof fileHeader)) return false;
    if (getU16(fileHeader + fmt::kOffType) != fmt::kMagic) return false;
    const uint32_t pixelOffset = getU32(fileHeader + fmt::kOffPixelOffset);

    uint8_t info[fmt::kMaxHeaderSize + fmt::kMaskBytes] = {};
    if (!file.readExact(fmt::kFileHeaderSize, info, 4)) return false;
    const uint32_t headerSize = getU32(info);
    if (!isKnownHeaderSize(headerSize)) return false;
    if (!file.readExact(fmt::kFileHeaderSize, info, headerSize)) return false;
    uint64_t headersEnd = fmt::kFileHeaderSize + headerSize;

    uint32_t compression = fmt::kCompressionRgb;
    uint32_t coloursUsed = 0;
    uint32_t planes = 0;
    if (headerSize == fmt::kCoreHeaderSize) {
        out.width = getU16(info + fmt::kOffCoreWidth);
        out.height = getU16(info + fmt::kOffCoreHeight);
        planes = getU16(info + fmt::kOffCorePlanes);
        out.bitCount = getU16(info + fmt::kOffCoreBitCount);
        out.paletteEntrySize = 3;
        if (out.bitCount != 24 && !isPaletteDepth(out.bitCount)) return false;
    } else {
        out.width = getI32(info + fmt::kOffWidth);
        const int32_t height = getI32(info + fmt::kOffHeight);
        planes = getU16(info + fmt::kOffPlanes);
        out.bitCount = getU16(info + fmt::kOffBitCount);
        compression = getU32(info + fmt::kOffCompression);
        coloursUsed = getU32(info + fmt::kOffColoursUsed);
        if (out.width < 0 || height == INT32_MIN) return false;
        out.topDown = height < 0;
        out.height = height < 0 ? -height : height;
    }
    if (planes != 1) return false;

    const uint32_t bits = out.bitCount;
    if (!isPaletteDepth(bits) && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression == fmt::kCompressionBitfields) {
        if (bits != 16 && bits != 32) return false;
        if (headerSize == fmt::kInfoHeaderSize) {
            if (!file.readExact(headersEnd, info + fmt::kOffMasks, fmt::kMaskBytes)) return false;
            headersEnd += fmt::kMaskBytes;
        }
        const uint32_t r = getU32(info + fmt::kOffMasks);
        const uint32_t g = getU32(info + fmt::kOffMasks + 4);
        const uint32_t b = getU32(info + fmt::kOffMasks + 8);
        if (!out.red.set(r) || !out.green.set(g) || !out.blue.set(b)) return false;
        if (bits == 16 && ((r | g | b) >> 16) != 0) return false;
    } else if (compression == fmt::kCompressionRgb) {
        if (bits == 16) {
            out.red.set(0x7C00);
            out.green.set(0x03E0);
            out.blue.set(0x001F);
        } else if (bits == 32) {
            out.red.set(0x00FF0000);
            out.green.set(0x0000FF00);
            out.blue.set(0x000000FF);
        }
    } else if (compression == fmt::kCompressionRle8 || compression == fmt::kCompressionRle4) {
        if (bits != (compression == fmt::kCompressionRle8 ? 8u : 4u) || out.topDown) return false;
    } else {
        return false;  // JPEG, PNG and anything unknown
    }
    out.compression = compression;

    out.paletteOffset = headersEnd;
    if (isPaletteDepth(bits)) {
        const uint32_t most = 1u << bits;
        if (coloursUsed > most) return false;
        out.paletteEntries = coloursUsed == 0 ? most : coloursUsed;
    }
    const uint64_t paletteEnd =
        out.paletteOffset + uint64_t{out.paletteEntries} * out.paletteEntrySize;

    out.engineKind = headerSize == fmt::kInfoHeaderSize && bits == 8 &&
                     compression == fmt::kCompressionRgb &&
                     out.paletteEntries == fmt::kGreyPaletteEntries;
    if (out.engineKind) {
        out.pixelOffset = fmt::kGreyPixelOffset;
    } else {
        // The pixels may start after a gap, never inside the headers, the
        // palette or past the end of the file.
        if (pixelOffset < paletteEnd || pixelOffset > file.size()) return false;
        out.pixelOffset = pixelOffset;
    }
    if (paletteEnd > file.size()) return false;  // cut short inside the palette

    // Refuse what the engine would not hold, in the file as in memory.
    const uint64_t rowBytes = fmt::fileRowBytes(static_cast<uint64_t>(out.width), bits);
    if (rowBytes != 0 && static_cast<uint64_t>(out.height) > kMaxPixelBytes / rowBytes)
        return false;
    return true;
}

// Blue byte of every palette entry, indexed by pixel value; indices beyond
// the palette read as entry 0.
bool readPaletteBlues(const InFile& file, const Layout& layout, std::array<uint8_t, 256>& blues) {
    const std::size_t bytes = std::size_t{layout.paletteEntries} * layout.paletteEntrySize;
    std::vector<uint8_t> palette(bytes);
    if (!file.readExact(layout.paletteOffset, palette.data(), bytes)) return false;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t entry = i < layout.paletteEntries ? i : 0;
        blues[i] = palette[entry * layout.paletteEntrySize];
    }
    return true;
}

void reverseRows(EngineImage& image) {
    std::vector<uint8_t> tmp(static_cast<std::size_t>(image.stride));
    for (int32_t lo = 0, hi = image.height - 1; lo < hi; ++lo, --hi) {
        std::memcpy(tmp.data(), image.row(lo), tmp.size());
        std::memcpy(image.row(lo), image.row(hi), tmp.size());
        std::memcpy(image.row(hi), tmp.data(), tmp.size());
    }
}

// The engine's own layout: one block read, then the palette in place.
bool readEngineKind(const InFile& file, const Layout& layout, EngineImage& image) {
    std::array<uint8_t, 256> blues;
    if (!readPaletteBlues(file, layout, blues)) return false;
    const std::size_t bytes = image.byteCount();
    uint8_t* pixels = image.pixels.get();
    const std::size_t got = file.readSome(layout.pixelOffset, pixels, bytes);
    std::memset(pixels + got, 255, bytes - got);

    bool identity = true;
    for (int i = 0; i < 256; ++i) identity = identity && blues[i] == i;
    if (!identity) {
        for (std::size_t i = 0; i < bytes; ++i) pixels[i] = blues[pixels[i]];
    }
    if (layout.topDown) reverseRows(image);
    return true;
}

// Converts the first `count` pixels of one file row into grey levels.
class RowConverter {
public:
    bool init(const InFile& file, const Layout& layout) {
        layout_ = &layout;
        if (isPaletteDepth(layout.bitCount)) return readPaletteBlues(file, layout, blues_);
        if (layout.bitCount == 16) {
            // Every 16-bit value through one table.
            grey16_.resize(65536);
            for (uint32_t v = 0; v < 65536; ++v)
                grey16_[v] =
                    lumaGrey(layout.red.value(v), layout.green.value(v), layout.blue.value(v));
        }
        plain32_ = layout.bitCount == 32 && layout.red.mask == 0x00FF0000 &&
                   layout.green.mask == 0x0000FF00 && layout.blue.mask == 0x000000FF;
        return true;
    }

    void convert(const uint8_t* src, uint8_t* dst, std::size_t count) const {
        const Layout& l = *layout_;
        switch (l.bitCount) {
            case 1:
            case 4: {
                const uint32_t bits = l.bitCount;
                const uint32_t indexMask = (1u << bits) - 1;
                for (std::size_t x = 0; x < count; ++x) {
                    const std::size_t bit = x * bits;
                    const uint32_t shift = 8 - bits - static_cast<uint32_t>(bit % 8);
                    dst[x] = blues_[(src[bit / 8] >> shift) & indexMask];
                }
                break;
            }
            case 8:
                for (std::size_t x = 0; x < count; ++x) dst[x] = blues_[src[x]];
                break;
            case 16:
                for (std::size_t x = 0; x < count; ++x) dst[x] = grey16_[getU16(src + 2 * x)];
                break;
            case 24:
                for (std::size_t x = 0; x < count; ++x) {
                    const uint8_t* p = src + 3 * x;
                    dst[x] = lumaGrey(p[2], p[1], p[0]);
                }
                break;
            case 32:
                if (plain32_) {
                    for (std::size_t x = 0; x < count; ++x) {
                        const uint8_t* p = src + 4 * x;
                        dst[x] = lumaGrey(p[2], p[1], p[0]);
                    }
                } else {
                    for (std::size_t x = 0; x < count; ++x) {
                        const uint32_t v = getU32(src + 4 * x);
                        dst[x] = lumaGrey(l.red.value(v), l.green.value(v), l.blue.value(v));
                    }
                }
                break;
        }
    }

private:
    const Layout* layout_ = nullptr;
    std::array<uint8_t, 256> blues_{};
    std::vector<uint8_t> grey16_;
    bool plain32_ = false;
};

// Any other layout, row by row from bfOffBits.
bool readConverted(const InFile& file, const Layout& layout, EngineImage& image) {
    RowConverter converter;
    if (!converter.init(file, layout)) return false;
    std::memset(image.pixels.get(), 255, image.byteCount());

    const uint64_t rowBytes =
        fmt::fileRowBytes(static_cast<uint64_t>(layout.width), layout.bitCount);
    // Several rows per read keep the system calls few for narrow images.
    const std::size_t rowsPerRead = std::max<std::size_t>(1, (std::size_t{1} << 20) / rowBytes);
    std::vector<uint8_t> buffer(rowsPerRead * rowBytes);

    for (int32_t first = 0; first < layout.height;) {
        const std::size_t rows =
            std::min<std::size_t>(rowsPerRead, static_cast<std::size_t>(layout.height - first));
        const std::size_t got =
            file.readSome(layout.pixelOffset + first * rowBytes, buffer.data(), rows * rowBytes);
        for (std::size_t r = 0; r < rows; ++r) {
            const std::size_t rowStart = r * rowBytes;
            if (got <= rowStart) return true;  // the file ends here; the rest stays white
            const std::size_t have = std::min<std::size_t>(got - rowStart, rowBytes);
            const std::size_t pixels =
                std::min<std::size_t>(have * 8 / layout.bitCount, layout.width);
            const int32_t fileRow = first + static_cast<int32_t>(r);
            const int32_t engineRow = layout.topDown ? layout.height - 1 - fileRow : fileRow;
            converter.convert(buffer.data() + rowStart, image.row(engineRow), pixels);
        }
        first += static_cast<int32_t>(rows);
    }
    return true;
}

// RLE8 / RLE4 codes from bfOffBits, bottom row first. Pixels start white;
// nothing is ever written outside the picture.
bool readRunLength(const InFile& file, const Layout& layout, EngineImage& image) {
    std::array<uint8_t, 256> blues;
    if (!readPaletteBlues(file, layout, blues)) return false;
    std::memset(image.pixels.get(), 255, image.byteCount());

    // No picture needs more code bytes than two per pixel plus the row and
    // end markers; whatever follows them is never looked at.
    const uint64_t available = file.size() - layout.pixelOffset;
    const uint64_t useful = 2 * uint64_t(layout.width + 2) * uint64_t(layout.height) + 2;
    std::vector<uint8_t> codes(static_cast<std::size_t>(std::min(available, useful)));
    const std::size_t n = file.readSome(layout.pixelOffset, codes.data(), codes.size());

    const bool four = layout.compression == fmt::kCompressionRle4;
    const int64_t width = layout.width;
    int64_t x = 0;
    int64_t y = 0;  // engine row: the file's rows run bottom-up too
    auto put = [&](int64_t at, uint32_t index) {
        if (at < width) image.row(static_cast<int32_t>(y))[at] = blues[index];
    };
    std::size_t pos = 0;
    while (y < layout.height && pos + 2 <= n) {
        const uint32_t count = codes[pos];
        const uint32_t value = codes[pos + 1];
        pos += 2;
        if (count > 0) {  // a run of one index (RLE4: two alternating)
            for (uint32_t i = 0; i < count; ++i)
                put(x + i, four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            x += count;           // the part past the row was dropped
        } else if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // delta: right and up
            if (pos + 2 > n) break;
            x += codes[pos];
            y += codes[pos + 1];
            pos += 2;
        } else {  // `value` indices stored as they are, padded to whole words
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::size_t have = std::min(bytes, n - pos);
            for (uint32_t i = 0; i < value; ++i) {
                const std::size_t at = four ? i / 2 : i;
                if (at >= have) break;
                const uint32_t b = codes[pos + at];
                put(x + i, four ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            if (have < bytes) break;  // cut inside the stored indices
            x += value;
            pos += bytes + (bytes % 2);
        }
    }
    return true;
}

// --- writing ---

int32_t writeBitmap(const char* path, const EngineImage& image) {
    uint8_t head[fmt::kGreyPixelOffset];
    const std::size_t bytes = image.byteCount();
    putU16(head + fmt::kOffType, fmt::kMagic);
    putU32(head + fmt::kOffFileSize, static_cast<uint32_t>(fmt::kGreyPixelOffset + bytes));
    putU16(head + fmt::kOffReserved1, 0);
    putU16(head + fmt::kOffReserved2, 0);
    putU32(head + fmt::kOffPixelOffset, fmt::kGreyPixelOffset);
    std::memcpy(head + fmt::kFileHeaderSize, image.header.data(), kHeaderBlockSize);

    const std::string_view parts[] = {{reinterpret_cast<const char*>(head), sizeof head},
                                      {reinterpret_cast<const char*>(image.pixels.get()), bytes}};
    return ruvel::support::WriteFileDurably(path, parts) ? 0 : -1;
}

RVImageHandle readBitmap(const InFile& file) {
    try {
        if (!file.isOpen()) return 0;
        rv::Layout layout;
        if (!rv::readLayout(file, layout)) return 0;
        auto image = rv::allocImage(layout.width, layout.height);
        if (!image) return 0;
        if (image->pixels) {
            const bool runLength = layout.compression == rv::fmt::kCompressionRle8 ||
                                   layout.compression == rv::fmt::kCompressionRle4;
            const bool ok = layout.engineKind ? rv::readEngineKind(file, layout, *image)
                            : runLength       ? rv::readRunLength(file, layout, *image)
                                              : rv::readConverted(file, layout, *image);
            if (!ok) return 0;
        }
        return rv::registerImage(std::move(image));
    } catch (...) {
        return 0;  // out of memory for a work buffer
    }
}

}  // namespace
}  // namespace rv

extern "C" {

RVImageHandle RVReadBitmap(const char* path) {
    if (path == nullptr) return 0;
    const rv::InFile file(path);
    return rv::readBitmap(file);
}

RVImageHandle RVReadBitmapFile(int32_t fd) {
    if (fd < 0) return 0;
    const rv::InFile file(fd, rv::InFile::Borrowed{});
    return rv::readBitmap(file);
}

int32_t RVWriteBitmap(const char* path, RVImageHandle image) {
    const rv::EngineImage* img = rv::findImage(image);
    if (img == nullptr || path == nullptr || *path == '\0') return -1;
    try {
        return rv::writeBitmap(path, *img);
    } catch (...) {
        return -1;
    }
}

}  // extern "C"
