// Raster primitives: golden points and pixels, and comparison against a
// brute-force reference that rasterises whole lines with RVMakeLineData and
// applies the fill rules literally.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "image_store.h"
#include "line_walk.h"
#include "ruvel/engine.h"
#include "scoped_image.h"
#include "scratch.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// A plain pixel grid for the reference fills, same layout as an image.
struct Grid {
    int64_t stride, height;
    std::vector<uint8_t> px;
    Grid(int64_t s, int64_t h) : stride(s), height(h), px(static_cast<size_t>(s * h), 255) {}
    void set(int64_t x, int64_t y, uint8_t v) {
        if (x >= 0 && x < stride && y >= 0 && y < height)
            px[static_cast<size_t>(y * stride + x)] = v;
    }
};

Points lineData(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int64_t n = std::max(std::abs(int64_t{x1} - x0), std::abs(int64_t{y1} - y0)) + 1;
    std::vector<RVLinePoint> buf(static_cast<size_t>(n), RVLinePoint{INT32_MIN, INT32_MIN});
    const int32_t count = RVMakeLineData(buf.data(), x0, y0, x1, y1);
    EXPECT_EQ(count, n);
    Points out;
    for (const auto& p : buf) out.emplace_back(p.x, p.y);
    return out;
}

// Row runs of an image: for each row from y = 0, the filled x range "a-b"
// (value != 255), "" for an empty row, "gap" when the row is not one run.
std::vector<std::string> rowRuns(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < image.stride(); ++x) {
            if (image.at(x, y) == 255) continue;
            if (first < 0) first = x;
            last = x;
            ++count;
        }
        if (first < 0) {
            rows.emplace_back();
        } else if (count != last - first + 1) {
            rows.emplace_back("gap");
        } else {
            rows.push_back(std::to_string(first) + "-" + std::to_string(last));
        }
    }
    return rows;
}

// --- RVMakeLineData ---------------------------------------------------------

