#include <gtest/gtest.h>

#include "core/status_text.h"

namespace ruvel {
namespace {

// One row per line of the pointer table, plus the states that change what a
// click does within a line (end points, marks, automatic painting, Space).
TEST(StatusText, EveryPointerStateNamesWhatTheNextClickDoes) {
    struct Case {
        const char* what;
        PointerState state;
        StatusText text;
    } cases[] = {
        {"no picture", {.hasPicture = false}, StatusText::OpenPicture},
        {"no picture, Space", {.hasPicture = false, .panning = true}, StatusText::OpenPicture},
        {"concentration, no centre", {.hasPicture = true}, StatusText::FixCentre},
        {"concentration, centre",
         {.hasPicture = true, .clickState = ClickState::Laying},
         StatusText::LayConcentration},
        {"concentration, marks",
         {.hasPicture = true,
          .clickState = ClickState::Laying,
          .useAutoStartEnd = -1,
          .withEndPoint = -1},
         StatusText::LayBetweenMarks},
        {"concentration, end points, none given",
         {.hasPicture = true, .clickState = ClickState::Laying, .withEndPoint = -1},
         StatusText::FirstEndPoint},
        {"concentration, end points, start given",
         {.hasPicture = true,
          .clickState = ClickState::Laying,
          .withEndPoint = -1,
          .startGiven = true},
         StatusText::SecondEndPoint},
        {"parallel, nothing fixed",
         {.hasPicture = true, .lineKind = LineKind::Parallel},
         StatusText::FirstDirectionPoint},
        {"parallel, first point",
         {.hasPicture = true, .lineKind = LineKind::Parallel, .clickState = ClickState::FirstPoint},
         StatusText::SecondDirectionPoint},
        {"parallel, direction",
         {.hasPicture = true, .lineKind = LineKind::Parallel, .clickState = ClickState::Laying},
         StatusText::LayParallel},
        {"parallel ignores marks",
         {.hasPicture = true,
          .lineKind = LineKind::Parallel,
          .clickState = ClickState::Laying,
          .useAutoStartEnd = -1},
         StatusText::LayParallel},
        {"parallel, end points, start given",
         {.hasPicture = true,
          .lineKind = LineKind::Parallel,
          .clickState = ClickState::Laying,
          .withEndPoint = -1,
          .startGiven = true},
         StatusText::SecondEndPoint},
        {"eraser, any state",
         {.hasPicture = true, .lineKind = LineKind::Eraser, .clickState = ClickState::FirstPoint},
         StatusText::Eraser},
        {"automatic, no centre", {.hasPicture = true, .autoMode = true}, StatusText::FixCentre},
        {"automatic, start marks",
         {.hasPicture = true, .autoMode = true, .clickState = ClickState::Laying},
         StatusText::PaintStartMarks},
        {"automatic, end marks",
         {.hasPicture = true,
          .autoMode = true,
          .clickState = ClickState::Laying,
          .autoDrawMode = 1},
         StatusText::PaintEndMarks},
        {"automatic, erasing marks",
         {.hasPicture = true,
          .autoMode = true,
          .clickState = ClickState::Laying,
          .autoDrawMode = 2},
         StatusText::EraseMarks},
        {"automatic, eraser mode",
         {.hasPicture = true,
          .autoMode = true,
          .lineKind = LineKind::Eraser,
          .clickState = ClickState::Laying},
         StatusText::Eraser},
        {"Space held",
         {.hasPicture = true, .clickState = ClickState::Laying, .panning = true},
         StatusText::Pan},
        {"effects, any line mode",
         {.hasPicture = true,
          .autoMode = true,
          .lineKind = LineKind::Eraser,
          .clickState = ClickState::Laying,
          .effectMode = true},
         StatusText::ShapeEffects},
        {"effects, clip rectangle asked",
         {.hasPicture = true, .effectMode = true, .clipRectanglePending = true},
         StatusText::DragClipRectangle},
        {"effects, Space held",
         {.hasPicture = true, .panning = true, .effectMode = true},
         StatusText::Pan},
        {"effects, no picture", {.hasPicture = false, .effectMode = true}, StatusText::OpenPicture},
    };
    for (const auto& c : cases) EXPECT_EQ(NextClickText(c.state), c.text) << c.what;
}

}  // namespace
}  // namespace ruvel
