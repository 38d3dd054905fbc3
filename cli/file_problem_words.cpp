/*
 * Turns an io::FileProblem into an English clause for a message line. wordsOf picks a template for
 * the error code and hands InvalidDocument on to snapshotWords, which gives the snapshot's own
 * reason. FileProblemWords then fills the %1 and %2 slots of that template from the problem's
 * args. A template holds at most two slots, and a slot with no value behind it is dropped rather
 * than printed.
 */
#include "cli/file_problem_words.h"

namespace ruvel::render {
namespace {

using io::FileError;

// One clause for each snapshot problem. None of these clauses has a slot, so nothing is filled in
// after them.
std::string snapshotWords(SnapshotProblem problem) {
    switch (problem) {
        case SnapshotProblem::PictureSize:
            return "the picture's size is wrong";
        case SnapshotProblem::MarksSize:
            return "the marks differ in size from the picture";
        case SnapshotProblem::MarksPixels:
            return "the marks hold a value that is no mark";
        case SnapshotProblem::StrokeCount:
            return "the number of strokes does not match";
        case SnapshotProblem::StrokeShape:
            return "a stroke's shape is damaged";
        case SnapshotProblem::StrokeTriangles:
            return "a stroke is missing triangles";
        case SnapshotProblem::CentreOrView:
            return "the centre or the view is out of range";
        case SnapshotProblem::EffectRange:
            return "an effect's value is out of range";
        case SnapshotProblem::ParameterRange:
            return "a parameter's value is out of range";
    }
    // Reached only for a value that no case names, such as an integer cast to the enum; it gets
    // the parameter wording.
    return "a parameter's value is out of range";
}

// The words, with %1 and %2 where the values go.
std::string wordsOf(const io::FileProblem& p) {
    switch (p.error) {
        case FileError::NotFound:
            return "the file was not found";
        case FileError::NotRegularFile:
            return "it is not a regular file";
        case FileError::NoMemory:
            return "there is not enough memory";
        case FileError::LibraryReason:
            // The whole clause is the first value, such as a library's own reason. With no values
            // it comes out empty, and ReadPicture then adds no parentheses.
            return "%1";
        case FileError::BmpUnreadable:
            return "it cannot be read as a BMP file";
        case FileError::PngUnreadable:
            return "the PNG file cannot be read";
        case FileError::PngHeaderDamaged:
            return "the PNG file's header is damaged";
        case FileError::PngTooManyChunks:
            return "the PNG file has too many chunks";
        case FileError::BmpNotWritten:
            return "the BMP file could not be written";
        case FileError::PictureNotMade:
            return "the picture could not be made";
        case FileError::FileNotWritten:
            return "the file could not be written";
        case FileError::DocumentPicturesNotMade:
            return "the document's pictures could not be made";
        case FileError::DocumentNotSaved:
            return "the document could not be saved";
        case FileError::FileNotOpened:
            return "the file could not be opened";
        case FileError::FileTooLarge:
            return "the file is too large";
        case FileError::DamagedOrNotOpenRaster:
            return "the file is damaged or is not an OpenRaster file";
        case FileError::NotOpenRaster:
            return "it is not an OpenRaster file";
        case FileError::MergedImageTooLarge:
            // Slots are filled in order, so %1 takes args[0] and %2 takes args[1]; with {"9000",
            // "8000"} this reads "(9000 x 8000)".
            return "the merged image is too large (%1 x %2)";
        case FileError::MergedImageUnreadable:
            return "the merged image (mergedimage.png) could not be read";
        case FileError::DataTooLarge:
            return "the document's data is too large";
        case FileError::DataNotRead:
            return "the document's data could not be read";
        case FileError::DocumentSizeWrong:
            return "the document's size is wrong (%1 x %2)";
        case FileError::LayerListDamaged:
            return "the layer list (stack.xml) is damaged";
        case FileError::LayerListSizeMismatch:
            return "the layer list and the document differ in size";
        case FileError::PictureLayerUnreadable:
            return "the picture layer could not be read";
        case FileError::PictureLayerSizeMismatch:
            return "the picture layer has the wrong size";
        case FileError::MarksLayerUnreadable:
            return "the marks layer could not be read";
        case FileError::DataDamaged:
            return "the document's data is damaged (%1)";
        case FileError::DataNotJson:
            return "the document's data cannot be read (%1)";
        case FileError::NewerFormat:
            return "the document was saved by a newer ruvel (format %1; this version reads up "
                   "to %2)";
        case FileError::WrongFormatNumber:
            return "the document's format number is wrong (%1)";
        case FileError::TriangleCountMismatch:
            return "the strokes' triangle count does not match";
        case FileError::TriangleOutOfRange:
            return "a stroke coordinate is out of range (triangle %1)";
        case FileError::InvalidDocument:
            // The snapshot's own problem decides the words, not the file error.
            return snapshotWords(p.snapshot);
    }
    // Reached only for an error value that no case names.
    return "there is not enough memory";
}

}  // namespace

std::string FileProblemWords(const io::FileProblem& problem) {
    const std::string words = wordsOf(problem);
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only "%1" and "%2" count as slots. A lone "%" at the end, or "%3", is copied through as
        // it stands.
        const bool placeholder =
            words[i] == '%' && i + 1 < words.size() && (words[i + 1] == '1' || words[i + 1] == '2');
        if (!placeholder) {
            out += words[i];
            continue;
        }
        // n is 0 for %1 and 1 for %2, the index into args.
        const int n = words[i + 1] - '1';
        // When args is shorter than the slot needs, the slot vanishes: "(%1)" with no args becomes
        // "()".
        if (n < problem.args.size()) out += problem.args[n].toStdString();
        // Steps over the digit so it is not copied as text.
        ++i;
    }
    return out;
}

}  // namespace ruvel::render
