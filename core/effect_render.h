// Filling an effect's lines into an engine image, as strokes are filled: a
// picture corner (x, y) lands at engine point (x / divisor,
// (height - 1 - y) / divisor), each rounded half to even. Black lines are
// grey 0; white lines are grey 255 and so cover whatever lies below them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/effect.h"
#include "core/effect_geometry.h"
#include "ruvel/engine.h"

namespace ruvel {

// The grey level an effect fills with.
inline int32_t EffectGrey(EffectColour colour) {
    return colour == EffectColour::White ? 255 : 0;
}

// The corners of `lines` mapped as FillEffectLines maps them (divisor >= 1).
std::vector<int32_t> MapEffectLines(const EffectLines& lines, int32_t height, int32_t divisor);

// Fills every triangle of `lines` into `image` in `colour`, mapped with the
// picture's height and `divisor` (>= 1; nothing otherwise), in horizontal
// bands over up to `threads` threads (0: one per processor). The pixels do
// not depend on the number of threads.
void FillEffectLines(RVImageHandle image, const EffectLines& lines, EffectColour colour,
                     int32_t height, int32_t divisor, int32_t threads);

// Resolves the effect for the page, builds its lines and fills them. The
// error of ResolveEffect when it cannot be drawn (nothing is filled then).
std::optional<EffectError> RenderEffect(RVImageHandle image, const Effect& effect,
                                        const EffectPage& page, int32_t divisor, int32_t threads);

}  // namespace ruvel
