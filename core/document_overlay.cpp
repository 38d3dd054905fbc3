// The overlay lines and the picture-box coordinate conversions. The lines
// are held in picture coordinates and drawn through the host in XOR, so the
// list must always describe exactly what is on the box: a line is drawn after
// it is appended and erased before it is dropped.
#include "core/document.h"

#include <utility>

#include "core/coordinates.h"
#include "core/geometry.h"
#include "core/numeric.h"

namespace ruvel {

// Picture to picture box: x / zoom - origin, rounded once.
int16_t Document::PictureToScreenX(int32_t x) const {
    return CInt(static_cast<double>(x) / zoom - viewImage.originX);
}

int16_t Document::PictureToScreenY(int32_t y) const {
    return CInt(static_cast<double>(y) / zoom - viewImage.originY);
}

// Picture box to picture: (p + origin) * zoom, rounded.
int16_t Document::ScreenToPictureX(float px) const {
    return CInt((static_cast<double>(px) + viewImage.originX) * zoom);
}

int16_t Document::ScreenToPictureY(float py) const {
    return CInt((static_cast<double>(py) + viewImage.originY) * zoom);
}

void Document::AddRubberLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The list is full only if a caller forgets to drop lines; a line that is
    // not stored is never drawn, so the list still matches the box.
    if (rubber.rubberCount >= RubberBand::kMaxLines) return;
    // Ends beyond int16 (long lines on large pictures) move toward each other.
    const Segment16 s = ClampSegmentToInt16(x0, y0, x1, y1);
    const int i = rubber.rubberCount;
    rubber.rubberX0[i] = s.a.x;
    rubber.rubberY0[i] = s.a.y;
    rubber.rubberX1[i] = s.b.x;
    rubber.rubberY1[i] = s.b.y;
    ++rubber.rubberCount;
}

void Document::AddRubberAsterisk(int32_t x, int32_t y) {
    // Long enough to cross the whole picture from any point inside it.
    const int32_t c = baseImage.width + baseImage.height;
    AddRubberLine(x - c, y, x + c, y);
    AddRubberLine(x, y - c, x, y + c);
    AddRubberLine(x - c, y - c, x + c, y + c);
    AddRubberLine(x - c, y + c, x + c, y - c);
}

namespace {

void xorLine(const Document& doc, DocumentHost& host, int i) {
    const RubberBand& r = doc.rubber;
    host.xorScreenLine(doc.PictureToScreenX(r.rubberX0[i]), doc.PictureToScreenY(r.rubberY0[i]),
                       doc.PictureToScreenX(r.rubberX1[i]), doc.PictureToScreenY(r.rubberY1[i]));
}

}  // namespace

void Document::XorRubberBand() {
    for (int i = 0; i < rubber.rubberCount; ++i) xorLine(*this, host_, i);
}

void Document::XorLastRubberLine() {
    if (rubber.rubberCount > 0) xorLine(*this, host_, rubber.rubberCount - 1);
}

void Document::DeleteAllRubber() {
    XorRubberBand();
    rubber.rubberCount = 0;
}

void Document::DropLastRubberLine() {
    if (rubber.rubberCount > 0) --rubber.rubberCount;
}

void Document::ReplaceMovingLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    XorLastRubberLine();
    DropLastRubberLine();
    AddRubberLine(x0, y0, x1, y1);
    XorLastRubberLine();
}

void Document::ResetMovingLine() {
    ReplaceMovingLine(ox, oy, ox, oy);
}

void Document::repaint() {
    // The box may be larger than the view and the copy covers only the view,
    // so the lines go off before the copy and on again after it.
    XorRubberBand();
    host_.paintImageOnly();
    XorRubberBand();
}

void Document::setPreviewShapes(PreviewShapes shapes) {
    if (shapes == previewShapes_) return;
    previewShapes_ = std::move(shapes);
    host_.previewShapesChanged();
}

PreviewShapes Document::previewShapesOnBox() const {
    PreviewShapes out = previewShapes_;
    for (PreviewShape& s : out)
        for (PointD& p : s.points) p = PictureToBox(p, zoom, viewImage.originX, viewImage.originY);
    return out;
}

}  // namespace ruvel
