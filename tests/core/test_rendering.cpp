// Pixels a known stroke leaves in the engine's images, read back through the
// public engine API.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/numeric.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

using testing::AutoZoomCall;
using testing::EnableCall;
using testing::FakeHost;
using testing::HostCall;
using testing::PaintCall;
using testing::ShapeCall;

// The image's stride x height grey levels, top row first.
std::vector<uint8_t> readGrey(RVImageHandle image) {
    int32_t width = 0, height = 0;
    RVGetImageSize(image, &width, &height);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    RVSurface surface{pixels.data(), width, height, width * 4};
    RVDispImage(&surface, 0, 0, width, height, image, 0, 0);
    std::vector<uint8_t> grey;
    for (uint32_t p : pixels) grey.push_back(static_cast<uint8_t>(p & 0xFF));
    return grey;
}

// '#' for black, '.' for white, one string per row, top row first.
std::vector<std::string> picture(const std::vector<uint8_t>& grey, int32_t width) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < grey.size(); i += static_cast<std::size_t>(width)) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t g = grey[i + static_cast<std::size_t>(x)];
            row += g == 0 ? '#' : g == 255 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> blank(int32_t width, int32_t height) {
    return std::vector<std::string>(static_cast<std::size_t>(height),
                                    std::string(static_cast<std::size_t>(width), '.'));
}

// A triangle with its apex at (ax, top) and 45-degree sides down to row
// `bottom`, in top-row-first coordinates, on a white width x height image.
std::vector<std::string> expectedTriangle(int32_t width, int32_t height, int32_t ax, int32_t top,
                                          int32_t bottom) {
    std::vector<std::string> rows = blank(width, height);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = ax - (y - top); x <= ax + (y - top); ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    }
    return rows;
}

class Rendering : public testing::DocumentTest {
protected:
    static void SetUpTestSuite() { RVInit(); }

    void SetUp() override {
        // The window's fit would choose the factor; this picture gets 2.
        host.onAutoZoom = [this] { doc.buildView(2); };
        // Width in pixels with no spread: a stroke of length 20 and width 40
        // has 45-degree sides, which every rasteriser draws the same way.
        params.modeWidth = -1;
        params.haba = 40;
        params.habarnd = 0;
    }
};

TEST_F(Rendering, NewDocumentAroundACreatedPicture) {
    doc.strokes.AddTriangle(1, 2, 3, 4, 5, 6, 1, 1);  // a stroke from before
    doc.rubber.rubberCount = 3;
    doc.clickState = ClickState::Laying;
    doc.markUnsaved();
    doc.baseImage.handle = RVCreateImage(63, 48);  // 63 wide: a row holds 64
    doc.SetUpDocument();

    EXPECT_EQ(doc.baseImage.width, 64);
    EXPECT_EQ(doc.baseImage.height, 48);
    EXPECT_EQ(doc.exportImage.handle, 0);  // made on first use
    EXPECT_EQ(doc.markerImage.handle, 0);
    EXPECT_TRUE(doc.hasPicture());
    EXPECT_FALSE(doc.isUnsaved());
    EXPECT_EQ(doc.clickState, ClickState::None);
    EXPECT_EQ(doc.rubber.rubberCount, 0);
    EXPECT_EQ(doc.strokes.triangleCount, 0);
    EXPECT_EQ(doc.strokes.redoLimit, 0);
    EXPECT_EQ(doc.strokes.triangleCapacity, 300);  // storage kept
    EXPECT_EQ(host.calls, (std::vector<HostCall>{EnableCall(), ShapeCall(PointerShape::Cross),
                                                 AutoZoomCall()}));
    EXPECT_EQ(doc.zoom, 2);
    EXPECT_EQ(doc.viewImage.width, 32);
    EXPECT_EQ(doc.viewImage.height, 24);
    ASSERT_NE(doc.ensureMarkerImage(), 0);
    EXPECT_EQ(picture(readGrey(doc.markerImage.handle), 64), blank(64, 48));  // no marks
    const RVImageHandle marker = doc.markerImage.handle;
    EXPECT_EQ(doc.ensureMarkerImage(), marker);  // made once

    // A second picture drops the first one's marks.
    doc.baseImage.handle = RVCreateImage(40, 30);
    doc.SetUpDocument();
    EXPECT_EQ(doc.markerImage.handle, 0);
}

