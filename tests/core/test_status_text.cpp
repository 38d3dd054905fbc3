/*
 * Checks NextClickText, which maps a PointerState to the StatusText naming what the next click
 * does. In these cases, canEdit 0 gives OpenPicture whatever else is set, and otherwise panning
 * gives Pan. Next, effectMode gives ShapeEffects over any line mode, or DragClipRectangle while
 * clipRectanglePending is set. After that, concentMode 2 gives Eraser in any click or automatic
 * state, and the rest choose by concentMode, autoMode, clickState and the end-point and mark
 * flags.
 */
#include <gtest/gtest.h>

#include "core/status_text.h"

namespace ruvel {
namespace {

// One row per line of the pointer table, plus the states that change what a
// click does within a line (end points, marks, automatic painting, Space).
TEST(StatusText, EveryPointerStateNamesWhatTheNextClickDoes) {
    // Each case labels its failure message with what, and builds its state with designated
    // initialisers, so every field it does not name keeps PointerState's default.
    struct Case {
        const char* what;
        PointerState state;
        StatusText text;
    } cases[] = {
        {"no picture", {.canEdit = 0}, StatusText::OpenPicture},
        {"no picture, Space", {.canEdit = 0, .panning = true}, StatusText::OpenPicture},
        {"concentration, no centre", {.canEdit = -1}, StatusText::FixCentre},
        {"concentration, centre", {.canEdit = -1, .clickState = 99}, StatusText::LayConcentration},
        {"concentration, marks",
         {.canEdit = -1, .clickState = 99, .useAutoStartEnd = -1, .withEndPoint = -1},
         StatusText::LayBetweenMarks},
        {"concentration, end points, none given",
         {.canEdit = -1, .clickState = 99, .withEndPoint = -1},
         StatusText::FirstEndPoint},
        {"concentration, end points, start given",
         {.canEdit = -1, .clickState = 99, .withEndPoint = -1, .startGiven = -1},
         StatusText::SecondEndPoint},
        {"parallel, nothing fixed",
         {.canEdit = -1, .concentMode = 1},
         StatusText::FirstDirectionPoint},
        {"parallel, first point",
         {.canEdit = -1, .concentMode = 1, .clickState = 1},
         StatusText::SecondDirectionPoint},
        {"parallel, direction",
         {.canEdit = -1, .concentMode = 1, .clickState = 99},
         StatusText::LayParallel},
        {"parallel ignores marks",
         {.canEdit = -1, .concentMode = 1, .clickState = 99, .useAutoStartEnd = -1},
         StatusText::LayParallel},
        {"parallel, end points, start given",
         {.canEdit = -1, .concentMode = 1, .clickState = 99, .withEndPoint = -1, .startGiven = -1},
         StatusText::SecondEndPoint},
        {"eraser, any state",
         {.canEdit = -1, .concentMode = 2, .clickState = 1},
         StatusText::Eraser},
        {"automatic, no centre", {.canEdit = -1, .autoMode = -1}, StatusText::FixCentre},
        {"automatic, start marks",
         {.canEdit = -1, .autoMode = -1, .clickState = 99},
         StatusText::PaintStartMarks},
        {"automatic, end marks",
         {.canEdit = -1, .autoMode = -1, .clickState = 99, .autoDrawMode = 1},
         StatusText::PaintEndMarks},
        {"automatic, erasing marks",
         {.canEdit = -1, .autoMode = -1, .clickState = 99, .autoDrawMode = 2},
         StatusText::EraseMarks},
        {"automatic, eraser mode",
         {.canEdit = -1, .autoMode = -1, .concentMode = 2, .clickState = 99},
         StatusText::Eraser},
        {"Space held", {.canEdit = -1, .clickState = 99, .panning = true}, StatusText::Pan},
        {"effects, any line mode",
         {.canEdit = -1, .autoMode = -1, .concentMode = 2, .clickState = 99, .effectMode = true},
         StatusText::ShapeEffects},
        {"effects, clip rectangle asked",
         {.canEdit = -1, .effectMode = true, .clipRectanglePending = true},
         StatusText::DragClipRectangle},
        {"effects, Space held",
         {.canEdit = -1, .panning = true, .effectMode = true},
         StatusText::Pan},
        {"effects, no picture", {.canEdit = 0, .effectMode = true}, StatusText::OpenPicture},
    };
    // Without clickState 99, concentration and automatic modes expect FixCentre, and parallel mode
    // expects FirstDirectionPoint, or SecondDirectionPoint at clickState 1. With 99, automatic
    // mode picks start marks, end marks or erasing marks by autoDrawMode 0, 1 or 2.
    for (const auto& c : cases) EXPECT_EQ(NextClickText(c.state), c.text) << c.what;
}

}  // namespace
}  // namespace ruvel
