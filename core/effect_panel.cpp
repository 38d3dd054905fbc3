#include "core/effect_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ruvel {

namespace {

// A panel whose outline needs more corners than this (after straight runs
// are merged) is no panel but a maze of light pixels: not found.
constexpr std::size_t kMaxOutlineCorners = 200000;
// Distance evaluations the simplification may spend before it gives up (a
// few hundred milliseconds at most).
constexpr std::size_t kSimplifyBudget = 60000000;

// The light region holding the start pixel, marked on a page-sized mask,
// and its first pixel in row order (nothing of the region lies above it or
// to its left).
struct Region {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> cells;  // 1 inside
    int32_t firstX = 0, firstY = 0;
    bool inside(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               cells[static_cast<std::size_t>(y) * width + x] != 0;
    }
};

int32_t findRoot(std::vector<int32_t>& parent, int32_t i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        int32_t& up = parent[static_cast<std::size_t>(i)];
        up = parent[static_cast<std::size_t>(up)];
        i = up;
    }
    return i;
}

// The region by its runs: every row's runs of light pixels, each joined to
// the runs of the row above it overlaps (4-connected), then the runs joined
// to the start pixel's run marked. One pass over the page, whatever the
// region's shape (a flood fill looks at each pixel of a speckled page three
// times).
Region fillRegion(const uint8_t* grey, int32_t width, int32_t height, int32_t x, int32_t y,
                  int threshold) {
    struct Run {
        int32_t first, last;  // inclusive columns
    };
    std::vector<Run> runs;
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(height) + 1, 0);
    std::vector<int32_t> parent;
    int32_t startRun = -1;
    for (int32_t py = 0; py < height; ++py) {
        rowStart[static_cast<std::size_t>(py)] = runs.size();
        const uint8_t* row = grey + static_cast<std::size_t>(py) * width;
        for (int32_t px = 0; px < width;) {
            if (row[px] < threshold) {
                ++px;
                continue;
            }
            const int32_t first = px;
            while (px < width && row[px] >= threshold) ++px;
            if (py == y && first <= x && x < px) startRun = static_cast<int32_t>(runs.size());
            runs.push_back({first, px - 1});
        }
    }
    rowStart[static_cast<std::size_t>(height)] = runs.size();
    parent.resize(runs.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int32_t>(i);
    for (int32_t py = 1; py < height; ++py) {
        std::size_t above = rowStart[static_cast<std::size_t>(py) - 1];
        const std::size_t aboveEnd = rowStart[static_cast<std::size_t>(py)];
        const std::size_t end = rowStart[static_cast<std::size_t>(py) + 1];
        for (std::size_t i = aboveEnd; i < end; ++i) {
            while (above < aboveEnd && runs[above].last < runs[i].first) ++above;
            for (std::size_t k = above; k < aboveEnd && runs[k].first <= runs[i].last; ++k) {
                const int32_t a = findRoot(parent, static_cast<int32_t>(i));
                const int32_t b = findRoot(parent, static_cast<int32_t>(k));
                if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
    }

    Region region{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0),
                  x, y};
    const int32_t root = findRoot(parent, startRun);
    bool first = true;
    for (int32_t py = 0; py < height; ++py)
        for (std::size_t i = rowStart[static_cast<std::size_t>(py)];
             i < rowStart[static_cast<std::size_t>(py) + 1]; ++i) {
            if (findRoot(parent, static_cast<int32_t>(i)) != root) continue;
            uint8_t* row = region.cells.data() + static_cast<std::size_t>(py) * width;
            std::fill(row + runs[i].first, row + runs[i].last + 1, uint8_t{1});
            if (first) {
                region.firstX = runs[i].first;
                region.firstY = py;
                first = false;
            }
        }
    return region;
}

// The outer boundary of the region, through the centres of its border
// pixels, clockwise on the screen from its first pixel in row order;
// only the corners where the outline turns are kept. Follows the cracks
// between inside and outside pixels with the inside on the right: each
// crack has exactly one successor and one predecessor, so the walk comes
// back to its first crack whatever the shape. Where two inside pixels touch
// only at a corner the walk crosses over to the other (the region counts as
// 8-connected, the outside as 4-connected), so the walk from the region's
// first pixel never enters a hole: holes have boundaries of their own. Empty
// when the outline has too many corners.
EffectPolygon traceOutline(const Region& region) {
    const int32_t sx = region.firstX, sy = region.firstY;
    // Headings clockwise on the screen (rows down): east, south, west, north.
    constexpr int32_t kStepX[4] = {1, 0, -1, 0};
    constexpr int32_t kStepY[4] = {0, 1, 0, -1};
    // Seen from a crack corner heading d, the pixel ahead on the right and
    // ahead on the left (as offsets from the corner: pixel (X, Y) lies right
    // of and below corner (X, Y)).
    constexpr int32_t kRightX[4] = {0, -1, -1, 0}, kRightY[4] = {0, 0, -1, -1};
    constexpr int32_t kLeftX[4] = {0, 0, -1, -1}, kLeftY[4] = {-1, 0, 0, -1};

    EffectPolygon outline;
    int32_t lastX = sx, lastY = sy;  // the last border pixel met
    int32_t stepX = 0, stepY = 0;    // the step that reached it
    outline.push_back({double(sx), double(sy)});
    auto meet = [&](int32_t px, int32_t py) {
        if (px == lastX && py == lastY) return true;
        const int32_t dx = px - lastX, dy = py - lastY;
        // A step like the last one continues a straight run: its start
        // corner is dropped (never the first corner).
        if (dx == stepX && dy == stepY && outline.size() > 1) outline.pop_back();
        stepX = dx;
        stepY = dy;
        lastX = px;
        lastY = py;
        outline.push_back({double(px), double(py)});
        return outline.size() <= kMaxOutlineCorners;
    };

    int32_t cx = sx, cy = sy;  // the crack corner, top-left of pixel (sx, sy)
    int heading = 0;
    const std::size_t cracks = std::size_t{4} * region.cells.size() + 4;
    for (std::size_t n = 0; n < cracks; ++n) {
        // The pixel on the right of the crack about to be walked.
        if (!meet(cx + kRightX[heading], cy + kRightY[heading])) return {};
        cx += kStepX[heading];
        cy += kStepY[heading];
        if (region.inside(cx + kLeftX[heading], cy + kLeftY[heading]))
            heading = (heading + 3) % 4;
        else if (!region.inside(cx + kRightX[heading], cy + kRightY[heading]))
            heading = (heading + 1) % 4;
        if (cx == sx && cy == sy && heading == 0) break;
    }
    while (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
    return outline;
}

double distanceToSegment(const EffectPoint& p, const EffectPoint& a, const EffectPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Marks the corners to keep between first and last (both kept). False when
// `budget` distance evaluations were not enough.
bool simplifyOpen(const EffectPolygon& p, std::size_t first, std::size_t last, double tolerance,
                  std::vector<uint8_t>& keep, std::size_t& budget) {
    std::vector<std::pair<std::size_t, std::size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1) continue;
        if (b - a - 1 > budget) return false;
        budget -= b - a - 1;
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
    return true;
}

std::optional<EffectPolygon> simplifyClosed(const EffectPolygon& outline, double tolerance,
                                            std::size_t budget) {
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
    if (!simplifyOpen(outline, 0, far, tolerance, keep, budget) ||
        !simplifyOpen(outline, far, n, tolerance, keep, budget))  // index n is corner 0 again
        return std::nullopt;
    EffectPolygon out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(outline[i]);
    return out;
}

}  // namespace

EffectPolygon SimplifyClosedOutline(const EffectPolygon& outline, double tolerance) {
    return *simplifyClosed(outline, tolerance, std::numeric_limits<std::size_t>::max());
}

std::optional<PanelStart> FindPanelStart(const uint8_t* grey, int32_t width, int32_t height,
                                         int32_t x, int32_t y, int threshold) {
    if (grey == nullptr || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    auto at = [&](int32_t px, int32_t py) {
        return grey[static_cast<std::size_t>(py) * width + px];
    };
    const uint8_t mark = at(x, y);
    if (mark >= threshold) return PanelStart{x, y};
    if (mark < 1 || mark > 189) return std::nullopt;
    auto key = [&](int32_t px, int32_t py) { return static_cast<std::size_t>(py) * width + px; };
    std::unordered_set<std::size_t> seen{key(x, y)};
    std::vector<std::pair<int32_t, int32_t>> todo{{x, y}};
    std::optional<PanelStart> best;
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t nx = px + dx, ny = py + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const uint8_t g = at(nx, ny);
                if (g >= threshold && (dx == 0 || dy == 0)) {
                    if (!best || ny < best->y || (ny == best->y && nx < best->x))
                        best = PanelStart{nx, ny};
                } else if (g == mark && seen.insert(key(nx, ny)).second) {
                    if (seen.size() > kMaxCentreMarkArea) return std::nullopt;
                    todo.push_back({nx, ny});
                }
            }
    }
    return best;
}

EffectPolygon FindPanel(const uint8_t* grey, int32_t width, int32_t height, int32_t x, int32_t y,
                        int threshold) {
    if (grey == nullptr || x < 0 || y < 0 || x >= width || y >= height) return {};
    if (grey[static_cast<std::size_t>(y) * width + x] < threshold) return {};
    const EffectPolygon outline = traceOutline(fillRegion(grey, width, height, x, y, threshold));
    if (outline.empty()) return {};
    return simplifyClosed(outline, 1.0, kSimplifyBudget).value_or(EffectPolygon{});
}

}  // namespace ruvel
