// Writing the strokes: each output read back by a client no one here wrote
// and compared with the engine's BMP of the same strokes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "client_tools.h"
#include "io/stroke_export.h"

namespace {

using ruvel::TriangleList;
using ruvel::io::ResultFormat;
using ruvel::io::StrokeSheet;
using ruvel::io::writeStrokes;

constexpr int32_t kWidth = 200, kHeight = 152;

// Strokes of every size the store holds, turning both ways, overlapping.
TriangleList sampleStrokes() {
    TriangleList list;
    auto add = [&](std::initializer_list<std::array<int16_t, 6>> tris, int16_t shape) {
        const auto size = static_cast<int16_t>(tris.size());
        for (const auto& t : tris)
            list.AddTriangle(t[0], t[1], t[2], t[3], t[4], t[5], size, shape);
    };
    add({{{10, 10, 190, 20, 190, 40}}}, 1);  // one wedge
    add({{{20, 140, 100, 60, 110, 70}}, {{110, 70, 100, 60, 180, 130}}},
        1);  // a knee, two triangles
    add({{{100, 20, 70, 80, 100, 140}},
         {{100, 20, 130, 80, 100, 140}},  // a diamond, turning
         {{100, 20, 90, 40, 110, 40}}},   // both ways, overlapping
        2);
    add({{{5, 100, 60, 90, 60, 110}},
         {{60, 90, 60, 110, 120, 100}},
         {{60, 90, 120, 100, 60, 110}},
         {{5, 100, 60, 110, 60, 90}},
         {{30, 95, 30, 105, 90, 100}},
         {{30, 95, 90, 100, 30, 105}}},
        1);  // six triangles
    return list;
}

StrokeSheet sheetOf(const TriangleList& list, bool frame) {
    StrokeSheet sheet;
    sheet.strokes = &list;
    sheet.triangleCount = list.triangleCount;
    sheet.width = kWidth;
    sheet.height = kHeight;
    sheet.resolution = {300, 300, true};
    sheet.frame = frame;
    return sheet;
}

// The BMP of the strokes through the engine's own reader: the reference.
QByteArray bmpGrey(const StrokeSheet& sheet, const QString& file) {
    EXPECT_TRUE(writeStrokes(sheet, ResultFormat::Bmp, file));
    const RVImageHandle image = RVReadBitmap(QFile::encodeName(file).constData());
    EXPECT_NE(image, 0);
    QByteArray grey = engineGrey(image, kWidth);
    RVFreeImage(image);
    return grey;
}

QByteArray magick(const QStringList& args) {
    return runTool("convert", args);
}

int blackDifferences(const QByteArray& reference, const QByteArray& other) {
    EXPECT_EQ(reference.size(), other.size());
    int differ = 0;
    for (qsizetype i = 0; i < std::min(reference.size(), other.size()); ++i)
        differ += (uint8_t(reference[i]) < 128) != (uint8_t(other[i]) < 128);
    return differ;
}

int blackCount(const QByteArray& grey) {
    return static_cast<int>(
        std::count_if(grey.begin(), grey.end(), [](char c) { return uint8_t(c) < 128; }));
}

TEST(StrokeExport, RasterOutputsHoldTheBmpsPixels) {
    REQUIRE_TOOLS("convert", "identify");
    const TriangleList list = sampleStrokes();
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "no frame");
        const StrokeSheet sheet = sheetOf(list, frame);
        QTemporaryDir dir;
        const QByteArray reference = bmpGrey(sheet, dir.filePath("r.bmp"));
        ASSERT_EQ(reference.size(), kWidth * kHeight);
        ASSERT_GT(blackCount(reference), 2000);
        ASSERT_EQ(uint8_t(reference[0]) == 0, frame);

