#include "core/effect_panel.h"

#include <cmath>
#include <utility>
#include <vector>

namespace ruvel {

namespace {

// The eight neighbours, clockwise on the screen (rows down) from east.
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

int directionOf(int dx, int dy) {
    for (int k = 0; k < 8; ++k)
        if (kDx[k] == dx && kDy[k] == dy) return k;
    return 0;
}

// Marks the 4-connected light region holding (x, y), a run of a row at a time.
std::vector<uint8_t> fillRegion(const uint8_t* grey, int32_t width, int32_t height, int32_t x,
                                int32_t y, int threshold) {
    std::vector<uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                              0);
    auto light = [&](int32_t px, int32_t py) {
        const std::size_t i = static_cast<std::size_t>(py) * width + px;
        return mask[i] == 0 && grey[i] >= threshold;
    };
    std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (!light(sx, sy)) continue;
        int32_t left = sx, right = sx;
        while (left > 0 && light(left - 1, sy)) --left;
        while (right + 1 < width && light(right + 1, sy)) ++right;
        uint8_t* row = mask.data() + static_cast<std::size_t>(sy) * width;
        for (int32_t px = left; px <= right; ++px) row[px] = 1;
        for (const int32_t ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool inRun = false;
            for (int32_t px = left; px <= right; ++px) {
                const bool l = light(px, ny);
                if (l && !inRun) stack.push_back({px, ny});
                inRun = l;
            }
        }
    }
    return mask;
}

double distanceToSegment(const EffectPoint& p, const EffectPoint& a, const EffectPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Marks the corners to keep between first and last (both kept).
void simplifyOpen(const EffectPolygon& p, std::size_t first, std::size_t last, double tolerance,
                  std::vector<uint8_t>& keep) {
    std::vector<std::pair<std::size_t, std::size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1) continue;
        double worst = -1;
        std::size_t at = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = distanceToSegment(p[i], p[a], p[b % p.size()]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
}

}  // namespace

EffectPolygon SimplifyClosedOutline(const EffectPolygon& outline, double tolerance) {
    const std::size_t n = outline.size();
    if (n <= 3) return outline;
    // Split the ring at its first corner and the corner farthest from it.
    std::size_t far = 0;
    double best = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const double d = std::hypot(outline[i].x - outline[0].x, outline[i].y - outline[0].y);
        if (d > best) {
            best = d;
            far = i;
        }
    }
    std::vector<uint8_t> keep(n, 0);
    keep[0] = keep[far] = 1;
    simplifyOpen(outline, 0, far, tolerance, keep);
    simplifyOpen(outline, far, n, tolerance, keep);  // index n is corner 0 again
    EffectPolygon out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(outline[i]);
    return out;
}

EffectPolygon FindPanel(const uint8_t* grey, int32_t width, int32_t height, int32_t x, int32_t y,
                        int threshold) {
    if (grey == nullptr || x < 0 || y < 0 || x >= width || y >= height) return {};
    if (grey[static_cast<std::size_t>(y) * width + x] < threshold) return {};
    const std::vector<uint8_t> mask = fillRegion(grey, width, height, x, y, threshold);
    auto inside = [&](int32_t px, int32_t py) {
        return px >= 0 && py >= 0 && px < width && py < height &&
               mask[static_cast<std::size_t>(py) * width + px] != 0;
    };
    // The first pixel of the region in row order: nothing of the region lies
    // above it or to its left, so its west neighbour is outside.
    int32_t sx = -1, sy = -1;
    for (int32_t py = 0; py < height && sx < 0; ++py)
        for (int32_t px = 0; px < width; ++px)
            if (mask[static_cast<std::size_t>(py) * width + px] != 0) {
                sx = px;
                sy = py;
                break;
            }

    // Moore-neighbour tracing, clockwise on the screen, until the start is
    // entered again from the same outside neighbour.
    EffectPolygon outline{{double(sx), double(sy)}};
    int32_t px = sx, py = sy;
    int back = 4;  // direction of the last outside neighbour looked at (west)
    const int startBack = back;
    const std::size_t limit = mask.size() * 4 + 16;
    for (std::size_t steps = 0; steps < limit; ++steps) {
        int found = -1;
        const int from = back;
        for (int k = 1; k <= 8; ++k) {
            const int d = (from + k) % 8;
            if (inside(px + kDx[d], py + kDy[d])) {
                found = d;
                break;
            }
            back = d;
        }
        if (found < 0) break;  // a single pixel
        const int32_t nx = px + kDx[found], ny = py + kDy[found];
        // The outside neighbour last looked at, seen from the new pixel.
        const int nextBack = directionOf(px + kDx[back] - nx, py + kDy[back] - ny);
        px = nx;
        py = ny;
        back = nextBack;
        // Back at the start from the same outside neighbour: the ring is
        // closed (from another side it goes on, through a one-pixel neck).
        if (px == sx && py == sy && back == startBack) break;
        outline.push_back({double(px), double(py)});
    }
    while (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
    return SimplifyClosedOutline(outline, 1.0);
}

}  // namespace ruvel
