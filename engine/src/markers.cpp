// Marker analysis for the automatic mode: turning grey marks painted into the
// picture into marker codes, and finding the start and end marks along a ray.
//
// Marker codes: 0 start mark, 128 end mark, 255 (or anything else) no mark.
// All points are engine coordinates (row 0 at the bottom).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "image_store.h"
#include "line_walk.h"
#include "scratch.h"

namespace rv {
namespace {

constexpr uint8_t kStartMark = 0;
constexpr uint8_t kEndMark = 128;
constexpr uint8_t kNoMark = 255;

// Round half away from zero.
inline int64_t roundHalfAway(double v) {
    return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

// An output coordinate. A ray's last point can lie just past the int32 range
// only for an image of one gigantic row; it is held at the range's edge.
inline int32_t toInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A uniform draw 0 ... 32767 from the library's generator, scaled to [0, 1].
inline double drawUnit() {
    return static_cast<double>(nextRandom()) / 32767.0;
}

}  // namespace
}  // namespace rv

using rv::EngineImage;

extern "C" {

// Picture greys: 0 line art and 255 white stay; 1-189 mark the centre (marker
// cleared to no mark); 190-215 become start marks and 216-241 end marks
// (picture whitened); 242-254 are faint greys, whitened. The centre is the
// last centre grey met going up the rows and right along each row, or the
// middle of the requested width and the height when there is none.
void RVConvStartEnd(RVImageHandle picture, RVImageHandle marker, int32_t* centreX,
                    int32_t* centreY) {
    EngineImage* pic = rv::findImage(picture);
    EngineImage* mark = rv::findImage(marker);
    if (!pic || !mark) return;
    // The marker is addressed with the picture's stride: it must be the same size.
    if (mark->stride != pic->stride || mark->height != pic->height) return;

    int32_t cx = pic->width / 2;
    int32_t cy = pic->height / 2;
    if (pic->pixels) {
        for (int32_t y = 0; y < pic->height; ++y) {
            uint8_t* p = pic->row(y);
            uint8_t* m = mark->row(y);
            for (int32_t x = 0; x < pic->stride; ++x) {
                const uint8_t v = p[x];
                if (v == 0 || v == 255) continue;
                if (v <= 189) {
                    m[x] = rv::kNoMark;
                    cx = x;
                    cy = y;
                } else if (v <= 215) {
                    p[x] = 255;
                    m[x] = rv::kStartMark;
                } else if (v <= 241) {
                    p[x] = 255;
                    m[x] = rv::kEndMark;
                } else {
                    p[x] = 255;
                }
            }
        }
    }
    if (centreX) *centreX = cx;
    if (centreY) *centreY = cy;
}

// Casts the ray of RVMakeLineData from (x, y) toward
// (x + R(L cos a), y + R(L sin a)), L = stride + height (longer than the
// image's diagonal), a = angle in radians, R = round half away from zero.
// Point 0 is the origin. The scan stops at the first point outside the image.
// The kind of mark met first keeps its first pixel; the other kind moves on to
// the last of its pixels met after that; with no end mark the end index is the
// last point inside. Then both indices are shifted by random draws (see below)
// and the points are reported start first. Returns 0, writing nothing, when
// there is no start mark inside the image, the origin lies outside, or the two
// indices coincide.
int32_t RVSearchAngleLine(RVImageHandle marker, int32_t x, int32_t y, double angle, int32_t* startX,
                          int32_t* startY, int32_t* endX, int32_t* endY, int32_t startJitter,
                          int32_t endJitter) {
    const EngineImage* img = rv::findImage(marker);
    if (!img) return 0;
    const int64_t reach = int64_t{img->stride} + img->height;
    rv::ensureScratch(reach + 1);
    // An origin outside the image ends the scan at point 0: no start mark.
    if (!img->pixels || x < 0 || y < 0 || x >= img->stride || y >= img->height) return 0;
    if (!std::isfinite(angle)) return 0;

    const double a = angle * 0.017453292519943295;
    const double len = static_cast<double>(reach);
    const rv::Line ray = rv::Line::between(x, y, x + rv::roundHalfAway(len * std::cos(a)),
                                           y + rv::roundHalfAway(len * std::sin(a)));
    const int64_t count = ray.n + 1;

    // The points are stepped one by one from the origin and never stored;
    // point i is the same as slot i of RVMakeLineData for this ray.
    int64_t i0 = -1, i1 = -1;
    bool left = false;
    rv::LineCursor cursor(ray);
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) cursor.next();
        const int64_t px = cursor.x(), py = cursor.y();
        if (px < 0 || py < 0 || px >= img->stride || py >= img->height) {
            if (i1 < 0) i1 = i - 1;
            left = true;
            break;
        }
        const uint8_t v = img->row(static_cast<int32_t>(py))[px];
        if (v == rv::kStartMark && (i0 < 0 || (i1 >= 0 && i1 < i0))) i0 = i;
        if (v == rv::kEndMark && (i1 < 0 || (i0 >= 0 && i0 < i1))) i1 = i;
    }
    // The ray is longer than the image's diagonal, so it always leaves; were
    // it not to, its last point would stand in for the edge.
    if (!left && i1 < 0) i1 = count - 1;
    if (i0 < 0 || i0 == i1) return 0;

    const int64_t lo = std::min(i0, i1);
    const int64_t hi = std::max(i0, i1);
    const bool startFirst = i0 < i1;

    // Random offsets, drawn in this order; a fallback draw only when needed.
    // The nearer index moves by up to +-startJitter, the farther by up to
    // +-endJitter, and the nearer always stays before the farther.
    int64_t s = lo + rv::roundHalfAway((rv::drawUnit() - 0.5) * 2 * startJitter);
    if (s < 0) {
        s = 0;
    } else if (s >= hi) {
        // A point in the first half of the stretch.
        s = lo + rv::roundHalfAway(rv::drawUnit() * static_cast<double>(hi - lo - 1) * 0.5);
    }
    int64_t t = hi + rv::roundHalfAway((rv::drawUnit() - 0.5) * 2 * endJitter);
    if (t >= count) {
        t = count - 1;
    } else if (t <= s) {
        t = hi - rv::roundHalfAway(rv::drawUnit() * static_cast<double>(hi - s - 1) * 0.5);
    }

    int64_t nearX, nearY, farX, farY;
    ray.slotPoint(s, nearX, nearY);
    ray.slotPoint(t, farX, farY);
    const int64_t sx = startFirst ? nearX : farX, sy = startFirst ? nearY : farY;
    const int64_t ex = startFirst ? farX : nearX, ey = startFirst ? farY : nearY;
    if (startX) *startX = rv::toInt32(sx);
    if (startY) *startY = rv::toInt32(sy);
    if (endX) *endX = rv::toInt32(ex);
    if (endY) *endY = rv::toInt32(ey);
    return 1;
}

}  // extern "C"
