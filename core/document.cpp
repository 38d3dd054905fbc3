// The document's lifetime: construction, a new picture, the images, the
// program's random generator, laying a stroke and building the view images.
#include "core/document.h"

#include <algorithm>

#include "core/geometry.h"
#include "core/view_math.h"

namespace ruvel {

Document::Document(DocumentHost& host, const LineParams& lineParams, const AutoParams& autoParams)
    : host_(host), lineParams_(lineParams), autoParams_(autoParams) {
    dropCheckpoints();  // the export image's one checkpoint, before any picture
}

Document::~Document() {
    freeAllImages();
}

void Document::seedRandom(uint32_t seed) {
    random_.seed(seed);
}

double Document::nextRandom() {
    // 53 random bits scaled into [0, 1); never 1.
    const uint64_t high = random_() >> 5;  // 27 bits
    const uint64_t low = random_() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

void Document::SetUpDocument() {
    RVGetImageSize(baseImage.handle, &baseImage.width, &baseImage.height);
    baseImage.originX = 0;
    baseImage.originY = 0;
    FreeImageRecord(markerImage);
    FreeImageRecord(exportImage);
    FreeImageRecord(viewImage);
    FreeImageRecord(viewBackground);
    // ExportImage and MarkerImage are made when first needed (a save, a
    // copy, the first mark); until then the document has no marks.
    saved_ = true;
    noteChange();
    canEdit = true;
    host_.enablePictureControls();
    // The lines are dropped without being erased: the fit below repaints.
    rubber.rubberCount = 0;
    resetPointerState();
    UpdatePointerShape();
    strokes.triangleCount = 0;
    strokes.redoLimit = 0;
    effects_.clear();
    effectLines_.clear();
    effectErrors_.clear();
    selectedEffect_ = -1;
    preview_.reset();
    history_.clear();
    setPreviewShapes({});
    cancelClipPick();
    host_.effectsChanged();
    resetStrokeClip();
    dropCheckpoints();  // they hold the old picture
    host_.autoZoom();
}

void Document::adoptPicture(OwnedImage picture) {
    FreeImageRecord(baseImage);
    baseImage.handle = picture.release();
    SetUpDocument();
}

// Every position the pointer left belongs to the old picture: none of it may
// become the new picture's centre, direction, start point or mark.
void Document::resetPointerState() {
    clickState = ClickState::None;
    startGiven = false;
    ox = oy = 0;
    dirX = dirY = 0;
    parallelAngle = 0;
    startX = startY = endX = endY = 0;
    autoStartX = autoStartY = autoEndX = autoEndY = 0;
    autoFound = false;
    lastX = lastY = 0;
    positionKnown = false;
    nearestStroke = 0;
    painting = false;
    ambiguousCentre = {};
}

void Document::freeAllImages() {
    dropCheckpoints();
    FreeImageRecord(markerImage);
    FreeImageRecord(baseImage);
    FreeImageRecord(viewImage);
    FreeImageRecord(viewBackground);
    FreeImageRecord(exportImage);
}

RVImageHandle Document::ensureExportImage() {
    if (exportImage.handle == 0 && baseImage.handle != 0)
        exportImage.handle = RVCreateImage(baseImage.width, baseImage.height);
    return exportImage.handle;
}

RVImageHandle Document::ensureMarkerImage() {
    if (markerImage.handle == 0 && baseImage.handle != 0)
        markerImage.handle = RVCreateImage(baseImage.width, baseImage.height);  // white: no marks
    return markerImage.handle;
}

int Document::DrawWedge(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int16_t doXor) {
    const StrokeTriangles stroke =
        ComputeStroke(sx, sy, ex, ey, lineParams_, [this] { return nextRandom(); });
    if (stroke.count == 0) return 0;
    // The whole stroke or nothing: no triangle is stored unless all fit.
    if (!strokes.Reserve(stroke.count)) return 0;
    for (int i = 0; i < stroke.count; ++i) {
        const TriangleRecord& t = stroke.triangles[i];
        strokes.AddTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.strokeSize, t.shape);
    }
    history_.strokeLaid();
    markUnsaved();
    DrawStroke(strokes.triangleCount - stroke.count, 0, doXor);
    viewGrew(strokes.triangleCount - stroke.count);
    return stroke.count;
}

// Told once, when the document turns unsaved, not on every stroke of an
// automatic run.
uint64_t Document::revision() const {
    const PlainState now{ox,
                         oy,
                         clickState,
                         dirX,
                         dirY,
                         parallelAngle,
                         autoMode,
                         zoom,
                         strokes.triangleCount,
                         strokes.redoLimit};
    if (!(now == seen_)) {
        seen_ = now;
        ++changes_;
    }
    return changes_ + strokes.revision();
}

void Document::markUnsaved() {
    if (!saved_) return;
    saved_ = false;
    host_.savedStateChanged();
}

void Document::buildView(int16_t n) {
    beginView(n);
    finishView();
}

PointerShape Document::pointerShape() const {
    if (!hasPicture()) return PointerShape::UpArrow;
    return clickState != ClickState::None ? PointerShape::Arrow : PointerShape::Cross;
}

void Document::UpdatePointerShape() {
    host_.setPointerShape(pointerShape());
}

}  // namespace ruvel
