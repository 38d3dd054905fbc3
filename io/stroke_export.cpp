#include "io/stroke_export.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "core/durable_file.h"
#include "core/owned_image.h"
#include "core/stroke_render.h"
#include "io/bilevel_tiff.h"
#include "io/effect_export.h"

namespace ruvel::io {
namespace {

constexpr double kMmPerInch = 25.4;
// Device resolution of the PDF painter; the strokes are scaled onto it from
// the picture's own resolution.
constexpr int kPdfDeviceDpi = 1200;

// The engine image holding the rendered strokes: the document's own result,
// or, for a sheet without a document, one of our own.
class RasterTarget {
public:
    explicit RasterTarget(const StrokeSheet& sheet) {
        if (sheet.document != nullptr) {
            handle_ = sheet.document->renderResult(sheet.frame);
            return;
        }
        own_ = OwnedImage::create(sheet.width, sheet.height);  // white already
        handle_ = own_.get();
        if (handle_ == 0) return;
        if (sheet.strokes != nullptr)
            FillStrokes(handle_, *sheet.strokes, sheet.triangleCount, sheet.height, 1);
        if (sheet.frame) RVDrawRectangle(handle_, 0, 0, sheet.width - 1, sheet.height - 1, 0);
    }

    RVImageHandle handle() const { return handle_; }

private:
    RVImageHandle handle_ = 0;
    OwnedImage own_;
};

// Palette of the transparent layer: index g is black with alpha 255 - g.
QList<QRgb> layerColours() {
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = qRgba(0, 0, 0, 255 - i);
    return colours;
}

void stampResolution(QImage& image, const Resolution& res) {
    image.setDotsPerMeterX(qRound(res.x / kMetresPerInch));
    image.setDotsPerMeterY(qRound(res.y / kMetresPerInch));
}

// 1 bit per pixel, index 0 white and 1 black; grey below 128 is black.
QImage monochrome(const QImage& grey) {
    QImage mono(grey.size(), QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int width = grey.width();
    const int whole = width / 8;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* src = grey.constScanLine(y);
        uchar* dst = mono.scanLine(y);
        std::fill_n(dst, mono.bytesPerLine(), uchar{0});
        // Eight pixels to a byte, the leftmost in the top bit.
        for (int b = 0; b < whole; ++b) {
            const uchar* p = src + 8 * b;
            uint32_t bits = 0;
            for (int k = 0; k < 8; ++k) bits = bits << 1 | (p[k] < 128);
            dst[b] = static_cast<uchar>(bits);
        }
        for (int x = whole * 8; x < width; ++x)
            if (src[x] < 128) dst[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return mono;
}

std::optional<QByteArray> encodeImage(const QImage& image, const char* format, int compression) {
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0) writer.setCompression(compression);
    if (!writer.write(image)) return std::nullopt;
    return bytes;
}

// QSvgGenerator takes a whole-number resolution; the page's size is set to
// the exact millimetres afterwards.
void setExactSvgSize(QByteArray& svg, const StrokeSheet& sheet) {
    const QString w = QString::number(sheet.width * kMmPerInch / sheet.resolution.x, 'f', 4);
    const QString h = QString::number(sheet.height * kMmPerInch / sheet.resolution.y, 'f', 4);
    QString text = QString::fromUtf8(svg);
    static const QRegularExpression size(R"(<svg([^>]*?) width="[^"]*" height="[^"]*")");
    text.replace(size, QString(R"(<svg\1 width="%1mm" height="%2mm")").arg(w, h));
    svg = text.toUtf8();
}

std::optional<QByteArray> svgDocument(const StrokeSheet& sheet) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(sheet.width, sheet.height));
    generator.setViewBox(QRect(0, 0, sheet.width, sheet.height));
    generator.setResolution(qRound(sheet.resolution.x));
    generator.setTitle("ruvel");
    QPainter painter;
    if (!painter.begin(&generator)) return std::nullopt;
    // The effects are written after the painter's drawing, as text: Qt's
    // SVG writer would drop their clip paths.
    StrokeSheet strokesOnly = sheet;
    strokesOnly.document = nullptr;
    paintStrokes(painter, strokesOnly);
    if (!painter.end()) return std::nullopt;
    setExactSvgSize(bytes, sheet);
    if (sheet.document != nullptr && !sheet.document->effects().empty()) {
        const qsizetype end = bytes.lastIndexOf("</svg>");
        if (end < 0) return std::nullopt;
        bytes.insert(end, EffectsSvg(*sheet.document));
    }
    return bytes;
}

// Qt's PDF pages are whole points (1/72 inch), and its page content is
// flipped about the page's top edge. The strokes are painted at the picture's
// exact size at its resolution from the top-left corner of a page rounded up
// to whole points; the page's box is then narrowed to exactly that area, so
// a page placed at the picture's size lines up with it. The box is rewritten
// in place (no byte moves, so the file's offsets stay right); should Qt write
// it some other way, the page keeps its whole points and the strokes their
// exact size at its top-left corner.
bool setExactMediaBox(QByteArray& pdf, const QSize& points, double width, double height) {
    const QByteArray written = QStringLiteral("/MediaBox [0 0 %1 %2]")
                                   .arg(double(points.width()), 0, 'f', 6)
                                   .arg(double(points.height()), 0, 'f', 6)
                                   .toLatin1();
    const qsizetype at = pdf.indexOf(written);
    if (at < 0 || pdf.indexOf(written, at + 1) >= 0) return false;
    // The bottom edge rises by what rounding up added; the top stays where
    // Qt's content puts it. Whole top, five decimals at the bottom: never
    // longer than what Qt wrote, and a pad of spaces keeps every offset.
    QByteArray exact = QStringLiteral("/MediaBox [0 %1 %2 %3]")
                           .arg(std::max(0.0, points.height() - height), 0, 'f', 5)
                           .arg(width, 0, 'f', 6)
                           .arg(points.height())
                           .toLatin1();
    if (exact.size() > written.size()) return false;
    exact.insert(exact.size() - 1, QByteArray(written.size() - exact.size(), ' '));
    pdf.replace(at, written.size(), exact);
    return true;
}

std::optional<QByteArray> pdfDocument(const StrokeSheet& sheet) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator("ruvel");
    writer.setResolution(kPdfDeviceDpi);
    const double width = sheet.width * 72.0 / sheet.resolution.x;
    const double height = sheet.height * 72.0 / sheet.resolution.y;
    const QSize points(std::max(1, static_cast<int>(std::ceil(width - 1e-9))),
                       std::max(1, static_cast<int>(std::ceil(height - 1e-9))));
    const QPageSize page(points, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) return std::nullopt;
    painter.scale(kPdfDeviceDpi / sheet.resolution.x, kPdfDeviceDpi / sheet.resolution.y);
    paintStrokes(painter, sheet);
    if (!painter.end()) return std::nullopt;
    buffer.close();
    setExactMediaBox(bytes, points, width, height);
    return bytes;
}

