#include "core/document_snapshot.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <new>

#include "core/document.h"
#include "core/param_fields.h"
#include "core/stroke_render.h"

namespace ruvel {

int32_t DocumentFormatOf(const DocumentSnapshot& s) {
    if (std::any_of(s.effects.begin(), s.effects.end(),
                    [](const Effect& e) { return e.hidden || e.locked; }))
        return 3;
    return s.effects.empty() ? 1 : 2;
}

namespace {

bool isFlag(int16_t v) {
    return v == 0 || v == -1;
}

bool finite(float v) {
    return std::isfinite(v);
}

bool inInt16(int32_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

// The stroke forms: (size, shape) = (1, 1), (3, 1), (2, 2), (6, 2).
bool knownForm(int16_t size, int16_t shape) {
    return (shape == 1 && (size == 1 || size == 3)) || (shape == 2 && (size == 2 || size == 6));
}

std::optional<SnapshotProblem> validateStrokes(const DocumentSnapshot& s) {
    const auto n = static_cast<int64_t>(s.triangles.size());
    if (s.redoLimit != n || s.triangleCount < 0 || s.triangleCount > s.redoLimit)
        return SnapshotProblem::StrokeCount;
    bool countOnBoundary = s.triangleCount == 0;
    for (int64_t i = 0; i < n;) {
        const TriangleRecord& first = s.triangles[static_cast<std::size_t>(i)];
        if (!knownForm(first.strokeSize, first.shape)) return SnapshotProblem::StrokeShape;
        if (i + first.strokeSize > n) return SnapshotProblem::StrokeTriangles;
        for (int64_t k = i; k < i + first.strokeSize; ++k) {
            const TriangleRecord& t = s.triangles[static_cast<std::size_t>(k)];
            if (t.strokeSize != first.strokeSize || t.shape != first.shape)
                return SnapshotProblem::StrokeShape;
        }
        i += first.strokeSize;
        if (i == s.triangleCount) countOnBoundary = true;
    }
    if (!countOnBoundary) return SnapshotProblem::StrokeCount;
    return std::nullopt;
}

std::optional<SnapshotProblem> validateParams(const DocumentSnapshot& s) {
    for (const ParamField<LineParams>& f : LineParamFields())
        if (!f.valid.contains(f.get(s.line))) return SnapshotProblem::ParameterRange;
    for (const ParamField<AutoParams>& f : AutoParamFields())
        if (!f.valid.contains(f.get(s.autoParams))) return SnapshotProblem::ParameterRange;
    for (const WindowBoxField& f : WindowBoxFields())
        if (!f.valid.contains(s.*f.inDocument)) return SnapshotProblem::ParameterRange;
    // Either the second click gives the end point (and the marks give none),
    // or neither it nor the reversed draw is on.
    const LineParams& p = s.line;
    const bool pointFlags = (p.withEndPoint == 0 && p.reverseDraw == 0) ||
                            (p.withEndPoint == -1 && p.useAutoStartEnd == 0);
    if (!pointFlags) return SnapshotProblem::ParameterRange;
    return std::nullopt;
}

bool copyOut(RVImageHandle image, GreyPixels& out) {
    int32_t w = 0, h = 0;
    RVGetImageSize(image, &w, &h);
    try {
        out.bytes.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.width = w;
    out.height = h;
    return RVGetImagePixels(image, out.bytes.data(), w) == 0;
}

// The store (every record up to the redo limit), its counters, the pointer
// and view state and the parameters the document reads.
void captureStoreAndState(const Document& doc, DocumentSnapshot& s) {
    const TriangleList& store = doc.strokes;
    s.triangles.clear();
    s.triangles.reserve(static_cast<std::size_t>(store.redoLimit));
    for (int32_t i = 0; i < store.redoLimit; ++i) s.triangles.push_back(store[i]);
    s.triangleCount = store.triangleCount;
    s.redoLimit = store.redoLimit;
    s.ox = doc.ox;
    s.oy = doc.oy;
    s.clickState = static_cast<int16_t>(doc.clickState);
    s.dirX = doc.dirX;
    s.dirY = doc.dirY;
    s.parallelAngle = doc.parallelAngle;
    s.autoMode = doc.autoMode ? -1 : 0;
    s.zoom = doc.zoom;
    s.line = doc.lineParams();
    s.autoParams = doc.autoParams();
    s.effects = doc.effects();
    s.strokeClip = doc.strokeClip();
}

// A new engine image holding the pixels, or 0.
RVImageHandle imageFrom(const GreyPixels& p) {
    return RVCreateImageFromPixels(p.width, p.height, p.bytes.data(), p.width);
}

}  // namespace

bool DocumentSnapshot::hasMarks() const {
    return std::any_of(marks.bytes.begin(), marks.bytes.end(), [](uint8_t v) { return v != 255; });
}

std::optional<SnapshotProblem> ValidateSnapshot(const DocumentSnapshot& s) {
    const GreyPixels& pic = s.picture;
    if (pic.width <= 0 || pic.height <= 0 || pic.width % 4 != 0 ||
        int64_t{pic.width} + pic.height > kMaxWidthPlusHeight ||
        pic.bytes.size() !=
            static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height))
        return SnapshotProblem::PictureSize;
    if (!s.marks.empty()) {
        if (s.marks.width != pic.width || s.marks.height != pic.height ||
            s.marks.bytes.size() != pic.bytes.size())
            return SnapshotProblem::MarksSize;
        for (const uint8_t v : s.marks.bytes)
            if (v != 0 && v != 128 && v != 255) return SnapshotProblem::MarksPixels;
    }
    if (auto e = validateStrokes(s)) return e;
    if (!inInt16(s.ox) || !inInt16(s.oy) || !inInt16(s.dirX) || !inInt16(s.dirY) ||
        !finite(s.parallelAngle) ||
        !(s.clickState == 0 || s.clickState == 1 || s.clickState == 99) || !isFlag(s.autoMode) ||
        s.zoom < 1 || s.zoom > pic.width + pic.height)
        return SnapshotProblem::CentreOrView;
    for (const Effect& e : s.effects)
        if (!e.hasCentre || ValidateEffect(e)) return SnapshotProblem::EffectRange;
    // The point choosing the panel strokes are cut at, like the centre.
    const StrokeClip& clip = s.strokeClip;
    if ((clip.hasPoint && !clip.on) ||
        (clip.hasPoint &&
         !(clip.x >= 0 && clip.y >= 0 && clip.x < pic.width && clip.y < pic.height)))
        return SnapshotProblem::CentreOrView;
    return validateParams(s);
}

bool CaptureDocument(Document& doc, DocumentSnapshot& s) {
    if (doc.baseImage.handle == 0) return false;
    s.marks = {};
    // The picture and the marks are copied on another thread while this one
    // renders the strokes and copies them: three page copies, each tens of
    // milliseconds. Rendering touches neither image.
    const RVImageHandle picture = doc.baseImage.handle;
    const RVImageHandle marks = doc.markerImage.handle;
    const auto copyPictureAndMarks = [&s, picture, marks] {
        return copyOut(picture, s.picture) && (marks == 0 || copyOut(marks, s.marks));
    };
    std::future<bool> copied;
    try {
        copied = std::async(std::launch::async | std::launch::deferred, copyPictureAndMarks);
    } catch (...) {
        // No thread to be had: copied in turn below.
    }
    const RVImageHandle exportImage = doc.renderExport();
    const bool strokes = exportImage != 0 && copyOut(exportImage, s.strokes);
    const bool pictureAndMarks = copied.valid() ? copied.get() : copyPictureAndMarks();
    if (!strokes || !pictureAndMarks) return false;

    captureStoreAndState(doc, s);
    return true;
}

void RestorePointerState(Document& doc, const DocumentSnapshot& s) {
    doc.ox = s.ox;
    doc.oy = s.oy;
    doc.clickState = static_cast<ClickState>(s.clickState);  // validated: 0, 1 or 99
    doc.dirX = s.dirX;
    doc.dirY = s.dirY;
    doc.parallelAngle = s.parallelAngle;
    doc.zoom = s.zoom;
}

bool RestoreDocument(Document& doc, const DocumentSnapshot& s) {
    // Obtain everything first, so a failure leaves the document untouched.
    OwnedImage picture(imageFrom(s.picture));
    if (!picture) return false;
    OwnedImage marks;
    if (!s.marks.empty() && !(marks = OwnedImage(imageFrom(s.marks)))) return false;
    if (!doc.strokes.Reserve(s.redoLimit - doc.strokes.triangleCount)) return false;

    // Fresh images, empty store, state reset, fitted view.
    doc.adoptPicture(std::move(picture));
    doc.markerImage.handle = marks.release();
    doc.setStrokeClip(s.strokeClip);  // before the strokes: nothing to redraw yet
    for (const TriangleRecord& t : s.triangles)
        doc.strokes.AddTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.strokeSize, t.shape);
    doc.strokes.triangleCount = s.triangleCount;
    doc.strokes.redoLimit = s.redoLimit;
    RestorePointerState(doc, s);
    doc.setEffects(s.effects);  // validated with the snapshot
    doc.markSaved();
    return true;
}

namespace {

constexpr int32_t kBandRows = 256;

// Appends rows [row, row + count) of the image to `out`. False when the
// memory cannot be obtained or the image no longer has those rows.
bool appendRows(RVImageHandle image, int32_t row, int32_t count, GreyPixels& out) {
    const std::size_t at = out.bytes.size();
    try {
        out.bytes.resize(at +
                         static_cast<std::size_t>(count) * static_cast<std::size_t>(out.width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return RVGetImageRows(image, row, count, out.bytes.data() + at, out.width) == 0;
}

}  // namespace

SteppedCapture::SteppedCapture(Document& doc) : doc_(doc) {}

SteppedCapture::~SteppedCapture() = default;

bool SteppedCapture::step(std::chrono::microseconds budget) {
    if (!ok_ || stage_ == kDone) return true;
    // Another picture or document came in between two steps: this copy
    // would mix the two, so it is given up (the next one starts afresh).
    if (stage_ != kState &&
        (doc_.baseImage.handle != picture_ || !(doc_.strokeClip() == s_.strokeClip)))
        return fail();
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] { return std::chrono::steady_clock::now() - start >= budget; };
    switch (stage_) {
        case kState: {
            if (doc_.baseImage.handle == 0) return fail();
            captureStoreAndState(doc_, s_);
            picture_ = doc_.baseImage.handle;
            marks_ = doc_.markerImage.handle;
            RVGetImageSize(picture_, &width_, &height_);
            // Room for every band now (untouched pages cost nothing), so no
            // band's append moves what came before.
            const std::size_t bytes =
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
            try {
                for (GreyPixels* p : {&s_.picture, &s_.strokes, &s_.marks}) {
                    if (p == &s_.marks && marks_ == 0) continue;
                    p->width = width_;
                    p->height = height_;
                    p->bytes.reserve(bytes);
                }
            } catch (const std::bad_alloc&) {
                return fail();
            }
            scratch_ = OwnedImage::create(width_, std::min(kBandRows, height_));
            if (!scratch_ && height_ > 0) return fail();
            stage_ = kPicture;
            return false;
        }
        case kPicture:
        case kMarks: {
            GreyPixels& out = stage_ == kPicture ? s_.picture : s_.marks;
            const RVImageHandle image = stage_ == kPicture ? picture_ : marks_;
            while (row_ < height_ && image != 0) {
                const int32_t n = std::min(kBandRows, height_ - row_);
                if (!appendRows(image, row_, n, out)) return fail();
                row_ += n;
                if (spent()) return false;
            }
            row_ = 0;
            stage_ = stage_ == kPicture ? kMarks : kStrokes;
            return false;
        }
        case kStrokes: {
            // A band of rows at a time: every live triangle is filled into the
            // band-high scratch image, shifted so the band's rows land on it
            // (the fill clips, and visits only the image's rows).
            while (row_ < height_) {
                const int32_t n = std::min(kBandRows, height_ - row_);
                if (next_ == 0) RVClearImage(scratch_.get());
                // Picture row y lands on scratch engine row (row_ + n - 1 - y),
                // which a picture of height row_ + n gives.
                while (next_ < s_.triangleCount) {
                    const int32_t last = std::min(next_ + 64, s_.triangleCount);
                    FillTriangleRange(scratch_.get(), s_.triangles, next_, last, row_ + n,
                                      doc_.strokeCut());
                    next_ = last;
                    if (spent()) return false;
                }
                if (!appendBand(n)) return fail();
                next_ = 0;
                row_ += n;
                if (spent()) return false;
            }
            scratch_.reset();
            stage_ = kDone;
            return true;
        }
        default:
            return true;
    }
}

bool SteppedCapture::appendBand(int32_t rows) {
    // The band sits at the top of the scratch image only when it fills it.
    const int32_t scratchRows = std::min(kBandRows, height_);
    return appendRows(scratch_.get(), scratchRows - rows, rows, s_.strokes);
}

bool SteppedCapture::fail() {
    ok_ = false;
    return true;
}

}  // namespace ruvel
