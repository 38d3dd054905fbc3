// Writing the result — the strokes alone, never the picture — in the formats
// other tools take. Needs no window: the program and the batch renderer both
// call it with what a document holds.
//
//  BMP   the engine's 8-bit grey file, black strokes on white
//  PNG   black strokes on a transparent sheet: alpha = 255 - grey, colour
//        black; stored as palette colours with a transparency table, 1 bit
//        per pixel while the strokes hold only black and white (always, as
//        drawn today), 8 bits otherwise
//  TIFF  1-bit black and white, LZW-compressed (what Qt's TIFF writer
//        offers for 1-bit pictures)
//  SVG, PDF  vectors: each stroke one filled black path of its live
//        triangles, in picture coordinates, the page the picture's size at
//        its resolution; then each effect of the document as a group of
//        its own with its clip, one path per line (io/effect_export.h)
//
// The raster formats take a document's effects above its strokes; the PNG
// keeps white lines as opaque white.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "core/document.h"
#include "core/stroke_store.h"
#include "io/file_problem.h"
#include "io/picture_import.h"
#include "io/result_formats.h"
#include "ruvel/engine.h"

class QPainter;

namespace ruvel::io {

// What a writer needs of a document.
struct StrokeSheet {
    const TriangleList* strokes = nullptr;
    int32_t triangleCount = 0;  // records [0, triangleCount) are live
    int32_t width = 0;          // the document's width (the picture's stride)
    int32_t height = 0;
    Resolution resolution;  // page size of the vector formats, stated in PNG/TIFF
    bool frame = false;     // a one-pixel black frame on the outermost pixels
    // The document the strokes belong to, when there is one: the raster
    // formats then take its own result (Document::renderResult, redrawn from
    // its checkpoints across the processors); without one the writer fills
    // the strokes into an image of its own.
    Document* document = nullptr;
};

// The sheet of a document's live strokes at its picture's size.
StrokeSheet SheetOf(Document& doc, const Resolution& resolution, bool frame);

// The strokes as grey pixels, 0 black on 255 white, Format_Grayscale8 of
// width x height. Null when memory runs out.
QImage renderStrokes(const StrokeSheet& sheet);

// Rendered strokes (Format_Grayscale8, 0 black on 255 white) as a
// transparent layer, sharing the pixels: Format_Indexed8 whose index is the
// grey level and whose colour i is black with alpha 255 - i.
QImage transparentStrokes(QImage grey);

// Paints every stroke as one filled path (and the frame) with the painter's
// current transform mapping picture pixels; pixel (x, y) is the unit square
// from (x, y), so a vertex sits at its pixel's centre.
void paintStrokes(QPainter& painter, const StrokeSheet& sheet);

// The file's bytes in the format (its encoder in io/result_formats.h);
// nullopt for a format the engine writes itself (BMP) or when encoding fails.
std::optional<QByteArray> encodeStrokes(const StrokeSheet& sheet, ResultFormat format);

// Writes the strokes in `format` to `path`, durably (core/durable_file.h;
// the BMP through the engine's own writer, which saves the same way). Returns
// true when written; otherwise `problem` (when given) says why and the file
// at `path` is untouched.
bool writeStrokes(const StrokeSheet& sheet, ResultFormat format, const QString& path,
                  FileProblem* problem = nullptr);

}  // namespace ruvel::io
