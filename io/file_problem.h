// Why a file could not be read or written, as a code and the values its
// message shows. io chooses no words: the program words a problem in the
// window's language (app/file_problem_text.h), the renderer in English
// (cli/file_problem_words.h).
#pragma once

#include <QString>
#include <QStringList>

#include "core/document_snapshot.h"

namespace ruvel::io {

enum class FileError {
    // Any file
    NotFound,        // nothing at the path
    NotRegularFile,  // a folder, a pipe, a device
    NoMemory,
    LibraryReason,  // the image library's own words: args[0], shown as they are
    // A picture
    BmpUnreadable,
    PngUnreadable,
    PngHeaderDamaged,
    PngTooManyChunks,
    // A result
    BmpNotWritten,
    PictureNotMade,
    FileNotWritten,
    // A document file
    DocumentPicturesNotMade,
    DocumentNotSaved,  // args[0]: the path
    FileNotOpened,     // args[0]: the path
    FileTooLarge,
    DamagedOrNotOpenRaster,
    NotOpenRaster,
    MergedImageTooLarge,  // args: width, height
    MergedImageUnreadable,
    DataTooLarge,
    DataNotRead,
    DocumentSizeWrong,  // args: width, height
    LayerListDamaged,
    LayerListSizeMismatch,
    PictureLayerUnreadable,
    PictureLayerSizeMismatch,
    MarksLayerUnreadable,
    // A document's data
    DataDamaged,        // args[0]: the field
    DataNotJson,        // args[0]: the JSON reader's own words
    NewerFormat,        // args: the file's format, the newest this version reads
    WrongFormatNumber,  // args[0]: the format number
    TriangleCountMismatch,
    TriangleOutOfRange,  // args[0]: the triangle, counted from 1
    InvalidDocument,     // the data make no document: `snapshot` says why
};
inline constexpr FileError kLastFileError = FileError::InvalidDocument;

struct FileProblem {
    FileError error = FileError::NoMemory;
    QStringList args;  // the values the message shows, in order (%1, %2)
    QString path;      // when set, the file named on a line of its own after the message
    SnapshotProblem snapshot = SnapshotProblem::PictureSize;  // for InvalidDocument

    FileProblem() = default;
    FileProblem(FileError e, QStringList values = {}) : error(e), args(std::move(values)) {}
};

}  // namespace ruvel::io
