// The parameter file applied under the tool windows' control rules, as the
// renderer reads it.
#include <gtest/gtest.h>

#include "core/parameter_apply.h"
#include "core/parameter_file.h"

namespace ruvel {
namespace {

// The initial set formatted and read back must give exactly the initial parameters.
TEST(ParameterApply, TheInitialFileGivesTheInitialParameters) {
    ParameterSet initial;
    initial.angle = 1.0f;
    initial.anglernd = 0.5f;
    initial.haba = 10;
    initial.habarnd = 10;
    initial.kneePos = 50;
    initial.kneeRate = 50;
    // The automatic sliders are given as slider positions: 50 and 15 tenths become the 5.0 and 1.5
    // checked below.
    initial.autoSliders = {50, 15, 10, 10};
    ParameterState state;
    // A non-initial angle first shows that the file overwrites the state rather than leaving it
    // alone.
    state.line.angle = 9;  // overwritten by the file
    ApplyParameterFile(FormatParameterFile(initial), state);
    const LineParams want = initialLineParams();
    EXPECT_EQ(state.line.angle, want.angle);
    EXPECT_EQ(state.line.anglernd, want.anglernd);
    EXPECT_EQ(state.autoRun.autoAngle, 5.0f);
    EXPECT_EQ(state.autoRun.autoAngleRnd, 1.5f);
    EXPECT_EQ(state.autoRun.autoStartRnd, 10);
    EXPECT_EQ(state.border, 0);
}

// The line window's sliders start where the initial parameters stand (the
// angles in tenths of a degree), and every start lies within its range.
TEST(ParameterApply, TheSlidersStartAtTheInitialParameters) {
    // The angle sliders count tenths of a degree, so each one's initial position is the initial
    // angle times ten, while the other sliders hold the values as they are.
    const LineParams p = initialLineParams();
    const std::pair<SliderRange, double> cases[] = {
        {kAngleSlider, p.angle * 10.0},    {kAngleRndSlider, p.anglernd * 10.0},
        {kHabaSlider, double(p.haba)},     {kHabaRndSlider, double(p.habarnd)},
        {kOffsetSlider, double(p.offset)}, {kKneeSlider, double(p.kneePos)},
        {kKneeSlider, double(p.kneeRate)},
    };
    for (const auto& [range, value] : cases) {
        EXPECT_DOUBLE_EQ(range.initial, value);
        EXPECT_LE(range.minimum, range.initial);
        EXPECT_LE(range.initial, range.maximum);
        // The small step must not exceed the large step.
        EXPECT_LE(range.smallStep, range.largeStep);
    }
}

// Each case starts from a fresh default state, so a field the text leaves out or skips keeps its
// default, and the checks can see what was skipped.
TEST(ParameterApply, EachValueFollowsItsControl) {
    struct Case {
        const char* text;
        void (*check)(const ParameterState&);
    };
    const Case cases[] = {
        {"1\n", [](const ParameterState& s) { EXPECT_EQ(s.line.modeWidth, -1); }},
        {"2\n", [](const ParameterState& s) { EXPECT_EQ(s.line.modeWidth, 0); }},
        // Angles come back through their sliders' tenths, halves to even.
        {"0 1.23", [](const ParameterState& s) { EXPECT_EQ(s.line.angle, 1.2f); }},
        {"0 .25", [](const ParameterState& s) { EXPECT_EQ(s.line.angle, 0.2f); }},
        {"0 .35", [](const ParameterState& s) { EXPECT_EQ(s.line.angle, 0.4f); }},
        // Beyond a slider's range a value is skipped, not clamped.
        {"0 12.5 10.5 51 101",
         [](const ParameterState& s) {
             // 12.5 is 125 tenths, above the slider, so the angle keeps its default of 1.0; the
             // other three values are also past their sliders and keep 0.5, 10 and 10.
             EXPECT_EQ(s.line.angle, 1.0f);
             EXPECT_EQ(s.line.anglernd, 0.5f);
             EXPECT_EQ(s.line.haba, 10);
             EXPECT_EQ(s.line.habarnd, 10);
         }},
        {"0 1 .5 50 100 1 True -50",
         [](const ParameterState& s) {
             // Values at a slider's end are accepted: 50, 100 and -50 all land.
             EXPECT_EQ(s.line.haba, 50);
             EXPECT_EQ(s.line.habarnd, 100);
             EXPECT_EQ(s.border, 1);
             EXPECT_EQ(s.line.shapeWedge, 1);
             EXPECT_EQ(s.line.offset, -50);
         }},
        {"0 1 .5 10 10 2 False 51 3 1 0 100",
         [](const ParameterState& s) {
             // The border takes only values a box can show, so 2 leaves it at its default of 0.
             EXPECT_EQ(s.border, 0);  // 2 is no box value
             EXPECT_EQ(s.line.shapeWedge, 0);
             EXPECT_EQ(s.line.offset, 0);
             EXPECT_EQ(s.line.useAutoStartEnd, -1);
             EXPECT_EQ(s.line.kneeMode, -1);
             EXPECT_EQ(s.line.kneePos, 0);
             EXPECT_EQ(s.line.kneeRate, 100);
         }},
        {"0 1 .5 10 10 0 False 0 1 0 50 50 1 50 300 0",
         [](const ParameterState& s) {
             EXPECT_EQ(s.line.withEndPoint, -1);
             EXPECT_EQ(s.autoRun.autoAngle, 0.1f);
             EXPECT_EQ(s.autoRun.autoAngleRnd, 5.0f);
             EXPECT_EQ(s.autoRun.autoStartRnd, 300);
             EXPECT_EQ(s.autoRun.autoEndRnd, 0);
         }},
        {"0 1 .5 10 10 0 False 0 0 0 50 50 0 51 301 x",
         [](const ParameterState& s) {
             // 51 and 301 are past their sliders and the final "x" is unreadable, so every
             // automatic value keeps its default.
             EXPECT_EQ(s.autoRun.autoAngle, 5.0f);  // step slider starts at 1
             EXPECT_EQ(s.autoRun.autoAngleRnd, 1.5f);
             EXPECT_EQ(s.autoRun.autoStartRnd, 10);
             EXPECT_EQ(s.autoRun.autoEndRnd, 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParameterState state;
        // The check runs straight after applying one file, so nothing carries over between cases.
        ApplyParameterFile(c.text, state);
        c.check(state);
    }
}

}  // namespace
}  // namespace ruvel
