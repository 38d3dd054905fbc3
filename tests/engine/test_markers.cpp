// Marker conversion and the ray search of the automatic mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "image_store.h"
#include "ruvel/engine.h"
#include "scoped_image.h"
#include "scratch.h"

namespace {

// --- RVConvStartEnd -----------------------------------------------------------

TEST(ConvStartEnd, ClassesEveryGrey) {
    // Grey bands seen in the cases: 0 stays as it is in both images. 1..189 stays in the picture
    // and sets the marker to 255. 190..215 whitens the picture and writes start mark 0. 216..241
    // whitens the picture and writes end mark 128. 242..255 whitens the picture and leaves the
    // marker at 77.
    struct Case {
        uint8_t picture, pictureAfter, markerAfter;  // the marker starts at 77
    };
    const Case cases[] = {
        {0, 0, 77},     {1, 1, 255},     {189, 189, 255}, {190, 255, 0},
        {215, 255, 0},  {216, 255, 128}, {241, 255, 128}, {242, 255, 77},
        {250, 255, 77}, {254, 255, 77},  {255, 255, 77},
    };
    const int n = static_cast<int>(std::size(cases));
    Image pic(n, 1), mark(n, 1, 77);
    for (int x = 0; x < n; ++x) pic.at(x, 0) = cases[x].picture;
    int32_t cx = -1, cy = -1;
    RVConvStartEnd(pic.handle(), mark.handle(), &cx, &cy);
    for (int x = 0; x < n; ++x) {
        SCOPED_TRACE(static_cast<int>(cases[x].picture));
        EXPECT_EQ(pic.at(x, 0), cases[x].pictureAfter);
        EXPECT_EQ(mark.at(x, 0), cases[x].markerAfter);
    }
    // Only x = 1 and x = 2 hold greys in 1..189; the rightmost of them wins.
    EXPECT_EQ(cx, 2);  // the 189 pixel: the last centre grey in the row
    EXPECT_EQ(cy, 0);
}

TEST(ConvStartEnd, BlobBecomesStartMarksAndTheDotIsTheCentre) {
    Image pic(40, 30), mark(40, 30);
    for (int y = 3; y < 8; ++y)
        for (int x = 20; x < 30; ++x) pic.at(x, y) = 204;  // 20 % grey
    // 204 falls in the start band and 178 in the band kept as a dot.
    pic.at(7, 20) = 178;                                   // 30 % grey
    int32_t cx = -1, cy = -1;
    RVConvStartEnd(pic.handle(), mark.handle(), &cx, &cy);
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(cy, 20);
    EXPECT_EQ(pic.at(7, 20), 178);  // the dot stays in the picture
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool blob = y >= 3 && y < 8 && x >= 20 && x < 30;
            if (!(x == 7 && y == 20)) {
                ASSERT_EQ(pic.at(x, y), 255) << x << "," << y;
            }
            ASSERT_EQ(mark.at(x, y), blob ? 0 : 255) << x << "," << y;
        }
}

