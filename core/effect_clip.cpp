#include "core/effect_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "core/effect_panel.h"
#include "core/numeric.h"

namespace ruvel {

namespace {

double cross(const EffectPoint& o, const EffectPoint& a, const EffectPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// One Sutherland-Hodgman pass: keeps the points where inside(p) >= 0, with
// `inside` linear along every edge (a signed distance, up to scale). `onEdge`
// puts a new point exactly on the cutting line where that is known (the
// interpolation can miss it by an ulp, enough to round the other way).
template <typename Inside, typename OnEdge>
void clipPass(const EffectPolygon& in, EffectPolygon& out, Inside inside, OnEdge onEdge) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const EffectPoint& a = in[i];
        const EffectPoint& b = in[(i + 1) % n];
        const double da = inside(a), db = inside(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            const double t = da / (da - db);
            EffectPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            onEdge(p);
            out.push_back(p);
        }
    }
}

// `a` cut to the inner side of `window`'s edge k (corner k to k + 1, the
// window in positive turning order), `b` the scratch.
void cutByEdge(EffectPolygon& a, EffectPolygon& b, const EffectPolygon& window, std::size_t k) {
    const EffectPoint p = window[k], q = window[(k + 1) % window.size()];
    // Most edges of a window leave the subject whole: nothing to copy.
    if (std::all_of(a.begin(), a.end(), [&](const EffectPoint& v) { return cross(p, q, v) >= 0; }))
        return;
    clipPass(
        a, b, [&](const EffectPoint& v) { return cross(p, q, v); }, [](EffectPoint&) {});
    a.swap(b);
}

}  // namespace

void ClipPolygonToBox(EffectPolygon& poly, double x0, double y0, double x1, double y1) {
    EffectPolygon other;
    other.reserve(poly.size() + 4);
    clipPass(
        poly, other, [x0](const EffectPoint& p) { return p.x - x0; },
        [x0](EffectPoint& p) { p.x = x0; });
    clipPass(
        other, poly, [x1](const EffectPoint& p) { return x1 - p.x; },
        [x1](EffectPoint& p) { p.x = x1; });
    clipPass(
        poly, other, [y0](const EffectPoint& p) { return p.y - y0; },
        [y0](EffectPoint& p) { p.y = y0; });
    clipPass(
        other, poly, [y1](const EffectPoint& p) { return y1 - p.y; },
        [y1](EffectPoint& p) { p.y = y1; });
    if (poly.size() < 3) poly.clear();
}

void ClipPolygonToTriangle(const EffectPolygon& subject, const EffectTriangle& window,
                           EffectPolygon& out) {
    const double turn = cross(window[0], window[1], window[2]) >= 0 ? 1.0 : -1.0;
    EffectPolygon a = subject, b;
    b.reserve(subject.size() + 3);
    for (int e = 0; e < 3 && a.size() >= 3; ++e) {
        const EffectPoint p = window[e], q = window[(e + 1) % 3];
        clipPass(
            a, b, [&](const EffectPoint& v) { return turn * cross(p, q, v); }, [](EffectPoint&) {});
        a.swap(b);
    }
    out.clear();
    if (a.size() >= 3) out = std::move(a);
}

