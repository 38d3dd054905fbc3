/*
 * Converts between one-byte-per-pixel GreyPixels buffers and the QImages used as layers, merged
 * page and thumbnail, and reads layers back. A stroke grey g means black at alpha 255 − g, so 255
 * is no ink and 0 full black. Marks use the codes 0 (start), 128 (end) and 255 (none), matched to
 * fixed colours both ways. Copies go row by row because GreyPixels rows are exactly width bytes,
 * while a QImage's rows can be padded.
 */
#include "io/layer_images.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "io/picture_import.h"

namespace ruvel::io {

QImage GreyImage(const GreyPixels& p) {
    QImage image(p.width, p.height, QImage::Format_Grayscale8);
    if (image.isNull()) return image;
    for (int32_t y = 0; y < p.height; ++y)
        std::memcpy(image.scanLine(y), p.bytes.data() + static_cast<std::size_t>(y) * p.width,
                    static_cast<std::size_t>(p.width));
    return image;
}

namespace {

// One byte a pixel: the grey is the index, and entry g is black at alpha
// 255 - g. A quarter of the bytes of 32-bit colour to compress.
void setInk(QImage& image) {
    QList<QRgb> ink(256);
    for (int g = 0; g < 256; ++g) ink[g] = qRgba(0, 0, 0, 255 - g);
    image.setColorTable(ink);
}

}  // namespace

QImage StrokesLayer(const GreyPixels& strokes) {
    QImage image(strokes.width, strokes.height, QImage::Format_Indexed8);
    if (image.isNull()) return image;
    setInk(image);
    for (int32_t y = 0; y < strokes.height; ++y)
        std::memcpy(image.scanLine(y),
                    strokes.bytes.data() + static_cast<std::size_t>(y) * strokes.width,
                    static_cast<std::size_t>(strokes.width));
    return image;
}

// When the byte count matches width × height, the image is built over strokes.bytes without
// copying. The buffer must then outlive the image and must not be resized while the image uses it.
// Otherwise a copying StrokesLayer is made.
QImage StrokesLayerOver(const GreyPixels& strokes) {
    if (strokes.width <= 0 || strokes.height <= 0 ||
        strokes.bytes.size() !=
            static_cast<std::size_t>(strokes.width) * static_cast<std::size_t>(strokes.height))
        return StrokesLayer(strokes);
    // Read-only: anything that would write to it gets a copy of its own.
    QImage image(static_cast<const uchar*>(strokes.bytes.data()), strokes.width, strokes.height,
                 strokes.width, QImage::Format_Indexed8);
    if (image.isNull()) return StrokesLayer(strokes);
    setInk(image);
    return image;
}

QImage MarksLayer(const GreyPixels& marks) {
    // One byte a pixel, the code itself the index: a quarter of the bytes of
    // 32-bit colour, and the banded writer takes it.
    QImage image(marks.width, marks.height, QImage::Format_Indexed8);
    if (image.isNull()) return image;
    // Every index other than 0 and 128 is transparent.
    QList<QRgb> colours(256, qRgba(0, 0, 0, 0));
    colours[0] = kStartMarkColour;
    colours[128] = kEndMarkColour;
    image.setColorTable(colours);
    for (int32_t y = 0; y < marks.height; ++y)
        std::memcpy(image.scanLine(y),
                    marks.bytes.data() + static_cast<std::size_t>(y) * marks.width,
                    static_cast<std::size_t>(marks.width));
    return image;
}

// The picture and the strokes must have the same size; only picture's size is read. Example: grey
// 200 under stroke 128 gives (25600 + 127) / 255 = 100.
QImage MergedImage(const GreyPixels& picture, const GreyPixels& strokes) {
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    if (image.isNull()) return image;
    for (int32_t y = 0; y < picture.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * picture.width;
        uint8_t* out = image.scanLine(y);
        for (int32_t x = 0; x < picture.width; ++x)
            // Black at alpha 1 - g/255 over grey p: p * g / 255, rounded.
            out[x] =
                static_cast<uint8_t>((picture.bytes[row + x] * strokes.bytes[row + x] + 127) / 255);
    }
    return image;
}

namespace {

// Averages of whole f x f blocks of a grey image (columns and rows past the
// last whole block dropped).
QImage boxReduced(const QImage& grey, int f) {
    // Example: f = 3 on a width of 1000 gives 333 columns, and the last column is dropped.
    QImage out(grey.width() / f, grey.height() / f, QImage::Format_Grayscale8);
    if (out.isNull()) return out;
    std::vector<uint32_t> sums(static_cast<std::size_t>(out.width()));
    for (int y = 0; y < out.height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int r = 0; r < f; ++r) {
            const uint8_t* in = grey.constScanLine(y * f + r);
            for (int x = 0; x < out.width(); ++x)
                for (int c = 0; c < f; ++c) sums[x] += in[x * f + c];
        }
        uint8_t* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            row[x] = static_cast<uint8_t>(sums[x] / static_cast<uint32_t>(f * f));
    }
    return out;
}

}  // namespace

