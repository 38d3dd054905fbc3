// What the next click on the picture box does, as one of a fixed set of
// texts for the status bar. The window turns the id into words (and
// translates them); the choice itself needs no widget.
#pragma once

#include <cstdint>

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
};
inline constexpr StatusText kLastStatusText = StatusText::DragClipRectangle;

// The pointer state the text depends on; flags as the document holds them
// (-1 true, 0 false).
struct PointerState {
    int16_t canEdit = 0;
    int16_t autoMode = 0;
    int16_t concentMode = 0;  // 0 concentration, 1 parallel, 2 eraser
    int16_t clickState = 0;   // 0, 1 (parallel: first point fixed), 99
    int16_t useAutoStartEnd = 0;
    int16_t withEndPoint = 0;
    int16_t startGiven = 0;
    int16_t autoDrawMode = 0;           // 0 start marks, 1 end marks, 2 eraser
    bool panning = false;               // Space held
    bool effectMode = false;            // the pointer shapes effects, not strokes
    bool clipRectanglePending = false;  // the effect window asked for a clip drag
};

PointerState PointerStateOf(const Document& doc, bool panning, bool effectMode);
StatusText NextClickText(const PointerState& s);

}  // namespace ruvel