double TwiceSignedArea(const EffectPolygon& polygon) {
    double sum = 0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const EffectPoint& a = polygon[i];
        const EffectPoint& b = polygon[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

bool PointInPolygon(const EffectPolygon& polygon, double x, double y) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const EffectPoint& a = polygon[i];
        const EffectPoint& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

namespace {

// The corners of a polygon in positive turning order, without repeats.
EffectPolygon cleanCorners(const EffectPolygon& polygon) {
    EffectPolygon p;
    p.reserve(polygon.size());
    for (const EffectPoint& v : polygon)
        if (p.empty() || !(v == p.back())) p.push_back(v);
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (TwiceSignedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

// Ear clipping over the cleaned corners: each triangle as three indices
// into `p`, in the order the ears are cut. Straight corners are dropped.
std::vector<std::array<std::size_t, 3>> triangulateCorners(const EffectPolygon& p) {
    std::vector<std::array<std::size_t, 3>> out;
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::size_t misses = 0;
    for (std::size_t i = 0; idx.size() >= 3;) {
        const std::size_t n = idx.size();
        const std::size_t ia = idx[(i + n - 1) % n], ib = idx[i % n], ic = idx[(i + 1) % n];
        const EffectPoint &a = p[ia], &b = p[ib], &c = p[ic];
        const double turn = cross(a, b, c);
        bool ear = turn > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const std::size_t iv = idx[k];
            if (iv == ia || iv == ib || iv == ic) continue;
            const EffectPoint& v = p[iv];
            if (cross(a, b, v) >= 0 && cross(b, c, v) >= 0 && cross(c, a, v) >= 0 &&
                !(v == a || v == b || v == c))
                ear = false;
        }
        if (turn == 0) {
            // A straight or doubled-back corner adds no area: drop it.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            continue;
        }
        if (ear) {
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            continue;
        }
        // A polygon that crosses itself can leave no ear: cut the corner
        // anyway rather than loop (a simple polygon always has one).
        if (++misses > n) {
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            continue;
        }
        i = (i + 1) % n;
    }
    return out;
}

}  // namespace

std::vector<EffectTriangle> TriangulatePolygon(const EffectPolygon& polygon) {
    const EffectPolygon p = cleanCorners(polygon);
    std::vector<EffectTriangle> out;
    for (const auto& [a, b, c] : triangulateCorners(p)) out.push_back({p[a], p[b], p[c]});
    return out;
}

std::vector<EffectPolygon> ConvexPieces(const EffectPolygon& polygon) {
    const EffectPolygon p = cleanCorners(polygon);
    const std::vector<std::array<std::size_t, 3>> triangles = triangulateCorners(p);
    // Each piece a cycle of corner indices in positive order; a triangle's
    // piece through `owner` (union-find).
    std::vector<std::vector<std::size_t>> pieces;
    std::vector<std::size_t> owner(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        pieces.push_back({triangles[t][0], triangles[t][1], triangles[t][2]});
        owner[t] = t;
    }
    auto find = [&](std::size_t t) {
        while (owner[t] != t) t = owner[t] = owner[owner[t]];
        return t;
    };
    // The diagonals: edges two triangles share, in the order the ears were cut.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> firstWith;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const auto& tri = triangles[t];
        if (cross(p[tri[0]], p[tri[1]], p[tri[2]]) <= 0) continue;  // a forced cut: kept alone
        for (int e = 0; e < 3; ++e) {
            const std::size_t u = tri[static_cast<std::size_t>(e)];
            const std::size_t v = tri[static_cast<std::size_t>((e + 1) % 3)];
            const auto key = std::minmax(u, v);
            const auto [it, fresh] = firstWith.emplace(key, t);
            if (fresh) continue;
            // Remove the diagonal u-v when the merged piece stays convex at
            // both its ends.
            const std::size_t one = find(it->second), other = find(t);
            if (one == other) continue;
            std::vector<std::size_t>& a = pieces[one];
            std::vector<std::size_t>& b = pieces[other];
            // In `a` the diagonal runs x -> y, in `b` y -> x.
            const auto at = [](const std::vector<std::size_t>& c, std::size_t v) {
                return static_cast<std::size_t>(std::find(c.begin(), c.end(), v) - c.begin());
            };
            const std::size_t na = a.size(), nb = b.size();
            std::size_t ia = at(a, u);
            std::size_t x = u, y = v;
            if (ia < na && a[(ia + 1) % na] != v) {
                x = v;
                y = u;
                ia = at(a, x);
            }
            const std::size_t ib = at(b, x);  // in b: y -> x, so x follows y
            const std::size_t iy = at(b, y);
            // A polygon that crosses itself can give an edge to more than
            // two triangles: only a side both pieces still share is removed.
            if (ia >= na || ib >= nb || iy >= nb || a[(ia + 1) % na] != y || b[(iy + 1) % nb] != x)
                continue;
            const std::size_t beforeX = a[(ia + na - 1) % na], afterXInB = b[(ib + 1) % nb];
            const std::size_t beforeYInB = b[(iy + nb - 1) % nb];
            const std::size_t afterY = a[(ia + 2) % na];
            if (cross(p[beforeX], p[x], p[afterXInB]) < 0 ||
                cross(p[beforeYInB], p[y], p[afterY]) < 0)
                continue;
            // a: ... x y ...; b's corners after x up to (not including) y go
            // between x and y.
            std::vector<std::size_t> between;
            for (std::size_t k = (ib + 1) % nb; k != iy; k = (k + 1) % nb) between.push_back(b[k]);
            a.insert(a.begin() + static_cast<std::ptrdiff_t>(ia + 1), between.begin(),
                     between.end());
            b.clear();
            owner[other] = one;
        }
    }
    std::vector<EffectPolygon> out;
    for (const std::vector<std::size_t>& piece : pieces) {
        if (piece.empty()) continue;
        EffectPolygon corners;
        for (const std::size_t i : piece) corners.push_back(p[i]);
        out.push_back(std::move(corners));
    }
    return out;
}

void ClipPolygonToConvex(const EffectPolygon& subject, const EffectPolygon& window,
                         EffectPolygon& out) {
    EffectPolygon a = subject, b;
    b.reserve(subject.size() + window.size());
    const std::size_t n = window.size();
    for (std::size_t e = 0; e < n && a.size() >= 3; ++e) cutByEdge(a, b, window, e);
    out.clear();
    if (a.size() >= 3) out = std::move(a);
}

BoxGrid::BoxGrid(const std::vector<Box>& boxes) : boxes_(boxes) {
    if (boxes_.empty()) return;
    bounds_ = boxes_[0];
    for (const Box& b : boxes_)
        bounds_ = {std::min(bounds_.x0, b.x0), std::min(bounds_.y0, b.y0),
                   std::max(bounds_.x1, b.x1), std::max(bounds_.y1, b.y1)};
    // About one box a cell.
    const auto side = static_cast<int32_t>(
        std::clamp(std::ceil(std::sqrt(static_cast<double>(boxes_.size()))), 1.0, 256.0));
    columns_ = rows_ = side;
    cellWidth_ = std::max((bounds_.x1 - bounds_.x0) / columns_, 1e-9);
    cellHeight_ = std::max((bounds_.y1 - bounds_.y0) / rows_, 1e-9);
    cells_.resize(static_cast<std::size_t>(columns_) * rows_);
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        for (int32_t r = row(boxes_[i].y0); r <= row(boxes_[i].y1); ++r)
            for (int32_t c = column(boxes_[i].x0); c <= column(boxes_[i].x1); ++c)
                cells_[static_cast<std::size_t>(r) * columns_ + c].push_back(
                    static_cast<int32_t>(i));
    seen_.assign(boxes_.size(), 0);
}

int32_t BoxGrid::column(double x) const {
    // A hair wider than the cell, so rounding never loses a box.
    return std::clamp(static_cast<int32_t>(std::floor((x - bounds_.x0) / cellWidth_ +
                                                      (x > bounds_.x0 ? 1e-6 : -1e-6))),
                      0, columns_ - 1);
}

int32_t BoxGrid::row(double y) const {
    return std::clamp(static_cast<int32_t>(std::floor((y - bounds_.y0) / cellHeight_ +
                                                      (y > bounds_.y0 ? 1e-6 : -1e-6))),
                      0, rows_ - 1);
}

void BoxGrid::find(const EffectPolygon& subject, const Box& box, std::vector<int32_t>& found) {
    found.clear();
    if (boxes_.empty() || box.x1 < bounds_.x0 || box.x0 > bounds_.x1 || box.y1 < bounds_.y0 ||
        box.y0 > bounds_.y1)
        return;
    if (++search_ == 0) {  // wrapped: forget every old mark
        std::fill(seen_.begin(), seen_.end(), 0);
        search_ = 1;
    }
    const std::size_t n = subject.size();
    for (int32_t r = row(box.y0); r <= row(box.y1); ++r) {
        // The subject's x extent within this row of cells: it is convex, so
        // its corners in the band and its edges' crossings of the band's
        // two lines bound it (a hair wider, for rounding).
        const double hair = cellHeight_ * 1e-6;
        const double top = r == 0 ? -INFINITY : bounds_.y0 + r * cellHeight_ - hair;
        const double bottom = r == rows_ - 1 ? INFINITY : bounds_.y0 + (r + 1) * cellHeight_ + hair;
        double left = INFINITY, right = -INFINITY;
        for (std::size_t k = 0; k < n; ++k) {
            const EffectPoint& a = subject[k];
            const EffectPoint& b = subject[(k + 1) % n];
            if (a.y >= top && a.y <= bottom) {
                left = std::min(left, a.x);
                right = std::max(right, a.x);
            }
            for (const double line : {top, bottom}) {
                if (!std::isfinite(line) || (a.y < line) == (b.y < line) || a.y == b.y) continue;
                const double x = a.x + (b.x - a.x) * (line - a.y) / (b.y - a.y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (left > right) continue;
        for (int32_t c = column(left); c <= column(right); ++c)
            for (const int32_t i : cells_[static_cast<std::size_t>(r) * columns_ + c]) {
                uint32_t& mark = seen_[static_cast<std::size_t>(i)];
                if (mark == search_) continue;
                mark = search_;
                const Box& b = boxes_[static_cast<std::size_t>(i)];
                if (b.x1 < box.x0 || b.x0 > box.x1 || b.y1 < box.y0 || b.y0 > box.y1) continue;
                found.push_back(i);
            }
    }
    std::sort(found.begin(), found.end());
}

namespace {

Box boxOf(const EffectPolygon& polygon) {
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const EffectPoint& v : polygon) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

// How far a clip polygon's corner may lie from the outline cut with.
constexpr double kClipCornerTolerance = 1e-3;

// Pieces with more corners than this find the edges near a line through a
// grid of their own.
constexpr std::size_t kIndexedPieceCorners = 32;

}  // namespace

PolygonClip::PolygonClip(const EffectPolygon& polygon) {
    std::vector<Box> boxes;
    // Corners a thousandth of a pixel off the line of their neighbours (a
    // round outline written to three decimals) would leave the outline
    // concave everywhere, and in slivers; without them it is as it looks.
    const EffectPolygon outline =
        polygon.size() > 3 ? SimplifyClosedOutline(polygon, kClipCornerTolerance) : polygon;
    for (EffectPolygon& corners : ConvexPieces(outline.size() >= 3 ? outline : polygon)) {
        Piece piece;
        if (corners.size() > kIndexedPieceCorners) {
            std::vector<Box> edges;
            for (std::size_t k = 0; k < corners.size(); ++k)
                edges.push_back(boxOf({corners[k], corners[(k + 1) % corners.size()]}));
            piece.edges.emplace(edges);
        }
        boxes.push_back(boxOf(corners));
        piece.corners = std::move(corners);
        pieces_.push_back(std::move(piece));
    }
    grid_ = BoxGrid(boxes);
}

void PolygonClip::cutPiece(Piece& piece, const EffectPolygon& subject, const Box& box) {
    if (!piece.edges) {
        ClipPolygonToConvex(subject, piece.corners, scratch_);
        return;
    }
    // Only the edges near the subject can cut it: where a convex subject
    // leaves a convex piece it crosses one of them.
    piece.edges->find(subject, box, edges_);
    if (edges_.empty()) {
        // Wholly inside or wholly outside.
        const EffectPoint& v = subject[0];
        const std::size_t n = piece.corners.size();
        bool inside = true;
        for (std::size_t k = 0; k < n && inside; ++k)
            inside = cross(piece.corners[k], piece.corners[(k + 1) % n], v) >= 0;
        scratch_.clear();
        if (inside) scratch_ = subject;
        return;
    }
    EffectPolygon a = subject, b;
    for (const int32_t k : edges_) {
        if (a.size() < 3) break;
        cutByEdge(a, b, piece.corners, static_cast<std::size_t>(k));
    }
    scratch_.clear();
    if (a.size() >= 3) scratch_ = std::move(a);
}

void AppendPieceTriangles(const EffectPolygon& piece, std::vector<int32_t>& out) {
    std::vector<int32_t> xy;
    xy.reserve(piece.size() * 2);
    for (const EffectPoint& p : piece) {
        const int32_t x = CLng(p.x), y = CLng(p.y);
        const std::size_t n = xy.size();
        if (n >= 2 && xy[n - 2] == x && xy[n - 1] == y) continue;
        xy.push_back(x);
        xy.push_back(y);
    }
    while (xy.size() > 2 && xy[0] == xy[xy.size() - 2] && xy[1] == xy[xy.size() - 1])
        xy.resize(xy.size() - 2);
    const std::size_t corners = xy.size() / 2;
    if (corners == 0) return;
    if (corners < 3) {
        const std::size_t last = corners - 1;
        out.insert(out.end(),
                   {xy[0], xy[1], xy[2 * last], xy[2 * last + 1], xy[2 * last], xy[2 * last + 1]});
        return;
    }
    for (std::size_t k = 1; k + 1 < corners; ++k)
        out.insert(out.end(),
                   {xy[0], xy[1], xy[2 * k], xy[2 * k + 1], xy[2 * k + 2], xy[2 * k + 3]});
}

}  // namespace ruvel
