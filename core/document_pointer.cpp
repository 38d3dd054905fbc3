// What the mouse does on the picture box: fixing the centre or the parallel
// direction, laying strokes one click at a time (to the picture's edge, to a
// second click, or between the painted marks), erasing, and painting marks
// in the automatic mode. Moves only show lines and the position; every click
// acts at the last accepted move position (after snapping or projection).
#include <cmath>
#include <cstdlib>

#include "core/coordinates.h"
#include "core/document.h"
#include "core/geometry.h"
#include "core/numeric.h"

namespace ruvel {
namespace {

constexpr int kRightButton = 2;

std::string signedNumber(int32_t v) {
    return (v >= 0 ? " " : "") + std::to_string(v);
}

}  // namespace

std::string PointerCaption(int32_t x, int32_t y) {
    return "(" + signedNumber(x) + "," + signedNumber(y) + ")";
}

void Document::acceptPosition(int16_t x, int16_t y) {
    host_.showPointerPosition(PointerCaption(x, y));
    lastX = x;
    lastY = y;
    positionKnown = true;
}

void Document::PointerMove(int /*button*/, int shift, float px, float py) {
    if (!hasPicture()) return;
    int16_t x = ScreenToPictureX(px);
    int16_t y = ScreenToPictureY(py);
    if (positionKnown && x == lastX && y == lastY) return;
    // The column just right of the picture and the row just below it are
    // accepted; there is no lower bound (a drag may run past the left edge).
    if (x > baseImage.width || y > baseImage.height) return;

    const LineKind mode = lineParams_.lineKind();
    if (mode == LineKind::Eraser) {
        if (strokes.triangleCount == 0) return;
        FindNearestStroke(x, y);
    } else if (clickState == ClickState::Laying) {
        if (!followPointer(x, y)) return;
    } else if (mode == LineKind::Concentration) {
        DeleteAllRubber();
        AddRubberAsterisk(x, y);
        XorRubberBand();
    } else if (mode == LineKind::Parallel && clickState == ClickState::FirstPoint) {
        if (shift > 0) {  // Shift, Ctrl or Alt: snap the direction to 45 degrees
            const float theta = SnapAngle45(AngleOf(ox, oy, x, y));
            const float r = Distance(ox, oy, x, y);
            const int16_t sx = CInt(ox + std::cos(static_cast<double>(theta)) * r);
            const int16_t sy = CInt(oy + std::sin(static_cast<double>(theta)) * r);
            if (sx == lastX && sy == lastY) return;
            x = sx;
            y = sy;
        }
        DeleteAllRubber();
        AddRubberLine(ox, oy, x, y);
        XorRubberBand();
    }
    acceptPosition(x, y);
}

bool Document::followPointer(int16_t& x, int16_t& y) {
    const LineParams& p = lineParams_;
    const double far = static_cast<double>(baseImage.width) + baseImage.height;
    if (p.lineKind() == LineKind::Parallel) {
        const double c = std::cos(static_cast<double>(parallelAngle));
        const double s = std::sin(static_cast<double>(parallelAngle));
        if (p.withEndPoint == 0) {
            ReplaceMovingLine(x, y, CLng(x + far * c), CLng(y + far * s));
        } else if (startGiven) {
            // Onto the line through the start point, on the pointer's side.
            const float t = Distance(startX, startY, x, y);
            const int16_t u = CInt(startX + t * c);
            const int16_t v = CInt(startY + t * s);
            if (CSng(Distance(u, v, x, y) / 1.414) > t) {
                x = CInt(startX - t * c);
                y = CInt(startY - t * s);
            } else {
                x = u;
                y = v;
            }
            if (x == lastX && y == lastY) return false;
            ReplaceMovingLine(startX, startY, x, y);
        }
        return true;
    }
    if (p.useAutoStartEnd != 0) {
        searchMarksAlongRay(x, y);
        ReplaceMovingLine(autoStartX, autoStartY, autoEndX, autoEndY);
    } else if (p.withEndPoint != 0) {
        if (startGiven) {
            // On the start point's ray, at the pointer's distance from the centre.
            const float theta = CSng(static_cast<double>(AngleOf(ox, oy, startX, startY)) +
                                     OffsetAngle(ox, oy, startX, startY, p.offset));
            const float f = Distance(ox, oy, x, y);
            x = CInt(ox + f * std::cos(static_cast<double>(theta)));
            y = CInt(oy + f * std::sin(static_cast<double>(theta)));
            if (x == lastX && y == lastY) return false;
            ReplaceMovingLine(startX, startY, x, y);
        }
    } else {
        const float d =
            CSng(static_cast<double>(AngleOf(ox, oy, x, y)) + OffsetAngle(ox, oy, x, y, p.offset));
        ReplaceMovingLine(x, y, CLng(ox + far * std::cos(static_cast<double>(d))),
                          CLng(oy + far * std::sin(static_cast<double>(d))));
    }
    return true;
}

void Document::searchMarksAlongRay(int16_t x, int16_t y) {
    // Degrees turning the other way: the engine's rows run upward.
    const float alpha = EngineDegrees(AngleOf(ox, oy, x, y));
    autoFound = false;
    if (markerImage.handle != 0) {
        const int32_t h = baseImage.height;
        int32_t sx = 0, sy = 0, ex = 0, ey = 0;
        if (RVSearchAngleLine(markerImage.handle, ox, EngineRow(h, oy), alpha, &sx, &sy, &ex, &ey,
                              autoParams_.autoStartRnd, autoParams_.autoEndRnd) == 1) {
            autoFound = true;
            autoStartX = sx;
            autoStartY = EngineRow(h, sy);
            autoEndX = ex;
            autoEndY = EngineRow(h, ey);
        }
    }
    if (!autoFound) {  // the moving line shrinks to the centre
        autoStartX = autoEndX = ox;
        autoStartY = autoEndY = oy;
    }
}

void Document::PointerDown(int button) {
    if (!hasPicture() || !positionKnown) return;
    const int16_t a = lastX;
    const int16_t b = lastY;
    const bool right = button == kRightButton;
    const LineParams& p = lineParams_;

    if (p.lineKind() == LineKind::Eraser) {
        if (strokes.triangleCount == 0) return;
        EraseStroke();
        UpdatePointerShape();
        return;
    }
    if (p.lineKind() == LineKind::Parallel) {
        if (clickState == ClickState::None) {
            if (right) return;
            ox = a;
            oy = b;
            ambiguousCentre = {};
            clickState = ClickState::FirstPoint;
            firstClickForStrokeClip();
            UpdatePointerShape();
            return;
        }
        if (clickState == ClickState::FirstPoint) {
            if (right) {
                DeleteAllRubber();
                clickState = ClickState::None;
                UpdatePointerShape();
                return;
            }
            clickState = ClickState::Laying;
            dirX = a;
            dirY = b;
            parallelAngle = AngleOf(ox, oy, dirX, dirY);
            DeleteAllRubber();
            // The direction line and the moving line: drawn twice in XOR they
            // cancel until the first move.
            AddRubberLine(ox, oy, dirX, dirY);
            AddRubberLine(ox, oy, dirX, dirY);
            XorRubberBand();
            UpdatePointerShape();
            return;
        }
        if (p.withEndPoint != 0) {
            if (!endPointClick(button, a, b)) return;
        } else {
            if (right) return;
            startX = a;
            startY = b;
            BorderPoint(startX, startY, parallelAngle, baseImage.width, baseImage.height, endX,
                        endY);
        }
    } else if (p.lineKind() == LineKind::Concentration) {
        if (clickState == ClickState::None) {
            if (right) return;
            ox = a;
            oy = b;
            ambiguousCentre = {};
            firstClickForStrokeClip();
            clickState = ClickState::Laying;
            DeleteAllRubber();
            AddRubberAsterisk(ox, oy);
            AddRubberLine(ox, oy, ox, oy);
            XorRubberBand();
            UpdatePointerShape();
            return;
        }
        if (p.useAutoStartEnd != 0) {
            if (!autoFound || right) return;
            startX = autoStartX;
            startY = autoStartY;
            endX = autoEndX;
            endY = autoEndY;
        } else if (p.withEndPoint != 0) {
            if (!endPointClick(button, a, b)) return;
        } else {
            if (right) return;
            startX = a;
            startY = b;
            const float theta = CSng(static_cast<double>(AngleOf(ox, oy, startX, startY)) +
                                     OffsetAngle(ox, oy, startX, startY, p.offset));
            BorderPoint(ox, oy, theta, baseImage.width, baseImage.height, endX, endY);
        }
    } else {
        UpdatePointerShape();
        return;
    }
    DrawWedge(startX, startY, endX, endY, -1);
    ResetMovingLine();
    UpdatePointerShape();
}

// First click: the start point; second click: the end point (or, with
// reverseDraw, the first click was the wide end and this one is the tip). A
// right click declines the first and drops a given start point.
bool Document::endPointClick(int button, int16_t a, int16_t b) {
    const bool right = button == kRightButton;
    if (!startGiven) {
        if (right) return false;
        startX = a;
        startY = b;
        startGiven = true;
        return false;
    }
    startGiven = false;
    if (right) {
        ResetMovingLine();
        return false;
    }
    if (lineParams_.reverseDraw != 0) {
        endX = startX;
        endY = startY;
        startX = a;
        startY = b;
    } else {
        endX = a;
        endY = b;
    }
    return true;
}

void Document::AutoPointerDown(int button) {
    // The centre is still fixed, and strokes erased, by clicks; otherwise a
    // press starts painting marks.
    if (clickState == ClickState::None || lineParams_.lineKind() == LineKind::Eraser)
        PointerDown(button);
    painting = true;
}

void Document::AutoPointerMove(int button, int shift, float px, float py) {
    if (!hasPicture()) return;
    if (clickState == ClickState::None || lineParams_.lineKind() == LineKind::Eraser) {
        PointerMove(button, shift, px, py);
        return;
    }
    const int16_t x = ScreenToPictureX(px);
    const int16_t y = ScreenToPictureY(py);
    if (positionKnown && x == lastX && y == lastY) return;
    if (x > baseImage.width || y > baseImage.height) return;

    if (button == 1) {  // the left button alone paints
        int32_t grey = 0, pen = 0;
        switch (autoParams_.autoDrawMode) {
            case 0:  // start marks
                grey = 0;
                pen = 1;
                break;
            case 1:  // end marks
                grey = 128;
                pen = 1;
                break;
            case 2:  // eraser
                grey = 255;
                pen = 5;
                break;
            default:
                break;
        }
        const int32_t h = baseImage.height;
        const int32_t toX = x;
        const int32_t toY = EngineRow(h, y);
        // A stroke of marks starts at the last position on this picture.
        const bool joined = painting && positionKnown;
        const int32_t fromX = joined ? lastX : toX;
        const int32_t fromY = joined ? EngineRow(h, lastY) : toY;
        finishView();  // the bands still to build would show this mark twice
        if (const RVImageHandle marker = ensureMarkerImage(); marker != 0) {
            RVDrawLine(marker, fromX, fromY, toX, toY, grey, pen);
            noteChange();
        }
        const double z = zoom;
        RVDrawLine(viewImage.handle, CLng(fromX / z), CLng(fromY / z), CLng(toX / z), CLng(toY / z),
                   grey, CLng(pen / z));
        viewExactCount_ = -1;  // a mark on the view, not in the background
        repaint();
    }
    acceptPosition(x, y);
}

void Document::PointerUp() {
    if (autoMode) painting = false;
}

void Document::resetClickState() {
    XorRubberBand();
    rubber.rubberCount = 0;
    clickState = ClickState::None;
    startGiven = false;
    UpdatePointerShape();
}

void Document::startConcentrationLines() {
    resetClickState();
}
void Document::startParallelLines() {
    resetClickState();
}
void Document::resetCentre() {
    resetClickState();
}

}  // namespace ruvel
