// The distance from a point to a polygon's outline (its closing side too),
// for tests that allow a pixel's play around an outline. Header only.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/effect_clip.h"

namespace ruvel::testing {

inline double DistanceToOutline(const EffectPolygon& polygon, double x, double y) {
    double best = 1e300;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const EffectPoint& a = polygon[k];
        const EffectPoint& b = polygon[(k + 1) % polygon.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return best;
}

}  // namespace ruvel::testing
