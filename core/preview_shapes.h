// Shapes the picture box shows over the view, painted as they are (no XOR,
// so any number may cross): the guides and handles of the effect being
// shaped. The XOR overlay lines of the clicked strokes stay as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "core/coordinates.h"

namespace ruvel {

struct PreviewShape {
    enum class Kind : uint8_t {
        Line,     // an open polyline through `points`
        Outline,  // a closed polyline
        Handle,   // a small square handle centred on points[0]
    };
    Kind kind = Kind::Line;
    std::vector<PointD> points;
    // Drawn stronger: the selected effect's guide, or a handle being dragged.
    bool selected = false;
    friend bool operator==(const PreviewShape&, const PreviewShape&) = default;
};

using PreviewShapes = std::vector<PreviewShape>;

}  // namespace ruvel
