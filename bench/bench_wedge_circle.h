// The engine benchmarks' fill case: a full circle of thin wedges from the
// page's centre to its border.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

struct Triangle {
    int32_t x[3], y[3];
};

// `count` wedges of 360 / count degrees each, from the centre of a width x
// height page to where their sides meet the page's border.
inline std::vector<Triangle> WedgeCircle(int32_t width, int32_t height, int count) {
    const int32_t cx = width / 2, cy = height / 2;
    const auto borderPoint = [&](double a, int32_t& x, int32_t& y) {
        const double dx = std::cos(a), dy = std::sin(a);
        double t = 1e30;
        if (dx > 1e-12) t = std::min(t, (width - 1 - cx) / dx);
        if (dx < -1e-12) t = std::min(t, -cx / dx);
        if (dy > 1e-12) t = std::min(t, (height - 1 - cy) / dy);
        if (dy < -1e-12) t = std::min(t, -cy / dy);
        x = static_cast<int32_t>(std::lround(cx + t * dx));
        y = static_cast<int32_t>(std::lround(cy + t * dy));
    };
    const double step = 2 * M_PI / count;
    std::vector<Triangle> v;
    for (int i = 0; i < count; ++i) {
        Triangle t{{cx, 0, 0}, {cy, 0, 0}};
        borderPoint(i * step, t.x[1], t.y[1]);
        borderPoint((i + 1) * step, t.x[2], t.y[2]);
        v.push_back(t);
    }
    return v;
}

}  // namespace bench
