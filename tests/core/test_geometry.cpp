#include <gtest/gtest.h>

#include <cmath>

#include "core/document.h"
#include "core/geometry.h"
#include "core/numeric.h"
#include "fake_document_host.h"

namespace ruvel {

// Lets failed point comparisons print the points.
std::ostream& operator<<(std::ostream& os, const Point16& p) {
    return os << "(" << p.x << "," << p.y << ")";
}
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

namespace {

constexpr float kHalfPiF = 1.5707964f;
constexpr float kThreeHalfPiF = 4.712389f;
constexpr float kPiF = 3.1415927f;
constexpr float kQuarterPiF = 0.7853982f;
constexpr float kTwoPiF = 6.2831855f;

Point vertex(const TriangleRecord& t, int i) {
    if (i == 0) return {t.x0, t.y0};
    if (i == 1) return {t.x1, t.y1};
    return {t.x2, t.y2};
}

// Line parameters with no random spread.
LineParams pixelWidth(int16_t haba) {
    LineParams p = initialLineParams();
    p.modeWidth = -1;
    p.haba = haba;
    p.habarnd = 0;
    return p;
}

const std::function<double()> kMiddle = [] { return 0.5; };

TEST(Geometry, AngleOfDirections) {
    struct Case {
        int32_t x0, y0, x1, y1;
        float angle;
    } cases[] = {
        {10, 10, 10, 20, kHalfPiF},       // straight down
        {10, 10, 10, 0, kThreeHalfPiF},   // straight up
        {10, 10, 10, 10, kThreeHalfPiF},  // no direction at all counts as up
        {10, 10, 0, 10, kPiF},            // left
        {0, 0, 10, 0, 0.0f},              // right
        {0, 0, 5, -5, 5.497787f},         // atan gives -pi/4; normalised
        {0, 0, -5, -5, 3.9269910f},       // 5 pi / 4
        {0, 0, -5, 5, 2.3561945f},        // 3 pi / 4
        {-30000, 0, 30000, 0, 0.0f},      // a difference beyond int16 is exact
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(AngleOf(c.x0, c.y0, c.x1, c.y1), c.angle)
            << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
    EXPECT_EQ(AngleOf(10, 10, 10, 20), kHalfPiF);  // exactly CSng(pi / 2)
}

TEST(Geometry, NormalizeAngleAddsTwoPiOnceAndSubtractsWhileTooLarge) {
    struct Case {
        float in, out;
    } cases[] = {
        {-0.5f, 5.7831855f}, {3.0f, 3.0f}, {0.0f, 0.0f}, {7.0f, 0.7168147f}, {20.0f, 1.1504441f},
    };
    for (const auto& c : cases) {
        float t = c.in;
        const float returned = NormalizeAngle(t);
        EXPECT_NEAR(t, c.out, 1e-6) << c.in;
        EXPECT_EQ(returned, t);
    }
    float twoPi = kTwoPiF;  // not below 2 pi in float32: reduced
    EXPECT_LT(NormalizeAngle(twoPi), 1e-6f);
    float huge = 1e12f;  // terminates and lands in range
    NormalizeAngle(huge);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LT(huge, kTwoPiF);
}

TEST(Geometry, SnapAngle45ToNearestMultiple) {
    struct Case {
        float in, out;
    } cases[] = {
        {0.3f, 0.0f},
        {0.4f, kQuarterPiF},
        {0.3926991f, kQuarterPiF},  // exactly pi/8 in float32 goes up
        {1.0f, kQuarterPiF},
        {3.0f, kPiF},
        {6.2f, kTwoPiF},   // just below 2 pi snaps to 2 pi itself
        {-0.1f, kTwoPiF},  // negative: 2 pi added first
    };
    for (const auto& c : cases) EXPECT_EQ(SnapAngle45(c.in), c.out) << c.in;
}

TEST(Geometry, OffsetAngleTurnsBySignedTangent) {
    const float plus = OffsetAngle(0, 0, 30, 40, 5);  // distance 50
    EXPECT_EQ(plus, CSng(std::tan(0.1)));
    EXPECT_EQ(OffsetAngle(0, 0, 30, 40, -5), -plus);
    EXPECT_EQ(OffsetAngle(0, 0, 30, 40, 0), 0.0f);
    EXPECT_EQ(OffsetAngle(7, 9, 7, 9, 5), 0.0f);  // the centre itself
    EXPECT_EQ(OffsetAngle(0, 0, 30, 40, INT16_MIN),
              CSng(-std::tan(32768 / 50.0)));  // |offset| exact
}

TEST(Geometry, BorderPointWhereTheRayLeavesThePicture) {
    struct Case {
        float t;
        int32_t ex, ey;
    } cases[] = {
        {0.0f, 199, 50},          // right edge
        {kHalfPiF, 100, 99},      // bottom edge
        {kPiF, 0, 50},            // left edge
        {kThreeHalfPiF, 100, 0},  // top edge
        {kQuarterPiF, 149, 99},   // bottom, 49 rows down and across
        {5.5f, 150, 0},           // top, toward the right
    };
    for (const auto& c : cases) {
        int32_t ex = -1, ey = -1;
        BorderPoint(100, 50, c.t, 200, 100, ex, ey);
        EXPECT_EQ(ex, c.ex) << c.t;
        EXPECT_EQ(ey, c.ey) << c.t;
    }
}

TEST(Geometry, BorderPointFromJustOutsideMayLieFarAwayAndStillMakesAStroke) {
    // A centre on the column just right of the picture, aimed a hair short of
    // straight down: the ray meets the last column's line far above.
    int32_t ex = 0, ey = 0;
    BorderPoint(200, 50, 1.5707962f, 200, 100, ex, ey);
    EXPECT_EQ(ex, 199);
    EXPECT_LT(ey, -1000000);
    // The stroke toward it is stored as it is: its wide end lies there.
    const StrokeTriangles s = ComputeStroke(200, 50, ex, ey, pixelWidth(10), kMiddle);
    ASSERT_EQ(s.count, 1);
    const TriangleRecord& t = s.triangles[0];
    EXPECT_EQ(vertex(t, 0), (Point{200, 50}));
    EXPECT_NEAR((t.x1 + t.x2) / 2.0, 199, 1.0);
    EXPECT_NEAR((t.y1 + t.y2) / 2.0, ey, 1.0);
    EXPECT_NEAR(Distance(t.x1, t.y1, t.x2, t.y2), 10.0, 1.5);
}

TEST(Geometry, ClampSegmentKeepsDirection) {
    struct Case {
        double x0, y0, x1, y1;
        Point16 a, b;
    } cases[] = {
        {0, 0, 100, -100, {0, 0}, {100, -100}},                        // fits
        {100, 100, 100100, 50100, {100, 100}, {32767, 16434}},         // far end moved back
        {100100, 50100, 100, 100, {32767, 16434}, {100, 100}},         // the same reversed
        {-50000, 7, 50000, 7, {-32768, 7}, {32767, 7}},                // both ends moved
        {40000, 40000, 50000, 60000, {32767, 32767}, {32767, 32767}},  // misses: saturated
        {32767.4, -32768.5, 10, 10, {32767, -32768}, {10, 10}},        // rounds into range
    };
    for (const auto& c : cases) {
        const Segment16 s = ClampSegmentToInt16(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(s.a, c.a) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        EXPECT_EQ(s.b, c.b) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    }
}

TEST(Geometry, PixelWidthWedgeHasItsWidthAtTheFarEnd) {
    struct Case {
        int32_t sx, sy, ex, ey;
    } cases[] = {{50, 50, 150, 50}, {50, 50, 110, 130}, {200, 200, 200, 100}, {300, 10, 229, 81}};
    for (const auto& c : cases) {
        const StrokeTriangles s = ComputeStroke(c.sx, c.sy, c.ex, c.ey, pixelWidth(10), kMiddle);
        ASSERT_EQ(s.count, 1);
        const TriangleRecord& t = s.triangles[0];
        EXPECT_EQ(vertex(t, 0), (Point{c.sx, c.sy}));
        EXPECT_NEAR(Distance(t.x1, t.y1, t.x2, t.y2), 10.0, 1.5);
        EXPECT_NEAR((t.x1 + t.x2) / 2.0, c.ex, 1.0);
        EXPECT_NEAR((t.y1 + t.y2) / 2.0, c.ey, 1.0);
        EXPECT_EQ(t.strokeSize, 1);
        EXPECT_EQ(t.shape, 1);
    }
}

TEST(Geometry, AngleModeOpensByTheAngleAndItsSpread) {
    LineParams p = initialLineParams();  // 1 degree +- 0.5
    p.angle = 10.0f;
    p.anglernd = 4.0f;
    // rho 0.75: half angle (5 + 4 * 0.25) = 6 degrees; at length 100 the far
    // corners are 2 * 100 * tan(6 deg) = 21.02 apart.
    const StrokeTriangles s = ComputeStroke(0, 0, 100, 0, p, [] { return 0.75; });
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(vertex(s.triangles[0], 1), (Point{100, 11}));
    EXPECT_EQ(vertex(s.triangles[0], 2), (Point{100, -11}));
}

TEST(Geometry, StrokeFormsInTableOrder) {
    LineParams p = pixelWidth(20);
    p.kneeMode = -1;
    p.kneePos = 50;
    p.kneeRate = 50;
    struct Expected {
        int16_t shapeWedge;
        int count;
        int16_t strokeSize, shape;
        Point v[6][3];
    } cases[] = {
        // Wedge with knee, S (100,100), KL (150,105), KR (150,95), P1 (200,110), P2 (200,90).
        {0,
         3,
         3,
         1,
         {{{100, 100}, {150, 105}, {150, 95}},
          {{150, 95}, {200, 110}, {200, 90}},
          {{150, 105}, {150, 95}, {200, 110}}}},
        // Diamond with knee: KL, KR at S, JL (175,95), JR (175,105) at E,
        // Q1 (150,90), Q2 (150,110) in the middle.
        {1,
         6,
         6,
         2,
         {{{100, 100}, {125, 105}, {125, 95}},
          {{200, 100}, {175, 95}, {175, 105}},
          {{125, 105}, {125, 95}, {150, 90}},
          {{125, 105}, {150, 90}, {150, 110}},
          {{175, 95}, {175, 105}, {150, 90}},
          {{175, 105}, {150, 90}, {150, 110}}}},
    };
    for (const auto& c : cases) {
        p.shapeWedge = c.shapeWedge;
        const StrokeTriangles s = ComputeStroke(100, 100, 200, 100, p, kMiddle);
        ASSERT_EQ(s.count, c.count);
        for (int i = 0; i < c.count; ++i) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(vertex(s.triangles[i], k), c.v[i][k])
                    << "triangle " << i << " vertex " << k;
            EXPECT_EQ(s.triangles[i].strokeSize, c.strokeSize);
            EXPECT_EQ(s.triangles[i].shape, c.shape);
        }
    }
    // Without the knee the diamond is (S, Q1, Q2), (E, Q1, Q2).
    p.kneeMode = 0;
    p.shapeWedge = 1;
    const StrokeTriangles d = ComputeStroke(100, 100, 200, 100, p, kMiddle);
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(vertex(d.triangles[0], 0), (Point{100, 100}));
    EXPECT_EQ(vertex(d.triangles[1], 0), (Point{200, 100}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vertex(d.triangles[i], 1), (Point{150, 90}));
        EXPECT_EQ(vertex(d.triangles[i], 2), (Point{150, 110}));
    }
}

TEST(Geometry, NegativeHalfAngleSwapsTheSides) {
    LineParams p = initialLineParams();
    p.angle = 2.0f;
    p.anglernd = 10.0f;  // rho 0: half angle 1 - 5 = -4 degrees
    const StrokeTriangles s = ComputeStroke(0, 0, 100, 0, p, [] { return 0.0; });
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(vertex(s.triangles[0], 1), (Point{100, -7}));  // P1 now above the axis
    EXPECT_EQ(vertex(s.triangles[0], 2), (Point{100, 7}));
}

TEST(Geometry, ZeroLengthStrokeIsNothingAndDrawsNoRandomNumber) {
    int draws = 0;
    const auto counting = [&draws] {
        ++draws;
        return 0.5;
    };
    for (int16_t shape : {0, 1}) {
        LineParams p = pixelWidth(10);
        p.shapeWedge = shape;
        EXPECT_EQ(ComputeStroke(40, 40, 40, 40, p, counting).count, 0);
    }
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(ComputeStroke(40, 40, 41, 40, pixelWidth(10), counting).count, 1);
    EXPECT_EQ(draws, 1);
}

TEST(Geometry, DrawWedgeStoresOneStrokeOrNothing) {
    testing::FakeHost host;
    LineParams p = pixelWidth(10);
    AutoParams a = initialAutoParams();
    Document doc(host, p, a);

    EXPECT_EQ(doc.DrawWedge(30, 30, 30, 30, 0), 0);  // start = end
    EXPECT_EQ(doc.strokes.triangleCount, 0);
    EXPECT_FALSE(doc.isUnsaved());

    p.shapeWedge = 1;  // a diamond one pixel long: L = 0.5, still drawn
    EXPECT_EQ(doc.DrawWedge(30, 30, 31, 30, 0), 2);
    EXPECT_EQ(doc.strokes.triangleCount, 2);
    EXPECT_EQ(doc.strokes.redoLimit, 2);
    EXPECT_TRUE(doc.isUnsaved());
    EXPECT_EQ(doc.strokes[0].strokeSize, 2);
    EXPECT_EQ(doc.strokes[0].shape, 2);
    EXPECT_EQ(vertex(doc.strokes[0], 0), (Point{30, 30}));
    EXPECT_EQ(vertex(doc.strokes[1], 0), (Point{31, 30}));
    EXPECT_TRUE(host.calls.empty());  // doXor 0: no repaint
}

TEST(Geometry, FarCornersOfNearlyFlatWedgesAreStoredWhereTheyLie) {
    // An opening angle near 180 degrees sends the far corners of a stroke
    // along +x from (100, 100) about 1.1 million pixels up and down: far
    // outside int16, well inside the vertex range, so kept exactly.
    LineParams p = initialLineParams();
    p.angle = 179.99f;
    p.anglernd = 0.0f;
    const StrokeTriangles s = ComputeStroke(100, 100, 200, 100, p, kMiddle);
    ASSERT_EQ(s.count, 1);
    const double across = 100 * std::tan(static_cast<double>(CSng(p.angle / 2.0 * kPi / 180)));
    const Point p1 = vertex(s.triangles[0], 1);
    const Point p2 = vertex(s.triangles[0], 2);
    EXPECT_EQ(p1.x, 200);
    EXPECT_EQ(p2.x, 200);
    // float32 corners: within a few units at a million.
    EXPECT_NEAR(p1.y, 100 + across, 0.1 + across * 1e-7);
    EXPECT_NEAR(p2.y, 100 - across, 0.1 + across * 1e-7);
}

TEST(Geometry, OnlyEndsBeyondTheVertexRangeComeBackAlongTheStroke) {
    // An end far beyond int16 is kept; one beyond the vertex range (as a
    // saturated BorderPoint gives) keeps the stroke's direction, its wide
    // end landing where the axis leaves the range.
    struct Case {
        int32_t ex, ey;
        double mx, my;
    } cases[] = {
        {100100, 50100, 100100, 50100},
        {INT32_MAX, 100, kVertexLimit, 100},
        {100, INT32_MIN, 100, -kVertexLimit},
    };
    for (const auto& c : cases) {
        const StrokeTriangles s = ComputeStroke(100, 100, c.ex, c.ey, pixelWidth(10), kMiddle);
        ASSERT_EQ(s.count, 1);
        const TriangleRecord& t = s.triangles[0];
        EXPECT_EQ(vertex(t, 0), (Point{100, 100}));
        // Corners are float32: a few units in 10^7 of the stroke's length.
        const double slack = 2.0 + 1e-7 * std::hypot(c.mx - 100, c.my - 100);
        EXPECT_NEAR((static_cast<double>(t.x1) + t.x2) / 2.0, c.mx, slack) << c.ex << "," << c.ey;
        EXPECT_NEAR((static_cast<double>(t.y1) + t.y2) / 2.0, c.my, slack) << c.ex << "," << c.ey;
    }
}

}  // namespace
}  // namespace ruvel
