// Everything a document file keeps: the picture and the marks, the stroke
// store with its taken-back strokes, the centre and click state, the paths,
// the view factor and both tool windows' parameters. Plain data, so the file
// format and the window both work on it without knowing each other.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/effect.h"
#include "core/owned_image.h"
#include "core/parameters.h"
#include "core/stroke_clip.h"
#include "core/stroke_store.h"
#include "ruvel/engine.h"

namespace ruvel {

class Document;

// The version of the document data this program reads. A file with a
// larger number was written by a newer program and is refused. A document
// with effects is written as 2 (a program that knows no effects would drop
// them), one without as 1, which every version reads; one with a hidden or
// locked effect as 3 (a program that knows neither would refuse the keys).
inline constexpr int32_t kDocumentFormatVersion = 3;

// A grey picture, top row first, `width` bytes a row (the engine's stride).
struct GreyPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
    bool empty() const { return bytes.empty(); }
    friend bool operator==(const GreyPixels&, const GreyPixels&) = default;
};

struct DocumentSnapshot {
    // --- pixels. `picture` is BaseImage; `marks` MarkerImage's codes (0
    // start, 128 end, 255 none), empty when the document has no marks;
    // (a marker image with nothing painted counts as none);
    // `strokes` the live strokes rendered black on white at full size, for
    // the layers other programs show (never read back: the triangles are).
    GreyPixels picture;
    GreyPixels marks;
    bool hasMarks() const;
    GreyPixels strokes;

    // --- the stroke store: records 0 .. redoLimit-1, live and taken back.
    std::vector<TriangleRecord> triangles;
    int32_t triangleCount = 0;
    int32_t redoLimit = 0;

    // --- interaction state (picture coordinates)
    int32_t ox = 0, oy = 0;
    int16_t clickState = 0;
    int32_t dirX = 0, dirY = 0;
    float parallelAngle = 0;
    int16_t autoMode = 0;
    int16_t zoom = 1;

    // --- the paths the document had (the picture opened, the strokes' BMP)
    std::string sourcePath;
    std::string savePath;
    std::string documentPath;  // where the document itself was saved; empty if never
    // The picture's resolution, dots per inch (600 when its file stated none).
    double resolutionX = 600, resolutionY = 600;

    // --- the effects, above the strokes in list order, each with its centre
    std::vector<Effect> effects;

    // --- the cut of clicked strokes at a panel (off in older files)
    StrokeClip strokeClip;

    // --- the tool windows
    LineParams line;
    int16_t eraserReturnMode = 0;  // the line kind the eraser box returns to
    int16_t border = 0;            // the frame box, 0 or 1
    AutoParams autoParams;

    // Every field, the rendered strokes too.
    friend bool operator==(const DocumentSnapshot&, const DocumentSnapshot&) = default;
};

// The format number a document file of `s` is written with.
int32_t DocumentFormatOf(const DocumentSnapshot& s);

// Why a snapshot cannot be a document; the window and the renderer word it.
enum class SnapshotProblem {
    PictureSize,      // the picture's size or pixel count
    MarksSize,        // the marks differ in size from the picture
    MarksPixels,      // a mark pixel is none of the three codes
    StrokeCount,      // the counters do not fit the store
    StrokeShape,      // a stroke of no known form, or its records disagree
    StrokeTriangles,  // the last stroke is cut short
    CentreOrView,     // centre, direction, click state or view out of range
    EffectRange,      // an effect without a centre or out of its ranges
    ParameterRange,   // a tool window's parameter out of its range
};
inline constexpr SnapshotProblem kLastSnapshotProblem = SnapshotProblem::ParameterRange;

// Why a snapshot cannot be a document, or nullopt when it is sound: sizes
// and pixel counts agree, marks hold only mark codes, the stroke store walks
// in whole strokes of a known form, the counters fit the store, states and
// parameters lie in their ranges.
std::optional<SnapshotProblem> ValidateSnapshot(const DocumentSnapshot& s);

// The document's part of a snapshot: pixels, strokes, state, view factor and
// the parameters it reads (paths, the eraser's return mode and the frame box
// are the windows'). Renders the strokes through
// the export image. False when memory for the pixels cannot be obtained.
bool CaptureDocument(Document& doc, DocumentSnapshot& s);

// Replaces the document with a validated snapshot's document part. All or
// nothing: the new images and the store's room are obtained first; on
// failure (false) the document is as it was. `zoom` takes the snapshot's
// factor and the document counts as saved; the caller then rebuilds the view at that
// factor and the overlay lines for the restored state.
bool RestoreDocument(Document& doc, const DocumentSnapshot& s);

// The centre, click state, parallel direction and view factor of a
// snapshot, put back on their own: the windows set them again after their
// options, whose handlers reset them.
void RestorePointerState(Document& doc, const DocumentSnapshot& s);

// The same capture in short steps, for a thread that must never stall for
// long (the window's, while a recovery copy is made): the store and state
// are copied at once; the picture and the marks are copied, and the strokes
// filled and copied, a band of rows at a time (into a band-high image of the
// capture's own), stopping whenever the step's budget is spent.
// The store copied first is the one rendered, so the snapshot is whole even
// if strokes are laid between steps.
class SteppedCapture {
public:
    explicit SteppedCapture(Document& doc);
    ~SteppedCapture();
    SteppedCapture(const SteppedCapture&) = delete;
    SteppedCapture& operator=(const SteppedCapture&) = delete;

    // Runs one step of at most about `budget` (strokes stop filling when it
    // is spent). True when there is nothing left to do: then ok() says
    // whether the snapshot is whole.
    bool step(std::chrono::microseconds budget);
    bool ok() const { return ok_; }
    DocumentSnapshot take() { return std::move(s_); }

private:
    enum Stage { kState, kPicture, kMarks, kStrokes, kDone };
    bool appendBand(int32_t rows);
    bool fail();

    Document& doc_;
    DocumentSnapshot s_;
    Stage stage_ = kState;
    RVImageHandle picture_ = 0, marks_ = 0;
    int32_t width_ = 0, height_ = 0;
    int32_t row_ = 0;     // next picture row (from the top) of the current stage
    int32_t next_ = 0;    // next triangle to fill into the current band
    OwnedImage scratch_;  // one band of rows
    bool ok_ = true;
};

}  // namespace ruvel
