// Shaping an effect with the pointer: handles, hits, drags and the guide.
#include "core/effect_handles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ruvel {
namespace {

// The largest radius or side a drag can give; radius() and side() clamp to it.
constexpr double kSizeLimit = 100000;
// Corners of the polygon that stands in for the ellipse guide: 72 points, one every 5 degrees of
// the parameter.
constexpr int kEllipseSteps = 72;

double whole(double v) {
    return std::nearbyint(v);
}

// Rounds to one decimal: 37.46 becomes 374.6, then 375, then 37.5.
double tenth(double degrees) {
    return std::nearbyint(degrees * 10) / 10;
}

// Moves p by k times d; with a unit axis for d, k is a distance in picture pixels.
PointD plus(PointD p, PointD d, double k) {
    return {p.x + d.x * k, p.y + d.y * k};
}

double dot(PointD a, PointD b) {
    return a.x * b.x + a.y * b.y;
}

PointD minus(PointD a, PointD b) {
    return {a.x - b.x, a.y - b.y};
}

// The effect's own axes on the screen: u along its rotation (radial) or
// direction (parallel), v a quarter turn clockwise from it.
struct Axes {
    PointD u, v;
};

double axisAngle(const Effect& e) {
    return e.kind == EffectKind::Radial ? e.ellipseRotation : e.direction;
}

// u = (cos, sin) and v = (-sin, cos) are perpendicular unit vectors, so a dot product with either
// gives a signed distance along that axis.
Axes axesOf(double degrees) {
    const double a = EffectRadians(degrees);
    const double c = std::cos(a), s = std::sin(a);
    return {{c, s}, {-s, c}};
}

PointD centreOf(const Effect& e) {
    return {e.centre.x, e.centre.y};
}

// Rounds to whole pixels, then clamps into the picture, capped at 32767. The max with 0 keeps
// clamp's low bound at or below its high bound even for a zero-sized frame, where width - 1 is -1.
// Example: x = -3.4 rounds to -3 and clamps to 0.
EffectPoint onPicture(PointD p, const ShapingFrame& f) {
    const double right = std::min<double>(f.width - 1, 32767);
    const double bottom = std::min<double>(f.height - 1, 32767);
    return {std::clamp(whole(p.x), 0.0, std::max(right, 0.0)),
            std::clamp(whole(p.y), 0.0, std::max(bottom, 0.0))};
}

// A radius may be 0, but side() keeps a rectangle side at least 1 pixel.
double radius(double v) {
    return std::clamp(whole(v), 0.0, kSizeLimit);
}

double side(double v) {
    return std::clamp(whole(v), 1.0, kSizeLimit);
}

double pointerDegrees(PointD from, PointD to) {
    return EffectDegrees(std::atan2(to.y - from.y, to.x - from.x));
}

// The along-axis half length that SideX marks, and the across one of SideY.
double halfAlong(const Effect& e) {
    return e.kind == EffectKind::Radial ? e.ellipseRx : e.rectWidth / 2;
}
double halfAcross(const Effect& e) {
    return e.kind == EffectKind::Radial ? e.ellipseRy : e.rectHeight / 2;
}

}  // namespace

// The order is fixed as Centre, SideX, SideY, Rotation; EffectGuideShapes reads places[1] and
// places[3] by it. Rotation lies on the same u axis as SideX, rotationReach further out, and that
// reach grows with zoom.
std::array<HandlePlace, 4> EffectHandlePlaces(const Effect& e, const ShapingFrame& frame) {
    const PointD c = centreOf(e);
    const Axes a = axesOf(axisAngle(e));
    return {{{EffectHandle::Centre, c},
             {EffectHandle::SideX, plus(c, a.u, halfAlong(e))},
             {EffectHandle::SideY, plus(c, a.v, halfAcross(e))},
             {EffectHandle::Rotation, plus(c, a.u, halfAlong(e) + frame.rotationReach())}}};
}

EffectHandle HandleAt(const Effect& e, PointD p, const ShapingFrame& frame) {
    const std::array<HandlePlace, 4> places = EffectHandlePlaces(e, frame);
    // Handles are tried in this priority, not by distance: the first within grip wins. On a tiny
    // ellipse where the centre and SideX both lie in reach, SideX is returned, so the guide can
    // still be resized.
    for (const EffectHandle h :
         {EffectHandle::Rotation, EffectHandle::SideX, EffectHandle::SideY, EffectHandle::Centre}) {
        for (const HandlePlace& place : places) {
            if (place.handle != h) continue;
            if (std::hypot(p.x - place.at.x, p.y - place.at.y) <= frame.grip()) return h;
        }
    }
    return EffectHandle::None;
}

// The offset from the centre is projected onto the effect's own axes, so a rotated guide is tested
// in its own frame. A point within grip of the centre hits even when the effect has zero size.
bool EffectHit(const Effect& e, PointD p, const ShapingFrame& frame) {
    const PointD c = centreOf(e);
    const PointD d = minus(p, c);
    if (std::hypot(d.x, d.y) <= frame.grip()) return true;
    const Axes a = axesOf(axisAngle(e));
    const double along = dot(d, a.u), across = dot(d, a.v);
    const double ra = halfAlong(e), rb = halfAcross(e);
    // Returns before dividing by a zero radius or half side.
    if (ra <= 0 || rb <= 0) return false;
    if (e.kind == EffectKind::Radial)
        return (along / ra) * (along / ra) + (across / rb) * (across / rb) <= 1;
    return std::abs(along) <= ra && std::abs(across) <= rb;
}