QImage Thumbnail(const QImage& merged) {
    // A page that already fits 256 × 256 is returned as it is.
    if (merged.width() <= 256 && merged.height() <= 256) return merged;
    const QSize size = merged.size().scaled(256, 256, Qt::KeepAspectRatio);
    // A page is first averaged down by a whole factor, to at least twice the
    // thumbnail's size, so the smooth scaling works on a small picture.
    const int f = std::min(merged.width() / (2 * std::max(size.width(), 1)),
                           merged.height() / (2 * std::max(size.height(), 1)));
    // boxReduced reads one byte per pixel, so only greyscale pages take the shortcut. Example:
    // 4096 × 4096 gives a size of 256 × 256 and f = 8, reducing to 512 × 512 before the smooth
    // scaling. With f below 2, smooth scaling does all the work.
    if (f >= 2 && merged.format() == QImage::Format_Grayscale8)
        return boxReduced(merged, f).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return merged.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<GreyPixels> GreyFromLayer(const QImage& layer) {
    // A layer whose width is not a multiple of 4 is refused. Other formats are converted to
    // greyscale first.
    if (layer.isNull() || layer.width() % 4 != 0) return std::nullopt;
    const QImage grey = layer.format() == QImage::Format_Grayscale8
                            ? layer
                            : layer.convertToFormat(QImage::Format_Grayscale8);
    GreyPixels p;
    p.width = grey.width();
    p.height = grey.height();
    p.bytes.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int32_t y = 0; y < p.height; ++y)
        std::memcpy(p.bytes.data() + static_cast<std::size_t>(y) * p.width, grey.constScanLine(y),
                    static_cast<std::size_t>(p.width));
    return p;
}

namespace {

uint8_t markCode(QRgb colour) {
    // Only an exact colour match counts: any other colour, including a partly transparent one,
    // becomes 255.
    return colour == kStartMarkColour ? 0 : colour == kEndMarkColour ? 128 : 255;
}

}  // namespace

GreyPixels MarksFromLayer(const QImage& layer) {
    GreyPixels p;
    p.width = layer.width();
    p.height = layer.height();
    // Every pixel starts as 255, no mark.
    p.bytes.assign(static_cast<std::size_t>(p.width) * p.height, 255);
    if (layer.format() == QImage::Format_Indexed8) {
        // The form saves write: each index's colour looked up once.
        std::array<uint8_t, 256> codes;
        codes.fill(255);
        const QList<QRgb> table = layer.colorTable();
        for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
            codes[static_cast<std::size_t>(i)] = markCode(table[i]);
        for (int32_t y = 0; y < p.height; ++y) {
            const uint8_t* in = layer.constScanLine(y);
            uint8_t* out = p.bytes.data() + static_cast<std::size_t>(y) * p.width;
            for (int32_t x = 0; x < p.width; ++x) out[x] = codes[in[x]];
        }
        return p;
    }
    // Any other format is converted to ARGB32 and each pixel is matched on its own.
    const QImage argb = layer.convertToFormat(QImage::Format_ARGB32);
    for (int32_t y = 0; y < p.height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint8_t* out = p.bytes.data() + static_cast<std::size_t>(y) * p.width;
        for (int32_t x = 0; x < p.width; ++x) out[x] = markCode(in[x]);
    }
    return p;
}

GreyPixels GreyFromPicture(const QImage& picture) {
    const std::vector<uint8_t> rows = pictureGreyRows(picture);
    GreyPixels p;
    if (rows.empty()) return p;
    // The width is rounded up to a multiple of 4 and the extra columns are white: a width of 1001
    // gives 1004, with three columns of 255. Empty rows give an empty GreyPixels.
    p.width = (picture.width() + 3) / 4 * 4;
    p.height = picture.height();
    p.bytes.assign(static_cast<std::size_t>(p.width) * p.height, 255);
    for (int32_t y = 0; y < p.height; ++y)
        std::memcpy(p.bytes.data() + static_cast<std::size_t>(y) * p.width,
                    rows.data() + static_cast<std::size_t>(y) * picture.width(),
                    static_cast<std::size_t>(picture.width()));
    return p;
}

// `quality` goes to the PNG writer unchanged. A failed write returns an empty array.
QByteArray EncodePng(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return bytes;
}

}  // namespace ruvel::io
