// Finding the comic panel an effect belongs to: the connected light region
// of the grey picture that holds a point, bounded by darker pixels (the
// panel's border lines), as a polygon an effect can be cut to.
#pragma once

#include <cstdint>

#include "core/effect_clip.h"

namespace ruvel {

// Pixels darker than this bound a panel.
inline constexpr int kPanelThreshold = 128;

// The outer outline of the region of pixels with grey >= threshold that are
// 4-connected to (x, y), through the centres of its border pixels, simplified
// so that it stays within 1 pixel of the traced border. Holes in the region
// (text, figures) do not count. `grey` is top row first, `width` bytes a
// row. Empty when (x, y) lies outside the picture or is dark.
EffectPolygon FindPanel(const uint8_t* grey, int32_t width, int32_t height, int32_t x, int32_t y,
                        int threshold);

// Douglas-Peucker on a closed outline: the corners kept so that every
// dropped corner lies within `tolerance` of the kept outline.
EffectPolygon SimplifyClosedOutline(const EffectPolygon& outline, double tolerance);

}  // namespace ruvel
