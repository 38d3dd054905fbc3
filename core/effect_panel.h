// Finding the comic panel an effect belongs to: the connected light region
// of the grey picture that holds a point, bounded by darker pixels (the
// panel's border lines), as a polygon an effect can be cut to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/effect_clip.h"

namespace ruvel {

// Pixels darker than this bound a panel.
inline constexpr int kPanelThreshold = 128;

// The outer outline of the region of pixels with grey >= threshold that are
// 4-connected to (x, y), through the centres of its border pixels, simplified
// so that it stays within 1 pixel of the traced border. Holes in the region
// (text, figures, faces drawn inside the panel) do not count. `grey` is top
// row first, `width` bytes a row. Work is linear in the page (the outline's
// simplification has a fixed budget). Empty when (x, y) lies outside the
// picture or is dark, or when the region is no panel but a maze whose
// outline needs more corners than any panel has.
EffectPolygon FindPanel(const uint8_t* grey, int32_t width, int32_t height, int32_t x, int32_t y,
                        int threshold);

struct PanelStart {
    int32_t x = 0, y = 0;
};

// Where the panel search for a centre at (x, y) starts: the pixel itself
// when it is light; when it lies on a centre mark painted into the page (a
// grey 1 to 189 darker than the threshold), the first light pixel in row
// order next to that mark (the 8-connected pixels of its exact grey, up to
// kMaxCentreMarkArea of them). Nothing on a dark line or outside the page.
inline constexpr std::size_t kMaxCentreMarkArea = 4096;
std::optional<PanelStart> FindPanelStart(const uint8_t* grey, int32_t width, int32_t height,
                                         int32_t x, int32_t y, int threshold);

// Douglas-Peucker on a closed outline: the corners kept so that every
// dropped corner lies within `tolerance` of the kept outline.
EffectPolygon SimplifyClosedOutline(const EffectPolygon& outline, double tolerance);

}  // namespace ruvel
