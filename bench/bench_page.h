// The page the editor benchmarks share: a document with no screen, and
// concentration lines laid as the click handling lays them until the store
// holds a given number of triangles.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "core/document.h"
#include "core/geometry.h"
#include "core/numeric.h"

namespace bench {

// A document host that draws nowhere.
class NoScreen : public ruvel::DocumentHost {
public:
    void xorScreenLine(int, int, int, int) override {}
    void paintImageOnly() override {}
    void setPointerShape(ruvel::PointerShape) override {}
    void redrawView() override {}
    void autoZoom() override {}
    void enablePictureControls() override {}
    void showPointerPosition(const std::string&) override {}
};

// Strokes from start points around the page's centre out to where each ray
// leaves the width x height page, until `triangles` are stored.
inline void LayFocusLines(ruvel::Document& doc, int32_t width, int32_t height, int32_t triangles) {
    const int32_t cx = width / 2, cy = height / 2;
    for (int32_t i = 0; doc.strokes.triangleCount < triangles; ++i) {
        const double a = i * (2 * ruvel::kPi / 997.0) + i * 1e-4;
        const double r = 400 + (i * 7919) % 1800;
        const int32_t sx = ruvel::CLng(cx + r * std::cos(a));
        const int32_t sy = ruvel::CLng(cy + r * std::sin(a));
        int32_t ex = 0, ey = 0;
        ruvel::BorderPoint(cx, cy, ruvel::AngleOf(cx, cy, sx, sy), width, height, ex, ey);
        doc.DrawWedge(sx, sy, ex, ey, 0);
    }
}

}  // namespace bench
