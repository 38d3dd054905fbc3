#include "core/stroke_clip.h"

#include <algorithm>
#include <cmath>

#include "core/effect_panel.h"
#include "core/numeric.h"

namespace ruvel {
namespace {

// True when the outline turns one way only (collinear corners allowed).
bool isConvex(const EffectPolygon& p) {
    const std::size_t n = p.size();
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const EffectPoint& a = p[i];
        const EffectPoint& b = p[(i + 1) % n];
        const EffectPoint& c = p[(i + 2) % n];
        const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

// The part of convex `subject` inside the convex `window` (turning either
// way), edge by edge (Sutherland-Hodgman).
void clipToConvex(const EffectPolygon& subject, const EffectPolygon& window, EffectPolygon& out) {
    const double turn = TwiceSignedArea(window) >= 0 ? 1 : -1;
    out = subject;
    EffectPolygon in;
    const std::size_t n = window.size();
    for (std::size_t e = 0; e < n && out.size() >= 3; ++e) {
        const EffectPoint& a = window[e];
        const EffectPoint& b = window[(e + 1) % n];
        if (a.x == b.x && a.y == b.y) continue;
        // Inside: on the side of the edge the window turns to.
        const auto side = [&](const EffectPoint& p) {
            return turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
        };
        in.swap(out);
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const EffectPoint& p = in[i];
            const EffectPoint& q = in[(i + 1) % in.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) out.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
    }
    if (out.size() < 3) out.clear();
}

// The parameters [t0, t1] of segment p + t (q - p), 0 <= t <= 1, inside the
// convex `window` (turning either way); false when none of it is.
bool clipSegment(EffectPoint p, EffectPoint q, const EffectPoint* window, std::size_t n, double& t0,
                 double& t1) {
    EffectPolygon w(window, window + n);
    const double turn = TwiceSignedArea(w) >= 0 ? 1 : -1;
    t0 = 0;
    t1 = 1;
    for (std::size_t e = 0; e < n; ++e) {
        const EffectPoint& a = window[e];
        const EffectPoint& b = window[(e + 1) % n];
        const auto side = [&](const EffectPoint& r) {
            return turn * ((b.x - a.x) * (r.y - a.y) - (b.y - a.y) * (r.x - a.x));
        };
        const double sp = side(p), sq = side(q);
        if (sp < 0 && sq < 0) return false;
        if (sp >= 0 && sq >= 0) continue;
        const double t = sp / (sp - sq);
        if (sp < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

StrokePanelCut::StrokePanelCut(const EffectPolygon& outline) : outline_(outline) {
    if (outline_.size() < 3) return;
    triangles_ = TriangulatePolygon(outline_);
    // A convex panel (most are) cuts in one piece, with no seams inside.
    convex_ = isConvex(outline_);
    x0_ = y0_ = INFINITY;
    x1_ = y1_ = -INFINITY;
    for (const EffectPoint& p : outline_) {
        x0_ = std::min(x0_, p.x);
        y0_ = std::min(y0_, p.y);
        x1_ = std::max(x1_, p.x);
        y1_ = std::max(y1_, p.y);
    }
}

StrokePanelCut StrokePanelCut::around(const uint8_t* grey, int32_t width, int32_t height, int32_t x,
                                      int32_t y) {
    if (grey == nullptr) return StrokePanelCut(EffectPolygon{});
    return StrokePanelCut(FindPanel(grey, width, height, x, y, kPanelThreshold));
}

void StrokePanelCut::appendCut(const TriangleRecord& t, std::vector<int32_t>& out) const {
    if (triangles_.empty()) return;
    const EffectPolygon whole{{static_cast<double>(t.x0), static_cast<double>(t.y0)},
                              {static_cast<double>(t.x1), static_cast<double>(t.y1)},
                              {static_cast<double>(t.x2), static_cast<double>(t.y2)}};
    const double lx0 = std::min({whole[0].x, whole[1].x, whole[2].x});
    const double lx1 = std::max({whole[0].x, whole[1].x, whole[2].x});
    const double ly0 = std::min({whole[0].y, whole[1].y, whole[2].y});
    const double ly1 = std::max({whole[0].y, whole[1].y, whole[2].y});
    if (lx1 < x0_ || lx0 > x1_ || ly1 < y0_ || ly0 > y1_) return;
    const double area = std::fabs(TwiceSignedArea(whole));
    if (area == 0) {
        // A triangle without area is a segment between its two farthest
        // corners (or a point); the engine draws it as a line, so the
        // segment is what is cut.
        EffectPoint p = whole[0], q = whole[1];
        double longest = -1;
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                const double d = std::hypot(whole[i].x - whole[j].x, whole[i].y - whole[j].y);
                if (d > longest) {
                    longest = d;
                    p = whole[i];
                    q = whole[j];
                }
            }
        std::vector<std::pair<double, double>> spans;
        double t0 = 0, t1 = 0, kept = 0;
        if (convex_) {
            if (clipSegment(p, q, outline_.data(), outline_.size(), t0, t1))
                spans.push_back({t0, t1});
        } else {
            for (const EffectTriangle& w : triangles_)
                if (clipSegment(p, q, w.data(), 3, t0, t1)) spans.push_back({t0, t1});
        }
        for (const auto& [a, b] : spans) kept += b - a;
        if (!spans.empty() && (longest == 0 || kept >= 1 - 1e-9)) {
            out.insert(out.end(), {t.x0, t.y0, t.x1, t.y1, t.x2, t.y2});
            return;
        }
        for (const auto& [a, b] : spans) {
            const int32_t ax = CLng(p.x + a * (q.x - p.x)), ay = CLng(p.y + a * (q.y - p.y));
            const int32_t bx = CLng(p.x + b * (q.x - p.x)), by = CLng(p.y + b * (q.y - p.y));
            out.insert(out.end(), {ax, ay, bx, by, bx, by});
        }
        return;
    }
    std::vector<EffectPolygon> pieces;
    double inside = 0;
    EffectPolygon cut;
    if (convex_) {
        clipToConvex(whole, outline_, cut);
        if (cut.size() >= 3) {
            inside = std::fabs(TwiceSignedArea(cut));
            pieces.push_back(cut);
        }
    }
    static const std::vector<EffectTriangle> kNone;
    for (const EffectTriangle& w : convex_ ? kNone : triangles_) {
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
    for (const EffectPolygon& piece : pieces) AppendPieceTriangles(piece, out);
}

}  // namespace ruvel
