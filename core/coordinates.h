// The coordinate conventions, written once, and the conversions between
// them. Every boundary between two conventions converts through this file.
//
//   picture  x right, y (rows) DOWNWARD from the top row's pixel centres;
//            angles in radians, measured from +x toward +y, which on the
//            screen is CLOCKWISE. The stroke store, geometry.h, the pointer
//            and the overlay work here.
//   effect   picture pixels as above; angles in DEGREES, CLOCKWISE from +x
//            as seen on the screen (the same turning sense as picture
//            radians): an effect's rotation, direction and arc.
//   engine   x right, rows UPWARD from the bottom row (engine row =
//            height - 1 - picture row); angles in degrees COUNTER-CLOCKWISE
//            as seen on the screen (RVSearchAngleLine, the automatic run).
//   view     engine images reduced by the factor z: a picture point lands
//            on (x / z, EngineRow(y) / z), each rounded half to even.
//   box      the picture box: view pixels less the view's scroll origin,
//            rows DOWNWARD (box = picture / z - origin; back: (box +
//            origin) * z). Document::PictureToScreenX/Y and
//            ScreenToPictureX/Y convert for the overlay; PictureToBox below
//            for the preview shapes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/numeric.h"

namespace ruvel {

// The engine row of picture row y in a picture `height` rows tall, and the
// picture row of engine row y (the map is its own inverse). Exact for every
// coordinate a document holds; only beyond int32 the end is held.
inline int32_t EngineRow(int32_t height, int32_t y) {
    const int64_t row = int64_t{height} - 1 - y;
    return static_cast<int32_t>(std::clamp<int64_t>(row, INT32_MIN, INT32_MAX));
}

// A picture direction (radians, clockwise on the screen) as the engine's
// degrees (counter-clockwise on the screen), in single precision as the
// engine takes it.
inline float EngineDegrees(float pictureRadians) {
    return CSng(static_cast<double>(pictureRadians) * -180 / kPi);
}

// An effect angle (degrees, clockwise on the screen) in picture radians.
inline constexpr double kEffectDegree = kPi / 180.0;
inline double EffectRadians(double degrees) {
    return degrees * kEffectDegree;
}
// And back.
inline double EffectDegrees(double radians) {
    return radians / kEffectDegree;
}

// A point with fractional coordinates, in whichever convention its use
// names (picture or box).
struct PointD {
    double x = 0, y = 0;
    friend bool operator==(const PointD&, const PointD&) = default;
};

// A picture point on the picture box at view factor `zoom` with the view
// scrolled to (originX, originY), unrounded (preview shapes are drawn with
// sub-pixel ends), and back.
inline PointD PictureToBox(PointD p, int32_t zoom, int32_t originX, int32_t originY) {
    return {p.x / zoom - originX, p.y / zoom - originY};
}
inline PointD BoxToPicture(PointD b, int32_t zoom, int32_t originX, int32_t originY) {
    return {(b.x + originX) * zoom, (b.y + originY) * zoom};
}

}  // namespace ruvel
