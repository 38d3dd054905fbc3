// Cutting an effect's lines to a clip region, in exact (unrounded) picture
// coordinates: each line is a convex polygon; a box cuts it directly, any
// other polygon is first split into triangles and the line is cut against
// each of them (Sutherland-Hodgman, which needs a convex window).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/effect.h"

namespace ruvel {

using EffectPolygon = std::vector<EffectPoint>;
using EffectTriangle = std::array<EffectPoint, 3>;

// Keeps the part of convex `poly` inside the box x0 <= x <= x1, y0 <= y <= y1.
void ClipPolygonToBox(EffectPolygon& poly, double x0, double y0, double x1, double y1);

// The part of convex `subject` inside triangle `window` (either turning
// direction), into `out` (emptied first; fewer than 3 points: nothing).
void ClipPolygonToTriangle(const EffectPolygon& subject, const EffectTriangle& window,
                           EffectPolygon& out);

// A simple polygon (either turning direction; repeated and collinear corners
// allowed) as triangles covering exactly its inside, by ear clipping.
std::vector<EffectTriangle> TriangulatePolygon(const EffectPolygon& polygon);

// A clipped piece as whole-pixel triangles appended to `out` (x0 y0 x1 y1
// x2 y2 each): its corners rounded once, repeats dropped, fanned from its
// first corner. A sliver that rounds to a point or a segment still shows,
// as one degenerate triangle.
void AppendPieceTriangles(const EffectPolygon& piece, std::vector<int32_t>& out);

// Twice the signed area (positive when the corners turn clockwise on the
// screen, i.e. counter-clockwise with rows counted down).
double TwiceSignedArea(const EffectPolygon& polygon);

// True when (x, y) lies inside the polygon (even-odd rule; points exactly on
// an edge may fall either way).
bool PointInPolygon(const EffectPolygon& polygon, double x, double y);

}  // namespace ruvel
