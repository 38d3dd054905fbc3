// An effect's lines as engine triangles. Each line is computed in double
// precision as a convex outline (a triangle, or a kite with outerTaper),
// cut to the page and the clip, and its corners are rounded once, halves to
// even, to whole picture pixels; the pieces become triangles fanned from
// their first corner. Those rounded triangles are the effect: every raster
// output fills them with the engine, the vector outputs draw them.
//
// The random values come from the effect's own generator (effect_random.h):
// value k of line i depends on (seed, i, k) alone, so neither the order of
// drawing nor the thread nor anything else the program does changes them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/effect.h"
#include "core/effect_clip.h"

namespace ruvel {

// What a page gives an effect drawn on it.
struct EffectPage {
    int32_t width = 0, height = 0;
    // The centre for an effect without one (the page's centre mark, or the
    // renderer's --centre).
    std::optional<EffectPoint> centre;
    // The grey picture, top row first, `width` bytes a row; needed only for
    // a panel clip.
    const uint8_t* grey = nullptr;
};

// Why an effect shows nothing on a page.
enum class EffectTrouble {
    None,           // it is drawn
    CentreOutside,  // its centre lies outside the picture
    NoPanel,        // a panel clip, and no light region around the centre
    NothingLeft,    // every line is cut away (a clip inside the guide)
};

// The effect made ready for a page: its centre given (and inside the page),
// a panel clip found in the picture and turned into a polygon. An error
// names "centre" or "clip" when that cannot be done.
std::optional<EffectError> ResolveEffect(const Effect& effect, const EffectPage& page,
                                         Effect& resolved);

struct EffectLines {
    // Picture coordinates, rows down: x0 y0 x1 y1 x2 y2 per triangle.
    std::vector<int32_t> corners;
    // Line i holds triangles [lineEnds[i - 1], lineEnds[i]) (from 0 for the
    // first); a line wholly cut away holds none.
    std::vector<int32_t> lineEnds;
    int32_t triangleCount() const { return static_cast<int32_t>(corners.size() / 6); }
    // The outline the lines were cut to, through pixel centres (a rect
    // clip's box corners, or the polygon, a panel's found one); empty when
    // only the page cuts them.
    std::vector<EffectPoint> clip;
};

// The exact outline of every line (before any cut), in line order; a line
// that lies wholly inside its guide or behind the page has an empty outline.
std::vector<EffectPolygon> EffectOutlines(const Effect& resolved, int32_t width, int32_t height);

// The region lines are cut to: the page (two pixels beyond every edge) and
// the clip's polygon (empty: the page alone). For a rect clip the box holds
// the pixels whose centres lie in x .. x + w - 1, y .. y + h - 1 (its edges
// on whole pixels).
struct EffectRegion {
    double x0, y0, x1, y1;
    std::optional<PolygonClip> polygon;  // the clip polygon, when there is one
};
EffectRegion EffectClipRegion(const Effect& resolved, int32_t width, int32_t height);

// The lines of a resolved effect (ResolveEffect) on a page of width x height.
EffectLines BuildEffectLines(const Effect& resolved, int32_t width, int32_t height);

}  // namespace ruvel
