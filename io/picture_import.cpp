#include "io/picture_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "core/owned_image.h"
#include "io/png_sieve.h"
// The engine's luma and over-white rule, so a picture opened here greys
// exactly as a pasted one.
#include "ruvel/support/grey.h"

namespace ruvel::io {
namespace {

// Qt refuses to decode pictures above 256 MiB by default; a 16-bit colour
// page scan needs more. The engine's own limit is 1 GiB of grey pixels.
constexpr int kDecodeLimitMiB = 2048;

int64_t strideFor(int64_t width) {
    return (width + 3) / 4 * 4;
}

bool fits(int64_t width, int64_t height, int32_t maxStridePlusHeight) {
    return strideFor(width) + height <= maxStridePlusHeight;
}

uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The first bytes of a file: the BMP signature and headers, when it is one.
struct FileHead {
    uint8_t bytes[14 + 40] = {};
    std::size_t size = 0;
    bool isBmp() const { return size >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }
};

// Size and resolution from a BMP's headers, before the engine reads it.
// False when the headers are too short to tell; the engine then decides.
bool bmpHeaderFacts(const FileHead& head, int64_t& width, int64_t& height, Resolution& res) {
    const uint8_t* h = head.bytes;
    const std::size_t got = head.size;
    if (got < 14 + 12) return false;
    const uint32_t headerSize = le32(h + 14);
    if (headerSize == 12) {
        width = h[18] | h[19] << 8;
        height = h[20] | h[21] << 8;
        return true;
    }
    if (got < 14 + 40 || headerSize < 40) return false;
    width = static_cast<int32_t>(le32(h + 18));
    height = static_cast<int32_t>(le32(h + 22));
    height = height < 0 ? -height : height;
    const auto ppmX = static_cast<int32_t>(le32(h + 38));
    const auto ppmY = static_cast<int32_t>(le32(h + 42));
    if (ppmX > 0 && ppmY > 0) res = {ppmX * kMetresPerInch, ppmY * kMetresPerInch, true};
    return true;
}

// A file opened for reading, closed with this object.
class OpenFile {
public:
    explicit OpenFile(const QString& path) {
        // O_NONBLOCK: a FIFO must not hang the caller (it is refused anyway).
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

    FileHead head() const {
        FileHead head;
        while (head.size < sizeof head.bytes) {
            const ssize_t got = ::pread(fd_, head.bytes + head.size, sizeof head.bytes - head.size,
                                        static_cast<off_t>(head.size));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            head.size += static_cast<std::size_t>(got);
        }
        return head;
    }

private:
    int fd_ = -1;
};

// 16-bit channel to 8 bits, rounded.
inline uint8_t to8(uint32_t v16) {
    return static_cast<uint8_t>((v16 * 255 + 32767) / 65535);
}

// One 16-bit component laid over white with 16-bit alpha, rounded.
inline uint64_t overWhite16(uint64_t c, uint64_t a) {
    return (c * a + 65535 * (65535 - a) + 32767) / 65535;
}

// Rec. 601 luma of 16-bit components, rounded once to 8 bits.
inline uint8_t luma16to8(uint64_t r, uint64_t g, uint64_t b) {
    constexpr uint64_t kDivisor = 1000ull * 65535;
    return static_cast<uint8_t>(((299 * r + 587 * g + 114 * b) * 255 + kDivisor / 2) / kDivisor);
}

inline uint8_t greyOfArgb(QRgb c) {
    const auto a = static_cast<uint32_t>(qAlpha(c));
    const auto r = static_cast<uint32_t>(qRed(c));
    const auto g = static_cast<uint32_t>(qGreen(c));
    const auto b = static_cast<uint32_t>(qBlue(c));
    if (a == 255) return support::lumaGrey(r, g, b);
    using support::overWhite;
    return support::lumaGrey(overWhite(r, a), overWhite(g, a), overWhite(b, a));
}

bool isDeep(QImage::Format f) {
    switch (f) {
        case QImage::Format_RGBX64:
        case QImage::Format_RGBA64:
        case QImage::Format_RGBA64_Premultiplied:
        case QImage::Format_BGR30:
        case QImage::Format_A2BGR30_Premultiplied:
        case QImage::Format_RGB30:
        case QImage::Format_A2RGB30_Premultiplied:
        case QImage::Format_RGBX16FPx4:
        case QImage::Format_RGBA16FPx4:
        case QImage::Format_RGBA16FPx4_Premultiplied:
        case QImage::Format_RGBX32FPx4:
        case QImage::Format_RGBA32FPx4:
        case QImage::Format_RGBA32FPx4_Premultiplied:
            return true;
        default:
            return false;
    }
}

// The picture as grey rows, top row first, `width` bytes each. Empty when
// memory runs out.
std::vector<uint8_t> greyRows(const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    std::vector<uint8_t> grey(static_cast<std::size_t>(width) * height);
    auto rowOut = [&](int y) { return grey.data() + static_cast<std::size_t>(y) * width; };

    switch (picture.format()) {
        case QImage::Format_Grayscale8:
            for (int y = 0; y < height; ++y)
                std::memcpy(rowOut(y), picture.constScanLine(y), static_cast<std::size_t>(width));
            return grey;
        case QImage::Format_Grayscale16: {
            std::vector<uint8_t> table(65536);
            for (uint32_t v = 0; v < 65536; ++v) table[v] = to8(v);
            for (int y = 0; y < height; ++y) {
                const auto* src = reinterpret_cast<const uint16_t*>(picture.constScanLine(y));
                uint8_t* dst = rowOut(y);
                for (int x = 0; x < width; ++x) dst[x] = table[src[x]];
            }
            return grey;
        }
        case QImage::Format_Indexed8: {
            std::array<uint8_t, 256> table{};
            const QList<QRgb> colours = picture.colorTable();
            for (std::size_t i = 0; i < table.size(); ++i)
                table[i] =
                    i < static_cast<std::size_t>(colours.size()) ? greyOfArgb(colours[i]) : 0;
            for (int y = 0; y < height; ++y) {
                const uchar* src = picture.constScanLine(y);
                uint8_t* dst = rowOut(y);
                for (int x = 0; x < width; ++x) dst[x] = table[src[x]];
            }
            return grey;
        }
        default:
            break;
    }

    if (isDeep(picture.format())) {
        const QImage deep =
            picture.format() == QImage::Format_RGBA64 || picture.format() == QImage::Format_RGBX64
                ? picture
                : picture.convertToFormat(QImage::Format_RGBA64);
        if (deep.isNull()) return {};
        for (int y = 0; y < height; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(deep.constScanLine(y));
            uint8_t* dst = rowOut(y);
            for (int x = 0; x < width; ++x) {
                const QRgba64 c = src[x];
                const uint64_t a = c.alpha();
                dst[x] = a == 65535 ? luma16to8(c.red(), c.green(), c.blue())
                                    : luma16to8(overWhite16(c.red(), a), overWhite16(c.green(), a),
                                                overWhite16(c.blue(), a));
            }
        }
        return grey;
    }

    // RGB32 and ARGB32 as they are; every other 8-bit-or-less format (mono,
    // RGB888, premultiplied ...) through Qt's exact conversion to ARGB32.
    const QImage argb =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) return {};
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint8_t* dst = rowOut(y);
        for (int x = 0; x < width; ++x) dst[x] = greyOfArgb(src[x]);
    }
    return grey;
}

ImportedPicture unreadable(FileError why) {
    ImportedPicture out;
    out.failure = ImportedPicture::Failure::Unreadable;
    out.problem = FileProblem(why);
    return out;
}

// The image library's own words for why it could not read the file.
ImportedPicture unreadable(const QString& libraryReason) {
    ImportedPicture out = unreadable(FileError::LibraryReason);
    out.problem.args = {libraryReason};
    return out;
}

ImportedPicture tooLarge(int64_t width, int64_t height) {
    ImportedPicture out;
    out.failure = ImportedPicture::Failure::TooLarge;
    out.width = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
    out.height = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
    return out;
}

// A BMP from the file already open for its headers: one open in all.
ImportedPicture importBmp(const OpenFile& file, const FileHead& head, int32_t maxStridePlusHeight) {
    int64_t width = 0, height = 0;
    Resolution res;
    if (bmpHeaderFacts(head, width, height, res) && !fits(width, height, maxStridePlusHeight))
        return tooLarge(width, height);
    OwnedImage image(RVReadBitmapFile(file.fd()));
    if (!image) return unreadable(FileError::BmpUnreadable);
    int32_t stride = 0, rows = 0;
    RVGetImageSize(image.get(), &stride, &rows);
    if (!fits(stride, rows, maxStridePlusHeight)) return tooLarge(stride, rows);
    ImportedPicture out;
    out.width = width > 0 && width <= stride ? static_cast<int32_t>(width) : stride;
    out.height = rows;
    out.resolution = res;
    out.image = image.release();
    return out;
}

}  // namespace

