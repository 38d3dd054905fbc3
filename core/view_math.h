// Arithmetic of the reduced view: the factor that fits a picture on the
// screen, the scroll bars' ranges, and picture-to-view divisions. No widget.
#pragma once

#include <cstdint>

namespace ruvel {

// v / divisor rounded to the nearest integer, halves to even, computed
// exactly in integers (equal to CLng(v / divisor) in double). divisor >= 1.
int32_t DivideRounded(int32_t v, int32_t divisor);

// The smallest whole factor at which a picture fits the space available
// (pixels, from the picture box's top-left corner to the screen's
// bottom-right corner). The ratios are rounded to float32; the result is at
// least 1 and has no upper limit. Space of less than one pixel counts as one.
int32_t FitZoom(int32_t pictureWidth, int32_t pictureHeight, double availableWidthPx,
                double availableHeightPx);

// A scroll bar over a view of viewSize pixels seen through a box of boxSize
// pixels: enabled with maximum viewSize - boxSize when the view is larger,
// else disabled with maximum 0. largeChange is half the box, rounded half to
// even (377 -> 188, 379 -> 190); a disabled bar need not take it.
struct ScrollRange {
    bool enabled;
    int32_t maximum;
    int32_t largeChange;
};
ScrollRange ScrollRangeFor(int32_t viewSize, int32_t boxSize);

// The view origin (view pixels) for a picture-pixel origin at factor zoom,
// rounded half to even: 5 at 2 -> 2, 7 at 2 -> 4, 7 at 3 -> 2.
int32_t ViewOriginFor(int32_t pictureOrigin, int32_t zoom);

}  // namespace ruvel
