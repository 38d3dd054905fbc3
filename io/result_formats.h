// The result formats, listed once. Everything that names a format reads this
// table: the file name's extension (io), the save dialog's filters (app), the
// renderer's --format words, its help and its error texts (cli), and the
// encoder that makes the bytes. A new format is one row here (and its value
// in ResultFormat) plus its encoder.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace ruvel::io {

struct StrokeSheet;

enum class ResultFormat { Bmp, Png, Tiff, Svg, Pdf };

// The file's bytes for a sheet; nullopt when encoding fails.
using ResultEncoder = std::optional<QByteArray> (*)(const StrokeSheet&);

struct ResultFormatInfo {
    ResultFormat format;
    // The words --format takes; the first is the one the help shows.
    std::vector<const char*> names;
    // The extensions that name the format, lower case without the dot; the
    // first is the one written when a name has none.
    std::vector<const char*> extensions;
    // The save dialog's filter, translated in the "QtDialogs" context; its
    // patterns are the extensions above.
    const char* filterCaption;
    // nullptr: the engine writes the file itself (BMP), without the image
    // libraries.
    ResultEncoder encode;
};

// Every result format, in the order the save dialog and the help list them;
// the first (BMP) is the default.
const std::vector<ResultFormatInfo>& resultFormats();
const ResultFormatInfo& formatInfo(ResultFormat format);

// The format a file name asks for by its extension (case ignored: .bmp,
// .png, .tif, .tiff, .svg, .pdf), or nullopt.
std::optional<ResultFormat> formatOfName(const QString& path);
// The extension written for a format when a name has none (".tif" for TIFF).
QString extensionOf(ResultFormat format);
// The path a save under a name writes: the typed name as it is when its
// extension names a format (whatever filter was chosen), otherwise the
// chosen filter's extension appended.
QString savePathFor(const QString& typed, ResultFormat chosenFilter);

}  // namespace ruvel::io
