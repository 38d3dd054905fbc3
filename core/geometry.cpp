#include "core/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numeric.h"

namespace ruvel {
namespace {

// Multiples of pi as used at the point of use, in double.
constexpr double kTwoPi = 2 * kPi;
constexpr double kHalfPi = kPi / 2;
constexpr double kThreeHalfPi = 3 * kPi / 2;
constexpr double kQuarterPi = kPi / 4;
// The same rounded to float32, for comparisons made in float32.
constexpr float kTwoPiF = static_cast<float>(kTwoPi);          // 6.2831855
constexpr float kQuarterPiF = static_cast<float>(kQuarterPi);  // 0.7853982
constexpr float kEighthPiF = static_cast<float>(kPi / 8);      // 0.3926991

// From here on a float32 angle is so coarse that subtracting 2*pi step by step
// may no longer change it; such angles (only from absurd typed values) are
// reduced in one go instead.
constexpr float kStepwiseLimit = 16777216.0f;  // 2^24

// An integer range [low, high]; the part of the plane whose points round
// into it is [low - 0.5, high + 0.5], and a point on the upper edge rounds
// one past and saturates to high.
struct IntRange {
    double low, high;
    bool rounds(double v) const {
        const double r = roundHalfEven(v);
        return r >= low && r <= high;  // false for NaN
    }
    double saturate(double v) const {
        if (std::isnan(v)) return 0.0;
        return std::clamp(roundHalfEven(v), low, high);
    }
};

constexpr IntRange kInt16Range{INT16_MIN, INT16_MAX};
constexpr IntRange kVertexRange{-kVertexLimit, kVertexLimit};

struct ClippedSegment {
    double x0, y0, x1, y1;  // rounded and within the range
};

// Parametric clip of P(t) = P0 + t (P1 - P0), 0 <= t <= 1, to the range's
// square; an end that already rounds into it is only rounded.
ClippedSegment clipSegment(double x0, double y0, double x1, double y1, const IntRange& range) {
    const bool fit0 = range.rounds(x0) && range.rounds(y0);
    const bool fit1 = range.rounds(x1) && range.rounds(y1);
    const auto rounded = [&](double xa, double ya, double xb, double yb) {
        return ClippedSegment{range.saturate(xa), range.saturate(ya), range.saturate(xb),
                              range.saturate(yb)};
    };
    if (fit0 && fit1) return rounded(x0, y0, x1, y1);

    const double low = range.low - 0.5;
    const double high = range.high + 0.5;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double tEnter = 0.0;
    double tLeave = 1.0;
    bool meets = true;
    const auto clip = [&](double p, double q) {  // keeps the t with p * t <= q
        if (p == 0.0) {
            if (!(q >= 0.0)) meets = false;
            return;
        }
        const double r = q / p;
        if (p < 0.0)
            tEnter = std::max(tEnter, r);
        else
            tLeave = std::min(tLeave, r);
    };
    clip(-dx, x0 - low);
    clip(dx, high - x0);
    clip(-dy, y0 - low);
    clip(dy, high - y0);
    if (!meets || tEnter > tLeave) {
        // The line passes wholly outside: no direction can be kept.
        return rounded(x0, y0, x1, y1);
    }
    double ax = x0, ay = y0, bx = x1, by = y1;
    if (!fit0) {
        ax = x0 + tEnter * dx;
        ay = y0 + tEnter * dy;
    }
    if (!fit1) {
        bx = x0 + tLeave * dx;
        by = y0 + tLeave * dy;
    }
    return rounded(ax, ay, bx, by);
}

// Distance of the two points after rounding each coordinate to an integer,
// without a 32-bit limit on the coordinates.
float distanceOfRounded(double x0, double y0, double x1, double y1) {
    const double dx = roundHalfEven(x0) - roundHalfEven(x1);
    const double dy = roundHalfEven(y0) - roundHalfEven(y1);
    return CSng(std::sqrt(dx * dx + dy * dy));
}

// A corner computed from tip (x, y): rounded, or brought back along the line
// from the tip when it lies beyond the vertex range.
Point cornerFrom(int32_t x, int32_t y, float cx, float cy) {
    return ClampSegmentToVertexRange(x, y, cx, cy).b;
}

TriangleRecord triangle(Point a, Point b, Point c, int16_t strokeSize, int16_t shape) {
    return {a.x, a.y, b.x, b.y, c.x, c.y, strokeSize, shape};
}

}  // namespace

Segment16 ClampSegmentToInt16(double x0, double y0, double x1, double y1) {
    const ClippedSegment c = clipSegment(x0, y0, x1, y1, kInt16Range);
    return {{static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0)},
            {static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1)}};
}

