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

// Appends the engine corners of records [first, last), mapped with picture
// height H and divisor z: each record as it is, or, with a panel cut, the
// part of it inside the panel. Every way strokes reach pixels goes through
// here, so the view and every result cut them alike.
template <typename Records>
void mapRecords(const Records& list, int32_t first, int32_t last, int32_t height, int32_t divisor,
                const StrokePanelCut* cut, std::vector<int32_t>& corners) {
    const int32_t top = height - 1;
    const auto map = [&](const int32_t* p) {
        corners.insert(
            corners.end(),
            {DivideRounded(p[0], divisor), DivideRounded(engineRow(top, p[1]), divisor),
             DivideRounded(p[2], divisor), DivideRounded(engineRow(top, p[3]), divisor),
             DivideRounded(p[4], divisor), DivideRounded(engineRow(top, p[5]), divisor)});
    };
    corners.reserve(corners.size() + static_cast<std::size_t>(std::max(0, last - first)) * 6);
    std::vector<int32_t> pieces;
    for (int32_t i = first; i < last; ++i) {
        const TriangleRecord& t = list[i];
        if (cut == nullptr) {
            const int32_t p[6] = {t.x0, t.y0, t.x1, t.y1, t.x2, t.y2};
            map(p);
            continue;
        }
        pieces.clear();
        cut->appendCut(t, pieces);
        for (std::size_t k = 0; k + 6 <= pieces.size(); k += 6) map(pieces.data() + k);
    }
}

// Fills records [first, last) into image, mapped with picture height H and
// divisor z, one triangle after another.
template <typename Records>
void fillTriangles(RVImageHandle image, const Records& list, int32_t first, int32_t last,
                   int32_t height, int32_t divisor, int32_t colour, const StrokePanelCut* cut) {
    std::vector<int32_t> c;
    mapRecords(list, first, last, height, divisor, cut, c);
    for (std::size_t k = 0; k + 6 <= c.size(); k += 6)
        RVDrawWedge(image, c[k], c[k + 1], c[k + 2], c[k + 3], c[k + 4], c[k + 5], colour);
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
    fillTriangles(viewImage.handle, strokes, start, end, baseImage.height, zoom, colour,
                  strokeCut());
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
                 int32_t divisor, const StrokePanelCut* cut) {
    if (divisor < 1) return;
    fillTriangles(image, list, 0, count, height, divisor, 0, cut);
}

void FillTriangleRange(RVImageHandle image, const std::vector<TriangleRecord>& records,
                       int32_t first, int32_t last, int32_t height, const StrokePanelCut* cut) {
    fillTriangles(image, records, first, last, height, 1, 0, cut);
}

void Document::DrawAllStrokes(RVImageHandle image, int32_t height, int32_t divisor) const {
    drawStrokeRange(image, 0, strokes.triangleCount, height, divisor);
}

void Document::mapStrokeRange(int32_t first, int32_t last, int32_t height, int32_t divisor,
                              std::vector<int32_t>& corners) const {
    mapRecords(strokes, first, last, height, divisor, strokeCut(), corners);
}

void Document::drawStrokeRange(RVImageHandle image, int32_t first, int32_t last, int32_t height,
                               int32_t divisor) const {
    if (divisor < 1 || first >= last) return;
    // Mapped once, then filled by the engine in horizontal bands across the
    // processors; the pixels are those of filling them one by one.
    std::vector<int32_t> corners;
    mapStrokeRange(first, last, height, divisor, corners);
    RVDrawWedges(image, corners.data(), static_cast<int32_t>(corners.size() / 6), 0, fillThreads);
}

}  // namespace ruvel
