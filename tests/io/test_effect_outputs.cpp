// A document's effects in every output: the document file keeps every
// parameter and gives each effect a layer; the raster results merge them
// above the strokes; the transparent PNG keeps white lines white; the
// vector results draw one group per effect.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/page_run.h"
#include "io/document_file.h"
#include "io/effect_json.h"
#include "io/stroke_export.h"
#include "io/zip_archive.h"
#include "tests/shared/decoded_image.h"
#include "tests/shared/image_pixels.h"

namespace ruvel::io {
namespace {

using testing::pixelsOf;
// decode turns an encoded image back into a QImage.
constexpr auto decode = testing::decodedImage;

// A 200 x 160 page with a grey square, one stroke and effects of every kind.
class EffectOutputs : public ::testing::Test {
protected:
    // RVInit runs once for the whole suite, before any fixture creates an image.
    static void SetUpTestSuite() { RVInit(); }

    // Fixed line settings keep the one stroke drawn by DrawWedge the same in every test. The 200 x
    // 160 picture gets a square filled with value 90 from (120, 20) to (180, 60).
    void SetUp() override {
        line = initialLineParams();
        line.modeWidth = -1;
        line.haba = 24;
        line.habarnd = 0;
        doc.baseImage.handle = RVCreateImage(200, 160);
        RVFillRectangle(doc.baseImage.handle, 120, 20, 180, 60, 90);
        doc.SetUpDocument();
        // An ASSERT in SetUp stops the test if the stroke was not drawn, so no comparison runs on
        // a page without strokes.
        ASSERT_EQ(doc.DrawWedge(100, 20, 100, 150, 0), 1);
    }

    // The radial effect is white and clipped to a four-point polygon. It has a name, a centre, an
    // arc and a nonzero value in every jitter, bundle and taper field, so dropping any of them
    // shows in the round trip.
    Effect radial() const {
        Effect e;
        e.name = "光";
        e.hasCentre = true;
        e.centre = {100.5, 80.25};
        e.ellipseRx = 30;
        e.ellipseRy = 18.5;
        e.ellipseRotation = 20;
        e.count = 70;
        e.hasArc = true;
        e.arcFrom = -40;
        e.arcTo = 250;
        e.spacingJitter = 0.3;
        e.width = 6.5;
        e.widthJitter = 0.25;
        e.startJitter = 0.125;
        e.bundleSize = 3;
        e.bundleTightness = 0.35;
        e.outerTaper = 0.2;
        e.colour = EffectColour::White;
        e.clip = EffectClip::Polygon;
        e.clipPolygon = {{5, 5}, {190, 12.5}, {170, 150}, {20, 140}};
        e.seed = 123456789;
        return e;
    }

    // Colour is left at its default; the SVG test below expects this effect's group to be filled
    // black.
    Effect parallel() const {
        Effect e;
        e.kind = EffectKind::Parallel;
        e.hasCentre = true;
        e.centre = {60, 100};
        e.rectWidth = 150;
        e.rectHeight = 70;
        e.direction = 200;
        e.count = 25;
        e.width = 4;
        e.startJitter = 0.5;
        e.clip = EffectClip::Rect;
        e.clipX = 10;
        e.clipY = 50;
        e.clipWidth = 120;
        e.clipHeight = 100;
        e.seed = 9;
        return e;
    }

    // The panel effect copies the parallel settings but is radial and clipped by panel, and it is
    // centred inside the grey square.
    Effect panel() const {
        Effect e = parallel();
        e.kind = EffectKind::Radial;
        e.centre = {150, 40};  // inside the grey square: its light surround
        e.clip = EffectClip::Panel;
        e.count = 30;
        return e;
    }