// The PNG layer at 1 bit per pixel (transparent, black) when the strokes
// hold only black and white, as they always do: an eighth of the bytes to
// compress. Any other grey keeps the 8-bit layer.
QImage pngLayer(const StrokeSheet& sheet) {
    if (sheet.document != nullptr && HasWhiteEffect(*sheet.document)) {
        QImage layer = TransparentResultWithWhite(*sheet.document, sheet.frame);
        if (!layer.isNull()) stampResolution(layer, sheet.resolution);
        return layer;
    }
    const QImage grey = renderStrokes(sheet);
    if (grey.isNull()) return grey;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        if (!std::all_of(row, row + grey.width(), [](uchar g) { return g == 0 || g == 255; }))
            return transparentStrokes(grey);
    }
    QImage mono = monochrome(grey);
    mono.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)});
    stampResolution(mono, sheet.resolution);
    return mono;
}

}  // namespace

StrokeSheet SheetOf(Document& doc, const Resolution& resolution, bool frame) {
    StrokeSheet sheet;
    sheet.strokes = &doc.strokes;
    sheet.triangleCount = doc.strokes.triangleCount;
    sheet.width = doc.baseImage.width;
    sheet.height = doc.baseImage.height;
    sheet.resolution = resolution;
    sheet.frame = frame;
    sheet.document = &doc;
    return sheet;
}

