/*
 * Integer and float arithmetic behind the reduced view: exact rounded division, the fitting
 * factor, scroll ranges and origins. ViewOriginFor only routes through DivideRounded.
 */
#include "core/view_math.h"

#include <cmath>

#include "core/numeric.h"

namespace ruvel {

int32_t DivideRounded(int32_t v, int32_t divisor) {
    if (divisor <= 1) return v;
    // Working in 64 bits keeps 2 * r from overflowing when the divisor is near INT32_MAX.
    const int64_t d = divisor;
    int64_t q = v / d;
    int64_t r = v % d;
    if (r < 0) {  // floor division, 0 <= r < d
        r += d;
        --q;
    }
    // With v = -7 and d = 2, the floor gives q = -4 and r = 1. The half is kept at even -4. With v
    // = 7, q = 3 is odd, so it becomes 4.
    if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
    return static_cast<int32_t>(q);
}

int32_t FitZoom(int32_t pictureWidth, int32_t pictureHeight, double availableWidthPx,
                double availableHeightPx) {
    const float aw = CSng(availableWidthPx >= 1.0 ? availableWidthPx : 1.0);
    const float ah = CSng(availableHeightPx >= 1.0 ? availableHeightPx : 1.0);
    const float rw = CSng(pictureWidth / static_cast<double>(aw));
    const float rh = CSng(pictureHeight / static_cast<double>(ah));
    if (rw < 1.0f && rh < 1.0f) return 1;
    const float m = rw > rh ? rw : rh;
    // Any factor whose integer part would not fit int32 saturates.
    if (!(m < 2147483648.0f)) return INT32_MAX;  // 2^31: beyond the result's type
    int32_t n = static_cast<int32_t>(m);         // truncated
    // Rounds up: m = 2.0 gives 2, m = 2.1 gives 3.
    if (m > static_cast<float>(n)) ++n;
    return n < 1 ? 1 : n;
}

ScrollRange ScrollRangeFor(int32_t viewSize, int32_t boxSize) {
    const int32_t largeChange = CLng(boxSize / 2.0);
    if (boxSize < viewSize) return {true, viewSize - boxSize, largeChange};
    return {false, 0, largeChange};
}

int32_t ViewOriginFor(int32_t pictureOrigin, int32_t zoom) {
    return DivideRounded(pictureOrigin, zoom);
}

}  // namespace ruvel
