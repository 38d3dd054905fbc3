/*
 * Turns an effect into filled triangles on an engine image. RenderEffect resolves the effect
 * against the page and stops with the error if that fails, leaving the image untouched. Otherwise
 * BuildEffectLines makes the triangle corners in picture coordinates. FillEffectLines maps them
 * with MapEffectLines and passes the mapped corners to RVDrawWedges in the effect's grey.
 */
#include "core/effect_render.h"

#include <algorithm>
#include <vector>

#include "core/coordinates.h"
#include "core/view_math.h"

namespace ruvel {

std::vector<int32_t> MapEffectLines(const EffectLines& lines, int32_t height, int32_t divisor) {
    std::vector<int32_t> mapped(lines.corners.size());
    // Corners stay within a few pixels of the page, so H - 1 - y cannot overflow.
    for (std::size_t i = 0; i < lines.corners.size(); i += 2) {
        mapped[i] = DivideRounded(lines.corners[i], divisor);
        mapped[i + 1] = DivideRounded(EngineRow(height, lines.corners[i + 1]), divisor);
    }
    return mapped;
}

void FillEffectLines(RVImageHandle image, const EffectLines& lines, EffectColour colour,
                     int32_t height, int32_t divisor, int32_t threads) {
    // Returns before mapping, so DivideRounded never gets a divisor below 1.
    if (divisor < 1 || lines.corners.empty()) return;
    const std::vector<int32_t> mapped = MapEffectLines(lines, height, divisor);
    RVDrawWedges(image, mapped.data(), lines.triangleCount(), EffectGrey(colour), threads);
}

std::optional<EffectError> RenderEffect(RVImageHandle image, const Effect& effect,
                                        const EffectPage& page, int32_t divisor, int32_t threads) {
    Effect resolved;
    if (auto error = ResolveEffect(effect, page, resolved)) return error;
    FillEffectLines(image, BuildEffectLines(resolved, page.width, page.height), resolved.colour,
                    page.height, divisor, threads);
    return std::nullopt;
}

}  // namespace ruvel