        // PNG: an alpha channel equal to 255 - grey, black colour everywhere.
        const QString png = dir.filePath("r.png");
        ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Png, png));
        EXPECT_TRUE(runTool("identify", {"-format", "%A", png}).startsWith("True") ||
                    runTool("identify", {"-format", "%A", png}).startsWith("Blend"));
        const QByteArray alpha = magick({png, "-alpha", "extract", "-depth", "8", "gray:-"});
        ASSERT_EQ(alpha.size(), reference.size());
        for (qsizetype i = 0; i < alpha.size(); ++i)
            ASSERT_EQ(uint8_t(alpha[i]), 255 - uint8_t(reference[i])) << "pixel " << i;
        const QByteArray colour = magick({png, "-alpha", "off", "-depth", "8", "gray:-"});
        EXPECT_EQ(colour, QByteArray(reference.size(), '\0'));
        EXPECT_EQ(runTool("identify", {"-units", "PixelsPerInch", "-format", "%x", png}).left(3),
                  "300");

        // TIFF: one bit, compressed, the same black pixels.
        const QString tif = dir.filePath("r.tif");
        ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Tiff, tif));
        const QByteArray facts = runTool("identify", {"-format", "%z %C", tif});
        EXPECT_TRUE(facts.startsWith("1 ")) << facts.toStdString();
        EXPECT_FALSE(facts.endsWith("None")) << facts.toStdString();
        const QByteArray bits = magick({tif, "-depth", "8", "gray:-"});
        EXPECT_EQ(blackDifferences(reference, bits), 0);
    }
}

// Vectors rasterised by other programs at the picture's size agree with the
// BMP except along stroke edges, where the engine's pixel rule and the
// rasteriser's coverage rule differ by about a pixel.
TEST(StrokeExport, VectorOutputsRasteriseToTheBmp) {
    REQUIRE_TOOLS("convert", "rsvg-convert", "pdftoppm", "pdfinfo");
    const TriangleList list = sampleStrokes();
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "no frame");
        const StrokeSheet sheet = sheetOf(list, frame);
        QTemporaryDir dir;
        const QByteArray reference = bmpGrey(sheet, dir.filePath("r.bmp"));

        const QString svg = dir.filePath("r.svg");
        ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Svg, svg));
        QFile svgFile(svg);
        ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
        const QByteArray svgText = svgFile.readAll();
        // 200 x 152 pixels at 300 dpi.
        EXPECT_TRUE(svgText.contains(R"(width="16.9333mm" height="12.8693mm")"));
        EXPECT_EQ(svgText.count("<path"), 4 + (frame ? 1 : 0));  // one per stroke
        const QString svgPng = dir.filePath("svg.png");
        runTool("rsvg-convert",
                {"-w", QString::number(kWidth), "-h", QString::number(kHeight), "-o", svgPng, svg});
        const QByteArray svgGrey =
            magick({svgPng, "-background", "white", "-alpha", "remove", "-depth", "8", "gray:-"});

        const QString pdf = dir.filePath("r.pdf");
        ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Pdf, pdf));
        const QString pdfBase = dir.filePath("pdf");
        runTool("pdftoppm", {"-gray", "-singlefile", "-scale-to-x", QString::number(kWidth),
                             "-scale-to-y", QString::number(kHeight), pdf, pdfBase});
        const QByteArray pdfGrey = magick({pdfBase + ".pgm", "-depth", "8", "gray:-"});
        // 200 x 152 pixels at 300 dpi is 48 x 36.48 points.
        const QByteArray pageSize = runTool("pdfinfo", {pdf});
        EXPECT_TRUE(pageSize.contains("48 x 36.48 pts")) << pageSize.toStdString();

        const int black = blackCount(reference);
        for (const auto& [name, grey] : {std::pair{"svg", svgGrey}, std::pair{"pdf", pdfGrey}}) {
            SCOPED_TRACE(name);
            const int differ = blackDifferences(reference, grey);
            // Measured 376 (SVG) and 415 (PDF) of 6890 black pixels, all along
            // edges of thin strokes; bounded at 8 % of the black area.
            EXPECT_LT(differ, black * 8 / 100) << differ << " of " << black;
            EXPECT_GT(blackCount(grey), black * 9 / 10);
        }
    }
}

