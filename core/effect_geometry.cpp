#include "core/effect_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/effect_panel.h"
#include "core/effect_random.h"
#include "core/numeric.h"

namespace ruvel {

namespace {

constexpr double kDegree = kEffectDegree;

// The random channels of a line.
enum Channel : uint32_t { kSpacing = 0, kWidth = 1, kStart = 2 };

// Line i's place across the effect (an angle in degrees for radial lines, a
// distance across the guide for parallel ones): groups of bundleSize lines
// spread evenly over `span` starting at `from`, the lines of a group
// `tightness` mean spacings apart, each moved by up to spacingJitter mean
// spacings.
double placeOf(const Effect& e, int32_t i, double from, double span) {
    const int32_t n = std::max<int32_t>(1, e.bundleSize);
    const int32_t groups = (e.count + n - 1) / n;
    const int32_t g = i / n, k = i % n;
    const int32_t inGroup = g == groups - 1 ? e.count - g * n : n;
    const double spacing = span / e.count;
    const double groupCentre = from + (g + 0.5) * span / groups;
    const double jitter = (2 * EffectRandom(e.seed, static_cast<uint32_t>(i), kSpacing) - 1) *
                          e.spacingJitter * spacing;
    return groupCentre + (k - (inGroup - 1) / 2.0) * e.bundleTightness * spacing + jitter;
}

double widthOf(const Effect& e, int32_t i) {
    const double r = EffectRandom(e.seed, static_cast<uint32_t>(i), kWidth);
    return std::max(0.0, e.width * (1 + e.widthJitter * (2 * r - 1)));
}

double startShare(const Effect& e, int32_t i) {
    return EffectRandom(e.seed, static_cast<uint32_t>(i), kStart) * e.startJitter;
}

// A line from its point at `s` to its end at `end` along unit direction d
// through `origin`: pointed at s, `w` wide at the end, or, with outerTaper,
// widest at (1 - outerTaper / 2) of its length and pointed at both ends.
EffectPolygon outline(const Effect& e, EffectPoint origin, double dx, double dy, double s,
                      double end, double w) {
    const double nx = -dy, ny = dx, h = w / 2;
    auto at = [&](double t, double side) {
        return EffectPoint{origin.x + dx * t + nx * side, origin.y + dy * t + ny * side};
    };
    if (e.outerTaper <= 0) return {at(s, 0), at(end, h), at(end, -h)};
    const double widest = s + (1 - e.outerTaper / 2) * (end - s);
    return {at(s, 0), at(widest, h), at(end, 0), at(widest, -h)};
}

// Distance along the ray from (cx, cy) in direction (dx, dy) at which it
// leaves the box; 0 or less when it never lies inside it ahead.
double exitDistance(double cx, double cy, double dx, double dy, double x0, double y0, double x1,
                    double y1) {
    double enter = -INFINITY, leave = INFINITY;
    const double o[2] = {cx, cy}, d[2] = {dx, dy}, lo[2] = {x0, y0}, hi[2] = {x1, y1};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-12) {
            if (o[k] < lo[k] || o[k] > hi[k]) return 0;
            continue;
        }
        double a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    return leave >= enter ? leave : 0;
}

// The distance from the centre to the ellipse guide along direction (dx, dy).
double guideDistance(const Effect& e, double dx, double dy) {
    if (e.ellipseRx <= 0 || e.ellipseRy <= 0) return 0;
    const double c = std::cos(e.ellipseRotation * kDegree),
                 s = std::sin(e.ellipseRotation * kDegree);
    const double lx = dx * c + dy * s, ly = -dx * s + dy * c;
    const double q =
        (lx / e.ellipseRx) * (lx / e.ellipseRx) + (ly / e.ellipseRy) * (ly / e.ellipseRy);
    return 1 / std::sqrt(q);
}

// The box a radial line runs out of: the page's pixels, or the clip's
// bounding box inside it, so lines reach their full width where they are cut.
void outerBox(const EffectRegion& region, const Effect& e, int32_t width, int32_t height,
              double box[4]) {
    box[0] = -0.5;
    box[1] = -0.5;
    box[2] = width - 0.5;
    box[3] = height - 0.5;
    if (e.clip == EffectClip::None) return;
    double x0 = region.x0, y0 = region.y0, x1 = region.x1, y1 = region.y1;
    if (region.polygon && !region.polygon->empty()) {
        x0 = region.polygon->box().x0;
        y0 = region.polygon->box().y0;
        x1 = region.polygon->box().x1;
        y1 = region.polygon->box().y1;
    }
    box[0] = std::max(box[0], x0);
    box[1] = std::max(box[1], y0);
    box[2] = std::min(box[2], x1);
    box[3] = std::min(box[3], y1);
}

}  // namespace