Segment ClampSegmentToVertexRange(double x0, double y0, double x1, double y1) {
    const ClippedSegment c = clipSegment(x0, y0, x1, y1, kVertexRange);
    return {{static_cast<int32_t>(c.x0), static_cast<int32_t>(c.y0)},
            {static_cast<int32_t>(c.x1), static_cast<int32_t>(c.y1)}};
}

float Distance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Exact where 32-bit squares would be; beyond that, no overflow.
    const double dx = static_cast<double>(x0) - x1;
    const double dy = static_cast<double>(y0) - y1;
    return CSng(std::sqrt(dx * dx + dy * dy));
}

float AngleOf(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The differences are taken exactly, so no pair of points overflows.
    const float dx = CSng(static_cast<double>(x1) - x0);
    float t;
    if (dx != 0.0f) {
        const float slope = CSng((static_cast<double>(y1) - y0) / dx);
        t = CSng(std::atan(static_cast<double>(slope)));
    } else {
        t = y0 < y1 ? CSng(kHalfPi) : CSng(kThreeHalfPi);
    }
    if (x1 < x0) t = CSng(static_cast<double>(t) + kPi);
    return NormalizeAngle(t);
}

float NormalizeAngle(float& t) {
    if (t < 0.0f) t = CSng(static_cast<double>(t) + kTwoPi);
    if (t >= kStepwiseLimit) t = CSng(std::fmod(static_cast<double>(t), kTwoPi));
    while (t >= kTwoPiF) t = CSng(static_cast<double>(t) - kTwoPi);
    return t;
}

float OffsetAngle(int32_t cx, int32_t cy, int32_t x, int32_t y, int16_t offset) {
    if (offset == 0) return 0.0f;
    const float d = Distance(cx, cy, x, y);
    if (d == 0.0f) return 0.0f;  // the point is the centre: no direction to turn
    const int32_t magnitude = std::abs(static_cast<int32_t>(offset));
    const double sign = offset > 0 ? 1.0 : -1.0;
    return CSng(sign * std::tan(magnitude / static_cast<double>(d)));
}

float SnapAngle45(float t) {
    if (t < 0.0f) t = CSng(static_cast<double>(t) + kTwoPi);
    if (t >= kStepwiseLimit) t = CSng(std::fmod(static_cast<double>(t), kTwoPi));
    int32_t k = 0;
    while (t > kQuarterPiF) {
        t = CSng(static_cast<double>(t) - kQuarterPi);
        ++k;
    }
    if (t < kEighthPiF) return CSng(k * kQuarterPi);
    return CSng((k + 1) * kQuarterPi);
}

void BorderPoint(int32_t x, int32_t y, float t, int32_t width, int32_t height, int32_t& ex,
                 int32_t& ey) {
    // Corners one pixel beyond the last column and row.
    const float cBR = AngleOf(x, y, width, height);
    const float cBL = AngleOf(x, y, 0, height);
    const float cTL = AngleOf(x, y, 0, 0);
    const float cTR = AngleOf(x, y, width, 0);
    const double td = t;
    const double xd = x;
    const double yd = y;
    const double lastColumn = static_cast<double>(width) - 1;
    const double lastRow = static_cast<double>(height) - 1;
    if (t < cBR || t >= cTR) {  // right edge
        ex = width - 1;
        ey = CLng(yd + std::tan(td) * (lastColumn - xd));
    } else if (t < cBL) {  // bottom edge
        ex = CLng(xd + std::tan(kHalfPi - td) * (lastRow - yd));
        ey = height - 1;
    } else if (t < cTL) {  // left edge
        ex = 0;
        ey = CLng(yd - std::tan(td) * xd);
    } else {  // top edge
        ex = CLng(xd - std::tan(kHalfPi - td) * yd);
        ey = 0;
    }
}

