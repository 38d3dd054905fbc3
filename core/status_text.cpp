/*
 * Reduces a Document and the window's pan and effect flags to a PointerState, then picks one
 * status text from it. The choice is a fixed chain of checks in which the first that applies wins,
 * so a state that matches several cases gets the earliest one.
 */
#include "core/status_text.h"

#include "core/document.h"

namespace ruvel {

PointerState PointerStateOf(const Document& doc, bool panning, bool effectMode) {
    PointerState s;
    s.hasPicture = doc.hasPicture();
    s.autoMode = doc.autoMode;
    s.lineKind = doc.lineParams().lineKind();
    s.clickState = doc.clickState;
    s.useAutoStartEnd = doc.lineParams().useAutoStartEnd;
    s.withEndPoint = doc.lineParams().withEndPoint;
    s.startGiven = doc.startGiven;
    s.autoDrawMode = doc.autoParams().autoDrawMode;
    s.panning = panning;
    s.effectMode = effectMode;
    // clipPick is compared with three distinct values, so at most one of the pending flags is set.
    s.clipRectanglePending = doc.clipPick() == Document::ClipPick::Rectangle;
    s.panelPickPending = doc.clipPick() == Document::ClipPick::Panel;
    s.clipPolygonPending = doc.clipPick() == Document::ClipPick::Polygon;
    return s;
}

// Mirrors the order in which the pointer handlers decide what a click does.
StatusText NextClickText(const PointerState& s) {
    if (!s.hasPicture) return StatusText::OpenPicture;
    if (s.panning) return StatusText::Pan;
    if (s.effectMode) {
        if (s.clipRectanglePending) return StatusText::DragClipRectangle;
        if (s.panelPickPending) return StatusText::ClickInsidePanel;
        if (s.clipPolygonPending) return StatusText::ClickClipCorners;
        return StatusText::ShapeEffects;
    }
    if (s.lineKind == LineKind::Eraser) return StatusText::Eraser;
    if (s.autoMode && s.clickState != ClickState::None) {
        // Any autoDrawMode other than 0 or 1 reads as erasing marks.
        switch (s.autoDrawMode) {
            case 0:
                return StatusText::PaintStartMarks;
            case 1:
                return StatusText::PaintEndMarks;
            default:
                return StatusText::EraseMarks;
        }
    }
    const bool parallel = s.lineKind == LineKind::Parallel;
    if (s.clickState == ClickState::None)
        return parallel ? StatusText::FirstDirectionPoint : StatusText::FixCentre;
    // Parallel lines with one direction point fixed ask for the second point even in end-point
    // mode.
    if (parallel && s.clickState == ClickState::FirstPoint) return StatusText::SecondDirectionPoint;
    // Any nonzero flag counts as set, not only -1. Between-marks mode outranks end-point mode for
    // concentration lines only.
    if (!parallel && s.useAutoStartEnd != 0) return StatusText::LayBetweenMarks;
    if (s.withEndPoint != 0)
        return s.startGiven ? StatusText::SecondEndPoint : StatusText::FirstEndPoint;
    return parallel ? StatusText::LayParallel : StatusText::LayConcentration;
}

}  // namespace ruvel
