// The automatic run, the marker commands and the number rules of the
// automatic drawing window, on a 200 x 100 picture at factor 1 with the
// centre at (100, 50) in picture coordinates, (100, 49) in engine ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/auto_draw.h"
#include "core/document.h"
#include "core/numeric.h"
#include "engine_pixels.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

using testing::FakeHost;
using testing::greyAt;
using testing::HostCall;
using testing::PaintCall;
using testing::RedrawCall;
using testing::XorCall;

// A stroke by its tip and the two corners of its wide end.
struct Stroke {
    int sx, sy, ex0, ey0, ex1, ey1;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};
std::ostream& operator<<(std::ostream& os, const Stroke& s) {
    return os << "(" << s.sx << "," << s.sy << ")-(" << s.ex0 << "," << s.ey0 << ")/(" << s.ex1
              << "," << s.ey1 << ")";
}
// A stroke so short and thin that both wide-end corners round to its end.
Stroke Line(int sx, int sy, int ex, int ey) {
    return {sx, sy, ex, ey, ex, ey};
}

class AutoDrawing : public testing::DocumentTest {
protected:
    static constexpr int kCx = 100, kCy = 49;  // the centre, engine coordinates

    void SetUp() override {
        RVInit();
        params.anglernd = 0;  // strokes without a random width
        host.onAutoZoom = [this] { doc.buildView(1); };
        doc.baseImage.handle = RVCreateImage(200, 100);
        doc.SetUpDocument();
        doc.ox = 100;
        doc.oy = 50;
        doc.seedRandom(7);
        autoParams.autoStartRnd = 0;
        autoParams.autoEndRnd = 0;
        host.calls.clear();
    }

    // A one-pixel square outline of `code` at Chebyshev distance r from the
    // centre, in the marker image.
    void markRing(int r, int code) {
        const RVImageHandle m = doc.ensureMarkerImage();
        RVFillRectangle(m, kCx - r, kCy - r, kCx + r, kCy + r, code);
        RVFillRectangle(m, kCx - r + 1, kCy - r + 1, kCx + r - 1, kCy + r - 1, 255);
    }

    std::vector<Stroke> strokes() const {
        std::vector<Stroke> out;
        for (int32_t i = 0; i < doc.strokes.triangleCount; i += doc.strokes[i].strokeSize) {
            const TriangleRecord& t = doc.strokes[i];
            out.push_back({t.x0, t.y0, t.x1, t.y1, t.x2, t.y2});
        }
        return out;
    }

    // How many numbers the document's generator has given since it was
    // seeded with `seed` (its next number identifies the position).
    int drawsSince(uint32_t seed) {
        const double next = doc.nextRandom();
        FakeHost otherHost;
        Document reference{otherHost, params, autoParams};
        reference.seedRandom(seed);
        for (int n = 0; n < 100000; ++n)
            if (reference.nextRandom() == next) return n;
        return -1;
    }
};

TEST(GetAnglePoint, RoundsThePointAtTheDistance) {
    struct Case {
        int16_t x, y;
        float angle;
        int16_t length;
        int16_t ex, ey;
    };
    const Case cases[] = {
        {10, 20, 0, 5, 15, 20},    {10, 20, 90, 5, 10, 25},      {10, 20, 180, 5, 5, 20},
        {10, 20, 270, 5, 10, 15},  {10, 20, 45, 10, 17, 27},     {0, 0, 135, 3, -2, 2},
        {0, 0, -30, 100, 87, -50}, {32760, 0, 0, 100, 32767, 0},  // saturates at the int16 end
    };
    for (const Case& c : cases) {
        int16_t x = -1, y = -1;
        GetAnglePoint(c.x, c.y, c.angle, c.length, x, y);
        EXPECT_EQ(x, c.ex) << c.angle;
        EXPECT_EQ(y, c.ey) << c.angle;
    }
}

TEST_F(AutoDrawing, OneStrokePerRayFromTheStartMarkToTheEndMark) {
    markRing(30, 128);
    markRing(10, 0);
    // Counter-clockwise on the screen from rightward; with offset 5 each
    // ray starts 5 pixels to its left; a negative offset is not applied.
    struct Case {
        int16_t offset;
        std::vector<Stroke> expected;
    };
    const std::vector<Stroke> centred = {Line(110, 50, 130, 50), Line(100, 40, 100, 20),
                                         Line(90, 50, 70, 50), Line(100, 60, 100, 80)};
    const Case cases[] = {
        {0, centred},
        {-5, centred},
        {5,
         {Line(110, 45, 130, 45), Line(95, 40, 95, 20), Line(90, 55, 70, 55),
          Line(105, 60, 105, 80)}},
    };
    for (const Case& c : cases) {
        doc.strokes.triangleCount = 0;
        params.offset = c.offset;
        autoParams.autoAngle = 90;
        autoParams.autoAngleRnd = 0;
        EXPECT_EQ(AutoDraw(doc), 4);
        EXPECT_EQ(strokes(), c.expected) << "offset " << c.offset;
    }
}

