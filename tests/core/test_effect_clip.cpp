// Cutting lines to a polygon clip: the convex pieces cover the polygon
// exactly, a cut through them keeps exactly the part a cut through the
// triangles keeps, and a line in a large clip stays a few pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/effect_clip.h"
#include "core/effect_geometry.h"
#include "tests/shared/effect_builders.h"

namespace ruvel {
namespace {

constexpr double kPi = 3.141592653589793;

EffectPolygon ring(int corners, double cx, double cy, double outer, double inner) {
    EffectPolygon p;
    for (int i = 0; i < corners; ++i) {
        const double a = i * 2 * kPi / corners;
        const double r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

std::vector<EffectPolygon> clips() {
    return {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}},                    // the other way round
        {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}},    // an L
        {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}},  // straight and doubled
        {{0, 0}, {8, 3}, {16, 0}, {13, 8}, {16, 16}, {8, 13}, {0, 16}, {3, 8}},  // a star
        ring(400, 50, 50, 45, 45),                                               // a circle
        ring(400, 50, 50, 45, 20),  // a star of 200 points
    };
}

TEST(EffectClip, ConvexPiecesCoverThePolygonExactly) {
    for (const EffectPolygon& p : clips()) {
        const std::vector<EffectPolygon> pieces = ConvexPieces(p);
        double area = 0;
        for (const EffectPolygon& piece : pieces) {
            ASSERT_GE(piece.size(), 3u);
            for (std::size_t k = 0; k < piece.size(); ++k) {
                const EffectPoint& a = piece[k];
                const EffectPoint& b = piece[(k + 1) % piece.size()];
                const EffectPoint& c = piece[(k + 2) % piece.size()];
                EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-9)
                    << "not convex";
            }
            area += TwiceSignedArea(piece);
        }
        EXPECT_NEAR(area, std::fabs(TwiceSignedArea(p)), 1e-9 * std::fabs(TwiceSignedArea(p)));
    }
    EXPECT_EQ(ConvexPieces(ring(400, 50, 50, 45, 45)).size(), 1u);
}

// Random thin lines across every clip: the pieces a cut keeps add up to
// exactly the area the triangles keep, so the grids lose nothing.
TEST(EffectClip, ACutKeepsWhatTheTrianglesKeep) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-10, 110), angle(0, 2 * kPi), width(0.2, 6);
    for (const EffectPolygon& p : clips()) {
        PolygonClip clip(p);
        const std::vector<EffectTriangle> triangles = TriangulatePolygon(p);
        for (int n = 0; n < 200; ++n) {
            const EffectPoint from{at(random), at(random)};
            const double a = angle(random), w = width(random), length = 150;
            const double dx = std::cos(a), dy = std::sin(a);
            const EffectPolygon line = {
                {from.x, from.y},
                {from.x + dx * length - dy * w, from.y + dy * length + dx * w},
                {from.x + dx * length + dy * w, from.y + dy * length - dx * w}};
            double kept = 0;
            clip.cut(line, [&](const EffectPolygon& piece) {
                kept += std::fabs(TwiceSignedArea(piece));
            });
            double expected = 0;
            EffectPolygon cut;
            for (const EffectTriangle& t : triangles) {
                ClipPolygonToTriangle(line, t, cut);
                expected += std::fabs(TwiceSignedArea(cut));
            }
            ASSERT_NEAR(kept, expected, 1e-7 * (1 + expected)) << "line " << n;
        }
    }
}

// Polygons of random corners cross themselves: their pieces and cuts still
// end, and keep to the polygon's box.
TEST(EffectClip, PolygonsThatCrossThemselvesAreCutWithoutFault) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0, 100);
    for (int n = 0; n < 300; ++n) {
        EffectPolygon p(3 + random() % 40);
        for (EffectPoint& v : p) v = {std::round(at(random)), std::round(at(random))};
        PolygonClip clip(p);
        const EffectPolygon line = {{-10, 45}, {110, 50}, {110, 56}, {-10, 51}};
        clip.cut(line, [&](const EffectPolygon& piece) {
            for (const EffectPoint& v : piece) {
                ASSERT_GE(v.x, clip.box().x0 - 1e-6);
                ASSERT_LE(v.x, clip.box().x1 + 1e-6);
            }
        });
    }
}

// A burst in a round clip of 2,000 corners: each line stays a few
// triangles, not one for every sliver of the clip's triangulation.
TEST(EffectClip, LinesInALargeClipStayFewPieces) {
    Effect e =
        testing::RadialBurst({.centre = {1000, 1000}, .rx = 50, .ry = 50, .count = 300, .seed = 3});
    e.clip = EffectClip::Polygon;
    e.clipPolygon = ring(2000, 1000, 1000, 800, 800);
    const EffectLines lines = BuildEffectLines(e, 2000, 2000);
    EXPECT_GT(lines.triangleCount(), 300);
    EXPECT_LE(lines.triangleCount(), 4 * 300);
}

}  // namespace
}  // namespace ruvel
