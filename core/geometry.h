// Stroke geometry shared by the stroke construction and the pointer handling.
//
// Points are picture coordinates (x right, y down). Angles are radians from
// +x toward +y (clockwise on the screen), float32 storage with double
// evaluation; integer conversions round half to even (numeric.h).
//
// Stored vertices are 32-bit and are kept exact within +-kVertexLimit, far
// beyond any picture: the far corners of a wedge opened to 179 degrees on a
// large page lie a few hundred thousand pixels out and are stored as they
// are. Only what lies beyond that limit (an opening within a few
// ten-thousandths of a degree of 180, an end point BorderPoint saturated) is
// brought back along its own line, never wrapped and never refused. The
// overlay lines are int16 and are brought into that range the same way.
#pragma once

#include <cstdint>
#include <functional>

#include "core/parameters.h"
#include "core/stroke_store.h"

namespace ruvel {

// The largest coordinate a stored vertex takes: 2^30, so the row flip
// (height - 1 - y) and the view's division never leave int32.
inline constexpr int32_t kVertexLimit = 1 << 30;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Segment {
    Point a;
    Point b;
};

struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Point16&, const Point16&) = default;
};

struct Segment16 {
    Point16 a;
    Point16 b;
};

// The segment (x0, y0)-(x1, y1) with both ends in int16. An end whose
// rounded coordinates fit is only rounded; an end that does not fit is moved
// toward the other end, along the segment, to where the segment enters the
// int16 square, so the direction is kept. A segment that never meets that
// square has its coordinates saturated instead.
Segment16 ClampSegmentToInt16(double x0, double y0, double x1, double y1);

// The same for stored vertices: both ends within [-kVertexLimit, kVertexLimit].
Segment ClampSegmentToVertexRange(double x0, double y0, double x1, double y1);

// Euclidean distance of two integer points, rounded to float32. Evaluated
// exactly (wider than 32 bits), so far points never overflow.
float Distance(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Angle of the direction from the first point to the second, in [0, 2*pi).
// A vertical or zero-length direction gives pi/2 downward, else 3*pi/2
// (also for two equal points).
float AngleOf(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Adds 2*pi once when t is negative, then subtracts 2*pi while t is not
// below 2*pi in float32. Changes t in place and returns it.
float NormalizeAngle(float& t);

// The angle that turns a concentration line by `offset` pixels sideways:
// sgn(offset) * tan(|offset| / d), d the point's distance from the centre.
// 0 when offset is 0 or the point is the centre itself.
float OffsetAngle(int32_t cx, int32_t cy, int32_t x, int32_t y, int16_t offset);

// The multiple of pi/4 nearest to t (a remainder of exactly pi/8 goes up;
// just below 2*pi gives 2*pi itself).
float SnapAngle45(float t);

// Where the ray from (x, y) at angle t leaves a width x height picture:
// on the last column or row, or on column or row 0. The results may lie far
// outside the picture (a ray almost parallel to the edge it meets from just
// outside); they stay int32 and DrawWedge brings them into range.
void BorderPoint(int32_t x, int32_t y, float t, int32_t width, int32_t height, int32_t& ex,
                 int32_t& ey);

// Far corners P1 (side a + h), P2 (side a - h) and knee points KL, KR of a
// wedge with tip (x, y), axis angle a, half opening angle h and length L.
struct WedgeCornerPoints {
    Point p1, p2, kl, kr;
};

// Returns 3 with only P1 and P2 written when the knee is off (kneeMode not
// -1), else 5 with all four. A point beyond kVertexLimit is brought back
// along the line from the tip (x, y) through its exact position.
int16_t WedgeCorners(int32_t x, int32_t y, float a, float h, float L, const LineParams& params,
                     WedgeCornerPoints& out);

// The triangles of one stroke, in the order the store keeps them.
struct StrokeTriangles {
    int count = 0;  // 0 (nothing to lay), 1, 2, 3 or 6
    TriangleRecord triangles[6];
};

// A stroke from start (sx, sy), its tip, to end (ex, ey), shaped by the line
// parameters. Start and end beyond kVertexLimit are first brought into
// range along the segment between them. Nothing (count 0) when the stroke's
// length is 0; only then is nextRandom not called, otherwise it is called
// exactly once for the width spread.
StrokeTriangles ComputeStroke(int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                              const LineParams& params, const std::function<double()>& nextRandom);

}  // namespace ruvel
