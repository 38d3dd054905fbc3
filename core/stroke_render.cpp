// Filling stored triangles into engine images. A picture vertex (x, y) lands
// on an image reduced by z at engine point (x / z, (H - 1 - y) / z), each
// rounded half to even: engine rows count upward from the bottom row.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/stroke_render.h"

#include "core/coordinates.h"
#include "core/document.h"
#include "core/view_math.h"

namespace ruvel {
namespace {

// The engine row of picture row y: H - 1 - y, exact for every stored vertex
// (|y| <= 2^30); only a picture taller than 2^30 rows could reach the end of
// int32, and that end is held rather than wrapped.
int32_t engineRow(int32_t top, int32_t y) {
    return EngineRow(top + 1, y);
}

// Fills records [first, last) in black into image, mapped with picture
// height H and divisor z.
template <typename Records>
void fillTriangles(RVImageHandle image, const Records& list, int32_t first, int32_t last,
                   int32_t height, int32_t divisor, int32_t colour) {
    const int32_t top = height - 1;
    for (int32_t i = first; i < last; ++i) {
        const TriangleRecord& t = list[i];
        RVDrawWedge(image, DivideRounded(t.x0, divisor), DivideRounded(engineRow(top, t.y0), divisor),
                    DivideRounded(t.x1, divisor), DivideRounded(engineRow(top, t.y1), divisor),
                    DivideRounded(t.x2, divisor), DivideRounded(engineRow(top, t.y2), divisor),
                    colour);
    }
}

}  // namespace

void Document::DrawStroke(int32_t start, int16_t colour, int16_t doXor) {
    // Records from redoLimit on hold no stroke (and may not exist): never
    // draw from or past them.
    if (start < 0 || start >= strokes.redoLimit) return;
    finishView();
    const int32_t end =
        std::min(start + static_cast<int32_t>(strokes[start].strokeSize), strokes.redoLimit);
    // Anything but live strokes in black leaves the view unlike a redraw.
    if (colour != 0 || end > strokes.triangleCount) viewExactCount_ = -1;
    fillTriangles(viewImage.handle, strokes, start, end, baseImage.height, zoom, colour);
    // White effects lie above every stroke: they cover the new one too.
    if (hasWhiteEffect()) drawEffectsOnView();
    if (doXor != 0) repaint();
}

RVImageHandle Document::renderResult(bool frame) {
    const RVImageHandle image = renderExport();
    if (image == 0) return 0;
    drawEffects(image, 1);  // above the strokes, as the view shows them
    if (frame) RVDrawRectangle(image, 0, 0, baseImage.width - 1, baseImage.height - 1, 0);
    return image;
}

void FillStrokes(RVImageHandle image, const TriangleList& list, int32_t count, int32_t height,
                 int32_t divisor) {
    if (divisor < 1) return;
    fillTriangles(image, list, 0, count, height, divisor, 0);
}

void FillTriangleRange(RVImageHandle image, const std::vector<TriangleRecord>& records,
                       int32_t first, int32_t last, int32_t height) {
    fillTriangles(image, records, first, last, height, 1, 0);
}

void Document::DrawAllStrokes(RVImageHandle image, int32_t height, int32_t divisor) const {
    drawStrokeRange(image, 0, strokes.triangleCount, height, divisor);
}

void Document::mapStrokeRange(int32_t first, int32_t last, int32_t height, int32_t divisor,
                              std::vector<int32_t>& corners) const {
    const int32_t top = height - 1;
    corners.reserve(corners.size() + static_cast<std::size_t>(std::max(0, last - first)) * 6);
    for (int32_t i = first; i < last; ++i) {
        const TriangleRecord& t = strokes[i];
        corners.insert(corners.end(), {DivideRounded(t.x0, divisor),
                                       DivideRounded(engineRow(top, t.y0), divisor),
                                       DivideRounded(t.x1, divisor),
                                       DivideRounded(engineRow(top, t.y1), divisor),
                                       DivideRounded(t.x2, divisor),
                                       DivideRounded(engineRow(top, t.y2), divisor)});
    }
}

void Document::drawStrokeRange(RVImageHandle image, int32_t first, int32_t last, int32_t height,
                               int32_t divisor) const {
    if (divisor < 1 || first >= last) return;
    // Mapped once, then filled by the engine in horizontal bands across the
    // processors; the pixels are those of filling them one by one.
    std::vector<int32_t> corners;
    mapStrokeRange(first, last, height, divisor, corners);
    RVDrawWedges(image, corners.data(), last - first, 0, fillThreads);
}

}  // namespace ruvel
