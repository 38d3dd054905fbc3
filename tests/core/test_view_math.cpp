/*
 * Checks the integer helpers for zoomed views: rounded division, view origins, the smallest zoom
 * that fits, and scroll ranges. Each result is compared with a rounded real quotient, and halves
 * go to the even neighbour.
 */
#include <gtest/gtest.h>

#include "core/numeric.h"
#include "core/view_math.h"

namespace ruvel {
namespace {

TEST(ViewMath, DivideRoundedMatchesRoundingTheQuotient) {
    for (int32_t divisor = 1; divisor <= 9; ++divisor) {
        // Negative values are included so that rounding is checked for quotients below zero too.
        for (int32_t v = -400; v <= 400; ++v) {
            ASSERT_EQ(DivideRounded(v, divisor), CLng(v / static_cast<double>(divisor)))
                << v << " / " << divisor;
        }
    }
    EXPECT_EQ(DivideRounded(INT32_MAX, 2), 1073741824);  // 1073741823.5 -> even
    // -715827882.67 rounds away from zero, to -715827883.
    EXPECT_EQ(DivideRounded(INT32_MIN, 3), -715827883);
}

TEST(ViewMath, ViewOriginRoundsHalvesToEven) {
    struct Case {
        int32_t origin, zoom, view;
    } cases[] = {{5, 2, 2}, {7, 2, 4}, {7, 3, 2}, {40, 1, 40}, {40, 4, 10}, {0, 8, 0}};
    // 5 / 2 = 2.5 gives 2 and 7 / 2 = 3.5 gives 4, both even; 7 / 3 = 2.33 gives 2.
    for (const auto& c : cases) EXPECT_EQ(ViewOriginFor(c.origin, c.zoom), c.view) << c.origin;
}

// The zoom is the smallest whole factor at which both sides fit; 6001 / 600 is just over 10, so
// the answer is 11.
TEST(ViewMath, FitZoomIsTheSmallestFactorThatFits) {
    struct Case {
        int32_t width, height;
        double availableWidth, availableHeight;
        int32_t zoom;
    } cases[] = {
        {2000, 1000, 800, 600, 3},  // rw 2.5, rh 1.67
        {800, 500, 800, 600, 1},    // rw exactly 1, rh below 1
        {500, 400, 800, 600, 1},    // fits at full size
        {1600, 1200, 800, 600, 2},  // exactly twice
        {1601, 600, 800, 600, 3},   // a hair over twice
        {8001, 100, 1000, 600, 9},  // beyond the menu's 8: no upper limit
        {100, 6001, 1000, 600, 11},
        {40, 30, 0.0, -5.0, 40},  // no space at all counts as one pixel
        {1000, 700, 999.5, 700.0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitZoom(c.width, c.height, c.availableWidth, c.availableHeight), c.zoom)
            << c.width << "x" << c.height << " in " << c.availableWidth << "x" << c.availableHeight;
    }
}

TEST(ViewMath, ScrollRangeOfAViewInABox) {
    struct Case {
        // The view is the content length and the box is the visible length.
        int32_t view, box;
        bool enabled;
        // The maximum is view minus box, and largeChange is half the box with halves rounded to
        // even. A view no larger than the box disables scrolling and gives a maximum of 0, yet
        // still reports largeChange.
        int32_t maximum, largeChange;
    } cases[] = {
        {1000, 377, true, 623, 188},                             // 188.5 -> 188
        {1000, 379, true, 621, 190},                             // 189.5 -> 190
        {378, 377, true, 1, 188},    {377, 377, false, 0, 188},  // as wide as the box
        {100, 379, false, 0, 190},
    };
    for (const auto& c : cases) {
        const ScrollRange r = ScrollRangeFor(c.view, c.box);
        EXPECT_EQ(r.enabled, c.enabled) << c.view << " in " << c.box;
        EXPECT_EQ(r.maximum, c.maximum) << c.view << " in " << c.box;
        EXPECT_EQ(r.largeChange, c.largeChange) << c.view << " in " << c.box;
    }
}

}  // namespace
}  // namespace ruvel
