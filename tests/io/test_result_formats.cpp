// The result formats' table: each extension names one format, the written
// extension brings the same format back, and the save dialog's filter offers
// exactly the format's extensions.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>
#include <string>

#include "io/result_formats.h"

namespace {

using ruvel::io::formatInfo;
using ruvel::io::formatOfName;
using ruvel::io::ResultFormatInfo;
using ruvel::io::resultFormats;

TEST(ResultFormats, EachNameAndExtensionBelongsToOneFormat) {
    std::set<std::string> names, extensions;
    std::set<int> formats;
    for (const ResultFormatInfo& f : resultFormats()) {
        // insert's second is false for a format already seen, so no two table entries may share a
        // format.
        EXPECT_TRUE(formats.insert(static_cast<int>(f.format)).second);
        // formatInfo must hand back the table entry itself, so the addresses are compared rather
        // than the contents.
        EXPECT_EQ(&formatInfo(f.format), &f);
        ASSERT_FALSE(f.names.empty());
        ASSERT_FALSE(f.extensions.empty());
        for (const char* n : f.names) EXPECT_TRUE(names.insert(n).second) << n;
        for (const char* e : f.extensions) {
            EXPECT_TRUE(extensions.insert(e).second) << e;
            EXPECT_EQ(QString(e), QString(e).toLower()) << e;
        }
    }
}

TEST(ResultFormats, EveryExtensionNamesItsFormatAndTheWrittenOneComesBack) {
    for (const ResultFormatInfo& f : resultFormats()) {
        for (const char* e : f.extensions) {
            const QString ext = QString(".") + e;
            EXPECT_EQ(formatOfName("/pages/p1" + ext), f.format) << e;
            EXPECT_EQ(formatOfName("/pages/P1" + ext.toUpper()), f.format) << e;
            // Only the last suffix counts, so a trailing ".old" names no format.
            EXPECT_EQ(formatOfName("/pages/p1" + ext + ".old"), std::nullopt) << e;
        }
        const QString written = ruvel::io::savePathFor("/pages/p1", f.format);
        // A path without a known extension gets the format's first listed extension appended.
        EXPECT_EQ(written, QString("/pages/p1.") + f.extensions.front());
        EXPECT_EQ(formatOfName(written), f.format) << written.toStdString();
    }
}

TEST(ResultFormats, TheSaveFilterOffersExactlyTheFormatsExtensions) {
    // Captures what is inside the last parenthesised group that ends the caption, e.g. "Image
    // (*.tif *.tiff)" gives "*.tif *.tiff".
    static const QRegularExpression patterns(R"(\(([^()]*)\)$)");
    for (const ResultFormatInfo& f : resultFormats()) {
        const QString caption = QString::fromUtf8(f.filterCaption);
        const QRegularExpressionMatch m = patterns.match(caption);
        ASSERT_TRUE(m.hasMatch()) << caption.toStdString();
        QStringList expected;
        for (const char* e : f.extensions) expected << QString("*.") + e;
        // The extensions must appear in table order, each as "*.ext", separated by single spaces.
        EXPECT_EQ(m.captured(1), expected.join(' ')) << caption.toStdString();
    }
}

}  // namespace
