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
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <thread>
#include <vector>

#include "image_store.h"
#include "line_walk.h"
#include "scratch.h"
#include "work_pool.h"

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

// Sets n >= 1 bytes from p. The short runs of thin wedges are written with
// overlapping unaligned stores inside the run, not a call per row.
inline void fillRun(uint8_t* p, int64_t n, uint8_t value) {
    if (n >= 64) {
        std::memset(p, value, static_cast<std::size_t>(n));
        return;
    }
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i v = _mm_set1_epi8(static_cast<char>(value));
        for (int64_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), v);
        return;
    }
#endif
    if (n >= 8) {
        const uint64_t v = 0x0101010101010101ull * value;
        std::memcpy(p, &v, 8);
        std::memcpy(p + n - 8, &v, 8);
    } else if (n >= 4) {
        const uint32_t v = 0x01010101u * value;
        std::memcpy(p, &v, 4);
        std::memcpy(p + n - 4, &v, 4);
    } else {
        p[0] = value;
        p[n - 1] = value;
        p[n / 2] = value;
    }
}

struct Corner {
    int64_t x, y;
};

// The rows a fill may write, inclusive, inside 0 ... height - 1. A triangle
// filled band by band sets exactly the pixels of one fill over all rows: each
// row's run depends only on the row, never on where the fill started.
struct RowBand {
    int64_t first, last;
};

