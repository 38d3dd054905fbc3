#include "core/effect_clip.h"

#include <algorithm>
#include <cmath>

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

std::vector<EffectTriangle> TriangulatePolygon(const EffectPolygon& polygon) {
    // Corners in positive turning order, without repeats or straight corners.
    EffectPolygon p;
    p.reserve(polygon.size());
    for (const EffectPoint& v : polygon)
        if (p.empty() || !(v == p.back())) p.push_back(v);
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (TwiceSignedArea(p) < 0) std::reverse(p.begin(), p.end());

    std::vector<EffectTriangle> out;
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
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            continue;
        }
        // A polygon that crosses itself can leave no ear: cut the corner
        // anyway rather than loop (a simple polygon always has one).
        if (++misses > n) {
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            continue;
        }
        i = (i + 1) % n;
    }
    return out;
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