TEST_F(Rendering, StrokePixelsInTheViewAndTheExport) {
    doc.baseImage.handle = RVCreateImage(64, 48);
    doc.SetUpDocument();
    host.calls.clear();

    // Tip (20, 10), wide end centred on (20, 30): corners (0, 30) and (40, 30).
    ASSERT_EQ(doc.DrawWedge(20, 10, 20, 30, -1), 1);
    const TriangleRecord& t = doc.strokes[0];
    EXPECT_EQ((std::vector<int>{t.x0, t.y0, t.x1, t.y1, t.x2, t.y2}),
              (std::vector<int>{20, 10, 0, 30, 40, 30}));
    EXPECT_EQ(host.calls, (std::vector<HostCall>{PaintCall()}));  // no lines to redraw

    // At factor 2 the corners land on engine points (10, 18), (0, 8), (20, 8)
    // (row 37 / 2 = 18.5 rounds to 18, 17 / 2 = 8.5 to 8): view rows 5 to 15.
    EXPECT_EQ(picture(readGrey(doc.viewImage.handle), 32), expectedTriangle(32, 24, 10, 5, 15));
    EXPECT_EQ(picture(readGrey(doc.viewBackground.handle), 32), blank(32, 24));  // no strokes

    RVClearImage(doc.ensureExportImage());
    doc.DrawAllStrokes(doc.exportImage.handle, doc.baseImage.height, 1);
    EXPECT_EQ(picture(readGrey(doc.exportImage.handle), 64), expectedTriangle(64, 48, 20, 10, 30));

    // Taking the stroke back restores the view from the background.
    doc.TakeBack();
    EXPECT_EQ(picture(readGrey(doc.viewImage.handle), 32), blank(32, 24));
}

// A wedge opened nearly flat has far corners tens of thousands of pixels
// above and below the picture; what is filled must be the exact triangle,
// not one whose corners were pulled in toward the tip.
TEST_F(Rendering, NearlyFlatWedgeFillsItsExactTriangle) {
    constexpr int32_t kWidth = 2000, kHeight = 1500;
    doc.baseImage.handle = RVCreateImage(kWidth, kHeight);
    doc.SetUpDocument();
    params.modeWidth = 0;
    params.anglernd = 0.0f;
    for (const float angle : {178.0f, 179.0f}) {
        params.angle = angle;
        doc.strokes.triangleCount = doc.strokes.redoLimit = 0;
        ASSERT_EQ(doc.DrawWedge(1000, 750, 2000, 750, 0), 1) << angle;

        // Tip (1000, 750); the far corners on column 2000, L tan(h) above and
        // below the axis (h the half angle as the program stores it).
        const double h = CSng(angle / 2.0 * kPi / 180);
        const double across = 1000 * std::tan(h);
        const auto row = [](double y) { return static_cast<int32_t>(std::lround(y)); };
        const RVImageHandle expected = RVCreateImage(kWidth, kHeight);
        const int32_t top = kHeight - 1;
        RVDrawWedge(expected, 1000, top - 750, 2000, top - row(750 + across), 2000,
                    top - row(750 - across), 0);

        RVClearImage(doc.ensureExportImage());
        doc.DrawAllStrokes(doc.exportImage.handle, kHeight, 1);
        const std::vector<uint8_t> got = readGrey(doc.exportImage.handle);
        EXPECT_TRUE(got == readGrey(expected)) << angle;
        RVFreeImage(expected);

        // The wedge reaches the last column and covers about half the page.
        const auto black = std::count(got.begin(), got.end(), uint8_t{0});
        EXPECT_GT(black, 1480000) << angle;
        EXPECT_EQ(got[750 * static_cast<std::size_t>(kWidth) + 1999], 0) << angle;
    }
}

TEST_F(Rendering, ViewKeepsThePictureOriginAcrossFactors) {
    doc.baseImage.handle = RVCreateImage(64, 48);
    doc.SetUpDocument();
    doc.baseImage.originX = 7;
    doc.baseImage.originY = 5;
    doc.buildView(2);
    EXPECT_EQ(doc.viewImage.originX, 4);  // 3.5 -> 4
    EXPECT_EQ(doc.viewImage.originY, 2);  // 2.5 -> 2
    doc.buildView(3);
    EXPECT_EQ(doc.viewImage.width, 21);
    EXPECT_EQ(doc.viewImage.height, 16);
    EXPECT_EQ(doc.viewImage.originX, 2);
    EXPECT_EQ(doc.baseImage.originX, 7);
}

}  // namespace
}  // namespace ruvel