// Visits the triangle half between an apex and a flat side P-Q (P.y == Q.y).
// Every row from the apex's row to the flat side's row, both included, runs
// from the leftmost point of the rasterised edge apex-L in that row to the
// rightmost point of the edge apex-R in that row (L, R: the flat side's left
// and right end). Where the two edges have crossed (left > right) the row is
// the single pixel midway, (l + g) / 2 truncated toward zero. Rows are visited
// upward; only the rows of `band` are visited, and each run is handed to
// run(y, row, l, g) clipped to the image's columns (0 <= l <= g < stride).
template <typename RunSink>
void walkHalfTriangle(EngineImage& img, Corner apex, Corner p, Corner q, RowBand band,
                      RunSink&& run) {
    const Corner left = p.x > q.x ? q : p;
    const Corner right = p.x > q.x ? p : q;
    const int64_t yFirst = std::max<int64_t>(std::min(apex.y, left.y), band.first);
    const int64_t yLast = std::min<int64_t>(std::max(apex.y, left.y), band.last);
    if (yFirst > yLast || img.stride == 0) return;

    EdgeX leftEdge(Line::between(apex.x, apex.y, left.x, left.y), yFirst, false);
    EdgeX rightEdge(Line::between(apex.x, apex.y, right.x, right.y), yFirst, true);
    const int64_t lastColumn = img.stride - 1;
    uint8_t* row = img.row(static_cast<int32_t>(yFirst));
    for (int64_t y = yFirst; y <= yLast; ++y, row += img.stride) {
        int64_t l = leftEdge.x();
        int64_t g = rightEdge.x();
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
        run(y, row, l, g);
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

// Visits one triangle (corners x0, y0, x1, y1, x2, y2), rows of `band` only,
// handing every run to `run` as walkHalfTriangle does; row b.y of a split
// triangle is handed over by both halves.
template <typename RunSink>
void walkWedge(EngineImage& img, const int32_t* xy, RowBand band, RunSink&& run) {
    // Exchange sort by y: for i = 1, 2, each earlier corner with a greater y
    // is swapped with corner i.
    Corner c[3] = {{xy[0], xy[1]}, {xy[2], xy[3]}, {xy[4], xy[5]}};
    for (int i = 1; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            if (c[j].y > c[i].y) std::swap(c[j], c[i]);
    const Corner a = c[0], b = c[1], top = c[2];
    if (top.y < band.first || a.y > band.last) return;

    if (a.y == b.y) {
        walkHalfTriangle(img, top, a, b, band, run);
    } else if (b.y == top.y) {
        walkHalfTriangle(img, a, b, top, band, run);
    } else {
        // Split at the middle corner's row.
        const Corner d{splitX(a, b, top), b.y};
        walkHalfTriangle(img, a, b, d, band, run);
        walkHalfTriangle(img, top, b, d, band, run);
    }
}

// One triangle, rows of `band` only.
void fillWedge(EngineImage& img, const int32_t* xy, uint8_t value, RowBand band) {
    walkWedge(img, xy, band, [value](int64_t, uint8_t* row, int64_t l, int64_t g) {
        fillRun(row + l, g - l + 1, value);
    });
}

// The pixels the `erased` triangles would set, as a range of rows and in
// each the columns from the leftmost to the rightmost of them (a superset
// when a row holds separate runs), then copied from the background and the
// `kept` triangles filled again inside them only. Outside those pixels the
// erased triangles set nothing, so when image was background + kept + erased
// in one value it becomes background + kept there too.
void eraseWedges(EngineImage& img, const EngineImage& background, const int32_t* erased,
                 int32_t erasedCount, const int32_t* kept, int32_t keptCount, uint8_t value) {
    const RowBand all{0, int64_t{img.height} - 1};
    int64_t firstRow = img.height, lastRow = -1;
    for (int32_t i = 0; i < erasedCount; ++i) {
        walkWedge(img, erased + 6 * int64_t{i}, all, [&](int64_t y, uint8_t*, int64_t, int64_t) {
            firstRow = std::min(firstRow, y);
            lastRow = std::max(lastRow, y);
        });
    }
    if (firstRow > lastRow) return;
    const std::size_t rows = static_cast<std::size_t>(lastRow - firstRow + 1);
    std::vector<int64_t> from(rows, img.stride), to(rows, -1);
    const RowBand band{firstRow, lastRow};
    for (int32_t i = 0; i < erasedCount; ++i) {
        walkWedge(img, erased + 6 * int64_t{i}, band,
                  [&](int64_t y, uint8_t*, int64_t l, int64_t g) {
                      const std::size_t k = static_cast<std::size_t>(y - firstRow);
                      from[k] = std::min(from[k], l);
                      to[k] = std::max(to[k], g);
                  });
    }
    int64_t left = img.stride, right = -1;
    for (std::size_t k = 0; k < rows; ++k) {
        if (from[k] > to[k]) continue;
        left = std::min(left, from[k]);
        right = std::max(right, to[k]);
        const int32_t y = static_cast<int32_t>(firstRow + static_cast<int64_t>(k));
        std::memcpy(img.row(y) + from[k], background.row(y) + from[k],
                    static_cast<std::size_t>(to[k] - from[k] + 1));
    }
    for (int32_t i = 0; i < keptCount; ++i) {
        const int32_t* xy = kept + 6 * int64_t{i};
        // Triangles wholly left or right of the region are passed over; the
        // corners bound every pixel a triangle sets.
        if (std::max({xy[0], xy[2], xy[4]}) < left || std::min({xy[0], xy[2], xy[4]}) > right)
            continue;
        walkWedge(img, xy, band, [&](int64_t y, uint8_t* row, int64_t l, int64_t g) {
            const std::size_t k = static_cast<std::size_t>(y - firstRow);
            l = std::max(l, from[k]);
            g = std::min(g, to[k]);
            if (l <= g) fillRun(row + l, g - l + 1, value);
        });
    }
}

// Every triangle, in order, into the rows of one band.
void fillWedgesInBand(EngineImage& img, const int32_t* corners, int32_t count, uint8_t value,
                      RowBand band) {
    for (int32_t i = 0; i < count; ++i) fillWedge(img, corners + 6 * int64_t{i}, value, band);
}

// The image split into horizontal bands, one per thread asked for, shared by
// the calling thread and the engine's kept threads (work_pool.h). The fill
// reads nothing shared but the corners and writes only its own band's rows,
// so no thread needs engine state of its own. Only the rows of `rows` are
// filled (all of them by default).
void fillWedgesBanded(EngineImage& img, const int32_t* corners, int32_t count, uint8_t value,
                      int32_t threads, RowBand rows = {0, -1}) {
    if (threads <= 0) threads = static_cast<int32_t>(std::thread::hardware_concurrency());
    if (rows.last < rows.first) rows = {0, int64_t{img.height} - 1};
    // A band of fewer rows than this costs more to start than it saves.
    constexpr int64_t kMinBandRows = 64;
    const int64_t height = rows.last - rows.first + 1;
    const int64_t bands =
        std::clamp<int64_t>(std::min<int64_t>(threads, height / kMinBandRows), 1, 64);
    const auto bandOf = [&](int64_t i) {
        return RowBand{rows.first + height * i / bands, rows.first + height * (i + 1) / bands - 1};
    };
    auto band = [&](int64_t i) { fillWedgesInBand(img, corners, count, value, bandOf(i)); };
    RunChunks(bands, band);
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
    const int32_t corners[6] = {x0, y0, x1, y1, x2, y2};
    rv::fillWedge(*img, corners, static_cast<uint8_t>(value), {0, int64_t{img->height} - 1});
}

void RVDrawWedges(RVImageHandle image, const int32_t* corners, int32_t count, int32_t value,
                  int32_t threads) {
    EngineImage* img = rv::findImage(image);
    if (!img || !corners || count <= 0) return;
    rv::ensureScratch(3 * (int64_t{img->stride} + img->height));
    if (!img->pixels || img->height <= 0) return;
    rv::fillWedgesBanded(*img, corners, count, static_cast<uint8_t>(value), threads);
}

void RVDrawWedgesRows(RVImageHandle image, const int32_t* corners, int32_t count, int32_t value,
                      int32_t firstRow, int32_t rowCount, int32_t threads) {
    EngineImage* img = rv::findImage(image);
    if (!img || !corners || count <= 0 || firstRow < 0 || rowCount <= 0 ||
        rowCount > img->height - firstRow)
        return;
    rv::ensureScratch(3 * (int64_t{img->stride} + img->height));
    if (!img->pixels) return;
    // Rows counted from the top; the image's row 0 is its bottom row.
    const int64_t last = int64_t{img->height} - 1 - firstRow;
    rv::fillWedgesBanded(*img, corners, count, static_cast<uint8_t>(value), threads,
                         {last - rowCount + 1, last});
}

void RVEraseWedges(RVImageHandle image, RVImageHandle background, const int32_t* erased,
                   int32_t erasedCount, const int32_t* kept, int32_t keptCount, int32_t value) {
    EngineImage* img = rv::findImage(image);
    const EngineImage* base = rv::findImage(background);
    if (!img || !base || img == base || !erased || erasedCount <= 0) return;
    if (base->stride != img->stride || base->height != img->height) return;
    if (!img->pixels || !base->pixels || img->height <= 0) return;
    if (!kept) keptCount = 0;
    try {
        rv::eraseWedges(*img, *base, erased, erasedCount, kept, keptCount,
                        static_cast<uint8_t>(value));
    } catch (...) {
        // No memory for the rows' bounds, taken before any pixel changes:
        // the image stays as it was.
    }
}

}  // extern "C"