// Rows count bottom-up, so the largest row index holding a 1..189 grey wins, then the largest x in
// that row. Case one picks (90, 10) over (5, 10) and (95, 3). With no dot the centre is width / 2
// and height / 2: 203 x 101 gives (101, 50), not the stride-based 102.
TEST(ConvStartEnd, CentreIsTheRightmostInTheTopmostRowOrTheMiddle) {
    struct Case {
        int32_t width, height;
        std::vector<std::pair<int, int>> dots;
        int32_t cx, cy;
    };
    const Case cases[] = {
        {100, 50, {{5, 10}, {90, 10}, {95, 3}}, 90, 10},
        {100, 50, {{90, 10}, {5, 11}}, 5, 11},
        {200, 100, {}, 100, 50},
        {203, 101, {}, 101, 50},    // the width asked for, not the stride
        {10, 4, {{10, 3}}, 10, 3},  // a padding column counts like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Image pic(c.width, c.height), mark(c.width, c.height);
        for (const auto& [x, y] : c.dots) pic.at(x, y) = 100;
        int32_t cx = -1, cy = -1;
        RVConvStartEnd(pic.handle(), mark.handle(), &cx, &cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
}

// Null outputs still convert the picture: grey 200 lies in the start band, so the marker gets 0. A
// marker of stride 4 against a picture of stride 8 is refused, and nothing changes, not even the
// outputs.
TEST(ConvStartEnd, NullOutputsAndMismatchedMarker) {
    Image pic(8, 2, 200), mark(8, 2), small(4, 2);
    RVConvStartEnd(pic.handle(), mark.handle(), nullptr, nullptr);
    EXPECT_EQ(mark.at(0, 0), 0);  // converted all the same
    Image pic2(8, 2, 200);
    int32_t cx = -7, cy = -7;
    RVConvStartEnd(pic2.handle(), small.handle(), &cx, &cy);
    EXPECT_EQ(cx, -7);
    EXPECT_EQ(cy, -7);
    EXPECT_EQ(pic2.at(0, 0), 200);
    EXPECT_EQ(small.at(0, 0), 255);
}

// --- RVSearchAngleLine ----------------------------------------------------------

struct Result {
    // The -999 defaults stay put when the engine leaves its outputs unwritten, so comparing with
    // Result{} checks that a failed search touched nothing.
    int32_t found = 0;
    int32_t sx = -999, sy = -999, ex = -999, ey = -999;
    bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r) {
    return os << r.found << " (" << r.sx << "," << r.sy << ") (" << r.ex << "," << r.ey << ")";
}

Result search(const Image& marker, int32_t x, int32_t y, double angle, int32_t startJitter,
              int32_t endJitter) {
    Result r;
    r.found = RVSearchAngleLine(marker.handle(), x, y, angle, &r.sx, &r.sy, &r.ex, &r.ey,
                                startJitter, endJitter);
    return r;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Casting to int64_t truncates toward
// zero after the 0.5 is added or taken away.
int64_t roundAway(double v) {
    return v >= 0 ? int64_t(v + 0.5) : int64_t(v - 0.5);
}

// The search transcribed step by step over RVMakeLineData's stored points,
// drawing from a replayed list of the generator's values. `used` counts draws.
Result referenceSearch(const Image& marker, int32_t x, int32_t y, double angle, int32_t sj,
                       int32_t ej, const std::vector<int32_t>& draws, int& used,
                       int* fallbacks = nullptr) {
    // The ray has length stride + height and is aimed by degrees converted to radians. A positive
    // sine raises the row index, so 90 degrees walks up the engine rows.
    used = 0;
    const int64_t len = int64_t{marker.stride()} + marker.height();
    const double a = angle * 0.017453292519943295;
    const auto ex = static_cast<int32_t>(x + roundAway(double(len) * std::cos(a)));
    const auto ey = static_cast<int32_t>(y + roundAway(double(len) * std::sin(a)));
    std::vector<RVLinePoint> pts(static_cast<size_t>(len + 1));
    const int count = RVMakeLineData(pts.data(), x, y, ex, ey);
    int i0 = -1, i1 = -1;
    // The walk stops at the first point outside the marker. If no end mark was seen, the last
    // point inside stands in as the end. When a start comes first, i0 keeps the first start and i1
    // moves on to each later end mark. When an end comes first, i1 keeps that end and i0 moves on
    // to each later start mark.
    for (int i = 0; i < count; ++i) {
        const RVLinePoint p = pts[static_cast<size_t>(i)];
        if (p.x < 0 || p.y < 0 || p.x >= marker.stride() || p.y >= marker.height()) {
            if (i1 < 0) i1 = i - 1;
            break;
        }
        const uint8_t v = marker.at(p.x, p.y);
        if (v == 0 && (i0 < 0 || (i1 >= 0 && i1 < i0))) i0 = i;
        if (v == 128 && (i1 < 0 || (i0 >= 0 && i0 < i1))) i1 = i;
    }
    Result r;
    // The search finds nothing if there is no start mark, or if the start and the end are the same
    // point.
    if (i0 < 0 || i0 == i1) return r;
    const int lo = std::min(i0, i1), hi = std::max(i0, i1);
    auto u = [&] { return draws.at(static_cast<size_t>(used++)) / 32767.0; };
    // Each draw divided by 32767 gives u. The start moves by roundAway((u - 0.5) * 2 * sj), up to
    // sj each way. A result below 0 clamps to the origin. A result reaching hi triggers a second
    // draw that lands in the lower half of the stretch from lo to hi.
    int64_t s = lo + roundAway((u() - 0.5) * 2 * sj);
    if (s < 0) {
        s = 0;
    } else if (s >= hi) {
        s = lo + roundAway(u() * (hi - lo - 1) * 0.5);
        if (fallbacks) ++fallbacks[0];
    }
    // The end moves the same way by ej. A result past the last point clamps to count - 1, even
    // when that point lies outside the marker. A result at or before s takes another draw and
    // steps back from hi.
    int64_t t = hi + roundAway((u() - 0.5) * 2 * ej);
    if (t >= count) {
        t = count - 1;
    } else if (t <= s) {
        t = hi - roundAway(u() * (hi - s - 1) * 0.5);
        if (fallbacks) ++fallbacks[1];
    }
    const RVLinePoint ps = pts[static_cast<size_t>(s)], pt = pts[static_cast<size_t>(t)];
    // When the end mark came first, the two jittered points swap, so the returned start always
    // lies on the start mark's side.
    const bool startFirst = i0 < i1;
    r.found = 1;
    r.sx = startFirst ? ps.x : pt.x;
    r.sy = startFirst ? ps.y : pt.y;
    r.ex = startFirst ? pt.x : ps.x;
    r.ey = startFirst ? pt.y : ps.y;
    return r;
}

// The generator's next values after seeding; the engine is then re-seeded.
std::vector<int32_t> replay(uint32_t seed, int n = 8) {
    // The engine is seeded again after reading, so the next search draws exactly these values.
    rv::seedRandom(seed);
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(rv::nextRandom());
    rv::seedRandom(seed);
    return v;
}

// The ray runs 150 points to x = 160, but it leaves a 100-wide marker after step 89 at (99, 10).
// For example, "end met first" keeps step 5 as the end and step 22 as the start.
TEST(SearchAngleLine, MarksAlongARayWithoutJitter) {
    // Angle 0 from (10, 10) in a 100 x 50 marker: step i is (10 + i, 10).
    struct Case {
        const char* what;
        std::vector<int> starts, ends;  // ray steps holding marks
        Result expected;
    };
    const Case cases[] = {
        {"start then end", {10, 11, 12}, {40, 41, 42, 43}, {1, 20, 10, 53, 10}},
        {"start, no end mark", {10, 11, 12}, {}, {1, 20, 10, 99, 10}},
        {"end met first", {20, 21, 22}, {5, 6}, {1, 32, 10, 15, 10}},
        {"origin on a start mark", {0}, {30}, {1, 10, 10, 40, 10}},
        {"no start mark", {}, {30, 31}, {}},
        {"lone start on the last point inside", {89}, {}, {}},
        {"start pixels split by an end mark", {3, 50}, {20}, {1, 13, 10, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image marker(100, 50);
        for (const int i : c.starts) marker.at(10 + i, 10) = 0;
        for (const int i : c.ends) marker.at(10 + i, 10) = 128;
        EXPECT_EQ(search(marker, 10, 10, 0.0, 0, 0), c.expected);
    }
}

TEST(SearchAngleLine, RayReachesStridePlusHeight) {
    // With a start mark at step 10 and no end mark, an end jitter that pushes
    // past the ray's last point clamps to it: (160, 10), L = 150.
    Image marker(100, 50);
    marker.at(20, 10) = 0;
    uint32_t seed = 1;
    while (replay(seed)[1] < 0.6 * 32767) ++seed;  // the end draw must push outward
    replay(seed);
    EXPECT_EQ(search(marker, 10, 10, 0.0, 0, 1000), (Result{1, 20, 10, 160, 10}));
}

TEST(SearchAngleLine, StartJitterBelowZeroClampsToTheOrigin) {
    // lo = 3: an offset below -3 puts the start on step 0, the origin.
    Image marker(100, 50);
    marker.at(13, 10) = 0;
    marker.at(40, 10) = 128;
    uint32_t seed = 1;
    while (roundAway((replay(seed)[0] / 32767.0 - 0.5) * 20) >= -3) ++seed;
    replay(seed);
    // sj = 10 gives an offset in [-10, 10]; any offset below -3 puts the start before step 0. With
    // ej = 0 the end stays at step 30, which is (40, 10).
    EXPECT_EQ(search(marker, 10, 10, 0.0, 10, 0), (Result{1, 10, 10, 40, 10}));
}

TEST(SearchAngleLine, OutsideOriginBadAngleAndNullOutputs) {
    Image marker(100, 50);
    marker.at(20, 10) = 0;
    Result none;
    // These origins sit one step outside: x = -1, x = stride and y = height. A NaN or infinite
    // angle also yields nothing.
    EXPECT_EQ(search(marker, -1, 10, 0.0, 0, 0), none);
    EXPECT_EQ(search(marker, 100, 10, 180.0, 0, 0), none);
    EXPECT_EQ(search(marker, 10, 50, 270.0, 0, 0), none);
    EXPECT_EQ(search(marker, 10, 10, std::nan(""), 0, 0), none);
    EXPECT_EQ(search(marker, 10, 10, INFINITY, 0, 0), none);
    EXPECT_EQ(
        RVSearchAngleLine(marker.handle(), 10, 10, 0.0, nullptr, nullptr, nullptr, nullptr, 0, 0),
        1);
    // A full turn lands on the same ray; angles count counter-clockwise with rows up.
    EXPECT_EQ(search(marker, 10, 10, 360.0, 0, 0), (Result{1, 20, 10, 99, 10}));
    marker.at(10, 30) = 0;
    // At 90 degrees from (10, 5), the mark at row 30 is the start. With no end mark, the last row
    // inside, 49, becomes the end.
    EXPECT_EQ(search(marker, 10, 5, 90.0, 0, 0), (Result{1, 10, 30, 10, 49}));
}

// Across 3000 random markers, origins up to three pixels outside, angles and jitters (negative
// ones included), the engine must match referenceSearch point for point. Code 77 marks are noise
// that counts as neither start nor end. Every seventh angle is a multiple of 45 degrees.
TEST(SearchAngleLine, MatchesTheRuleOnRandomMarksAnglesAndJitters) {
    std::mt19937 rng(4242);
    int fallbacks[2] = {0, 0};
    int found = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        const int w = std::uniform_int_distribution<int>(1, 90)(rng);
        const int h = std::uniform_int_distribution<int>(1, 70)(rng);
        Image marker(w, h);
        // A few marks: short strokes of start and end codes and some noise.
        const int strokes = std::uniform_int_distribution<int>(0, 8)(rng);
        for (int k = 0; k < strokes; ++k) {
            const uint8_t code = rng() % 3 == 0 ? 128 : (rng() % 5 == 0 ? 77 : 0);
            const int x0 = int(rng() % marker.stride()), y0 = int(rng() % h);
            RVDrawLine(marker.handle(), x0, y0, x0 + int(rng() % 30) - 15,
                       y0 + int(rng() % 30) - 15, code, int(rng() % 4));
        }
        const int32_t x = std::uniform_int_distribution<int32_t>(-3, marker.stride() + 2)(rng);
        const int32_t y = std::uniform_int_distribution<int32_t>(-3, h + 2)(rng);
        const double angle = iter % 7 == 0 ? 45.0 * (iter % 9) - 90.0
                                           : std::uniform_real_distribution<double>(-400, 400)(rng);
        const int32_t sj = iter % 4 == 0 ? 0 : std::uniform_int_distribution<int32_t>(-5, 400)(rng);
        const int32_t ej = iter % 5 == 0 ? 0 : std::uniform_int_distribution<int32_t>(-5, 400)(rng);
        const uint32_t seed = static_cast<uint32_t>(rng());
        const std::vector<int32_t> draws = replay(seed);
        int used = 0;
        const Result expected =
            referenceSearch(marker, x, y, angle, sj, ej, draws, used, fallbacks);
        const Result got = search(marker, x, y, angle, sj, ej);
        ASSERT_EQ(got, expected) << "iter " << iter << " (" << x << "," << y << ") " << angle << " "
                                 << sj << " " << ej;
        // Exactly as many draws as the rule makes, in its order.
        ASSERT_EQ(rv::nextRandom(), draws[static_cast<size_t>(used)]) << "iter " << iter;
        found += got.found;
    }
    // These lower bounds make sure hits and both fallback draws actually occurred.
    EXPECT_GT(found, 300);
    EXPECT_GT(fallbacks[0], 10);  // the start's fallback draw was exercised
    EXPECT_GT(fallbacks[1], 10);  // and the end's
}

}  // namespace
