// Filling stored strokes into an engine image, without a document: the
// result writers and the view share it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stroke_clip.h"
#include "core/stroke_store.h"
#include "ruvel/engine.h"

namespace ruvel {

// Fills records [0, count) of `list` in black into `image`. A picture vertex
// (x, y) lands at engine point (x / divisor, (height - 1 - y) / divisor),
// each rounded half to even; divisor >= 1 (nothing is drawn otherwise).
// With `cut` each record is cut at the panel's border first.
void FillStrokes(RVImageHandle image, const TriangleList& list, int32_t count, int32_t height,
                 int32_t divisor, const StrokePanelCut* cut = nullptr);
// Records [first, last) of `records` in black at full size (divisor 1), each
// cut at the panel when `cut` is given.
void FillTriangleRange(RVImageHandle image, const std::vector<TriangleRecord>& records,
                       int32_t first, int32_t last, int32_t height,
                       const StrokePanelCut* cut = nullptr);

}  // namespace ruvel
