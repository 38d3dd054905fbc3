// A PNG file as the decoder is allowed to see it. Before any of it is
// inflated, the file's chunk list is walked (headers only): the picture's
// size is taken from its header, and only the chunks that make the pixels or
// state the resolution are passed on. Text, colour profiles, metadata and
// every other ancillary chunk are left out unread, so no chunk can make the
// decoder hold more than the picture it describes (a few hundred bytes of
// compressed text can otherwise inflate, or claim a length, of gigabytes).
#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "io/file_problem.h"

namespace ruvel::io {

// The facts of a PNG's header chunk.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    bool interlaced = false;
};

// True when `start` begins with the PNG signature.
bool looksLikePng(const QByteArray& start);

// The header chunk of a PNG from its first 33 bytes (signature and IHDR);
// nullopt when they are not a PNG's beginning or state a zero size.
std::optional<PngHeader> readPngHeader(const QByteArray& start);

// A read-only, random-access view of `source` (open for reading, random
// access, left open and owned by the caller) holding only the signature, the
// header, the palette, transparency, the resolution, the colour facts the
// decoder reads (gamma, chromaticities, sRGB, significant bits, background),
// the pixel data and the end: each chunk byte for byte, so every checksum
// still holds. Anything after the end chunk is left out. A chunk that runs
// past the end of the source ends the view there (the decoder then reports a
// cut file, as it would have).
class PngSieve : public QIODevice {
public:
    explicit PngSieve(QIODevice* source);

    // The header when the source is a PNG whose chunk list could be walked;
    // otherwise nullopt and `problem()` says why.
    const std::optional<PngHeader>& header() const { return header_; }
    FileError problem() const { return problem_; }

    // Opens the view for reading; false when the walk failed.
    bool openView();

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Span {
        qint64 at;    // where it starts in the view
        qint64 from;  // where it starts in the source
        qint64 length;
    };
    void walk();

    QIODevice* source_;
    std::vector<Span> spans_;
    qint64 size_ = 0;
    qint64 pos_ = 0;
    std::optional<PngHeader> header_;
    FileError problem_ = FileError::PngUnreadable;
};

}  // namespace ruvel::io
