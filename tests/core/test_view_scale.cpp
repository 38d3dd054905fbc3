#include <gtest/gtest.h>

#include "core/view_scale.h"

namespace ruvel {
namespace {

TEST(ViewScale, StepsRunThroughTheReducedAndMagnifiedViews) {
    struct Case {
        ViewScale from;
        int steps;
        ViewScale to;
    } cases[] = {
        {{1, 1}, 1, {1, 2}},    {{1, 2}, 1, {1, 4}},   {{1, 4}, 1, {1, 4}},  // 4x is the end
        {{1, 4}, -1, {1, 2}},   {{1, 2}, -1, {1, 1}},  {{1, 1}, -1, {2, 1}},
        {{2, 1}, 1, {1, 1}},    {{8, 1}, -1, {8, 1}},  // 1/8 is the other end
        {{3, 1}, 3, {1, 2}},    {{1, 4}, -20, {8, 1}}, {{12, 1}, 1, {8, 1}},
        {{12, 1}, 2, {7, 1}},  // a fitted factor beyond 8
        {{12, 1}, -1, {12, 1}}, {{5, 1}, 0, {5, 1}},
    };
    for (const auto& c : cases) {
        const ViewScale got = StepViewScale(c.from, c.steps);
        EXPECT_EQ(got, c.to) << c.from.zoom << "/" << c.from.magnify << " + " << c.steps << " -> "
                             << got.zoom << "/" << got.magnify;
    }
}

TEST(ViewScale, AnchoredOriginKeepsThePicturePointUnderThePointer) {
    struct Case {
        double pointer;
        int32_t origin;
        ViewScale from, to;
        int32_t next;
    } cases[] = {
        // 1/1 at origin 100, pointer at 40: picture 140; at 2x it needs
        // origin 140 - 20 = 120, at 4x 140 - 10 = 130.
        {40, 100, {1, 1}, {1, 2}, 120},
        {40, 100, {1, 1}, {1, 4}, 130},
        {40, 120, {1, 2}, {1, 1}, 100},  // and back
        // 1/2 at origin 50, pointer at 30: picture 160; at 1/1 origin 130,
        // at 1/3 53.33 - 30 = 23.33 -> 23.
        {30, 50, {2, 1}, {1, 1}, 130},
        {30, 50, {2, 1}, {3, 1}, 23},
        {200, 10, {1, 1}, {4, 1}, 0},  // would be negative: held at 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnchoredViewOrigin(c.pointer, c.origin, c.from, c.to), c.next) << c.pointer;
}

TEST(ViewScale, AccumulatorHandsOutWholeUnitsAndKeepsTheRest) {
    StepAccumulator acc;
    // Touchpad-sized fractions: 0.4 + 0.4 + 0.4 complete one unit.
    EXPECT_EQ(acc.add(0.4), 0);
    EXPECT_EQ(acc.add(0.4), 0);
    EXPECT_EQ(acc.add(0.4), 1);
    EXPECT_NEAR(acc.pending(), 0.2, 1e-9);
    EXPECT_EQ(acc.add(2.9), 3);  // 3.1 -> 3, 0.1 kept
    // A reversal drops what was pending in the old direction.
    EXPECT_EQ(acc.add(-0.5), 0);
    EXPECT_NEAR(acc.pending(), -0.5, 1e-9);
    EXPECT_EQ(acc.add(-0.6), -1);
    acc.reset();
    EXPECT_EQ(acc.pending(), 0.0);
}

TEST(ViewScale, WheelPixelsPreferThePixelDelta) {
    EXPECT_EQ(WheelScrollPixels(120, 0), kWheelNotchPixels);
    EXPECT_EQ(WheelScrollPixels(-240, 0), -2 * kWheelNotchPixels);
    EXPECT_EQ(WheelScrollPixels(15, 0), kWheelNotchPixels / 8.0);  // high-resolution wheel
    EXPECT_EQ(WheelScrollPixels(120, 7), 7);                       // touchpad
}

}  // namespace
}  // namespace ruvel
