// Raster primitives: the integer line, rectangle fill and outline, the line of
// squares and the triangle fill.
//
// All coordinates are engine coordinates (row 0 at the bottom); every
// primitive clips pixel by pixel to 0 <= x < stride, 0 <= y < height. The
// pixels are exactly those of the rules below: lines are RVMakeLineData's
// points, never a floating-point edge test. Internally every coordinate is
// 64-bit, so ends anywhere in the int32 range neither overflow nor make the
// engine store a line point by point: the line and wedge fills visit only the
// image's rows, using the closed form of the line in line_walk.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "image_store.h"
#include "line_walk.h"
#include "scratch.h"

namespace rv {
namespace {

// Lines longer than this many points do not reserve scratch space: the line of
// squares never stores its points, and a reservation this large would only be
// asked for by coordinates far outside any image.
constexpr int64_t kLineScratchLimit = int64_t{1} << 20;

// Sets pixels x0 ... x1 of row y (inclusive), clipped to the image.
inline void fillRowClipped(EngineImage& img, int64_t y, int64_t x0, int64_t x1, uint8_t value) {
    if (y < 0 || y >= img.height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, img.stride - 1);
    if (x0 > x1) return;
    std::memset(img.row(static_cast<int32_t>(y)) + x0, value,
                static_cast<std::size_t>(x1 - x0 + 1));
}

inline void setPixelClipped(EngineImage& img, int64_t x, int64_t y, uint8_t value) {
    if (x < 0 || x >= img.stride || y < 0 || y >= img.height) return;
    img.row(static_cast<int32_t>(y))[x] = value;
}

struct Corner {
    int64_t x, y;
};

// Fills the triangle half between an apex and a flat side P-Q (P.y == Q.y).
// Every row from the apex's row to the flat side's row, both included, runs
// from the leftmost point of the rasterised edge apex-L in that row to the
// rightmost point of the edge apex-R in that row (L, R: the flat side's left
// and right end). Where the two edges have crossed (left > right) the row is
// the single pixel midway, (l + g) / 2 truncated toward zero. Rows are visited
// upward; each is written once, so the order does not change the pixels.
void fillHalfTriangle(EngineImage& img, Corner apex, Corner p, Corner q, uint8_t value) {
    const Corner left = p.x > q.x ? q : p;
    const Corner right = p.x > q.x ? p : q;
    const int64_t yFirst = std::max<int64_t>(std::min(apex.y, left.y), 0);
    const int64_t yLast = std::min<int64_t>(std::max(apex.y, left.y), img.height - 1);
    if (yFirst > yLast || img.stride == 0) return;

    EdgeRows leftEdge(Line::between(apex.x, apex.y, left.x, left.y), yFirst);
    EdgeRows rightEdge(Line::between(apex.x, apex.y, right.x, right.y), yFirst);
    const int64_t lastColumn = img.stride - 1;
    uint8_t* row = img.row(static_cast<int32_t>(yFirst));
    for (int64_t y = yFirst; y <= yLast; ++y, row += img.stride) {
        int64_t l = leftEdge.minX();
        int64_t g = rightEdge.maxX();
        leftEdge.next();
        rightEdge.next();
        if (l > g) l = g = (l + g) / 2;  // C++ division truncates toward zero
        if (l < 0) {
            l = 0;
        } else if (l > lastColumn) {
            continue;
        }
        if (g > lastColumn) {
            g = lastColumn;
        } else if (g < 0) {
            continue;
        }
        std::memset(row + l, value, static_cast<std::size_t>(g - l + 1));
    }
}

// Round half away from zero of a value already limited to the int32 range.
inline int64_t roundHalfAway(double v) {
    return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

// The x where the long side A-C crosses row B.y, in float64 exactly as
// m = (A.x - C.x) / (A.y - C.y); X = (A.x - A.y * m) + m * B.y, rounded half
// away from zero. Requires A.y != C.y. The products go through volatile
// temporaries so that no fused multiply-add changes the rounding.
int64_t splitX(Corner a, Corner b, Corner c) {
    const double m = static_cast<double>(a.x - c.x) / static_cast<double>(a.y - c.y);
    volatile double ayM = static_cast<double>(a.y) * m;
    volatile double mBy = m * static_cast<double>(b.y);
    const double x = (static_cast<double>(a.x) - ayM) + mBy;
    // The side's ends are int32, so X lies in that range but for rounding
    // error at the very edge of it; keep the conversion defined there.
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return roundHalfAway(std::clamp(x, lo, hi));
}

}  // namespace
}  // namespace rv

using rv::EngineImage;

extern "C" {

int32_t RVMakeLineData(RVLinePoint* points, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!points) return 0;
    const rv::Line line = rv::Line::between(x0, y0, x1, y1);
    // The count must fit the int32 result; such a line could not be stored.
    if (line.n >= std::numeric_limits<int32_t>::max()) return 0;
    const int64_t count = line.n + 1;

    // The walk from the smaller-x end, stored forward or from slot n down.
    int64_t x = line.sx, y = line.sy;
    int64_t slot = line.reversed ? line.n : 0;
    const int64_t slotStep = line.reversed ? -1 : 1;
    if (line.xMajor) {
        int64_t err = line.dy / 2;
        for (int64_t i = 0; i < count; ++i, slot += slotStep) {
            points[slot] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
            err += line.dy;
            ++x;
            if (err >= line.dx) {
                y += line.ystep;
                err -= line.dx;
            }
        }
    } else {
        const int64_t xstep = line.dx == 0 ? 0 : 1;
        int64_t err = line.dx / 2;
        for (int64_t i = 0; i < count; ++i, slot += slotStep) {
            points[slot] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
            err += line.dx;
            y += line.ystep;
            if (err >= line.dy) {
                x += xstep;
                err -= line.dy;
            }
        }
    }
    return static_cast<int32_t>(count);
}

void RVFillRectangle(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t value) {
    EngineImage* img = rv::findImage(image);
    if (!img || !img->pixels || x0 > x1 || y0 > y1) return;
    const int64_t yFirst = std::max<int64_t>(y0, 0);
    const int64_t yLast = std::min<int64_t>(y1, img->height - 1);
    for (int64_t y = yFirst; y <= yLast; ++y)
        rv::fillRowClipped(*img, y, x0, x1, static_cast<uint8_t>(value));
}

// The union of the (width + 1)-pixel squares at the line's points: the square
// at p covers x from p.x - h to p.x - h + width and rows p.y - h to
// p.y - h + width, h = width / 2 truncated. Row y therefore takes the points in
// rows y + h - width ... y + h; those are consecutive points whose x changes
// by at most one from one to the next, so their squares join into the single
// run from (smallest x) - h to (largest x) - h + width.
void RVDrawLine(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t value,
                int32_t width) {
    EngineImage* img = rv::findImage(image);
    if (!img) return;
    const int64_t points = std::abs(int64_t{x0} - x1) + std::abs(int64_t{y0} - y1) + 1;
    if (points <= rv::kLineScratchLimit) rv::ensureScratch(points);
    if (!img->pixels || width < 0) return;

    const rv::Line line = rv::Line::between(x0, y0, x1, y1);
    const int64_t h = width / 2;
    const int64_t yFirst = std::max<int64_t>(line.yLow() - h, 0);
    const int64_t yLast = std::min<int64_t>(line.yHigh() - h + width, img->height - 1);
    const auto v = static_cast<uint8_t>(value);
    for (int64_t y = yFirst; y <= yLast; ++y) {
        const int64_t lowRow = std::max(y + h - width, line.yLow());
        const int64_t highRow = std::min(y + h, line.yHigh());
        if (lowRow > highRow) continue;
        // x never decreases along the walk, so it grows with y when the walk
        // climbs and shrinks with y when it descends.
        int64_t minX, maxX, unused;
        if (line.ystep >= 0) {
            line.rowSpan(lowRow, minX, unused);
            line.rowSpan(highRow, unused, maxX);
        } else {
            line.rowSpan(highRow, minX, unused);
            line.rowSpan(lowRow, unused, maxX);
        }
        rv::fillRowClipped(*img, y, minX - h, maxX - h + width, v);
    }
}

void RVDrawRectangle(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t value) {
    EngineImage* img = rv::findImage(image);
    if (!img || !img->pixels) return;
    const auto v = static_cast<uint8_t>(value);
    // Vertical sides, each only when its column lies inside the image.
    for (const int32_t x : {x0, x1}) {
        if (x < 0 || x >= img->stride) continue;
        const int64_t yFirst = std::max<int64_t>(y0, 0);
        const int64_t yLast = std::min<int64_t>(y1, img->height - 1);
        for (int64_t y = yFirst; y <= yLast; ++y) rv::setPixelClipped(*img, x, y, v);
    }
    // Horizontal sides only when both rows lie inside the image.
    if (y0 < 0 || y0 >= img->height || y1 < 0 || y1 >= img->height) return;
    if (x0 > x1) return;
    rv::fillRowClipped(*img, y0, x0, x1, v);
    rv::fillRowClipped(*img, y1, x0, x1, v);
}

void RVDrawWedge(RVImageHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                 int32_t y2, int32_t value) {
    EngineImage* img = rv::findImage(image);
    if (!img) return;
    // The span buffers are reserved at 3 x (stride + height) as for every
    // wedge; the fill itself visits only the image's rows and keeps no
    // per-point data, so edges of any length are exact.
    rv::ensureScratch(3 * (int64_t{img->stride} + img->height));
    if (!img->pixels) return;
    const auto v = static_cast<uint8_t>(value);

    // Exchange sort by y: for i = 1, 2, each earlier corner with a greater y
    // is swapped with corner i.
    rv::Corner c[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    for (int i = 1; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            if (c[j].y > c[i].y) std::swap(c[j], c[i]);
    const rv::Corner a = c[0], b = c[1], top = c[2];

    if (a.y == b.y) {
        rv::fillHalfTriangle(*img, top, a, b, v);
    } else if (b.y == top.y) {
        rv::fillHalfTriangle(*img, a, b, top, v);
    } else {
        // Split at the middle corner's row; row b.y is filled by both halves.
        const rv::Corner d{rv::splitX(a, b, top), b.y};
        rv::fillHalfTriangle(*img, a, b, d, v);
        rv::fillHalfTriangle(*img, top, b, d, v);
    }
}

}  // extern "C"
