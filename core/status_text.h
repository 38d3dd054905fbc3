// What the next click on the picture box does, as one of a fixed set of
// texts for the status bar. The window turns the id into words (and
// translates them); the choice itself needs no widget.
#pragma once

#include <cstdint>

#include "core/click_state.h"
#include "core/parameters.h"

namespace ruvel {

class Document;

enum class StatusText {
    OpenPicture,           // no picture yet
    FixCentre,             // concentration lines, no centre yet
    LayConcentration,      // concentration lines, one stroke per click
    LayBetweenMarks,       // concentration lines between the painted marks
    FirstDirectionPoint,   // parallel lines, nothing fixed yet
    SecondDirectionPoint,  // parallel lines, the first direction point fixed
    LayParallel,           // parallel lines, one stroke per click
    FirstEndPoint,         // end-point mode, the first end of a stroke
    SecondEndPoint,        // end-point mode, the other end lays the stroke
    Eraser,                // the nearest stroke goes
    PaintStartMarks,       // automatic mode: dragging paints start marks
    PaintEndMarks,         // ... end marks
    EraseMarks,            // ... erases marks
    Pan,                   // Space held: dragging moves the view
    ShapeEffects,          // effect mode: drags make and shape effects
    DragClipRectangle,     // effect mode: the next drag sets the clip rectangle
    ClickInsidePanel,      // effect mode: a click inside the panel clips to it
    ClickClipCorners,      // effect mode: clicks add the clip polygon's corners
};
inline constexpr StatusText kLastStatusText = StatusText::ClickClipCorners;

// The pointer state the text depends on; the parameters' flags as the
// parameter records hold them (-1 true, 0 false).
struct PointerState {
    bool hasPicture = false;
    bool autoMode = false;
    LineKind lineKind = LineKind::Concentration;
    ClickState clickState = ClickState::None;
    int16_t useAutoStartEnd = 0;
    int16_t withEndPoint = 0;
    bool startGiven = false;
    int16_t autoDrawMode = 0;           // 0 start marks, 1 end marks, 2 eraser
    bool panning = false;               // Space held
    bool effectMode = false;            // the pointer shapes effects, not strokes
    bool clipRectanglePending = false;  // the effect window asked for a clip drag
    bool panelPickPending = false;      // ... for a click inside the panel
    bool clipPolygonPending = false;    // ... for the clip polygon's corners
};

PointerState PointerStateOf(const Document& doc, bool panning, bool effectMode);
StatusText NextClickText(const PointerState& s);

}  // namespace ruvel
