// The geometry of shaping an effect with the pointer: the effect a drag
// makes, the handles an effect shows and what dragging each one changes,
// which effect a click hits, and the guide drawn over the view. All in
// picture pixels and effect degrees (coordinates.h).
//
// Handles. Radial: the centre (moves the effect), one on each of the
// ellipse's axes (SideX at rx along the rotation, SideY at ry across it),
// and the rotation handle beyond SideX. Parallel: the centre, SideX at the
// end of the guide's long side (half rectWidth along the direction), SideY
// on its short side (half rectHeight across), and the rotation handle
// beyond SideX, which turns the direction.
//
// Values a drag gives are rounded so that they read well in a file: the
// centre and the sizes to whole pixels, angles to tenths of a degree; each
// is held within its valid range and the centre on the picture.
#pragma once

#include <array>
#include <cstdint>

#include "core/coordinates.h"
#include "core/effect.h"
#include "core/preview_shapes.h"

namespace ruvel {

enum class EffectHandle : uint8_t { None, Centre, SideX, SideY, Rotation };

struct HandlePlace {
    EffectHandle handle;
    PointD at;
};

// The picture the effect is shaped on, and the view's factor: handles keep
// their size and distance on the screen whatever the factor.
struct ShapingFrame {
    int32_t width = 0, height = 0;
    int32_t zoom = 1;
    // Box pixels: how near a handle the pointer must be, and how far beyond
    // SideX the rotation handle sits.
    static constexpr double kGrip = 6;
    static constexpr double kRotationReach = 24;
    double grip() const { return kGrip * zoom; }
    double rotationReach() const { return kRotationReach * zoom; }
};

// The four handles of an effect (it must have a centre).
std::array<HandlePlace, 4> EffectHandlePlaces(const Effect& e, const ShapingFrame& frame);
// The handle under p, or None; the rotation and side handles win over the
// centre when they overlap (a small guide).
EffectHandle HandleAt(const Effect& e, PointD p, const ShapingFrame& frame);
// True when p lies inside the effect's guide or within the grip of its
// centre: a click there selects it.
bool EffectHit(const Effect& e, PointD p, const ShapingFrame& frame);

// A new effect from a drag from `press` to `release`, its other parameters
// from `base`. Radial: press is the centre, the drag's width and height are
// the radii (Shift: a circle through the release point), no rotation.
// Parallel: the guide spans the drag, which gives the direction; its height
// is half its length (Shift: the direction snapped to 45 degrees).
Effect EffectFromDrag(EffectKind kind, const Effect& base, PointD press, PointD release, bool shift,
                      const ShapingFrame& frame);

// `start` with handle h dragged from `from` to `to`. Shift with a radial
// side handle makes the guide a circle of that radius.
Effect DragHandle(const Effect& start, EffectHandle h, PointD from, PointD to, bool shift,
                  const ShapingFrame& frame);

// The guide (the ellipse, or the rotated rectangle) and, for the selected
// effect, its handles, with `active` drawn as being dragged.
PreviewShapes EffectGuideShapes(const Effect& e, bool selected, EffectHandle active,
                                const ShapingFrame& frame);

}  // namespace ruvel