std::optional<EffectError> ResolveEffect(const Effect& effect, const EffectPage& page,
                                         Effect& resolved) {
    resolved = effect;
    if (!resolved.hasCentre) {
        if (!page.centre)
            return EffectError{"centre", "[x, y] in the picture (or the page's centre mark)"};
        resolved.centre = *page.centre;
        resolved.hasCentre = true;
    }
    const EffectPoint c = resolved.centre;
    if (!(c.x >= 0 && c.y >= 0 && c.x <= page.width - 1 && c.y <= page.height - 1))
        return EffectError{"centre", "[x, y] within the picture, x 0 to " +
                                         std::to_string(page.width - 1) + ", y 0 to " +
                                         std::to_string(page.height - 1)};
    if (resolved.clip == EffectClip::Panel) {
        if (page.grey == nullptr) return EffectError{"clip", "\"panel\" needs the picture"};
        const std::optional<PanelStart> start = FindPanelStart(
            page.grey, page.width, page.height, CLng(c.x), CLng(c.y), kPanelThreshold);
        EffectPolygon panel;
        if (start)
            panel =
                FindPanel(page.grey, page.width, page.height, start->x, start->y, kPanelThreshold);
        if (panel.size() < 3)
            return EffectError{"clip", "\"panel\": no light region around the centre"};
        resolved.clip = EffectClip::Polygon;
        resolved.clipPolygon = std::move(panel);
    }
    return std::nullopt;
}

EffectRegion EffectClipRegion(const Effect& e, int32_t width, int32_t height) {
    EffectRegion r{-2.0, -2.0, width + 1.0, height + 1.0, std::nullopt};
    if (e.clip == EffectClip::Rect) {
        // Whole pixels, so a corner cut on the box's edge rounds onto it.
        r.x0 = std::max(r.x0, std::ceil(e.clipX));
        r.y0 = std::max(r.y0, std::ceil(e.clipY));
        r.x1 = std::min(r.x1, std::floor(e.clipX + e.clipWidth - 1));
        r.y1 = std::min(r.y1, std::floor(e.clipY + e.clipHeight - 1));
    } else if (e.clip == EffectClip::Polygon) {
        r.polygon.emplace(e.clipPolygon);
    }
    return r;
}

namespace {

std::vector<EffectPolygon> outlinesIn(const Effect& e, const EffectRegion& region, int32_t width,
                                      int32_t height) {
    std::vector<EffectPolygon> lines(static_cast<std::size_t>(std::max(0, e.count)));
    if (e.count < 1) return lines;
    const EffectPoint c = e.centre;
    if (e.kind == EffectKind::Parallel) {
        const double dx = std::cos(e.direction * kDegree), dy = std::sin(e.direction * kDegree);
        const double half = e.rectWidth / 2;
        for (int32_t i = 0; i < e.count; ++i) {
            const double across = placeOf(e, i, -e.rectHeight / 2, e.rectHeight);
            const EffectPoint origin{c.x - dy * across, c.y + dx * across};
            const double s = -half + startShare(e, i) * e.rectWidth;
            if (half - s <= 0) continue;
            lines[static_cast<std::size_t>(i)] = outline(e, origin, dx, dy, s, half, widthOf(e, i));
        }
        return lines;
    }
    double from = 0, span = 360;
    if (e.hasArc) {
        from = e.arcFrom;
        span = std::fmod(e.arcTo - e.arcFrom, 360.0);
        if (span <= 0) span += 360;
    }
    double box[4];
    outerBox(region, e, width, height, box);
    for (int32_t i = 0; i < e.count; ++i) {
        const double angle = placeOf(e, i, from, span) * kDegree;
        const double dx = std::cos(angle), dy = std::sin(angle);
        const double w = widthOf(e, i);
        const double inner = guideDistance(e, dx, dy);
        const double leave = exitDistance(c.x, c.y, dx, dy, box[0], box[1], box[2], box[3]);
        if (leave <= inner) continue;  // the guide reaches past the page here
        const double end = leave + w;
        const double s = inner + startShare(e, i) * (end - inner);
        lines[static_cast<std::size_t>(i)] = outline(e, c, dx, dy, s, end, w);
    }
    return lines;
}

}  // namespace

std::vector<EffectPolygon> EffectOutlines(const Effect& e, int32_t width, int32_t height) {
    if (e.kind == EffectKind::Parallel) return outlinesIn(e, {}, width, height);  // no box needed
    return outlinesIn(e, EffectClipRegion(e, width, height), width, height);
}

EffectLines BuildEffectLines(const Effect& e, int32_t width, int32_t height) {
    EffectLines out;
    EffectRegion region = EffectClipRegion(e, width, height);
    const std::vector<EffectPolygon> outlines = outlinesIn(e, region, width, height);
    if (e.clip == EffectClip::Rect)
        out.clip = {{region.x0, region.y0},
                    {region.x1, region.y0},
                    {region.x1, region.y1},
                    {region.x0, region.y1}};
    else if (e.clip == EffectClip::Polygon)
        out.clip = e.clipPolygon;
    out.lineEnds.reserve(outlines.size());
    out.corners.reserve(outlines.size() * 12);
    EffectPolygon piece;
    for (const EffectPolygon& line : outlines) {
        piece = line;
        if (piece.size() >= 3) ClipPolygonToBox(piece, region.x0, region.y0, region.x1, region.y1);
        if (piece.size() >= 3) {
            if (!region.polygon) {
                AppendPieceTriangles(piece, out.corners);
            } else {
                region.polygon->cut(piece, [&out](const EffectPolygon& cut) {
                    AppendPieceTriangles(cut, out.corners);
                });
            }
        }
        out.lineEnds.push_back(out.triangleCount());
    }
    return out;
}

}  // namespace ruvel