TEST_F(AutoDrawing, RaysWithoutSpreadAtExactMultiplesOfTheStep) {
    markRing(10, 0);  // no end marks: every stroke ends at the picture's edge
    autoParams.autoAngle = 45;
    autoParams.autoAngleRnd = 0;
    EXPECT_EQ(AutoDraw(doc), 8);
    const std::vector<Stroke> all = strokes();
    ASSERT_EQ(all.size(), 8u);
    // Tips on the ring's corners and mid-sides, in counter-clockwise order.
    const int tips[8][2] = {{110, 50}, {110, 40}, {100, 40}, {90, 40},
                            {90, 50},  {90, 60},  {100, 60}, {110, 60}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(all[i].sx, tips[i][0]) << i;
        EXPECT_EQ(all[i].sy, tips[i][1]) << i;
    }
    EXPECT_EQ(all[0].ex0, 199);  // rightward, to the last column
    EXPECT_EQ(all[2].ey0, 0);    // upward, to the top row
}

TEST_F(AutoDrawing, SpreadDrawsOneNumberPerRayBeforeEachStroke) {
    // 12 rays 30 degrees apart, each turned by up to 5 degrees; a ring of
    // start marks 45 pixels out tells each ray's direction to within a
    // degree. The generator gives one number per ray, then DrawWedge one
    // per stroke.
    markRing(45, 0);
    autoParams.autoAngle = 30;
    autoParams.autoAngleRnd = 5;
    doc.seedRandom(12345);
    EXPECT_EQ(AutoDraw(doc), 12);
    const std::vector<Stroke> all = strokes();
    ASSERT_EQ(all.size(), 12u);

    FakeHost otherHost;
    Document replay{otherHost, params, autoParams};
    replay.seedRandom(12345);
    double furthest = 0;
    for (int i = 0; i < 12; ++i) {
        const double u = replay.nextRandom();
        replay.nextRandom();  // the stroke's own
        const double expected = i * 30 + (u - 0.5) * 10;
        double got = std::atan2(-(all[i].sy - 50.0), all[i].sx - 100.0) * 180 / kPi;
        if (got < expected - 180) got += 360;
        EXPECT_NEAR(got, expected, 1.0) << "ray " << i;
        EXPECT_LE(std::fabs(expected - i * 30), 5.0);
        furthest = std::max(furthest, std::fabs(expected - i * 30));
    }
    EXPECT_GT(furthest, 1.5);  // the spread really turns the rays
    doc.seedRandom(12345);
    AutoDraw(doc);
    EXPECT_EQ(drawsSince(12345), 12 + 12);
}

TEST_F(AutoDrawing, InitialValuesMakeSeventyTwoPasses) {
    autoParams = initialAutoParams();  // step 5, spread 1.5
    doc.ensureMarkerImage();           // no marks in it
    EXPECT_EQ(AutoDraw(doc), 0);
    EXPECT_EQ(drawsSince(7), 72);
}

TEST_F(AutoDrawing, WithoutMarksOnlyOneRepaintWithTheOverlay) {
    doc.AddRubberLine(10, 10, 20, 20);
    host.calls.clear();
    for (bool withImage : {false, true}) {
        if (withImage) doc.ensureMarkerImage();
        host.calls.clear();
        EXPECT_EQ(AutoDraw(doc), 0);
        EXPECT_EQ(host.calls, (std::vector<HostCall>{XorCall(10, 10, 20, 20), PaintCall(),
                                                     XorCall(10, 10, 20, 20)}));
        EXPECT_EQ(doc.strokes.triangleCount, 0);
    }
}

TEST_F(AutoDrawing, StrokesGoIntoTheViewAndOneRepaintFollows) {
    markRing(30, 128);
    markRing(10, 0);
    autoParams.autoAngle = 90;
    autoParams.autoAngleRnd = 0;
    EXPECT_EQ(AutoDraw(doc), 4);
    EXPECT_EQ(host.calls, std::vector<HostCall>{PaintCall()});  // no overlay lines
    EXPECT_EQ(greyAt(doc.viewImage.handle, 120, 50), 0);
    EXPECT_EQ(greyAt(doc.viewImage.handle, 100, 70), 0);
    EXPECT_TRUE(doc.isUnsaved());
}

TEST_F(AutoDrawing, NothingBeforeAPicture) {
    FakeHost otherHost;
    Document empty{otherHost, params, autoParams};
    EXPECT_EQ(AutoDraw(empty), 0);
    EXPECT_TRUE(otherHost.calls.empty());
}

