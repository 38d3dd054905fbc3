#include "io/png_sieve.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ruvel::io {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureSize = 8;

// The ancillary chunks passed on: they change the pixels (tRNS) or the
// resolution (pHYs), or are colour facts the decoder reads; none is longer
// than a few hundred bytes in a sound file.
constexpr std::array<const char*, 7> kKeptAncillary = {"tRNS", "pHYs", "gAMA", "cHRM",
                                                       "sRGB", "sBIT", "bKGD"};
constexpr uint32_t kKeptAncillaryLimit = 1024;

// Separate runs of kept chunks the view may hold: a sound file has a handful
// (text between the header and the pixel data); only a file built to
// exhaust memory interleaves tens of thousands.
constexpr std::size_t kSpanLimit = 1 << 16;

uint32_t be32(const uchar* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

bool isCritical(const char* type) {
    return (type[0] & 0x20) == 0;
}

bool keptAncillary(const char* type, uint32_t length) {
    return length <= kKeptAncillaryLimit &&
           std::any_of(kKeptAncillary.begin(), kKeptAncillary.end(),
                       [&](const char* kept) { return std::memcmp(type, kept, 4) == 0; });
}

}  // namespace

bool looksLikePng(const QByteArray& start) {
    return start.startsWith(QByteArray(kSignature, kSignatureSize));
}

std::optional<PngHeader> readPngHeader(const QByteArray& start) {
    if (start.size() < 33 || !looksLikePng(start)) return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(start.constData()) + kSignatureSize;
    if (be32(p) != 13 || std::memcmp(p + 4, "IHDR", 4) != 0) return std::nullopt;
    PngHeader h;
    h.width = be32(p + 8);
    h.height = be32(p + 12);
    h.bitDepth = p[16];
    h.colourType = p[17];
    h.interlaced = p[20] != 0;
    if (h.width == 0 || h.height == 0) return std::nullopt;
    return h;
}

PngSieve::PngSieve(QIODevice* source) : source_(source) {
    walk();
}

void PngSieve::walk() {
    const qint64 sourceSize = source_->size();
    if (!source_->seek(0)) {
        problem_ = FileError::PngUnreadable;
        return;
    }
    const QByteArray start = source_->read(33);
    header_ = readPngHeader(start);
    if (!header_) {
        problem_ = FileError::PngHeaderDamaged;
        return;
    }
    spans_.push_back({0, 0, kSignatureSize});
    size_ = kSignatureSize;

    qint64 at = kSignatureSize;
    while (at + 8 <= sourceSize) {
        uchar head[8];
        if (!source_->seek(at) || source_->read(reinterpret_cast<char*>(head), 8) != 8) break;
        const uint32_t length = be32(head);
        char type[4];
        std::memcpy(type, head + 4, 4);
        const qint64 end = at + 12 + qint64{length};
        if (isCritical(type) || keptAncillary(type, length)) {
            const qint64 kept = std::min(end, sourceSize) - at;
            Span& last = spans_.back();
            if (last.from + last.length == at)
                last.length += kept;
            else if (spans_.size() == kSpanLimit) {
                header_.reset();
                problem_ = FileError::PngTooManyChunks;
                return;
            } else
                spans_.push_back({size_, at, kept});
            size_ += kept;
        }
        if (end > sourceSize || std::memcmp(type, "IEND", 4) == 0) break;
        at = end;
    }
}

bool PngSieve::openView() {
    return header_ && open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool PngSieve::seek(qint64 pos) {
    if (pos < 0 || pos > size_) return false;
    pos_ = pos;
    return QIODevice::seek(pos);
}

qint64 PngSieve::readData(char* data, qint64 maxSize) {
    qint64 done = 0;
    while (done < maxSize && pos_ < size_) {
        // The last span starting at or before pos_.
        const auto span = std::prev(std::upper_bound(
            spans_.begin(), spans_.end(), pos_, [](qint64 p, const Span& s) { return p < s.at; }));
        const qint64 offset = pos_ - span->at;
        const qint64 n = std::min(maxSize - done, span->length - offset);
        if (!source_->seek(span->from + offset)) return done > 0 ? done : -1;
        const qint64 got = source_->read(data + done, n);
        if (got <= 0) return done > 0 ? done : -1;
        done += got;
        pos_ += got;
    }
    return done;
}

}  // namespace ruvel::io
