// Taking strokes back, restoring them, clearing them and erasing one. Records
// 0 .. triangleCount-1 are live, triangleCount .. redoLimit-1 taken back in
// the order Restore brings them; only a new triangle lowers redoLimit. None
// of this makes the document unsaved. The view is never un-drawn pixel by
// pixel: it is restored from the stroke-free background (or a checkpoint)
// and the live strokes drawn again, everywhere or, for an erased stroke,
// where it lay.
#include <algorithm>
#include <array>
#include <vector>

#include "core/document.h"
#include "core/geometry.h"
#include "core/numeric.h"

namespace ruvel {
namespace {

// Triangles in the stroke whose first record is i (at least 1, so walks
// always advance).
int32_t strokeSizeAt(const TriangleList& list, int32_t i) {
    return std::max<int32_t>(1, list[i].strokeSize);
}

// True when index names the first record of a live stroke.
bool isLiveStrokeStart(const TriangleList& list, int32_t index) {
    for (int32_t i = 0; i < list.triangleCount; i += strokeSizeAt(list, i)) {
        if (i == index) return true;
        if (i > index) return false;
    }
    return false;
}

}  // namespace

int32_t Document::checkpointSpacing() const {
    if (checkpointSpacing_ > 0) return checkpointSpacing_;
    // About the same filling work between checkpoints at every factor.
    return 1000 * std::clamp<int32_t>(zoom, 1, 4);
}

void Document::dropCheckpoints() {
    dropViewBands();
    viewCheckpoints_.reset(0);
    exportCheckpoints_.reset(1);
    viewExactCount_ = -1;
}

void Document::drawViewRange(int32_t from, int32_t to) {
    // Checkpoints at the highest multiple of the spacing reached and at the
    // multiple halfway there, so the next take backs find one close below.
    const int32_t k = checkpointSpacing();
    const int32_t high = to / k * k;
    const int32_t mid = (from + high) / 2 / k * k;
    int32_t at = from;
    for (const int32_t cut : {mid, high}) {
        if (cut <= at) continue;
        drawStrokeRange(viewImage.handle, at, cut, baseImage.height, zoom);
        viewCheckpoints_.take(strokes, cut, strokes.triangleCount, viewImage.handle);
        at = cut;
    }
    drawStrokeRange(viewImage.handle, at, to, baseImage.height, zoom);
}

void Document::redrawLiveStrokes() {
    finishView();
    const int32_t from = viewCheckpoints_.restore(strokes, strokes.triangleCount, viewImage.handle);
    if (from == 0) RVCopyImage(viewBackground.handle, viewImage.handle);
    drawViewRange(from, strokes.triangleCount);
    viewExactCount_ = strokes.triangleCount;
    drawEffectsOnView();
}

void Document::viewGrew(int32_t before) {
    if (viewExactCount_ != before) return;
    viewExactCount_ = strokes.triangleCount;
    const int32_t k = checkpointSpacing();
    if (strokes.triangleCount / k > before / k)
        viewCheckpoints_.take(strokes, strokes.triangleCount, strokes.triangleCount,
                              viewImage.handle);
}

RVImageHandle Document::renderExport() {
    const RVImageHandle image = ensureExportImage();
    if (image == 0) return 0;
    const int32_t live = strokes.triangleCount;
    const int32_t from = exportCheckpoints_.restore(strokes, live, image);
    if (from == 0) RVClearImage(image);
    drawStrokeRange(image, from, live, baseImage.height, 1);
    exportCheckpoints_.take(strokes, live, live, image);
    return image;
}

void Document::eraseFromView(int32_t from, int32_t to) {
    finishView();
    std::vector<int32_t> erased;
    std::vector<int32_t> kept;
    mapStrokeRange(from, to, baseImage.height, zoom, erased);
    mapStrokeRange(0, from, baseImage.height, zoom, kept);
    // With a panel cut a record may give more or fewer triangles than one.
    RVEraseWedges(viewImage.handle, viewBackground.handle, erased.data(),
                  static_cast<int32_t>(erased.size() / 6), kept.data(),
                  static_cast<int32_t>(kept.size() / 6), 0);
    viewExactCount_ = from;
}

void Document::TakeBack() {
    if (strokes.triangleCount == 0) return;
    finishView();
    const int32_t count = strokes.triangleCount;
    strokes.triangleCount -= std::min(strokeSizeAt(strokes, count - 1), count);
    XorRubberBand();
    // Far above the nearest checkpoint, repainting the stroke's own pixels
    // costs less than filling every stroke since that checkpoint.
    if (viewExactCount_ == count &&
        strokes.triangleCount - viewCheckpoints_.nearest(strokes, strokes.triangleCount) >
            2 * checkpointSpacing()) {
        eraseFromView(strokes.triangleCount, count);
    } else {
        redrawLiveStrokes();
    }
    host_.paintImageOnly();
    XorRubberBand();
}

void Document::Restore() {
    if (strokes.triangleCount >= strokes.redoLimit) return;
    finishView();
    const int32_t before = strokes.triangleCount;
    const int32_t exact = viewExactCount_;
    DrawStroke(strokes.triangleCount, 0, -1);
    strokes.triangleCount = std::min(
        strokes.triangleCount + strokeSizeAt(strokes, strokes.triangleCount), strokes.redoLimit);
    viewExactCount_ = exact;  // the stroke drawn is now live
    viewGrew(before);
    history_.strokesRestored(strokes.triangleCount);
}

void Document::takeBackAll() {
    if (strokes.triangleCount == 0) return;
    finishView();
    strokes.triangleCount = 0;  // redoLimit stays: every stroke can come back
    if (autoMode) {
        // Rebuilt with the current marks, which the background may lack.
        host_.redrawView();
        return;
    }
    XorRubberBand();
    RVCopyImage(viewBackground.handle, viewImage.handle);
    viewExactCount_ = 0;
    drawEffectsOnView();
    host_.paintImageOnly();
    XorRubberBand();
}

void Document::FindNearestStroke(int16_t x, int16_t y) {
    if (strokes.triangleCount == 0) return;
    float best = CSng(static_cast<double>(Distance(x, y, strokes[0].x0, strokes[0].y0)) + 100);
    int32_t found = 0;
    const auto consider = [&](int32_t stroke, int32_t cx, int32_t cy) {
        const float d = Distance(x, y, cx, cy);
        if (d < best) {  // ties keep the earlier stroke
            best = d;
            found = stroke;
        }
    };
    for (int32_t i = 0; i < strokes.triangleCount; i += strokeSizeAt(strokes, i)) {
        const TriangleRecord& first = strokes[i];
        consider(i, first.x0, first.y0);  // the start point
        if (first.shape == 2 && first.strokeSize >= 2) {
            consider(i, strokes[i + 1].x0, strokes[i + 1].y0);  // a diamond's end point
        }
    }
    if (found == nearestStroke) return;  // the highlight already shows it

    // The highlight is the stroke's axis: from its start to the middle of its
    // far corners (a wedge) or to its end point (a diamond).
    const TriangleRecord& first = strokes[found];
    int32_t x1 = first.x0;
    int32_t y1 = first.y0;
    if (first.shape == 2 && first.strokeSize >= 2) {
        x1 = strokes[found + 1].x0;
        y1 = strokes[found + 1].y0;
    } else {
        const TriangleRecord& far = first.strokeSize == 3 ? strokes[found + 1] : first;
        x1 = CLng((static_cast<double>(far.x1) + far.x2) / 2.0);
        y1 = CLng((static_cast<double>(far.y1) + far.y2) / 2.0);
    }
    XorLastRubberLine();
    DropLastRubberLine();
    AddRubberLine(first.x0, first.y0, x1, y1);
    XorLastRubberLine();
    nearestStroke = found;
}

void Document::EraseStroke() {
    if (strokes.triangleCount == 0) return;
    finishView();
    // Strokes taken back or a new document since the pointer last moved can
    // leave nearestStroke pointing at no live stroke; then look again where
    // the pointer is, and move no record on a stale index.
    if (!isLiveStrokeStart(strokes, nearestStroke)) {
        FindNearestStroke(lastX, lastY);
        if (!isLiveStrokeStart(strokes, nearestStroke)) return;
    }
    const int32_t s = nearestStroke;
    const int32_t n = strokeSizeAt(strokes, s);
    const int32_t count = strokes.triangleCount;
    std::array<TriangleRecord, 7> aside;  // a stroke has at most 6 triangles
    if (n > static_cast<int32_t>(aside.size()) || s + n > count) return;

    // Move the stroke to the end of the live part, keeping the others' order,
    // then take it back: it becomes the first stroke Restore brings.
    // (Its last record gives the count TakeBack would take back.)
    const bool exact = viewExactCount_ == count && strokeSizeAt(strokes, s + n - 1) == n;
    int32_t mendAt = 0;
    const RVImageHandle mend = exact ? viewCheckpoints_.keepOneAbove(strokes, s, count, mendAt) : 0;
    for (int32_t k = 0; k < n; ++k) aside[static_cast<std::size_t>(k)] = strokes[s + k];
    for (int32_t i = s + n; i < count; ++i) strokes[i - n] = strokes[i];
    for (int32_t k = 0; k < n; ++k) strokes[count - n + k] = aside[static_cast<std::size_t>(k)];
    strokes.recordsChanged();
    if (!exact) {
        TakeBack();
        UpdatePointerShape();
        return;
    }
    // The view is the background + every live stroke: only the erased
    // stroke's pixels change. They are copied from the background and the
    // strokes left refilled within them, which the engine does exactly.
    // The highest checkpoint that held the stroke is mended the same way.
    const int32_t left = count - n;
    strokes.triangleCount = left;
    XorRubberBand();
    eraseFromView(left, count);
    if (mend != 0) {
        // It held records [0, mendAt): the stroke's first mendAt - s
        // triangles at most, and the records now at [0, mendAt - n).
        const int32_t inside = std::min(mendAt - s, n);
        const int32_t index = std::max(s, mendAt - n);
        std::vector<int32_t> erased;
        std::vector<int32_t> kept;
        mapStrokeRange(left, left + inside, baseImage.height, zoom, erased);
        mapStrokeRange(0, index, baseImage.height, zoom, kept);
        RVEraseWedges(mend, viewBackground.handle, erased.data(),
                      static_cast<int32_t>(erased.size() / 6), kept.data(),
                      static_cast<int32_t>(kept.size() / 6), 0);
        viewCheckpoints_.mended(strokes, s, index);
    }
    host_.paintImageOnly();
    XorRubberBand();
    UpdatePointerShape();
}

void Document::DeleteMode(int16_t mode) {
    XorRubberBand();
    rubber.rubberCount = 0;
    if (mode != 0) {
        AddRubberLine(0, 0, 0, 0);  // the highlight's placeholder
    } else if (lineParams_.lineKind() == LineKind::Parallel) {
        if (clickState == ClickState::Laying) {
            AddRubberLine(ox, oy, dirX, dirY);
            AddRubberLine(ox, oy, ox, oy);
        } else {
            clickState = ClickState::None;
        }
    } else if (lineParams_.lineKind() == LineKind::Concentration) {
        if (clickState == ClickState::Laying) {
            AddRubberAsterisk(ox, oy);
            AddRubberLine(ox, oy, ox, oy);
            startGiven = false;
        }
    }
    XorRubberBand();
}

}  // namespace ruvel