    // host, line and autoParams are declared before doc, so they are built first; doc is
    // constructed from them in its member initializer.
    QuietHost host;
    LineParams line;
    AutoParams autoParams = initialAutoParams();
    Document doc{host, line, autoParams};
};

TEST_F(EffectOutputs, TheDocumentFileKeepsEveryParameterAndALayerPerEffect) {
    ASSERT_TRUE(doc.setEffects({radial(), parallel(), panel()}));
    DocumentSnapshot s;
    ASSERT_TRUE(CaptureDocument(doc, s));
    const QByteArray bytes = EncodeDocument(s);
    ASSERT_FALSE(bytes.isEmpty());

    // On failure the problem's error code is printed as a number.
    const DocumentReadResult back = DecodeDocument(bytes);
    ASSERT_EQ(back.kind, DocumentReadResult::Kind::Document)
        << static_cast<int>(back.problem.error);
    ASSERT_EQ(back.snapshot.effects.size(), 3u);
    EXPECT_EQ(back.snapshot.effects[0], radial());
    EXPECT_EQ(back.snapshot.effects[1], parallel());
    EXPECT_EQ(back.snapshot.effects[2], panel());

    // Reopened, the document draws the same result.
    QuietHost host2;
    // The reopened document has its own host but the same line and auto settings, so any change in
    // the pixels comes from the restored snapshot.
    Document reopened(host2, line, autoParams);
    ASSERT_TRUE(RestoreDocument(reopened, back.snapshot));
    EXPECT_EQ(reopened.effects(), doc.effects());
    EXPECT_EQ(pixelsOf(reopened.renderResult(false)), pixelsOf(doc.renderResult(false)));

    // One layer per effect, named after it, above the strokes; the merged
    // page is the picture under the result.
    const ZipReader zip(bytes);
    // Reads are capped at 1 << 20 bytes. value_or("") turns a missing entry into empty text, which
    // makes the name search below fail.
    const QString stack = QString::fromUtf8(zip.read("stack.xml", 1 << 20).value_or(""));
    // From top to bottom: the unnamed radial panel effect, then the unnamed parallel effect, then
    // the effect named 光, then the strokes, then the picture. The last effect is on top, and
    // unnamed layers take a name by their kind.
    const QStringList names = {"集中線", "流線", "光", "線", "下絵"};  // top to bottom
    // at moves forward with each match, so each name must appear after the one before it, which
    // checks the order and not only that the names are there.
    qsizetype at = 0;
    for (const QString& n : names) {
        const qsizetype found = stack.indexOf("name=\"" + n + "\"", at);
        ASSERT_GE(found, 0) << n.toStdString() << "\n" << stack.toStdString();
        at = found;
    }
    for (const char* entry : {"data/effect-1.png", "data/effect-2.png", "data/effect-3.png"})
        EXPECT_TRUE(zip.names().contains(entry)) << entry;
    const QImage layer = decode(zip.read("data/effect-1.png", 1 << 26).value_or(""))
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(layer.isNull());
    int white = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb p = layer.pixel(x, y);
            // The radial effect is white, so its layer may hold only fully transparent pixels and
            // opaque white ones.
            ASSERT_TRUE(qAlpha(p) == 0 || p == qRgba(255, 255, 255, 255)) << x << "," << y;
            white += qAlpha(p) == 255;
        }
    EXPECT_GT(white, 100);

    const QImage merged = decode(zip.read("mergedimage.png", 1 << 26).value_or(""))
                              .convertToFormat(QImage::Format_Grayscale8);
    const std::vector<uint8_t> result = pixelsOf(doc.renderResult(false));
    const std::vector<uint8_t> picture = pixelsOf(doc.baseImage.handle);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 200 + x;
            // Lines are their grey; elsewhere the picture shows.
            const int expected = result[i] == 0                          ? 0
                                 : result[i] == 255 && picture[i] == 255 ? 255
                                                                         : -1;
            if (expected >= 0) {
                ASSERT_EQ(merged.pixelColor(x, y).red(), expected) << x << "," << y;
            }
        }
}

// A hidden effect keeps its layer in the document file, hidden there too,
// and stays out of the merged page; such a file says format 3.
TEST_F(EffectOutputs, AHiddenEffectIsAHiddenLayerOutOfTheMergedPage) {
    Effect hidden = radial();
    hidden.hidden = true;
    ASSERT_TRUE(doc.setEffects({hidden}));
    DocumentSnapshot s;
    ASSERT_TRUE(CaptureDocument(doc, s));
    const QByteArray bytes = EncodeDocument(s);
    const ZipReader zip(bytes);
    const QString stack = QString::fromUtf8(zip.read("stack.xml", 1 << 20).value_or(""));
    // [^>]* keeps the match inside one tag, so the hidden visibility must belong to the effect's
    // own layer element.
    EXPECT_TRUE(
        stack.contains(QRegularExpression("src=\"data/effect-1.png\"[^>]*visibility=\"hidden\"")))
        << stack.toStdString();
    const QImage layer = decode(zip.read("data/effect-1.png", 1 << 26).value_or(""))
                             .convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) opaque += qAlpha(layer.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 100);  // its lines are in the layer
    const QImage merged = decode(zip.read("mergedimage.png", 1 << 26).value_or(""))
                              .convertToFormat(QImage::Format_Grayscale8);
    // The same document with no effects gives the merged page to compare against; equal images
    // show that the hidden effect left no trace there.
    ASSERT_TRUE(doc.setEffects({}));
    DocumentSnapshot plain;
    ASSERT_TRUE(CaptureDocument(doc, plain));
    const QImage without =
        decode(ZipReader(EncodeDocument(plain)).read("mergedimage.png", 1 << 26).value_or(""))
            .convertToFormat(QImage::Format_Grayscale8);
    EXPECT_EQ(merged, without);
    const DocumentReadResult back = DecodeDocument(bytes);
    ASSERT_EQ(back.kind, DocumentReadResult::Kind::Document);
    EXPECT_TRUE(back.snapshot.effects[0].hidden);
    EXPECT_EQ(DocumentFormatOf(s), 3);
}

