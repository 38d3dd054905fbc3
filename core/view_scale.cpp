/*
 * Maps each ViewScale to a place 0..9 and back, so stepping is an addition clamped to the ends.
 * AnchoredViewOrigin recomputes the scroll origin across a scale change. StepAccumulator and
 * WheelScrollPixels turn wheel input into whole steps and pixels.
 */
#include "core/view_scale.h"

#include <algorithm>
#include <cmath>

namespace ruvel {
namespace {

constexpr int32_t kMaxMenuZoom = 8;
constexpr int32_t kMagnifications[] = {2, 4};
constexpr int kMagnifyCount = 2;

// Places: 0 is 1/8, 7 is 1/1, 8 is 2x, 9 is 4x.
int placeOf(ViewScale s) {
    if (s.magnify > 1) {
        for (int i = 0; i < kMagnifyCount; ++i)
            if (s.magnify <= kMagnifications[i]) return kMaxMenuZoom + i;
        return kMaxMenuZoom + kMagnifyCount - 1;
    }
    // Zoom 8 is place 0 and zoom 1 is place 7. Larger zooms clamp to place 0.
    return kMaxMenuZoom - std::clamp(s.zoom, int32_t{1}, kMaxMenuZoom);
}

ViewScale scaleAt(int place) {
    if (place >= kMaxMenuZoom) return {1, kMagnifications[place - kMaxMenuZoom]};
    return {kMaxMenuZoom - place, 1};
}

}  // namespace

ViewScale StepViewScale(ViewScale from, int steps) {
    if (steps == 0) return from;
    // A fitted zoom of 12 with steps 3 spends one step reaching 1/8, then moves two places to zoom
    // 6.
    if (from.magnify <= 1 && from.zoom > kMaxMenuZoom) {
        if (steps < 0) return from;
        from = {kMaxMenuZoom, 1};
        --steps;
    }
    const int last = kMaxMenuZoom + kMagnifyCount - 1;
    return scaleAt(std::clamp(placeOf(from) + steps, 0, last));
}

int32_t AnchoredViewOrigin(double pointer, int32_t origin, ViewScale from, ViewScale to) {
    // The picture coordinate under the pointer, then the origin that puts it
    // under the pointer again at the new scale.
    const double picture = (pointer / from.magnify + origin) * from.zoom;
    // With pointer 100, origin 10, from zoom 2, and to magnify 2: picture = 220, and next =
    // floor(220 - 50 + 0.5) = 170.
    const double next = std::floor(picture / to.zoom - pointer / to.magnify + 0.5);
    if (!(next > 0)) return 0;
    return next >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(next);
}

int32_t StepAccumulator::add(double amount) {
    // With 0.7 pending, adding -0.2 leaves -0.2 pending and returns 0.
    if ((pending_ > 0 && amount < 0) || (pending_ < 0 && amount > 0)) pending_ = 0;
    pending_ += amount;
    // Truncation toward zero turns -1.5 pending into -1 returned and -0.5 kept.
    const double whole = std::trunc(pending_);
    pending_ -= whole;
    return static_cast<int32_t>(whole);
}

double WheelScrollPixels(int angleDelta, int pixelDelta) {
    if (pixelDelta != 0) return pixelDelta;
    // An angle delta of 240, two notches, scrolls 96 pixels.
    return angleDelta / 120.0 * kWheelNotchPixels;
}

}  // namespace ruvel
