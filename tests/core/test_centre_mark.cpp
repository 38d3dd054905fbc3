// Judging the centre the grey-mark conversion chose: drawn shapes of centre
// grey, and anti-aliased pages made with ImageMagick (tests/data/centre,
// make_pages.sh) with and without a real centre mark.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/auto_draw.h"
#include "core/centre_mark.h"
#include "core/document.h"
#include "engine_pixels.h"
#include "fake_document_host.h"
#include "tests/shared/image_pixels.h"

namespace ruvel {
namespace {

using testing::FakeHost;

// A rectangle in picture rows (from the top), inclusive.
struct Box {
    int x0, y0, x1, y1;
};

struct Shape {
    std::vector<Box> boxes;
    int grey = 150;
};

// A 64 x 48 white picture with the boxes filled in their grey.
RVImageHandle pictureWith(const std::vector<Shape>& shapes) {
    const RVImageHandle image = RVCreateImage(64, 48);
    for (const Shape& s : shapes)
        for (const Box& b : s.boxes)
            RVFillRectangle(image, b.x0, 47 - b.y1, b.x1, 47 - b.y0, s.grey);
    return image;
}

// A one-pixel-wide diagonal from (x, y) going right and down.
Shape diagonal(int x, int y, int length) {
    Shape s;
    for (int i = 0; i < length; ++i) s.boxes.push_back({x + i, y + i, x + i, y + i});
    return s;
}

// One region of any shape or size is the mark; of several, only the largest
// beside nothing but dust is.
TEST(CentreMark, OnlyWhatIsAmbiguousIsRefused) {
    const Shape dot{{{30, 20, 32, 22}}};
    const Shape ring{{{10, 10, 30, 10}, {10, 30, 30, 30}, {10, 10, 10, 30}, {30, 10, 30, 30}}};
    const struct Case {
        const char* name;
        std::vector<Shape> shapes;
        int centreX, centreY;  // the chosen pixel, picture rows
        bool sound;
        CentreMarkRegions found;
    } cases[] = {
        {"one dot", {dot}, 32, 20, true, {1, 9}},
        {"a lone pixel", {{{{5, 5, 5, 5}}}}, 5, 5, true, {1, 1}},
        {"a long thin bar", {{{{10, 20, 40, 21}}}}, 40, 20, true, {1, 62}},
        {"a diagonal edge", {diagonal(5, 5, 30)}, 5, 5, true, {1, 30}},
        {"a ring", {ring}, 30, 10, true, {1, 80}},
        {"dark greys count", {{{{30, 20, 32, 22}}, 1}}, 32, 20, true, {1, 9}},
        {"start-mark grey does not", {dot, {{{0, 0, 63, 5}}, 190}}, 32, 20, true, {1, 9}},
        {"a dot and a speck of dust", {dot, {{{50, 40, 52, 40}}}}, 32, 20, true, {2, 9}},
        {"a lone pixel and a larger speck",
         {{{{5, 5, 5, 5}}}, {{{50, 40, 51, 40}}}},
         5,
         5,
         false,
         {2, 2}},
        {"a dot and a second dot", {dot, {{{50, 40, 51, 41}}}}, 32, 20, false, {2, 9}},
        {"the chosen pixel on the smaller dot", {dot, {{{50, 40, 51, 41}}}}, 51, 40, false, {2, 9}},
        // Touching at a corner only is still one region.
        {"corner to corner", {{{{10, 10, 12, 12}}}, {{{13, 13, 15, 15}}}}, 12, 10, true, {1, 18}},
        // Two arms that meet only further down are one region.
        {"a U", {{{{10, 10, 11, 16}, {16, 10, 17, 16}, {10, 15, 17, 16}}}}, 17, 10, true, {1, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RVImageHandle image = pictureWith(c.shapes);
        const CentreMarkJudgement j = JudgeCentreMark(image, c.centreX, 47 - c.centreY);
        EXPECT_EQ(j.sound, c.sound);
        EXPECT_EQ(j.regions.count, c.found.count);
        EXPECT_EQ(j.regions.largest, c.found.largest);
        RVFreeImage(image);
    }
}

// Regions fed in any number of rows come out the same when the rows are
// fed one by one: a comb whose teeth join at the bottom row only.
TEST(CentreMark, RegionsJoinedLateAreCountedOnce) {
    const int width = 40, height = 30;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 6) rows[static_cast<size_t>(y) * width + x] = 100;
    for (int x = 0; x < width; ++x) rows[static_cast<size_t>(height - 1) * width + x] = 100;
    CentreRegions regions(width, 0, 0);
    for (int y = 0; y < height; ++y) regions.addRow(rows.data() + static_cast<size_t>(y) * width);
    const CentreMarkJudgement j = regions.finish();
    EXPECT_EQ(j.regions.count, 1);
    EXPECT_EQ(j.regions.largest, 30 * 7 + 40 - 7);
    EXPECT_TRUE(j.sound);
}

// A grey PGM page as an engine image.
RVImageHandle readPage(const std::string& name) {
    std::ifstream in(std::string(RUVEL_TEST_DATA "/centre/") + name, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    if (magic != "P5" || maxValue != 255 || !in) return 0;
    return RVCreateImageFromPixels(width, height, pixels.data(), width);
}

using testing::pixelsOf;

struct AmbiguousHost : FakeHost {
    std::vector<CentreMarkRegions> warnings;
    void ambiguousCentreMark(const CentreMarkRegions& found) override { warnings.push_back(found); }
};

TEST(CentreMark, AntiAliasedPagesAreJudgedAndConvertedAsBefore) {
    const struct Case {
        const char* page;
        MarkConversion::Centre centre;
    } cases[] = {
        {"art-no-centre.pgm", MarkConversion::Centre::Ambiguous},
        {"art-centre.pgm", MarkConversion::Centre::Ambiguous},
        {"marks-centre.pgm", MarkConversion::Centre::Marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        RVInit();
        AmbiguousHost host;
        const LineParams line = initialLineParams();
        AutoParams autoParams = initialAutoParams();
        autoParams.autoAngle = 10;
        Document doc{host, line, autoParams};
        host.onAutoZoom = [&doc] { doc.buildView(1); };
        doc.baseImage.handle = readPage(c.page);
        ASSERT_NE(doc.baseImage.handle, 0);
        doc.SetUpDocument();
        doc.ox = 7;  // a centre fixed before the conversion
        doc.oy = 9;

        // The conversion's pixels are the engine's, whatever the judgement.
        const RVImageHandle picture = readPage(c.page);
        const RVImageHandle marker = RVCreateImage(240, 160);
        int32_t cx = 0, cy = 0;
        RVConvStartEnd(picture, marker, &cx, &cy);

        const MarkConversion result = ConvStartEnd(doc);
        EXPECT_EQ(result.centre, c.centre);
        EXPECT_EQ(pixelsOf(doc.baseImage.handle), pixelsOf(picture));
        EXPECT_EQ(pixelsOf(doc.markerImage.handle), pixelsOf(marker));

        if (c.centre == MarkConversion::Centre::Marked) {
            EXPECT_NEAR(doc.ox, 170, 5);  // inside the dot
            EXPECT_NEAR(doc.oy, 110, 5);
            EXPECT_TRUE(host.warnings.empty());
            EXPECT_GT(AutoDraw(doc), 0);
        } else {
            // The anti-aliased edges form many regions of centre grey.
            EXPECT_GT(result.regions.count, 2);
            EXPECT_EQ(host.warnings, std::vector<CentreMarkRegions>{result.regions});
            // No centre taken, and nothing drawn from any.
            EXPECT_EQ(doc.ox, 7);
            EXPECT_EQ(doc.oy, 9);
            EXPECT_EQ(AutoDraw(doc), 0);
            EXPECT_EQ(doc.strokes.triangleCount, 0);
            EXPECT_EQ(host.warnings.size(), 2u);  // the run said why it drew nothing
            // A centre fixed by a click makes the run draw again.
            doc.PointerMove(0, 0, 170, 110);
            doc.PointerDown(1);
            EXPECT_EQ(doc.ambiguousCentre.count, 0);
            EXPECT_GT(AutoDraw(doc), 0);
        }
        RVFreeImage(picture);
        RVFreeImage(marker);
    }
}

}  // namespace
}  // namespace ruvel
