// Opening a picture file as an engine image: BMP through the engine's own
// reader, every other format Qt's image readers handle on this machine
// through Qt, turned into grey levels by one rule.
//
// Grey rule (as for a pasted picture): colour with alpha is laid over white,
// then Rec. 601 luma 0.299 R + 0.587 G + 0.114 B, rounded to nearest. Files
// with 16-bit channels are laid over white and weighed at 16 bits and only
// the result is rounded to 8 bits (never truncated).
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "io/file_problem.h"
#include "ruvel/engine.h"

namespace ruvel::io {

// Files state resolutions in dots per metre.
inline constexpr double kMetresPerInch = 0.0254;

// Resolution a picture states, in dots per inch.
struct Resolution {
    double x = 600;
    double y = 600;
    bool fromFile = false;  // false: the file states none, 600 dpi assumed
};

struct ImportedPicture {
    enum class Failure { None, Unreadable, TooLarge };

    RVImageHandle image = 0;  // the caller owns it (RVFreeImage)
    Failure failure = Failure::None;
    int32_t width = 0, height = 0;  // the picture's size, also when too large
    Resolution resolution;
    FileProblem problem;  // why a file was unreadable (when `failure` is Unreadable)
};

// Reads the picture at `path`. The size is read from the file's header
// first: a picture whose stride (width rounded up to 4) plus height passes
// `maxStridePlusHeight` is refused as TooLarge before any pixel is decoded.
ImportedPicture importPicture(const QString& path, int32_t maxStridePlusHeight);

// Raises Qt's process-wide decoding limit (256 MiB by default) so that page
// scans up to 600 dpi A3 in 16-bit colour decode; never lowers it. The
// importer and the document reader call it; a program that decodes on
// several threads calls it once before they start, after which the calls
// only read the limit.
void AllowLargePictures();

// A decoded picture's grey rows by the rule above, top row first, `width`
// bytes each. Empty when memory runs out.
std::vector<uint8_t> pictureGreyRows(const QImage& picture);

// Name patterns of every readable format ("*.bmp *.png *.jpg ..."), sorted.
QStringList readablePatterns();

}  // namespace ruvel::io