TEST_F(EffectOutputs, RasterResultsMergeEffectsAboveStrokesAndPngKeepsWhite) {
    // The render taken before any effect is set is the base for finding what the effects changed.
    const std::vector<uint8_t> strokesOnly = pixelsOf(doc.renderResult(false));
    ASSERT_TRUE(doc.setEffects({radial(), parallel()}));
    const std::vector<uint8_t> result = pixelsOf(doc.renderResult(false));
    ASSERT_NE(result, strokesOnly);
    const StrokeSheet sheet = SheetOf(doc, Resolution{}, false);

    // TIFF: one bit, the same black and white as the result.
    const QImage tiff = decode(encodeStrokes(sheet, ResultFormat::Tiff).value_or(""))
                            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(tiff.width(), 200);
    // Counts pixels that were black stroke before and are white now, which means white lines were
    // drawn over the stroke.
    int whiteOverStroke = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 200 + x;
            ASSERT_EQ(tiff.pixelColor(x, y).red(), result[i]) << x << "," << y;
            whiteOverStroke += strokesOnly[i] == 0 && result[i] == 255;
        }
    EXPECT_GT(whiteOverStroke, 20) << "white lines cover the stroke";

    // PNG: black lines and strokes opaque black, white lines opaque white,
    // nothing else.
    const QImage png = decode(encodeStrokes(sheet, ResultFormat::Png).value_or(""))
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.width(), 200);
    int opaqueWhite = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 200 + x;
            const QRgb p = png.pixel(x, y);
            if (result[i] == 0) {
                ASSERT_EQ(p, qRgba(0, 0, 0, 255)) << x << "," << y;
            }
            if (qAlpha(p) != 0) {
                // For each opaque pixel exactly one holds: the result is black there, or the pixel
                // is opaque white. An opaque black pixel where the result is white, or a white
                // pixel where it is black, fails.
                ASSERT_NE(result[i] == 0, p == qRgba(255, 255, 255, 255)) << x << "," << y;
            }
            opaqueWhite += p == qRgba(255, 255, 255, 255);
        }
    // Every white line over a stroke must still be opaque white in the PNG, so there are at least
    // as many opaque white pixels as counted over the stroke.
    EXPECT_GE(opaqueWhite, whiteOverStroke);
}

TEST_F(EffectOutputs, VectorResultsDrawAGroupPerEffectAndAPathPerLine) {
    const QString without = QString::fromUtf8(
        encodeStrokes(SheetOf(doc, Resolution{}, false), ResultFormat::Svg).value_or(""));
    ASSERT_TRUE(doc.setEffects({radial(), parallel()}));
    const QString svg = QString::fromUtf8(
        encodeStrokes(SheetOf(doc, Resolution{}, false), ResultFormat::Svg).value_or(""));
    static const QRegularExpression path("<path ");
    int lines = 0;
    // lineEnds holds cumulative end offsets, and a line counts only if its end is past the one
    // before it. For example, {4, 4, 9} counts two lines, because the empty second line draws no
    // path.
    for (int i = 0; i < 2; ++i) {
        const EffectLines* l = doc.effectLines(i);
        ASSERT_NE(l, nullptr);
        int previous = 0;
        for (const int32_t end : l->lineEnds) {
            lines += end > previous;
            previous = end;
        }
    }
    // One path per line, one per clip outline.
    EXPECT_EQ(svg.count(path), without.count(path) + lines + 2);
    for (const char* group :
         {"<g id=\"effect-1\" fill=\"#ffffff\"", "<g id=\"effect-2\" fill=\"#000000\"",
          "clip-path=\"url(#effect-1-clip)\"", "<clipPath id=\"effect-2-clip\">",
          "<title>光</title>"})
        EXPECT_TRUE(svg.contains(QString::fromUtf8(group))) << group;
    // Above the strokes: after the stroke's path.
    const qsizetype strokeAt = without.lastIndexOf("<path");
    ASSERT_GE(strokeAt, 0);
    const QString strokePath = without.mid(strokeAt, without.indexOf('>', strokeAt) - strokeAt);
    ASSERT_GE(svg.indexOf(strokePath), 0);
    EXPECT_LT(svg.indexOf(strokePath), svg.indexOf("<g id=\"effect-1\""));
    // For PDF only the file header is checked.
    EXPECT_TRUE(encodeStrokes(SheetOf(doc, Resolution{}, false), ResultFormat::Pdf)
                    .value_or("")
                    .startsWith("%PDF"));
}

}  // namespace
}  // namespace ruvel::io
