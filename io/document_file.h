// The document file: an OpenRaster picture (a zip) whose layers are the
// effects (each its own layer named after it, black and white lines on
// transparent, the last made on top), the strokes ("線", black on
// transparent), the marks ("始点終点", hidden, only when there are marks)
// and the picture ("下絵", grey), top to bottom, with
// the merged page and a thumbnail; the program's own data rides along in
// ruvel/document.json, which other programs ignore.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include "core/document_snapshot.h"
#include "io/file_problem.h"

namespace ruvel::io {

inline constexpr char kDocumentDataEntry[] = "ruvel/document.json";

class LayerPngCache;

// QImageWriter's quality for the document's PNGs: 80 is zlib's level 1,
// its fastest that still compresses. A page of noisy grey comes out about
// twice the size of the default level's and in half the time; every reader
// inflates it the same.
inline constexpr int kDocumentPngQuality = 80;

// The whole file's bytes for a snapshot whose pixels are all filled (marks
// may be empty). Empty when a picture cannot be encoded. `pngQuality` is
// QImageWriter's quality for the PNG layers (-1 its default). The PNGs are
// encoded in parallel; with a cache, the picture and marks layers whose
// pixels it holds are taken from it, and the ones encoded are kept in it.
// The page-sized grey and indexed layers (the picture, the strokes and the
// merged page) go through the banded writer (png_bands.h, zlib's level 1
// whatever `pngQuality` says), or with OneThread through QImageWriter.
enum class LayerEncoder { Banded, OneThread };
QByteArray EncodeDocument(const DocumentSnapshot& s, int pngQuality = kDocumentPngQuality,
                          LayerPngCache* cache = nullptr,
                          LayerEncoder encoder = LayerEncoder::Banded);

// The resolution every layer PNG states (pHYs, dots per metre) for the
// snapshot's resolution.
QSize LayerDotsPerMetre(const DocumentSnapshot& s);

// Encodes and writes atomically and durably. False with the problem (the
// file that stood at `path` is then untouched).
bool WriteDocumentFile(const QString& path, const DocumentSnapshot& s, FileProblem* problem,
                       LayerPngCache* cache = nullptr);

struct DocumentReadResult {
    enum class Kind {
        Document,  // a document of this program: every field of `snapshot`
        Picture,   // a layered picture of another program: `snapshot.picture`
        Failed,    // `problem` says why; nothing else is set
    };
    Kind kind = Kind::Failed;
    DocumentSnapshot snapshot;
    FileProblem problem;
    // A document's picture and marks layers as the file holds them, for a
    // LayerPngCache (empty when the layer is absent).
    QByteArray picturePng, marksPng;
};

// Reads and checks a document file whole; never half a result. A document of
// this program is validated (ValidateSnapshot) before it is handed out.
DocumentReadResult ReadDocumentFile(const QString& path);
DocumentReadResult DecodeDocument(const QByteArray& bytes);

}  // namespace ruvel::io
