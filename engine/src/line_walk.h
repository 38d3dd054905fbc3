// The engine's integer line, in closed form.
//
// RVMakeLineData walks every line from the end with the smaller x (sx, sy)
// toward the other end, one step per point, with an error term that starts at
// half the MINOR difference:
//
//   x-major (dx > dy):  step i = (sx + i,  sy + ystep * floor((dy/2 + i*dy) / dx))
//   y-major (dy >= dx): step i = (sx + floor((dx/2 + i*dx) / dy),  sy + ystep * i)
//
// for i = 0 ... n, n = max(dx, dy) (dx/2 and dy/2 are integer halves). Slot j
// of RVMakeLineData's output holds step j, or step n - j when the walk was
// reversed (x1 < x0), so slot 0 is always (x0, y0).
//
// Everything here is 64-bit with 128-bit products where they can overflow, so
// ends anywhere in the int32 range are exact. Nothing allocates: callers look
// at single points or single rows without storing the whole line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rv {

// q = floor(num / den), r = num mod den for num = c + k * a >= 0, den > 0,
// formed exactly: in 64 bits when the product fits, else in 128 bits.
inline void divideLinear(int64_t c, int64_t k, int64_t a, int64_t den, int64_t& q, int64_t& r) {
    int64_t product, num;
    if (!__builtin_mul_overflow(k, a, &product) && !__builtin_add_overflow(c, product, &num)) {
        q = num / den;
        r = num % den;
        return;
    }
    const __int128 wide = static_cast<__int128>(c) + static_cast<__int128>(k) * a;
    q = static_cast<int64_t>(wide / den);
    r = static_cast<int64_t>(wide % den);
}

// floor((c + k * a) / den) for a non-negative numerator and den > 0.
inline int64_t floorOfLinear(int64_t c, int64_t k, int64_t a, int64_t den) {
    int64_t q, r;
    divideLinear(c, k, a, den, q, r);
    return q;
}

struct Line {
    int64_t sx = 0, sy = 0;  // walk start: the end with the smaller x
    int64_t dx = 0, dy = 0;  // |x1 - x0|, |y1 - y0|
    int64_t ystep = 0;       // -1, 0 or +1: y direction of the walk
    int64_t n = 0;           // max(dx, dy); the line has n + 1 points
    bool xMajor = false;     // dx > dy
    bool reversed = false;   // slot j holds walk step n - j

    static Line between(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        Line l;
        l.reversed = x1 < x0;
        const int64_t ex = l.reversed ? x0 : x1;
        const int64_t ey = l.reversed ? y0 : y1;
        l.sx = l.reversed ? x1 : x0;
        l.sy = l.reversed ? y1 : y0;
        l.dx = ex - l.sx;
        l.dy = ey >= l.sy ? ey - l.sy : l.sy - ey;
        l.ystep = l.dy == 0 ? 0 : (l.sy <= ey ? 1 : -1);
        l.n = std::max(l.dx, l.dy);
        l.xMajor = l.dx > l.dy;
        return l;
    }

    int64_t yLow() const { return ystep < 0 ? sy - dy : sy; }
    int64_t yHigh() const { return ystep < 0 ? sy : sy + dy; }

    // Walk step i, 0 <= i <= n.
    void stepPoint(int64_t i, int64_t& x, int64_t& y) const {
        if (xMajor) {
            x = sx + i;
            y = sy + ystep * floorOfLinear(dy / 2, i, dy, dx);
        } else {
            x = dy == 0 ? sx : sx + floorOfLinear(dx / 2, i, dx, dy);
            y = sy + ystep * i;
        }
    }

    // Slot j of RVMakeLineData's output, 0 <= j <= n.
    void slotPoint(int64_t j, int64_t& x, int64_t& y) const {
        stepPoint(reversed ? n - j : j, x, y);
    }

    // Smallest and largest x of the line's points in row y, for
    // yLow() <= y <= yHigh(). The points of one row are consecutive steps.
    void rowSpan(int64_t y, int64_t& minX, int64_t& maxX) const {
        const int64_t k = ystep < 0 ? sy - y : y - sy;  // y steps taken
        if (dy == 0) {
            minX = sx;
            maxX = sx + dx;
        } else if (xMajor) {
            // First step with floor((dy/2 + i*dy) / dx) >= k is
            // ceil((k*dx - dy/2) / dy) = floor((k*dx + dy - 1 - dy/2) / dy).
            const int64_t c = dy - 1 - dy / 2;
            minX = sx + floorOfLinear(c, k, dx, dy);
            maxX = sx + std::min(floorOfLinear(c, k + 1, dx, dy) - 1, dx);
        } else {
            minX = maxX = sx + floorOfLinear(dx / 2, k, dx, dy);
        }
    }
};

