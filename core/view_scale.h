// The scales the view steps through with Ctrl+wheel: the reduced views 1/8
// to 1/1 (the picture reduced by `zoom`, the Display menu's factors) and the
// magnified views 2x and 4x (the 1/1 view shown with each view pixel as a
// magnify x magnify block on the box). No widget.
#pragma once

#include <cstdint>

namespace ruvel {

// Exactly one of the two is above 1, or both are 1.
struct ViewScale {
    int32_t zoom = 1;     // reduction: one view pixel per zoom x zoom picture pixels
    int32_t magnify = 1;  // magnification of the 1/1 view: 1, 2 or 4
    bool operator==(const ViewScale&) const = default;
};

// `steps` places along 1/8, 1/7, ..., 1/2, 1/1, 2x, 4x; positive steps look
// closer. The ends hold. A fitted factor beyond 8 steps closer to 1/8 first
// and stays where it is when asked to go further.
ViewScale StepViewScale(ViewScale from, int steps);

// The view origin (view pixels, at scale `to`) that keeps the picture point
// under the pointer where it is. pointer: the pointer on the box, in box
// pixels from its left (or top) edge; origin: the view origin at `from`.
// Not below 0; the scroll range clamps the other end.
int32_t AnchoredViewOrigin(double pointer, int32_t origin, ViewScale from, ViewScale to);

// Collects wheel and drag amounts that come in fractions (high-resolution
// wheels and touchpads send many small deltas) and hands out whole units,
// keeping the rest for the next event. A change of direction drops the rest,
// so a reversal responds at once.
class StepAccumulator {
public:
    // Adds `amount` units; returns the whole units completed, toward zero.
    int32_t add(double amount);
    void reset() { pending_ = 0; }
    double pending() const { return pending_; }

private:
    double pending_ = 0;
};

// A wheel notch (120 eighths of a degree) scrolls this many box pixels.
inline constexpr int kWheelNotchPixels = 48;

// Box pixels a wheel event scrolls: its pixel delta when the device gives
// one (touchpads), else its angle delta at kWheelNotchPixels per notch.
double WheelScrollPixels(int angleDelta, int pixelDelta);

}  // namespace ruvel