// Radial: rotation is reset to 0, so the radii are the drag's plain x and y extents. With Shift, a
// drag of (3, 4) gives a circle of radius 5. Parallel: a drag from (0, 0) to (40, 30) gives centre
// (20, 15), length 50, width 50 and height 25. A zero-length drag gives 1 by 1.
Effect EffectFromDrag(EffectKind kind, const Effect& base, PointD press, PointD release, bool shift,
                      const ShapingFrame& frame) {
    Effect e = base;
    e.kind = kind;
    e.hasCentre = true;
    const double dx = release.x - press.x, dy = release.y - press.y;
    if (kind == EffectKind::Radial) {
        e.centre = onPicture(press, frame);
        if (shift) {
            e.ellipseRx = e.ellipseRy = radius(std::hypot(dx, dy));
        } else {
            e.ellipseRx = radius(std::abs(dx));
            e.ellipseRy = radius(std::abs(dy));
        }
        e.ellipseRotation = 0;
        return e;
    }
    e.centre = onPicture({(press.x + release.x) / 2, (press.y + release.y) / 2}, frame);
    const double length = std::hypot(dx, dy);
    double degrees = pointerDegrees(press, release);
    // Snaps to a multiple of 45 before the rounding to a tenth.
    if (shift) degrees = std::nearbyint(degrees / 45) * 45;
    e.direction = tenth(degrees);
    e.rectWidth = side(length);
    e.rectHeight = side(length / 2);
    return e;
}

// Works from `start` each time, never from the previous result, so repeated calls during one drag
// do not pile up errors. Side handles use where the pointer is, projected on the axis from the
// centre, and ignore `from`. A rectangle doubles that distance because its handle sits at half a
// side: 30 pixels along u gives width 60.
Effect DragHandle(const Effect& start, EffectHandle h, PointD from, PointD to, bool shift,
                  const ShapingFrame& frame) {
    Effect e = start;
    const PointD c = centreOf(start);
    const Axes a = axesOf(axisAngle(start));
    const PointD d = minus(to, c);
    const bool radial = start.kind == EffectKind::Radial;
    switch (h) {
        case EffectHandle::Centre:
            // Moves the centre by the pointer's offset, so the grab need not be exactly on the
            // centre.
            e.centre = onPicture({c.x + to.x - from.x, c.y + to.y - from.y}, frame);
            break;
        case EffectHandle::SideX:
            if (radial) {
                e.ellipseRx = radius(std::abs(dot(d, a.u)));
                if (shift) e.ellipseRy = e.ellipseRx;
            } else {
                e.rectWidth = side(2 * std::abs(dot(d, a.u)));
            }
            break;
        case EffectHandle::SideY:
            if (radial) {
                e.ellipseRy = radius(std::abs(dot(d, a.v)));
                if (shift) e.ellipseRx = e.ellipseRy;
            } else {
                e.rectHeight = side(2 * std::abs(dot(d, a.v)));
            }
            break;
        case EffectHandle::Rotation: {
            double degrees = pointerDegrees(c, to);
            if (shift) degrees = std::nearbyint(degrees / 45) * 45;
            (radial ? e.ellipseRotation : e.direction) = tenth(degrees);
            break;
        }
        case EffectHandle::None:
            break;
    }
    return e;
}

// Output order: the parallel direction line, then the outline, then, only when selected, the
// rotation stalk and the four handles. The ellipse points are c + rx·cos t·u + ry·sin t·v; the
// rectangle corners go round the signs (-,-), (+,-), (+,+), (-,+) in the effect's frame.
PreviewShapes EffectGuideShapes(const Effect& e, bool selected, EffectHandle active,
                                const ShapingFrame& frame) {
    PreviewShapes out;
    const PointD c = centreOf(e);
    const Axes a = axesOf(axisAngle(e));
    PreviewShape guide{PreviewShape::Kind::Outline, {}, selected};
    if (e.kind == EffectKind::Radial) {
        for (int i = 0; i < kEllipseSteps; ++i) {
            const double t = 2 * kPi * i / kEllipseSteps;
            guide.points.push_back(
                plus(plus(c, a.u, e.ellipseRx * std::cos(t)), a.v, e.ellipseRy * std::sin(t)));
        }
    } else {
        const double w = e.rectWidth / 2, h = e.rectHeight / 2;
        for (const auto& [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            guide.points.push_back(plus(plus(c, a.u, su * w), a.v, sv * h));
        // The direction the lines run: from the centre to the far side.
        out.push_back({PreviewShape::Kind::Line, {c, plus(c, a.u, w)}, selected});
    }
    out.push_back(std::move(guide));
    if (!selected) return out;
    const std::array<HandlePlace, 4> places = EffectHandlePlaces(e, frame);
    // The rotation handle hangs on a stalk from SideX.
    out.push_back({PreviewShape::Kind::Line, {places[1].at, places[3].at}, false});
    for (const HandlePlace& p : places)
        out.push_back({PreviewShape::Kind::Handle, {p.at}, p.handle == active});
    return out;
}

}  // namespace ruvel
