// Cutting an effect's lines to a clip region, in exact (unrounded) picture
// coordinates: each line is a convex polygon; a box cuts it directly, any
// other polygon is first split into triangles and the line is cut against
// each of them (Sutherland-Hodgman, which needs a convex window).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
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

// The same inside as a few convex pieces, each in positive turning order:
// the ear-clipped triangles joined across every diagonal whose removal
// keeps both its ends convex (Hertel and Mehlhorn) and the piece small (at
// most 24 corners): a handful of pieces for a convex polygon.
std::vector<EffectPolygon> ConvexPieces(const EffectPolygon& polygon);

// The part of convex `subject` inside convex `window` (positive turning
// order, as ConvexPieces gives), into `out` (emptied first; fewer than 3
// points: nothing).
void ClipPolygonToConvex(const EffectPolygon& subject, const EffectPolygon& window,
                         EffectPolygon& out);

struct Box {
    double x0, y0, x1, y1;
};

// Boxes (any number) on a grid of about one box a cell, to find the ones a
// convex polygon may touch without looking at them all. Not for two threads
// at once (a search marks what it has seen).
class BoxGrid {
public:
    BoxGrid() = default;
    explicit BoxGrid(const std::vector<Box>& boxes);
    // The boxes that meet `box` (the bounding box of convex `subject`) in
    // the cells the subject crosses, in ascending order, into `found`.
    void find(const EffectPolygon& subject, const Box& box, std::vector<int32_t>& found);
    // The box around every box.
    const Box& bounds() const { return bounds_; }

private:
    int32_t column(double x) const;
    int32_t row(double y) const;

    std::vector<Box> boxes_;
    Box bounds_{0, 0, 0, 0};
    int32_t columns_ = 1, rows_ = 1;
    double cellWidth_ = 1, cellHeight_ = 1;
    std::vector<std::vector<int32_t>> cells_;  // row-major: the boxes each cell meets
    std::vector<uint32_t> seen_;               // per box: the search that last found it
    uint32_t search_ = 0;
};

// A polygon clip ready to cut many lines: its convex pieces on a grid, and
// each large piece's edges on a grid of its own, so that a line is cut only
// against the pieces and edges near it. Cutting costs what the line
// touches, not lines x corners. Not for two threads at once.
class PolygonClip {
public:
    explicit PolygonClip(const EffectPolygon& polygon);
    bool empty() const { return pieces_.empty(); }
    // The polygon's bounding box.
    const Box& box() const { return grid_.bounds(); }
    // Each part of convex `subject` inside the polygon, in the pieces'
    // order, handed to `take` (an EffectPolygon of 3 or more corners).
    template <typename Take>
    void cut(const EffectPolygon& subject, Take take) {
        if (subject.size() < 3) return;
        Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const EffectPoint& v : subject)
            box = {std::min(box.x0, v.x), std::min(box.y0, v.y), std::max(box.x1, v.x),
                   std::max(box.y1, v.y)};
        grid_.find(subject, box, found_);
        for (const int32_t i : found_) {
            cutPiece(pieces_[static_cast<std::size_t>(i)], subject, box);
            if (scratch_.size() >= 3) take(scratch_);
        }
    }

private:
    struct Piece {
        EffectPolygon corners;         // convex, positive turning order
        std::optional<BoxGrid> edges;  // edge k runs from corner k to k + 1
    };
    // The part of `subject` inside `piece`, into scratch_.
    void cutPiece(Piece& piece, const EffectPolygon& subject, const Box& box);

    std::vector<Piece> pieces_;
    BoxGrid grid_;
    std::vector<int32_t> found_, edges_;
    EffectPolygon scratch_;
};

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