// Steps through a line's slots 0, 1, ..., n in RVMakeLineData's order
// (starting at (x0, y0)) with the same error term. A reversed line is walked
// backward; with e = major - 1 - err its error update is the forward one
// (e += minor; on e >= major step the minor axis and e -= major), so both
// directions share one branch-free form with negated steps.
class LineCursor {
public:
    explicit LineCursor(const Line& line)
        : major_(line.xMajor ? line.dx : line.dy), minor_(line.xMajor ? line.dy : line.dx) {
        const int64_t dir = line.reversed ? -1 : 1;
        const int64_t xstep = line.dx == 0 ? 0 : 1;
        majorX_ = line.xMajor ? dir : 0;
        majorY_ = line.xMajor ? 0 : dir * line.ystep;
        minorX_ = line.xMajor ? 0 : dir * xstep;
        minorY_ = line.xMajor ? dir * line.ystep : 0;
        if (!line.reversed) {
            x_ = line.sx;
            y_ = line.sy;
            e_ = minor_ / 2;
        } else {
            line.stepPoint(line.n, x_, y_);
            int64_t steps = 0, err = 0;  // the error term at walk step n
            if (major_ != 0) divideLinear(minor_ / 2, line.n, minor_, major_, steps, err);
            e_ = major_ - 1 - err;
        }
    }
    int64_t x() const { return x_; }
    int64_t y() const { return y_; }

    // Moves to the next slot; only valid while fewer than n steps were taken.
    void next() {
        x_ += majorX_;
        y_ += majorY_;
        e_ += minor_;
        if (e_ >= major_) {
            e_ -= major_;
            x_ += minorX_;
            y_ += minorY_;
        }
    }

private:
    int64_t major_, minor_;
    int64_t majorX_ = 0, majorY_ = 0, minorX_ = 0, minorY_ = 0;
    int64_t x_ = 0, y_ = 0, e_ = 0;
};

// The leftmost or the rightmost x of a rasterised line in each row, visited
// row by row upward from a start row, in O(1) per row and without division
// after the start: x = base + floor((c + k * a) / den), k the row's distance
// from the walk's start (for an x-major line row k holds walk steps
// first(k) ... first(k + 1) - 1, the rightmost capped at the line's last x),
// in one branch-free step per row whichever way the line runs.
class EdgeX {
public:
    // line.yLow() <= y <= line.yHigh().
    EdgeX(const Line& line, int64_t y, bool rightmost) {
        const int64_t k = line.ystep < 0 ? line.sy - y : y - line.sy;
        int64_t c = 0, a = 0, den = 1, at = k;
        base_ = line.sx;
        if (line.dy == 0) {  // a flat edge has one row: its two ends
            base_ = rightmost ? line.sx + line.dx : line.sx;
        } else if (line.xMajor) {
            // Row k holds walk steps first(k) ... first(k + 1) - 1.
            c = line.dy - 1 - line.dy / 2;
            a = line.dx;
            den = line.dy;
            if (rightmost) {
                at = k + 1;
                base_ = line.sx - 1;
                cap_ = line.sx + line.dx;
            }
        } else {
            c = line.dx / 2;
            a = line.dx;
            den = line.dy;
        }
        divideLinear(c, at, a, den, q_, r_);
        den_ = den;
        // One row up adds a to the numerator when the walk climbs and
        // subtracts it when it descends: a whole part and a remainder in
        // 0 ... den - 1 either way.
        stepQ_ = a / den;
        stepR_ = a % den;
        if (line.ystep < 0 && stepR_ != 0) {
            stepQ_ = -stepQ_ - 1;
            stepR_ = den - stepR_;
        } else if (line.ystep < 0) {
            stepQ_ = -stepQ_;
        }
    }
    int64_t x() const { return std::min(base_ + q_, cap_); }
    void next() {
        q_ += stepQ_;
        r_ += stepR_;
        if (r_ >= den_) {
            r_ -= den_;
            ++q_;
        }
    }

private:
    int64_t base_ = 0, cap_ = std::numeric_limits<int64_t>::max();
    int64_t q_ = 0, r_ = 0, den_ = 1, stepQ_ = 0, stepR_ = 0;
};

}  // namespace rv