// Where a frame line lies in a grey raster `rasterWidth` wide: the
// ink-weighted mean position across the line, within `reach` pixels of
// `expected`, over the middle half of the line's length (clear of the
// corners and the strokes).
double frameLine(const QByteArray& grey, int rasterWidth, int rasterHeight, bool vertical,
                 double expected, int reach) {
    const int length = vertical ? rasterHeight : rasterWidth;
    const int across = vertical ? rasterWidth : rasterHeight;
    double sum = 0, at = 0;
    for (int along = length / 4; along < length * 3 / 4; ++along)
        for (int p = int(expected) - reach; p <= int(expected) + reach; ++p) {
            if (p < 0 || p >= across) continue;
            const int x = vertical ? p : along, y = vertical ? along : p;
            const double ink = 255 - uint8_t(grey[qsizetype{y} * rasterWidth + x]);
            sum += ink;
            at += ink * (p + 0.5);
        }
    return sum > 0 ? at / sum : -1000;
}

// A PDF placed at the picture's own size (its pixels at its resolution, not
// stretched to a box) lines up with the picture: the page is the picture's
// exact size in points, and the frame sits where the BMP has it.
TEST(StrokeExport, PdfPageIsExactlyThePicturesSize) {
    REQUIRE_TOOLS("pdftoppm", "pdfinfo", "convert", "identify");
    const TriangleList list = sampleStrokes();
    struct Case {
        int32_t width, height;
        double dpi;
    };
    const Case cases[] = {{200, 152, 300}, {1001, 703, 600}, {203, 157, 72}, {250, 333, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpi);
        StrokeSheet sheet = sheetOf(list, true);
        sheet.width = c.width;
        sheet.height = c.height;
        sheet.resolution = {c.dpi, c.dpi, true};
        QTemporaryDir dir;
        ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Bmp, dir.filePath("r.bmp")));
        const QByteArray reference = magick({dir.filePath("r.bmp"), "-depth", "8", "gray:-"});
        ASSERT_EQ(reference.size(), qsizetype{c.width} * c.height);

        const QString pdf = dir.filePath("r.pdf");
        ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Pdf, pdf));
        const QString info = QString::fromLatin1(runTool("pdfinfo", {pdf}));
        const QRegularExpressionMatch m =
            QRegularExpression(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)").match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), c.width * 72 / c.dpi, 0.01);
        EXPECT_NEAR(m.captured(2).toDouble(), c.height * 72 / c.dpi, 0.01);

        // Rasterised at the picture's resolution: a pixel for a pixel (a
        // rasteriser may round a page edge up by one).
        const QString base = dir.filePath("page");
        runTool("pdftoppm", {"-gray", "-singlefile", "-r", QString::number(c.dpi), pdf, base});
        const QString pgm = base + ".pgm";
        const QStringList size =
            QString::fromLatin1(runTool("identify", {"-format", "%w %h", pgm})).split(' ');
        ASSERT_EQ(size.size(), 2);
        const int rasterWidth = size[0].toInt(), rasterHeight = size[1].toInt();
        EXPECT_GE(rasterWidth, c.width);
        EXPECT_LE(rasterWidth, c.width + 1);
        EXPECT_GE(rasterHeight, c.height);
        EXPECT_LE(rasterHeight, c.height + 1);
        const QByteArray page = magick({pgm, "-depth", "8", "gray:-"});
        ASSERT_EQ(page.size(), qsizetype{rasterWidth} * rasterHeight);
        // The frame's four lines where the BMP has them, near the picture's
        // edges.
        const struct {
            bool vertical;
            double near;
        } lines[] = {{true, 0.5}, {true, c.width - 0.5}, {false, 0.5}, {false, c.height - 0.5}};
        for (const auto& line : lines) {
            SCOPED_TRACE(testing::Message() << (line.vertical ? "x " : "y ") << line.near);
            const double ours =
                frameLine(reference, c.width, c.height, line.vertical, line.near, 4);
            ASSERT_NEAR(ours, line.near, 0.5);  // the reference has its frame
            EXPECT_NEAR(frameLine(page, rasterWidth, rasterHeight, line.vertical, line.near, 4),
                        ours, 0.5);
        }
    }
}

