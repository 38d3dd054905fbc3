/*
 * Holds the one table of result formats and the lookups over it: by format value, by a file name's
 * extension, and the path a save writes. The table is a function-local static built on the first
 * call, so every caller shares the same rows in their listed order.
 */
#include "io/result_formats.h"

#include <QCoreApplication>

namespace ruvel::io {

// The encoders (io/stroke_export.cpp).
std::optional<QByteArray> encodePng(const StrokeSheet& sheet);
std::optional<QByteArray> encodeTiff(const StrokeSheet& sheet);
std::optional<QByteArray> encodeSvg(const StrokeSheet& sheet);
std::optional<QByteArray> encodePdf(const StrokeSheet& sheet);

const std::vector<ResultFormatInfo>& resultFormats() {
    // QT_TRANSLATE_NOOP only marks each caption for translation; the text stays untranslated here
    // until the save dialog translates it. BMP's null encoder sends it to the engine's own writer.
    static const std::vector<ResultFormatInfo> formats = {
        {ResultFormat::Bmp,
         {"bmp"},
         {"bmp"},
         QT_TRANSLATE_NOOP("QtDialogs", "BMP ファイル (*.bmp)"),
         nullptr},
        {ResultFormat::Png,
         {"png"},
         {"png"},
         QT_TRANSLATE_NOOP("QtDialogs", "PNG ファイル (透明な背景) (*.png)"),
         encodePng},
        {ResultFormat::Tiff,
         {"tiff", "tif"},
         {"tif", "tiff"},
         QT_TRANSLATE_NOOP("QtDialogs", "TIFF ファイル (白黒 2 値) (*.tif *.tiff)"),
         encodeTiff},
        {ResultFormat::Svg,
         {"svg"},
         {"svg"},
         QT_TRANSLATE_NOOP("QtDialogs", "SVG ファイル (*.svg)"),
         encodeSvg},
        {ResultFormat::Pdf,
         {"pdf"},
         {"pdf"},
         QT_TRANSLATE_NOOP("QtDialogs", "PDF ファイル (*.pdf)"),
         encodePdf},
    };
    return formats;
}

const ResultFormatInfo& formatInfo(ResultFormat format) {
    for (const ResultFormatInfo& f : resultFormats())
        if (f.format == format) return f;
    // A value that has no row falls back to the first row, BMP.
    return resultFormats().front();
}

std::optional<ResultFormat> formatOfName(const QString& path) {
    // Only the part after the last '/' is matched, lower-cased, so "Out.PNG" is a PNG; a bare
    // ".png" is refused because the name must be longer than its suffix.
    const QString name = path.section('/', -1).toLower();
    for (const ResultFormatInfo& f : resultFormats())
        for (const char* ext : f.extensions) {
            const QString suffix = QLatin1Char('.') + QLatin1String(ext);
            if (name.endsWith(suffix) && name.size() > suffix.size()) return f.format;
        }
    return std::nullopt;
}

QString extensionOf(ResultFormat format) {
    return QLatin1Char('.') + QLatin1String(formatInfo(format).extensions.front());
}

QString savePathFor(const QString& typed, ResultFormat chosenFilter) {
    // Typed "page" with TIFF chosen gives "page.tif"; typed "page.pdf" with PNG chosen stays
    // "page.pdf".
    return formatOfName(typed) ? typed : typed + extensionOf(chosenFilter);
}

}  // namespace ruvel::io
