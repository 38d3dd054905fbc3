// The renderer words every reason a file can fail for in English, with its
// values, whatever language the program's window speaks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/file_problem_words.h"
#include "cli/page_files.h"

namespace ruvel::render {
namespace {

using io::FileError;
using io::FileProblem;

// Returns false as soon as it meets a byte of 0x80 or more, a '%' or a newline, so accepted words
// are 7-bit text on one line with no '%'.
bool plainText(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '%' || c == '\n') return false;
    return true;
}

// Every FileError from 0 to kLastFileError except the two skipped ones is worded with the values
// "7" and "9" and a path. Then every SnapshotProblem is worded under InvalidDocument. Because both
// loops share one set, all the words must be distinct from each other.
TEST(FileProblemWords, EveryReasonHasEnglishWordsOfItsOwn) {
    std::set<std::string> seen;
    for (int e = 0; e <= static_cast<int>(io::kLastFileError); ++e) {
        const auto error = static_cast<FileError>(e);
        // The library's own words; and a document's data, worded by its problem below.
        if (error == FileError::LibraryReason || error == FileError::InvalidDocument) continue;
        FileProblem problem(error, {"7", "9"});
        problem.path = "/pages/p1.ora";
        const std::string words = FileProblemWords(problem);
        EXPECT_FALSE(words.empty()) << e;
        EXPECT_TRUE(plainText(words)) << e << ": " << words;
        EXPECT_EQ(words.find("/pages/p1.ora"), std::string::npos) << words;  // the line names it
        // insert(...).second is false when another reason already gave these words.
        EXPECT_TRUE(seen.insert(words).second) << words;
    }
    for (int p = 0; p <= static_cast<int>(kLastSnapshotProblem); ++p) {
        FileProblem problem(FileError::InvalidDocument);
        problem.snapshot = static_cast<SnapshotProblem>(p);
        const std::string words = FileProblemWords(problem);
        EXPECT_TRUE(plainText(words) && !words.empty()) << p << ": " << words;
        EXPECT_TRUE(seen.insert(words).second) << words;
    }
}

// The last case shows that a library's text is passed through unchanged: its "%1" is left as it
// stands and is not filled in.
TEST(FileProblemWords, ValuesAndTheLibrarysOwnWordsAreFilledIn) {
    const std::pair<FileProblem, std::string> cases[] = {
        {FileProblem(FileError::MergedImageTooLarge, {"22000", "16000"}),
         "the merged image is too large (22000 x 16000)"},
        {FileProblem(FileError::NewerFormat, {"3", "2"}),
         "the document was saved by a newer ruvel (format 3; this version reads up to 2)"},
        {FileProblem(FileError::DataDamaged, {"oy"}), "the document's data is damaged (oy)"},
        {FileProblem(FileError::LibraryReason, {"Unsupported image format"}),
         "Unsupported image format"},
        {FileProblem(FileError::LibraryReason, {"100%1 odd"}), "100%1 odd"},
    };
    for (const auto& [problem, words] : cases) EXPECT_EQ(FileProblemWords(problem), words);
}

TEST(FileProblemWords, AMissingPictureIsReportedInEnglish) {
    std::string error;
    // A file that does not exist gives a page whose image is 0, and the reason is returned through
    // error.
    const PagePicture page = ReadPicture("/nonexistent/page.png", error);
    EXPECT_EQ(page.image, 0);
    EXPECT_EQ(error, "cannot be read as a picture (the file was not found)");
}

}  // namespace
}  // namespace ruvel::render