TEST(MakeLineData, GoldenPoints) {
    struct Case {
        int32_t x0, y0, x1, y1;
        Points expected;
    };
    const Case cases[] = {
        // The error term starts at half the minor difference: (4, 1), not (4, 2).
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {5, 2, 0, 0, {{5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {3, 0, 3, -3, {{3, 0}, {3, -1}, {3, -2}, {3, -3}}},
        {4, 4, 4, 4, {{4, 4}}},
        // Walked from the smaller-x end even when that end is slot n.
        {2, 5, 0, 0, {{2, 5}, {1, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 3, 5, 0, {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(lineData(c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

TEST(MakeLineData, NullArrayOrUnstorableCountWritesNothing) {
    EXPECT_EQ(RVMakeLineData(nullptr, 0, 0, 5, 2), 0);
    RVLinePoint p{7, 7};
    // 2^32 points: the count does not fit the int32 result.
    EXPECT_EQ(RVMakeLineData(&p, INT32_MIN, 0, INT32_MAX, 0), 0);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 7);
}

// The fills use the line's closed form (single points, row extents, a stepping
// cursor) instead of stored points; all must agree with RVMakeLineData.
TEST(MakeLineData, ClosedFormMatchesStoredPoints) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int32_t> coord(-60, 60);
    for (int iter = 0; iter < 4000; ++iter) {
        const int32_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const Points pts = lineData(x0, y0, x1, y1);
        const rv::Line line = rv::Line::between(x0, y0, x1, y1);
        ASSERT_EQ(line.n + 1, static_cast<int64_t>(pts.size()));
        rv::LineCursor cursor(line);
        for (size_t j = 0; j < pts.size(); ++j) {
            if (j > 0) cursor.next();
            int64_t x, y;
            line.slotPoint(static_cast<int64_t>(j), x, y);
            ASSERT_EQ(std::make_pair(int(x), int(y)), pts[j]) << "slot " << j;
            ASSERT_EQ(std::make_pair(int(cursor.x()), int(cursor.y())), pts[j]) << "cursor " << j;
        }
        // Row extents, by direct formula and stepped upward from the bottom row.
        const int64_t yl = std::min(y0, y1), yh = std::max(y0, y1);
        rv::EdgeX left(line, yl, false), right(line, yl, true);
        for (int64_t y = yl; y <= yh; ++y, left.next(), right.next()) {
            int lo = INT_MAX, hi = INT_MIN;
            for (const auto& [px, py] : pts)
                if (py == y) lo = std::min(lo, px), hi = std::max(hi, px);
            int64_t mn, mx;
            line.rowSpan(y, mn, mx);
            ASSERT_EQ(mn, lo) << "row " << y;
            ASSERT_EQ(mx, hi) << "row " << y;
            ASSERT_EQ(left.x(), lo) << "stepped row " << y;
            ASSERT_EQ(right.x(), hi) << "stepped row " << y;
        }
    }
}

// --- RVFillRectangle, RVDrawRectangle ---------------------------------------

TEST(FillRectangle, InclusiveClippedAndLow8Bits) {
    Image image(16, 12);
    RVFillRectangle(image.handle(), -3, 9, 2, 20, 0x1234);  // clipped to x 0-2, rows 9-11
    RVFillRectangle(image.handle(), 5, 5, 4, 6, 0);         // x0 > x1: nothing
    RVFillRectangle(image.handle(), 5, 6, 6, 5, 0);         // y0 > y1: nothing
    RVFillRectangle(image.handle(), 7, 2, 7, 2, 9);         // one pixel
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inRect = x <= 2 && y >= 9;
            const uint8_t expected = inRect ? 0x34 : (x == 7 && y == 2 ? 9 : 255);
            ASSERT_EQ(image.at(x, y), expected) << x << "," << y;
        }
}

TEST(DrawRectangle, SidesFollowTheirOwnClipping) {
    struct Case {
        int32_t x0, y0, x1, y1;
        std::vector<std::string> rows;  // from row 0
    };
    const Case cases[] = {
        // Row -1 is outside: both vertical sides (rows 0 to 5), no horizontal side.
        {2, -1, 9, 5, {"gap", "gap", "gap", "gap", "gap", "gap", "", "", "", "", "", ""}},
        // The program's frame: the full outline.
        {0,
         0,
         15,
         11,
         {"0-15", "gap", "gap", "gap", "gap", "gap", "gap", "gap", "gap", "gap", "gap", "0-15"}},
        // Left column outside: right side and both horizontal sides, clipped.
        {-4, 2, 3, 4, {"", "", "0-3", "3-3", "0-3", "", "", "", "", "", "", ""}},
        // Both columns outside: only the horizontal sides, whole width.
        {-1, 10, 16, 11, {"", "", "", "", "", "", "", "", "", "", "0-15", "0-15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        Image image(16, 12);
        RVDrawRectangle(image.handle(), c.x0, c.y0, c.x1, c.y1, 0);
        EXPECT_EQ(rowRuns(image), c.rows);
    }
    // The first case's gaps are exactly the two sides.
    Image image(16, 12);
    RVDrawRectangle(image.handle(), 2, -1, 9, 5, 0);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(image.at(2, y), 0);
        EXPECT_EQ(image.at(9, y), 0);
        EXPECT_EQ(image.at(5, y), 255);
    }
}

// --- RVDrawLine --------------------------------------------------------------

// The literal rule: RVMakeLineData, then a (width + 1)-pixel square per point.
Grid referenceLine(int64_t stride, int64_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   int32_t width, uint8_t v) {
    Grid g(stride, height);
    const int64_t h = width / 2;
    for (const auto& [px, py] : lineData(x0, y0, x1, y1))
        for (int64_t y = py - h; y <= py - h + width; ++y)
            for (int64_t x = px - h; x <= px - h + width; ++x) g.set(x, y, v);
    return g;
}

TEST(DrawLine, GoldenSquares) {
    struct Case {
        int32_t x0, y0, x1, y1, width;
        std::vector<std::string> rows;  // rows 0 to 7 of a 16 x 8 image
    };
    const Case cases[] = {
        {10, 5, 10, 5, 0, {"", "", "", "", "", "10-10", "", ""}},
        {10, 5, 10, 5, 1, {"", "", "", "", "", "10-11", "10-11", ""}},        // 2 x 2
        {5, 3, 5, 3, 5, {"", "3-8", "3-8", "3-8", "3-8", "3-8", "3-8", ""}},  // 6 x 6 from p - 2
        {0, 0, 5, 2, 0, {"0-1", "2-4", "5-5", "", "", "", "", ""}},
        {0, 0, 5, 2, 1, {"0-2", "0-5", "2-6", "5-6", "", "", "", ""}},
        {3, 3, 9, 3, -1, {"", "", "", "", "", "", "", ""}},  // negative width: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " w" << c.width);
        Image image(16, 8);
        RVDrawLine(image.handle(), c.x0, c.y0, c.x1, c.y1, 0, c.width);
        EXPECT_EQ(rowRuns(image), c.rows);
    }
}

TEST(DrawLine, MatchesSquaresAtEveryPointIncludingFarEnds) {
    std::mt19937 rng(77);
    Image image(29, 23);  // stride 32
    for (int iter = 0; iter < 3000; ++iter) {
        const int range = iter % 3 == 0 ? 40 : (iter % 3 == 1 ? 200 : 20000);
        std::uniform_int_distribution<int32_t> coord(-range, range);
        const int32_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const int32_t width = std::uniform_int_distribution<int32_t>(0, 9)(rng);
        const auto v = static_cast<uint8_t>(iter % 200);
        RVClearImage(image.handle());
        RVDrawLine(image.handle(), x0, y0, x1, y1, v, width);
        const Grid ref = referenceLine(32, 23, x0, y0, x1, y1, width, v);
        ASSERT_EQ(image.bytes(), ref.px)
            << x0 << "," << y0 << " " << x1 << "," << y1 << " w" << width;
    }
}

TEST(DrawLine, EndsAtTheInt32LimitsAreExactAndReserveNoHugeScratch) {
    Image image(16, 12);
    // The diagonal x = y across the whole int32 range: pixels (i, i).
    RVDrawLine(image.handle(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(image.at(x, y), x == y ? 0 : 255) << x << "," << y;
    // A horizontal line through row 4 with squares of 3: rows 3 to 5, full width.
    RVClearImage(image.handle());
    RVDrawLine(image.handle(), INT32_MAX, 4, INT32_MIN, 4, 0, 2);
    EXPECT_EQ(rowRuns(image), (std::vector<std::string>{"", "", "", "0-15", "0-15", "0-15", "", "",
                                                        "", "", "", ""}));
    // y-major from (0, 0) toward (2^30, 2^31 - 1): row y holds the single
    // x = floor((2^29 + y * 2^30) / (2^31 - 1)), that is floor((2y + 1) / 4)
    // for these rows.
    RVClearImage(image.handle());
    RVDrawLine(image.handle(), 0, 0, 1 << 30, INT32_MAX, 0, 0);
    EXPECT_EQ(rowRuns(image), (std::vector<std::string>{"0-0", "0-0", "1-1", "1-1", "2-2", "2-2",
                                                        "3-3", "3-3", "4-4", "4-4", "5-5", "5-5"}));
    // The same line drawn from its far end.
    RVClearImage(image.handle());
    RVDrawLine(image.handle(), 1 << 30, INT32_MAX, 0, 0, 0, 0);
    EXPECT_EQ(rowRuns(image), (std::vector<std::string>{"0-0", "0-0", "1-1", "1-1", "2-2", "2-2",
                                                        "3-3", "3-3", "4-4", "4-4", "5-5", "5-5"}));
    EXPECT_LT(rv::scratch().capacity, int64_t{1} << 24);
}

// --- RVDrawWedge ---------------------------------------------------------------

// Row extents of the edge a-b, by full rasterisation with RVMakeLineData.
using RowSpans = std::vector<std::pair<int64_t, int64_t>>;  // (row, x) in walk order

// BuildSpans as the rule states it, over stored points: walk from the apex, keep in-image
// rows, one entry per row with the smallest (left) or largest (right) x.
std::vector<int64_t> buildSpansStored(int64_t height, int64_t ax, int64_t ay, int64_t bx,
                                      int64_t by, bool keepSmallest) {
    std::vector<int64_t> xs;
    int64_t prevY = INT64_MIN;
    for (const auto& [px, py] : lineData(static_cast<int32_t>(ax), static_cast<int32_t>(ay),
                                         static_cast<int32_t>(bx), static_cast<int32_t>(by))) {
        if (py < 0 || py >= height) continue;
        if (py != prevY) {
            xs.push_back(px);
            prevY = py;
        } else {
            xs.back() =
                keepSmallest ? std::min<int64_t>(xs.back(), px) : std::max<int64_t>(xs.back(), px);
        }
    }
    return xs;
}

// The same lists without storing the edge, for ends anywhere in the int32
// range: a row's points are the walk steps whose y is that row; the first and
// last such step are found by binary search on the step formula alone.
std::vector<int64_t> buildSpansSearched(int64_t height, int64_t ax, int64_t ay, int64_t bx,
                                        int64_t by, bool keepSmallest) {
    const rv::Line line = rv::Line::between(ax, ay, bx, by);
    auto stepY = [&](int64_t i) {
        int64_t x, y;
        line.stepPoint(i, x, y);
        return y;
    };
    // Steps ordered by "row reached": monotone in i along ystep.
    auto firstStepAtOrPast = [&](int64_t row) {  // smallest i with ystep*(y(i) - row) >= 0
        int64_t lo = 0, hi = line.n + 1;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            const int64_t y = stepY(mid);
            if ((line.ystep >= 0 && y >= row) || (line.ystep < 0 && y <= row)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    std::vector<int64_t> xs;
    const int64_t dir = ay > by ? -1 : 1;  // rows from the apex toward b
    const int64_t rFirst = std::clamp<int64_t>(ay, 0, height - 1);
    for (int64_t r = rFirst; r >= std::min(ay, by) && r <= std::max(ay, by) && r >= 0 && r < height;
         r += dir) {
        int64_t first, last;
        if (line.ystep == 0) {
            first = 0;
            last = line.n;
        } else {
            first = firstStepAtOrPast(r);
            last = firstStepAtOrPast(r + line.ystep) - 1;
        }
        int64_t x0, y0, x1, y1;
        line.stepPoint(first, x0, y0);
        line.stepPoint(last, x1, y1);
        EXPECT_EQ(y0, r);
        EXPECT_EQ(y1, r);
        xs.push_back(keepSmallest ? std::min(x0, x1) : std::max(x0, x1));
    }
    return xs;
}

struct Pt {
    int64_t x, y;
};

// The fill rule transcribed step by step.
Grid referenceWedge(int64_t stride, int64_t height, Pt p0, Pt p1, Pt p2, uint8_t v, bool searched) {
    Grid g(stride, height);
    auto half = [&](Pt apex, Pt p, Pt q) {
        const Pt l = p.x > q.x ? q : p;
        const Pt r = p.x > q.x ? p : q;
        auto spans = searched ? buildSpansSearched : buildSpansStored;
        const std::vector<int64_t> left = spans(height, apex.x, apex.y, l.x, l.y, true);
        const std::vector<int64_t> right = spans(height, apex.x, apex.y, r.x, r.y, false);
        EXPECT_EQ(left.size(), right.size());
        int64_t row = std::clamp<int64_t>(apex.y, 0, height - 1);
        const int64_t step = apex.y > l.y ? -1 : 1;
        for (size_t i = 0; i < left.size(); ++i, row += step) {
            int64_t a = left[i], b = right[i];
            if (a > b) a = b = (a + b) / 2;
            if (a < 0) {
                a = 0;
            } else if (a >= stride) {
                continue;
            }
            if (b >= stride) {
                b = stride - 1;
            } else if (b < 0) {
                continue;
            }
            for (int64_t x = a; x <= b; ++x) g.set(x, row, v);
        }
    };
    Pt c[3] = {p0, p1, p2};
    for (int i = 1; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            if (c[j].y > c[i].y) std::swap(c[j], c[i]);
    if (c[0].y == c[1].y) {
        half(c[2], c[0], c[1]);
    } else if (c[1].y == c[2].y) {
        half(c[0], c[1], c[2]);
    } else {
        const double m = double(c[0].x - c[2].x) / double(c[0].y - c[2].y);
        const double X = (double(c[0].x) - double(c[0].y) * m) + m * double(c[1].y);
        const int64_t dx = X >= 0 ? int64_t(X + 0.5) : int64_t(X - 0.5);
        half(c[0], c[1], {dx, c[1].y});
        half(c[2], c[1], {dx, c[1].y});
    }
    return g;
}

TEST(DrawWedge, GoldenRows) {
    struct Case {
        int32_t x0, y0, x1, y1, x2, y2;
        std::vector<std::string> rows;  // from row 0 of a 16 x 12 image
    };
    const Case cases[] = {
        // Flat bottom side.
        {0, 0, 8, 0, 4, 6, {"0-8", "1-7", "1-7", "2-6", "3-5", "3-5", "4-4", "", "", "", "", ""}},
        // Split at D = (1, 3), X = 0.75.
        {0,
         0,
         10,
         3,
         2,
         8,
         {"0-2", "0-6", "0-9", "1-10", "1-9", "1-7", "1-6", "1-4", "2-3", "", "", ""}},
        // Three equal corners: one pixel.
        {3, 3, 3, 3, 3, 3, {"", "", "", "3-3", "", "", "", "", "", "", "", ""}},
        // Flat top side, corners in every order give the same pixels.
        {4, 0, 0, 6, 8, 6, {"4-4", "3-5", "3-5", "2-6", "1-7", "1-7", "0-8", "", "", "", "", ""}},
        {8, 6, 4, 0, 0, 6, {"4-4", "3-5", "3-5", "2-6", "1-7", "1-7", "0-8", "", "", "", "", ""}},
        // A horizontal sliver: one row from the leftmost to the rightmost corner.
        {5, 4, -2, 4, 20, 4, {"", "", "", "", "0-15", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x0 << "," << c.y0 << ") (" << c.x1 << ","
                                        << c.y1 << ") (" << c.x2 << "," << c.y2 << ")");
        Image image(16, 12);
        RVDrawWedge(image.handle(), c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, 0);
        EXPECT_EQ(rowRuns(image), c.rows);
        const Grid ref = referenceWedge(16, 12, {c.x0, c.y0}, {c.x1, c.y1}, {c.x2, c.y2}, 0, false);
        EXPECT_EQ(image.bytes(), ref.px);
    }
}

TEST(DrawWedge, ClippedAtTheLeftEdge) {
    Image image(16, 12);
    RVDrawWedge(image.handle(), 2, 9, 14, 5, -3, 1, 0);
    const std::vector<std::string> rows = rowRuns(image);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], "0-0");
    EXPECT_EQ(rows[5], "0-14");
    EXPECT_EQ(rows[9], "2-4");
    EXPECT_EQ(rows[10], "");
    for (int y = 1; y <= 9; ++y) {
        EXPECT_NE(rows[y], "") << y;
        EXPECT_NE(rows[y], "gap") << y;
    }
    const Grid ref = referenceWedge(16, 12, {2, 9}, {14, 5}, {-3, 1}, 0, false);
    EXPECT_EQ(image.bytes(), ref.px);
}

TEST(DrawWedge, MatchesFullEdgeRasterisationOnRandomTriangles) {
    std::mt19937 rng(2024);
    Image image(45, 37);  // stride 48
    struct Range {
        int32_t lo, hi;
        int count;
    };
    // Inside and near the image, then corners tens of thousands of pixels out.
    const Range ranges[] = {{-5, 52, 4000}, {-300, 300, 2000}, {-60000, 60000, 150}};
    for (const Range& range : ranges) {
        std::uniform_int_distribution<int32_t> coord(range.lo, range.hi);
        std::uniform_int_distribution<int32_t> inside(0, 44);
        for (int iter = 0; iter < range.count; ++iter) {
            Pt p[3];
            for (Pt& q : p) q = {coord(rng), coord(rng)};
            if (iter % 2 == 0) p[0] = {inside(rng), inside(rng) % 37};  // a wedge's apex
            const auto v = static_cast<uint8_t>(iter % 250);
            RVClearImage(image.handle());
            RVDrawWedge(image.handle(), int32_t(p[0].x), int32_t(p[0].y), int32_t(p[1].x),
                        int32_t(p[1].y), int32_t(p[2].x), int32_t(p[2].y), v);
            const Grid ref = referenceWedge(48, 37, p[0], p[1], p[2], v, false);
            ASSERT_EQ(image.bytes(), ref.px)
                << "(" << p[0].x << "," << p[0].y << ") (" << p[1].x << "," << p[1].y << ") ("
                << p[2].x << "," << p[2].y << ")";
        }
    }
}

TEST(DrawWedge, ExactForCornersAnywhereInTheInt32Range) {
    std::mt19937 rng(99);
    Image image(45, 37);
    // The searched reference first agrees with the stored one where both run.
    std::uniform_int_distribution<int32_t> near(-2000, 2000);
    for (int iter = 0; iter < 200; ++iter) {
        const Pt p[3] = {{near(rng), near(rng)}, {near(rng), near(rng)}, {near(rng), near(rng)}};
        ASSERT_EQ(referenceWedge(48, 37, p[0], p[1], p[2], 0, true).px,
                  referenceWedge(48, 37, p[0], p[1], p[2], 0, false).px);
    }
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> inside(0, 36);
    for (int iter = 0; iter < 3000; ++iter) {
        Pt p[3];
        for (Pt& q : p) q = {any(rng), any(rng)};
        if (iter % 2 == 0) p[0] = {inside(rng), inside(rng)};
        if (iter % 3 == 0) p[1] = {any(rng) % 100, any(rng) % 100};
        if (iter == 0) p[1] = {INT32_MIN, INT32_MAX}, p[2] = {INT32_MAX, INT32_MIN};
        RVClearImage(image.handle());
        RVDrawWedge(image.handle(), int32_t(p[0].x), int32_t(p[0].y), int32_t(p[1].x),
                    int32_t(p[1].y), int32_t(p[2].x), int32_t(p[2].y), 0);
        const Grid ref = referenceWedge(48, 37, p[0], p[1], p[2], 0, true);
        ASSERT_EQ(image.bytes(), ref.px) << "(" << p[0].x << "," << p[0].y << ") (" << p[1].x << ","
                                         << p[1].y << ") (" << p[2].x << "," << p[2].y << ")";
    }
    // A triangle around the whole image fills all of it.
    RVClearImage(image.handle());
    RVDrawWedge(image.handle(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, 0, INT32_MAX, 7);
    for (uint8_t b : image.bytes()) ASSERT_EQ(b, 7);
}

TEST(DrawWedge, ThinWedgesFromACentre) {
    // Wedges as the program lays them: apex at the centre, far corners well
    // outside the image, an opening of one degree.
    Image image(120, 90);
    const int cx = 60, cy = 45;
    for (int i = 0; i < 360; i += 7) {
        const double a0 = i * 3.14159265358979 / 180, a1 = (i + 1) * 3.14159265358979 / 180;
        const Pt p1{cx + std::lround(500 * std::cos(a0)), cy + std::lround(500 * std::sin(a0))};
        const Pt p2{cx + std::lround(500 * std::cos(a1)), cy + std::lround(500 * std::sin(a1))};
        RVClearImage(image.handle());
        RVDrawWedge(image.handle(), cx, cy, int32_t(p1.x), int32_t(p1.y), int32_t(p2.x),
                    int32_t(p2.y), 0);
        const Grid ref = referenceWedge(120, 90, {cx, cy}, p1, p2, 0, false);
        ASSERT_EQ(image.bytes(), ref.px) << i;
        EXPECT_EQ(image.at(cx, cy), 0);
    }
}

TEST(DrawWedge, EmptyOrUnknownImagesAreIgnored) {
    Image empty(0, 10);
    RVDrawWedge(empty.handle(), 0, 0, 5, 5, 0, 5, 0);
    RVDrawLine(empty.handle(), 0, 0, 5, 5, 0, 3);
    RVFillRectangle(empty.handle(), 0, 0, 5, 5, 0);
    RVDrawRectangle(empty.handle(), 0, 0, 5, 5, 0);
    RVDrawWedge(0, 0, 0, 5, 5, 0, 5, 0);
    RVDrawWedge(987654, 0, 0, 5, 5, 0, 5, 0);
    RVDrawLine(-1, 0, 0, 5, 5, 0, 3);
    RVFillRectangle(0, 0, 0, 5, 5, 0);
    RVDrawRectangle(0, 0, 0, 5, 5, 0);
    Image image(8, 8);
    const RVImageHandle freed = RVCreateImage(8, 8);
    RVFreeImage(freed);
    RVDrawWedge(freed, 0, 0, 5, 5, 0, 5, 0);
    RVDrawLine(freed, 0, 0, 5, 5, 0, 3);
    // The live image beside them is untouched.
    for (uint8_t b : image.bytes()) ASSERT_EQ(b, 255);
}

// --- RVDrawWedges ------------------------------------------------------------

// Random triangle sets: corners near the image, tens of thousands of pixels
// out, and at the int32 limits; several of each kind in every set.
std::vector<int32_t> randomCorners(std::mt19937& rng, int32_t width, int32_t height, int count) {
    std::uniform_int_distribution<int32_t> nearX(-width, 2 * width), nearY(-height, 2 * height);
    std::uniform_int_distribution<int32_t> far(-60000, 60000), any(INT32_MIN, INT32_MAX);
    std::vector<int32_t> corners;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            switch ((i + c) % 7) {
                case 5:
                    corners.insert(corners.end(), {far(rng), far(rng)});
                    break;
                case 6:
                    corners.insert(corners.end(), {any(rng), any(rng)});
                    break;
                default:
                    corners.insert(corners.end(), {nearX(rng), nearY(rng)});
            }
        }
    }
    return corners;
}

TEST(DrawWedges, BandedFillEqualsTheOneByOneFill) {
    struct Case {
        int32_t width, height, threads, triangles;
    };
    // Band boundaries fall on different rows for each size and thread count;
    // images lower than two bands' minimum stay in one band.
    const Case cases[] = {{1, 1, 2, 20},      {45, 37, 4, 200},   {64, 200, 3, 150},
                          {301, 517, 2, 120}, {301, 517, 8, 120}, {130, 700, 0, 100}};
    std::mt19937 rng(77);
    for (const Case& c : cases) {
        for (int set = 0; set < 4; ++set) {
            const std::vector<int32_t> corners = randomCorners(rng, c.width, c.height, c.triangles);
            const uint8_t value = static_cast<uint8_t>(set * 60);
            Image one(c.width, c.height), banded(c.width, c.height);
            one.fillRandom(rng);
            std::copy_n(one.img().pixels.get(), one.img().byteCount(), banded.img().pixels.get());
            for (int i = 0; i < c.triangles; ++i) {
                const int32_t* t = &corners[static_cast<size_t>(6 * i)];
                RVDrawWedge(one.handle(), t[0], t[1], t[2], t[3], t[4], t[5], value);
            }
            RVDrawWedges(banded.handle(), corners.data(), c.triangles, value, c.threads);
            ASSERT_EQ(banded.bytes(), one.bytes())
                << c.width << "x" << c.height << " threads " << c.threads << " set " << set;
        }
    }
}

// --- RVEraseWedges -----------------------------------------------------------

// Random pictures with random triangles in one value, some of them erased:
// the result must be the picture with only the others filled, whatever the
// order they were filled in, for corners near the image and far outside it.
TEST(EraseWedges, LeavesExactlyThePictureWithTheOtherTriangles) {
    struct Case {
        int32_t width, height, triangles;
    };
    // Many triangles on a small image, so that some touch the erased ones at a
    // single column or row.
    const Case cases[] = {{1, 1, 6}, {13, 9, 20}, {9, 7, 150}, {45, 37, 60}, {301, 117, 40}};
    std::mt19937 rng(2026);
    for (const Case& c : cases) {
        for (int set = 0; set < 60; ++set) {
            const std::vector<int32_t> corners = randomCorners(rng, c.width, c.height, c.triangles);
            std::vector<int32_t> erased, kept;
            for (int i = 0; i < c.triangles; ++i) {
                // A run of 1 to 6 erased triangles somewhere in the list.
                const bool out = i >= set % c.triangles && i < set % c.triangles + 1 + set % 6;
                const auto t = corners.begin() + 6 * i;
                (out ? erased : kept).insert((out ? erased : kept).end(), t, t + 6);
            }
            const uint8_t value = static_cast<uint8_t>(set * 37);
            const int32_t erasedCount = static_cast<int32_t>(erased.size() / 6);
            const int32_t keptCount = static_cast<int32_t>(kept.size() / 6);
            Image background(c.width, c.height), image(c.width, c.height),
                expected(c.width, c.height);
            background.fillRandom(rng);
            for (Image* copy : {&image, &expected})
                std::copy_n(background.img().pixels.get(), background.img().byteCount(),
                            copy->img().pixels.get());
            RVDrawWedges(image.handle(), corners.data(), c.triangles, value, 1);
            RVDrawWedges(expected.handle(), kept.data(), keptCount, value, 1);
            RVEraseWedges(image.handle(), background.handle(), erased.data(), erasedCount,
                          kept.data(), keptCount, value);
            ASSERT_EQ(image.bytes(), expected.bytes())
                << c.width << "x" << c.height << " set " << set;
        }
    }
}

TEST(EraseWedges, RefusesImagesThatDoNotMatch) {
    Image background(16, 12), image(16, 12), other(17, 12);
    const int32_t triangle[6] = {0, 0, 15, 0, 8, 11};
    RVFillRectangle(background.handle(), 0, 0, 15, 11, 9);
    RVFillRectangle(other.handle(), 0, 0, 16, 11, 9);
    RVEraseWedges(image.handle(), other.handle(), triangle, 1, nullptr, 0, 0);
    RVEraseWedges(other.handle(), image.handle(), triangle, 1, nullptr, 0, 0);
    RVEraseWedges(image.handle(), image.handle(), triangle, 1, nullptr, 0, 0);
    RVEraseWedges(image.handle(), 0, triangle, 1, nullptr, 0, 0);
    RVEraseWedges(image.handle(), background.handle(), nullptr, 1, nullptr, 0, 0);
    RVEraseWedges(image.handle(), background.handle(), triangle, 0, nullptr, 0, 0);
    for (uint8_t b : image.bytes()) ASSERT_EQ(b, 255);
    RVEraseWedges(image.handle(), background.handle(), triangle, 1, nullptr, 0, 0);
    EXPECT_EQ(image.at(8, 0), 9);     // inside the triangle: the background's
    EXPECT_EQ(image.at(0, 11), 255);  // outside it: untouched
}

TEST(DrawWedges, NothingToDrawChangesNothing) {
    Image image(16, 12);
    const int32_t corners[6] = {0, 0, 15, 0, 8, 11};
    RVDrawWedges(image.handle(), nullptr, 1, 0, 2);
    RVDrawWedges(image.handle(), corners, 0, 0, 2);
    RVDrawWedges(image.handle(), corners, -3, 0, 2);
    RVDrawWedges(0, corners, 1, 0, 2);
    for (uint8_t b : image.bytes()) ASSERT_EQ(b, 255);
    RVDrawWedges(image.handle(), corners, 1, 0, 2);
    EXPECT_EQ(image.at(8, 0), 0);
}

}  // namespace
