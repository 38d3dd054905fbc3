/*
 * Maps a picture to its result path, reads the picture into an engine image and writes the page's
 * result. The result is a stroke file through io::writeStrokes, or the full document through
 * writeDocument when the format names no result kind. Every failure comes back as a clause in
 * `error`, with io's reasons worded by FileProblemWords.
 */
#include "cli/page_files.h"

#include <QFile>

#include "cli/file_problem_words.h"
#include "core/auto_save_path.h"
#include "core/document_snapshot.h"
#include "core/owned_image.h"
#include "io/document_file.h"
#include "io/stroke_export.h"

namespace ruvel::render {
namespace {

// The whole page as the program's document file: the strokes, the converted
// marks and the picture as layers, reopened by the program as it was left.
bool writeDocument(Document& doc, const io::Resolution& resolution, bool frame,
                   const std::string& picture, const std::string& path, std::string& error) {
    DocumentSnapshot s;
    // A failed capture is reported as a lack of memory.
    if (!CaptureDocument(doc, s)) {
        error = "not enough memory for the document";
        return false;
    }
    s.sourcePath = picture;
    // The document records both the picture it came from and that picture's auto-save path.
    s.savePath = AutoSavePath(picture);
    s.border = frame ? 1 : 0;
    s.resolutionX = resolution.x;
    s.resolutionY = resolution.y;
    io::FileProblem why;
    if (!io::WriteDocumentFile(QFile::decodeName(path.c_str()), s, &why)) {
        error = "cannot be written (" + FileProblemWords(why) + ")";
        return false;
    }
    return true;
}

}  // namespace

std::string ResultPath(const std::string& picture, const std::string& outputDir,
                       OutputFormat format) {
    // The name is what follows the last slash. A dot at position 0 is not cut, so ".hidden" stays
    // whole, while "ch01/p001.png" with outputDir "out" gives "out/p001_c." followed by the
    // format's extension.
    const std::size_t slash = picture.rfind('/');
    std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    std::string dir = outputDir;
    // An empty outputDir leaves the bare name, with no slash added.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name + "_c." + extensionOf(format);
}

PagePicture ReadPicture(const std::string& path, std::string& error) {
    const io::ImportedPicture in =
        io::importPicture(QFile::decodeName(path.c_str()), kMaxWidthPlusHeight);
    // The image sits in OwnedImage on every path; only success calls release(), which hands it to
    // the caller.
    OwnedImage image(in.image);
    switch (in.failure) {
        case io::ImportedPicture::Failure::None:
            return {image.release(), in.resolution};
        case io::ImportedPicture::Failure::TooLarge:
            error = "too large (" + std::to_string(in.width) + " x " + std::to_string(in.height) +
                    "; width plus height up to " + std::to_string(kMaxWidthPlusHeight) + " pixels)";
            break;
        case io::ImportedPicture::Failure::Unreadable:
            error = "cannot be read as a picture";
            if (const std::string why = FileProblemWords(in.problem); !why.empty())
                error += " (" + why + ")";
            break;
    }
    return {};
}

bool WriteResult(Document& doc, const io::Resolution& resolution, bool frame, OutputFormat format,
                 const std::string& picture, const std::string& path, std::string& error) {
    // A format without a result kind means the whole document file is written.
    if (!format.result) return writeDocument(doc, resolution, frame, picture, path, error);
    const io::StrokeSheet sheet = io::SheetOf(doc, resolution, frame);
    io::FileProblem why;
    if (!io::writeStrokes(sheet, *format.result, QFile::decodeName(path.c_str()), &why)) {
        error = "cannot be written (" + FileProblemWords(why) + ")";
        return false;
    }
    return true;
}

}  // namespace ruvel::render