TEST(StrokeExport, FormatFollowsTheExtension) {
    const std::pair<const char*, std::optional<ResultFormat>> cases[] = {
        {"/a/b.bmp", ResultFormat::Bmp}, {"/a/b.PNG", ResultFormat::Png},
        {"b.tif", ResultFormat::Tiff},   {"b.tiff", ResultFormat::Tiff},
        {"b.Svg", ResultFormat::Svg},    {"b.pdf", ResultFormat::Pdf},
        {"b.jpg", std::nullopt},         {"b", std::nullopt},
        {"/a.png/b", std::nullopt},      {".png", std::nullopt},
        {"bpng", std::nullopt},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(ruvel::io::formatOfName(name), format) << name;
}

TEST(StrokeExport, SaveNameKeepsAKnownExtensionOrTakesTheFilters) {
    using ruvel::io::savePathFor;
    const std::tuple<const char*, ResultFormat, const char*> cases[] = {
        {"/a/page.png", ResultFormat::Bmp, "/a/page.png"},  // the name wins over the filter
        {"/a/page.TIFF", ResultFormat::Pdf, "/a/page.TIFF"},
        {"/a/page", ResultFormat::Svg, "/a/page.svg"},
        {"/a/page.v2", ResultFormat::Tiff, "/a/page.v2.tif"},
        {"/a/page.jpg", ResultFormat::Png, "/a/page.jpg.png"},  // not a result format
        {"/pages/P1.Bmp", ResultFormat::Png, "/pages/P1.Bmp"},
        {"/pages/p1.bmp.png", ResultFormat::Bmp, "/pages/p1.bmp.png"},
        {"/scans.bmp/p1", ResultFormat::Bmp, "/scans.bmp/p1.bmp"},  // a folder's name never counts
        {"/pages/.bmp", ResultFormat::Bmp, "/pages/.bmp.bmp"},      // no name before the extension
        {"p1", ResultFormat::Bmp, "p1.bmp"},
    };
    for (const auto& [typed, filter, expected] : cases)
        EXPECT_EQ(savePathFor(typed, filter), expected) << typed;
}

// A write that cannot be made says so and leaves the file that stood at the
// path, with nothing beside it.
TEST(StrokeExport, FailedWritesLeaveTheOldFileAndNoLitter) {
    QTemporaryDir dir;
    const TriangleList list = sampleStrokes();
    const StrokeSheet sheet = sheetOf(list, false);
    const QString kept = dir.filePath("kept.png");
    ASSERT_TRUE(writeStrokes(sheet, ResultFormat::Png, kept));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    for (const ruvel::io::ResultFormatInfo& info : ruvel::io::resultFormats()) {
        const ResultFormat format = info.format;
        for (const QString& bad : {kept + "/x", dir.filePath("missing/x"), QString()}) {
            ruvel::io::FileProblem problem(ruvel::io::FileError::NoMemory);
            EXPECT_FALSE(writeStrokes(sheet, format, bad, &problem)) << bad.toStdString();
            // The engine writes BMP itself; the other formats are encoded,
            // then the write fails.
            EXPECT_EQ(problem.error, info.encode == nullptr ? ruvel::io::FileError::BmpNotWritten
                                                            : ruvel::io::FileError::FileNotWritten);
        }
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.png"});
}

}  // namespace