void AllowLargePictures() {
    if (QImageReader::allocationLimit() < kDecodeLimitMiB)
        QImageReader::setAllocationLimit(kDecodeLimitMiB);
}

ImportedPicture importPicture(const QString& path, int32_t maxStridePlusHeight) {
    // Only regular files: opening a FIFO or a device would wait or never end.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return unreadable(FileError::NotFound);
    if (!S_ISREG(st.st_mode)) return unreadable(FileError::NotRegularFile);
    {
        const OpenFile file(path);
        const FileHead head = file.head();
        if (head.isBmp()) return importBmp(file, head, maxStridePlusHeight);
    }

    AllowLargePictures();
    // A PNG is decoded through the sieve, which leaves out every chunk the
    // picture does not need before anything is inflated; its size is read
    // from the header chunk first.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return unreadable(file.errorString());
    std::optional<PngSieve> sieve;
    if (looksLikePng(file.peek(8))) {
        sieve.emplace(&file);
        if (!sieve->header()) return unreadable(sieve->problem());
        const PngHeader& h = *sieve->header();
        if (!fits(h.width, h.height, maxStridePlusHeight)) return tooLarge(h.width, h.height);
        if (!sieve->openView()) return unreadable(sieve->problem());
    }
    QImageReader reader;
    if (sieve)
        reader.setDevice(&*sieve);
    else
        reader.setFileName(path);
    reader.setAutoTransform(false);  // pixels as stored, as other converters read them
    if (!reader.canRead()) return unreadable(reader.errorString());
    const QSize announced = reader.size();
    if (announced.isValid() && !fits(announced.width(), announced.height(), maxStridePlusHeight))
        return tooLarge(announced.width(), announced.height());

    QImage picture;
    try {
        if (!reader.read(&picture)) return unreadable(reader.errorString());
    } catch (const std::bad_alloc&) {
        return unreadable(FileError::NoMemory);
    }
    // A format that could not tell its size beforehand is checked now.
    if (!fits(picture.width(), picture.height(), maxStridePlusHeight))
        return tooLarge(picture.width(), picture.height());

    std::vector<uint8_t> grey;
    try {
        grey = greyRows(picture);
    } catch (const std::bad_alloc&) {
        return unreadable(FileError::NoMemory);
    }
    if (grey.empty() && !picture.size().isEmpty()) return unreadable(FileError::NoMemory);
    const RVImageHandle image =
        RVCreateImageFromPixels(picture.width(), picture.height(), grey.data(), picture.width());
    if (image == 0) return unreadable(FileError::NoMemory);

    ImportedPicture out;
    out.image = image;
    out.width = picture.width();
    out.height = picture.height();
    // Qt gives every picture that states no resolution its own default.
    const QImage plain(1, 1, QImage::Format_Grayscale8);
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0 &&
        (picture.dotsPerMeterX() != plain.dotsPerMeterX() ||
         picture.dotsPerMeterY() != plain.dotsPerMeterY()))
        out.resolution = {picture.dotsPerMeterX() * kMetresPerInch,
                          picture.dotsPerMeterY() * kMetresPerInch, true};
    return out;
}

std::vector<uint8_t> pictureGreyRows(const QImage& picture) {
    return greyRows(picture);
}

QStringList readablePatterns() {
    QStringList patterns{"*.bmp"};
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(suffix).toLower();
    patterns.removeDuplicates();
    patterns.sort();
    return patterns;
}

}  // namespace ruvel::io
