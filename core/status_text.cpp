#include "core/status_text.h"

#include "core/document.h"

namespace ruvel {

PointerState PointerStateOf(const Document& doc, bool panning, bool effectMode) {
    PointerState s;
    s.canEdit = doc.canEdit;
    s.autoMode = doc.autoMode;
    s.concentMode = doc.lineParams().concentMode;
    s.clickState = doc.clickState;
    s.useAutoStartEnd = doc.lineParams().useAutoStartEnd;
    s.withEndPoint = doc.lineParams().withEndPoint;
    s.startGiven = doc.startGiven;
    s.autoDrawMode = doc.autoParams().autoDrawMode;
    s.panning = panning;
    s.effectMode = effectMode;
    s.clipRectanglePending = doc.clipRectangleDragPending();
    return s;
}

// Mirrors the order in which the pointer handlers decide what a click does.
StatusText NextClickText(const PointerState& s) {
    if (s.canEdit != -1) return StatusText::OpenPicture;
    if (s.panning) return StatusText::Pan;
    if (s.effectMode)
        return s.clipRectanglePending ? StatusText::DragClipRectangle : StatusText::ShapeEffects;
    if (s.concentMode == 2) return StatusText::Eraser;
    if (s.autoMode != 0 && s.clickState != 0) {
        switch (s.autoDrawMode) {
            case 0:
                return StatusText::PaintStartMarks;
            case 1:
                return StatusText::PaintEndMarks;
            default:
                return StatusText::EraseMarks;
        }
    }
    const bool parallel = s.concentMode == 1;
    if (s.clickState == 0)
        return parallel ? StatusText::FirstDirectionPoint : StatusText::FixCentre;
    if (parallel && s.clickState == 1) return StatusText::SecondDirectionPoint;
    if (!parallel && s.useAutoStartEnd != 0) return StatusText::LayBetweenMarks;
    if (s.withEndPoint != 0)
        return s.startGiven == -1 ? StatusText::SecondEndPoint : StatusText::FirstEndPoint;
    return parallel ? StatusText::LayParallel : StatusText::LayConcentration;
}

}  // namespace ruvel
