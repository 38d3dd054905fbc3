#include "core/stroke_clip.h"

#include <algorithm>
#include <cmath>

#include "core/effect_panel.h"
#include "core/numeric.h"

namespace ruvel {
namespace {

// A piece's corners rounded once, repeats dropped, fanned from its first
// corner; a sliver that rounds to a point or a segment still shows as one.
void appendPiece(const EffectPolygon& piece, std::vector<int32_t>& out) {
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
        out.insert(out.end(), {xy[0], xy[1], xy[2 * last], xy[2 * last + 1], xy[2 * last],
                               xy[2 * last + 1]});
        return;
    }
    for (std::size_t k = 1; k + 1 < corners; ++k)
        out.insert(out.end(),
                   {xy[0], xy[1], xy[2 * k], xy[2 * k + 1], xy[2 * k + 2], xy[2 * k + 3]});
}

}  // namespace

StrokePanelCut::StrokePanelCut(const EffectPolygon& outline) : outline_(outline) {
    if (outline_.size() < 3) return;
    triangles_ = TriangulatePolygon(outline_);
    x0_ = y0_ = INFINITY;
    x1_ = y1_ = -INFINITY;
    for (const EffectPoint& p : outline_) {
        x0_ = std::min(x0_, p.x);
        y0_ = std::min(y0_, p.y);
        x1_ = std::max(x1_, p.x);
        y1_ = std::max(y1_, p.y);
    }
}

StrokePanelCut StrokePanelCut::around(const uint8_t* grey, int32_t width, int32_t height,
                                      int32_t x, int32_t y) {
    if (grey == nullptr) return StrokePanelCut(EffectPolygon{});
    return StrokePanelCut(FindPanel(grey, width, height, x, y, kPanelThreshold));
}

void StrokePanelCut::appendCut(const TriangleRecord& t, std::vector<int32_t>& out) const {
    if (triangles_.empty()) return;
    const EffectPolygon whole{{double{t.x0}, double{t.y0}},
                              {double{t.x1}, double{t.y1}},
                              {double{t.x2}, double{t.y2}}};
    const double lx0 = std::min({whole[0].x, whole[1].x, whole[2].x});
    const double lx1 = std::max({whole[0].x, whole[1].x, whole[2].x});
    const double ly0 = std::min({whole[0].y, whole[1].y, whole[2].y});
    const double ly1 = std::max({whole[0].y, whole[1].y, whole[2].y});
    if (lx1 < x0_ || lx0 > x1_ || ly1 < y0_ || ly0 > y1_) return;
    const double area = std::fabs(TwiceSignedArea(whole));
    if (area == 0) {
        // A triangle without area marks a line or a point: kept whole when
        // its middle lies in the panel.
        if (PointInPolygon(outline_, (whole[0].x + whole[1].x + whole[2].x) / 3,
                           (whole[0].y + whole[1].y + whole[2].y) / 3))
            out.insert(out.end(), {t.x0, t.y0, t.x1, t.y1, t.x2, t.y2});
        return;
    }
    std::vector<EffectPolygon> pieces;
    double inside = 0;
    EffectPolygon cut;
    for (const EffectTriangle& w : triangles_) {
        const double tx0 = std::min({w[0].x, w[1].x, w[2].x});
        const double tx1 = std::max({w[0].x, w[1].x, w[2].x});
        const double ty0 = std::min({w[0].y, w[1].y, w[2].y});
        const double ty1 = std::max({w[0].y, w[1].y, w[2].y});
        if (tx1 < lx0 || tx0 > lx1 || ty1 < ly0 || ty0 > ly1) continue;
        ClipPolygonToTriangle(whole, w, cut);
        if (cut.size() < 3) continue;
        inside += std::fabs(TwiceSignedArea(cut));
        pieces.push_back(cut);
    }
    // The panel's triangles do not overlap, so the pieces' areas add up to
    // the whole triangle's exactly when nothing was cut away (up to the
    // rounding of the cut's arithmetic).
    if (inside >= area * (1 - 1e-9)) {
        out.insert(out.end(), {t.x0, t.y0, t.x1, t.y1, t.x2, t.y2});
        return;
    }
    for (const EffectPolygon& piece : pieces) appendPiece(piece, out);
}

}  // namespace ruvel