TEST_F(AutoDrawing, AStepTooSmallToEndTheSumStillEnds) {
    // A float32 sum of 1e-6 would stop growing near 8; the run takes the
    // smallest step it accepts instead.
    autoParams.autoAngle = 1e-6f;
    autoParams.autoAngleRnd = 0;
    EXPECT_EQ(AutoDraw(doc), 0);
    const int passes = drawsSince(7);
    EXPECT_GE(passes, 35990);
    EXPECT_LE(passes, 36010);
}

TEST_F(AutoDrawing, ConversionTurnsGreyMarksIntoMarksAndMovesTheCentre) {
    const RVImageHandle picture = doc.baseImage.handle;
    RVFillRectangle(picture, 50, 40, 59, 44, 200);    // start-mark grey
    RVFillRectangle(picture, 150, 40, 154, 44, 230);  // end-mark grey
    RVFillRectangle(picture, 29, 78, 30, 79, 100);    // a centre dot
    RVFillRectangle(picture, 5, 5, 5, 5, 0);          // line art stays
    doc.AddRubberLine(1, 2, 3, 4);
    host.calls.clear();

    EXPECT_TRUE(ConvStartEnd(doc));  // the dot is a centre mark

    EXPECT_EQ(doc.ox, 30);
    EXPECT_EQ(doc.oy, 20);  // engine row 79 of 100
    const RVImageHandle marker = doc.markerImage.handle;
    ASSERT_NE(marker, 0);  // made for the conversion
    EXPECT_EQ(greyAt(marker, 55, 100 - 1 - 42), 0);
    EXPECT_EQ(greyAt(marker, 152, 100 - 1 - 42), 128);
    EXPECT_EQ(greyAt(marker, 10, 10), 255);
    EXPECT_EQ(greyAt(picture, 55, 100 - 1 - 42), 255);
    EXPECT_EQ(greyAt(picture, 152, 100 - 1 - 42), 255);
    EXPECT_EQ(greyAt(picture, 30, 20), 100);
    EXPECT_EQ(greyAt(picture, 5, 94), 0);

    // The old line off, the asterisk and the moving line at the centre on,
    // then the view rebuilt.
    ASSERT_EQ(doc.rubber.rubberCount, 5);
    const int c = 200 + 100;
    const std::vector<HostCall> expected = {
        XorCall(1, 2, 3, 4),
        XorCall(30 - c, 20, 30 + c, 20),
        XorCall(30, 20 - c, 30, 20 + c),
        XorCall(30 - c, 20 - c, 30 + c, 20 + c),
        XorCall(30 - c, 20 + c, 30 + c, 20 - c),
        XorCall(30, 20, 30, 20),
        RedrawCall(),
    };
    EXPECT_EQ(host.calls, expected);
}

TEST_F(AutoDrawing, ConversionWithoutCentreGreyTakesTheMiddleOfTheCreatedWidth) {
    // 203 pixels wide as created, 204 in the document's row length.
    RVFreeImage(doc.baseImage.handle);
    doc.baseImage.handle = RVCreateImage(203, 101);
    doc.SetUpDocument();
    EXPECT_FALSE(ConvStartEnd(doc));  // no centre mark: only the middle
    EXPECT_EQ(doc.ox, 101);
    EXPECT_EQ(doc.oy, 101 - 50 - 1);

    // A centre grey dot ending on the middle itself is a centre mark; line
    // art there (black) is not.
    for (const auto& [grey, marked] : {std::pair{189, true}, {1, true}, {0, false}}) {
        RVFillRectangle(doc.baseImage.handle, 100, 49, 101, 50, grey);
        EXPECT_EQ(bool(ConvStartEnd(doc)), marked) << grey;
        EXPECT_EQ(doc.ox, 101);
    }
}

TEST_F(AutoDrawing, MarkerCommandsDoNothingWithoutTheirImage) {
    ClearStartEnd(doc);  // no marker image yet
    EXPECT_EQ(doc.markerImage.handle, 0);
    EXPECT_TRUE(host.calls.empty());

    FakeHost otherHost;
    Document empty{otherHost, params, autoParams};
    EXPECT_FALSE(ConvStartEnd(empty));
    ClearStartEnd(empty);
    EXPECT_TRUE(otherHost.calls.empty());
    EXPECT_EQ(empty.ox, 0);
}

TEST_F(AutoDrawing, ClearingMarksEmptiesTheMarkerImageAndRebuildsTheView) {
    markRing(10, 0);
    markRing(30, 128);
    ClearStartEnd(doc);
    EXPECT_EQ(host.calls, std::vector<HostCall>{RedrawCall()});
    for (int x : {90, 110, 130}) EXPECT_EQ(greyAt(doc.markerImage.handle, x, 50), 255) << x;
    EXPECT_EQ(AutoDraw(doc), 0);
}

}  // namespace
}  // namespace ruvel
