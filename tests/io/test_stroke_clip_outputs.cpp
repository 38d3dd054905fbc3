// Strokes cut at a panel in every output of a document: the raster files
// hold the document's own cut result, the vector files draw the same cut
// outlines, and with the option off every file is as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "core/document.h"
#include "core/document_snapshot.h"
#include "core/page_run.h"
#include "io/stroke_export.h"
#include "tests/shared/decoded_image.h"
#include "tests/shared/image_pixels.h"

namespace ruvel::io {
namespace {

using testing::pixelsOf;
constexpr auto decode = testing::decodedImage;

// A 200 x 160 page of two panels side by side (a dark gutter at x 98..101),
// three strokes running from the left panel across into the right one.
class StrokeClipOutputs : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 160;
    static void SetUpTestSuite() { RVInit(); }

    void SetUp() override {
        line = initialLineParams();
        line.modeWidth = -1;
        line.haba = 16;
        line.habarnd = 0;
        doc.baseImage.handle = RVCreateImage(kW, kH);
        RVFillRectangle(doc.baseImage.handle, 98, 0, 101, kH - 1, 0);
        doc.SetUpDocument();
        ASSERT_GT(doc.DrawWedge(20, 80, 190, 20, 0), 0);
        ASSERT_GT(doc.DrawWedge(30, 40, 190, 150, 0), 0);
        ASSERT_GT(doc.DrawWedge(60, 120, 180, 100, 0), 0);
    }
    void TearDown() override { doc.freeAllImages(); }

    // The vector drawing of the strokes, filled without smoothing.
    QImage painted() {
        QImage image(kW, kH, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        paintStrokes(painter, SheetOf(doc, Resolution{}, false));
        painter.end();
        return image;
    }

    QuietHost host;
    LineParams line;
    AutoParams autos = initialAutoParams();
    Document doc{host, line, autos};
};

TEST_F(StrokeClipOutputs, EveryFileHoldsTheStrokesCutAtThePanel) {
    const std::vector<uint8_t> whole = pixelsOf(doc.renderResult(false));
    const QImage paintedWhole = painted();
    const QByteArray svgWhole =
        encodeStrokes(SheetOf(doc, {}, false), ResultFormat::Svg).value_or("");
    const auto blackRightOfGutter = [](auto black) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 104; x < kW; ++x) n += black(x, y);
        return n;
    };
    ASSERT_GT(blackRightOfGutter([&](int x, int y) { return whole[y * kW + x] == 0; }), 500);
    ASSERT_GT(
        blackRightOfGutter([&](int x, int y) { return qGray(paintedWhole.pixel(x, y)) < 128; }),
        500);

    doc.setStrokeClip({true, true, 40, 60});
    ASSERT_NE(doc.strokeCut(), nullptr);
    const std::vector<uint8_t> cut = pixelsOf(doc.renderResult(false));
    EXPECT_EQ(blackRightOfGutter([&](int x, int y) { return cut[y * kW + x] == 0; }), 0);
    // Left of the gutter nothing changes but along a stroke's edge (a cut
    // edge's corner on the border is rounded to a whole pixel).
    const auto onEdge = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, kW - 1), ny = std::clamp(y + dy, 0, kH - 1);
                if (whole[ny * kW + nx] != whole[y * kW + x]) return true;
            }
        return false;
    };
    int kept = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 96; ++x) {
            if (onEdge(x, y)) continue;
            ASSERT_EQ(cut[y * kW + x], whole[y * kW + x]) << x << "," << y;
            kept += cut[y * kW + x] == 0;
        }
    EXPECT_GT(kept, 200);

    // The raster files are that result.
    const StrokeSheet sheet = SheetOf(doc, Resolution{}, false);
    for (const ResultFormat format : {ResultFormat::Png, ResultFormat::Tiff}) {
        const QImage file = decode(encodeStrokes(sheet, format).value_or(""))
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(file.width(), kW);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const QRgb p = file.pixel(x, y);
                const bool black = qAlpha(p) == 255 && qGray(p) == 0;
                ASSERT_EQ(black, cut[y * kW + x] == 0) << x << "," << y;
            }
    }
    EXPECT_EQ(renderStrokes(sheet).width(), kW);
    const QImage grey = renderStrokes(sheet);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(qGray(grey.pixel(x, y)), cut[y * kW + x]);

    // The vector drawing: nothing right of the gutter, the left as before.
    const QImage paintedCut = painted();
    EXPECT_EQ(blackRightOfGutter([&](int x, int y) { return qGray(paintedCut.pixel(x, y)) < 128; }),
              0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 96; ++x)
            if (!onEdge(x, y) && !(x > 0 && onEdge(x - 1, y)) &&
                !(x < kW - 1 && onEdge(x + 1, y))) {
                ASSERT_EQ(paintedCut.pixel(x, y), paintedWhole.pixel(x, y)) << x << "," << y;
            }
    const QByteArray svgCut = encodeStrokes(sheet, ResultFormat::Svg).value_or("");
    EXPECT_NE(svgCut, svgWhole);
    EXPECT_TRUE(encodeStrokes(sheet, ResultFormat::Pdf).value_or("").startsWith("%PDF"));

    // The document file's strokes layer, both ways it is made.
    DocumentSnapshot captured;
    ASSERT_TRUE(CaptureDocument(doc, captured));
    EXPECT_EQ(captured.strokes.bytes, pixelsOf(doc.renderExport()));
    EXPECT_EQ(captured.strokeClip, doc.strokeClip());
    SteppedCapture stepped(doc);
    while (!stepped.step(std::chrono::microseconds(200))) {
    }
    ASSERT_TRUE(stepped.ok());
    EXPECT_EQ(stepped.take().strokes.bytes, captured.strokes.bytes);

    // Off again: every file as it was before the option was ever on.
    doc.setStrokeClip({});
    EXPECT_EQ(pixelsOf(doc.renderResult(false)), whole);
    EXPECT_EQ(encodeStrokes(SheetOf(doc, {}, false), ResultFormat::Svg).value_or(""), svgWhole);
    EXPECT_EQ(painted(), paintedWhole);
}

TEST_F(StrokeClipOutputs, AnOpenedDocumentKeepsItsCut) {
    doc.setStrokeClip({true, true, 150, 60});  // the right panel
    DocumentSnapshot s;
    ASSERT_TRUE(CaptureDocument(doc, s));
    const std::vector<uint8_t> cut = pixelsOf(doc.renderResult(false));
    QuietHost otherHost;
    Document other{otherHost, line, autos};
    ASSERT_TRUE(RestoreDocument(other, s));
    EXPECT_EQ(other.strokeClip(), doc.strokeClip());
    EXPECT_EQ(pixelsOf(other.renderResult(false)), cut);
    other.freeAllImages();
}

}  // namespace
}  // namespace ruvel::io