int16_t WedgeCorners(int32_t x, int32_t y, float a, float h, float L, const LineParams& params,
                     WedgeCornerPoints& out) {
    const double xd = x;
    const double yd = y;
    const double ad = a;
    const double hd = h;
    const double ld = L;
    const double cosH = std::cos(hd);

    // M: the axis point at distance L; P1 and P2 project onto it.
    const float mx = CSng(xd + ld * std::cos(ad));
    const float my = CSng(yd + ld * std::sin(ad));
    const float p1x = CSng(xd + ld * std::cos(ad + hd) / cosH);
    const float p1y = CSng(yd + ld * std::sin(ad + hd) / cosH);
    out.p1 = cornerFrom(x, y, p1x, p1y);
    const float halfWidth = distanceOfRounded(p1x, p1y, mx, my);
    const float p2x = CSng(xd + ld * std::cos(ad - hd) / cosH);
    const float p2y = CSng(yd + ld * std::sin(ad - hd) / cosH);
    out.p2 = cornerFrom(x, y, p2x, p2y);
    if (params.kneeMode != -1) return 3;

    const float d = CSng(params.kneePos / 100.0);
    const float r = CSng(params.kneeRate / 100.0);
    const float kx = CSng(mx + (xd - mx) * d);
    const float ky = CSng(my + (yd - my) * d);
    const double spread = static_cast<double>(halfWidth) * r;
    out.kl = cornerFrom(x, y, CSng(kx + spread * std::cos(ad + kHalfPi)),
                        CSng(ky + spread * std::sin(ad + kHalfPi)));
    out.kr = cornerFrom(x, y, CSng(kx + spread * std::cos(ad - kHalfPi)),
                        CSng(ky + spread * std::sin(ad - kHalfPi)));
    return 5;
}

StrokeTriangles ComputeStroke(int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                              const LineParams& params, const std::function<double()>& nextRandom) {
    StrokeTriangles out;
    const Segment axis = ClampSegmentToVertexRange(sx, sy, ex, ey);
    const Point s = axis.a;
    const Point e = axis.b;
    const bool diamond = params.shapeWedge != 0;

    float length = Distance(s.x, s.y, e.x, e.y);
    if (diamond) length = CSng(length / 2.0);
    if (length == 0.0f) return out;
    const float a = AngleOf(s.x, s.y, e.x, e.y);

    const double rho = nextRandom();
    float h;
    if (params.modeWidth != 0) {
        h = CSng(std::atan((params.haba + params.habarnd * (rho - 0.5)) / 2 / length));
    } else {
        h = CSng((params.angle / 2.0 + params.anglernd * (rho - 0.5)) * kPi / 180);
    }
    NormalizeAngle(h);

    auto put = [&out](TriangleRecord t) { out.triangles[out.count++] = t; };
    if (!diamond) {
        WedgeCornerPoints c;
        if (WedgeCorners(s.x, s.y, a, h, length, params, c) == 3) {
            put(triangle(s, c.p1, c.p2, 1, 1));
        } else {
            put(triangle(s, c.kl, c.kr, 3, 1));
            put(triangle(c.kr, c.p1, c.p2, 3, 1));
            put(triangle(c.kl, c.kr, c.p1, 3, 1));
        }
        return out;
    }

    // Two half-length wedges joined at their wide ends: the knee points at S
    // come from the first call, the middle corners Q1, Q2 and the knee points
    // JL, JR at E from the second.
    WedgeCornerPoints atStart;
    WedgeCornerPoints atEnd;
    WedgeCorners(s.x, s.y, a, h, length, params, atStart);
    const int16_t r =
        WedgeCorners(e.x, e.y, CSng(static_cast<double>(a) + kPi), h, length, params, atEnd);
    const Point q1 = atEnd.p1, q2 = atEnd.p2, jl = atEnd.kl, jr = atEnd.kr;
    const Point kl = atStart.kl, kr = atStart.kr;
    if (r == 3) {
        put(triangle(s, q1, q2, 2, 2));
        put(triangle(e, q1, q2, 2, 2));
    } else {
        put(triangle(s, kl, kr, 6, 2));
        put(triangle(e, jl, jr, 6, 2));
        put(triangle(kl, kr, q1, 6, 2));
        put(triangle(kl, q1, q2, 6, 2));
        put(triangle(jl, jr, q1, 6, 2));
        put(triangle(jr, q1, q2, 6, 2));
    }
    return out;
}

}  // namespace ruvel