QImage renderStrokes(const StrokeSheet& sheet) {
    if (sheet.width <= 0 || sheet.height <= 0) return {};
    RasterTarget target(sheet);
    if (target.handle() == 0) return {};
    QImage grey(sheet.width, sheet.height, QImage::Format_Grayscale8);
    if (grey.isNull()) return {};
    // The engine copies whole strides; a Grayscale8 row is padded to 4 bytes too.
    if (RVGetImagePixels(target.handle(), grey.bits(), static_cast<int32_t>(grey.bytesPerLine())) !=
        0)
        return {};
    stampResolution(grey, sheet.resolution);
    return grey;
}

QImage transparentStrokes(QImage layer) {
    if (layer.isNull()) return layer;
    // The grey bytes become palette indices as they are.
    layer.reinterpretAsFormat(QImage::Format_Indexed8);
    layer.setColorTable(layerColours());
    return layer;
}

void paintStrokes(QPainter& painter, const StrokeSheet& sheet) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (sheet.strokes != nullptr) {
        const TriangleList& list = *sheet.strokes;
        for (int32_t i = 0; i < sheet.triangleCount;) {
            const int32_t end =
                std::min(i + std::max<int32_t>(1, list[i].strokeSize), sheet.triangleCount);
            // Winding fill of triangles all turning the same way is their union.
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (; i < end; ++i) {
                const TriangleRecord& t = list[i];
                QPointF a(t.x0 + 0.5, t.y0 + 0.5), b(t.x1 + 0.5, t.y1 + 0.5),
                    c(t.x2 + 0.5, t.y2 + 0.5);
                const double turn =
                    (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
                if (turn == 0) continue;
                if (turn < 0) std::swap(b, c);
                path.moveTo(a);
                path.lineTo(b);
                path.lineTo(c);
                path.closeSubpath();
            }
            if (!path.isEmpty()) painter.drawPath(path);
        }
    }
    if (sheet.document != nullptr) PaintEffects(painter, *sheet.document);
    if (sheet.frame && sheet.width > 0 && sheet.height > 0) {
        QPainterPath frame;
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRect(QRectF(0, 0, sheet.width, sheet.height));
        if (sheet.width > 2 && sheet.height > 2)
            frame.addRect(QRectF(1, 1, sheet.width - 2, sheet.height - 2));
        painter.drawPath(frame);
    }
    painter.restore();
}

std::optional<QByteArray> encodeStrokes(const StrokeSheet& sheet, ResultFormat format) {
    if (sheet.width <= 0 || sheet.height <= 0) return std::nullopt;
    const ResultEncoder encode = formatInfo(format).encode;
    if (encode == nullptr) return std::nullopt;
    return encode(sheet);
}

// The encoders of the formats the image libraries write (io/result_formats.h).

std::optional<QByteArray> encodePng(const StrokeSheet& sheet) {
    return encodeImage(pngLayer(sheet), "png", -1);
}

std::optional<QByteArray> encodeTiff(const StrokeSheet& sheet) {
    QImage mono = monochrome(renderStrokes(sheet));
    stampResolution(mono, sheet.resolution);
    return EncodeBilevelTiff(mono);
}

std::optional<QByteArray> encodeSvg(const StrokeSheet& sheet) {
    return svgDocument(sheet);
}

std::optional<QByteArray> encodePdf(const StrokeSheet& sheet) {
    return pdfDocument(sheet);
}

bool writeStrokes(const StrokeSheet& sheet, ResultFormat format, const QString& path,
                  FileProblem* problem) {
    if (formatInfo(format).encode == nullptr) {  // BMP: the engine's own writer
        RasterTarget target(sheet);
        const bool ok = target.handle() != 0 &&
                        RVWriteBitmap(QFile::encodeName(path).constData(), target.handle()) == 0;
        if (!ok && problem) *problem = FileProblem(FileError::BmpNotWritten);
        return ok;
    }
    const std::optional<QByteArray> bytes = encodeStrokes(sheet, format);
    if (!bytes) {
        if (problem) *problem = FileProblem(FileError::PictureNotMade);
        return false;
    }
    if (!WriteFileDurably(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))) {
        if (problem) *problem = FileProblem(FileError::FileNotWritten);
        return false;
    }
    return true;
}

}  // namespace ruvel::io
