// Building the view a band of rows at a time. A band is reduced from the
// picture (with the marks where the view shows them), copied into the
// background and given the live strokes and then the effects, clipped to
// its rows; the engine's band calls write exactly the pixels of the
// whole-image calls, so the bands together are the view buildView makes.
// The checkpoints buildView takes on the way (records [0, cut) over the
// background) are built band by band as well, but only in the idle steps:
// the rows in sight come first.
#include <algorithm>
#include <chrono>

#include "core/document.h"
#include "core/view_math.h"

namespace ruvel {
namespace {

// View pixels per band: a band then costs about the same at every factor,
// and an idle step of a few milliseconds builds one or more.
constexpr int64_t kBandPixels = int64_t{1} << 18;

}  // namespace

void Document::beginView(int16_t n) {
    if (n < 1) n = 1;
    dropViewBands();
    FreeImageRecord(viewImage);  // also zeroes the view origin
    FreeImageRecord(viewBackground);
    ++viewBuilds_;
    zoom = n;
    viewImage.width = baseImage.width / n;
    viewImage.height = baseImage.height / n;
    viewImage.handle = RVCreateImage(viewImage.width, viewImage.height);
    viewBackground.handle = RVCreateImage(viewImage.width, viewImage.height);
    // The checkpoints of the old view belong to another background. The
    // view's may take 3 pages' worth of view-sized copies, at most 64.
    const int64_t page = int64_t{baseImage.width} * baseImage.height;
    const int64_t view = std::max<int64_t>(int64_t{viewImage.width} * viewImage.height, 1);
    viewCheckpoints_.reset(static_cast<int>(std::min<int64_t>(64, 3 * page / view)));
    viewExactCount_ = -1;
    viewImage.originX = ViewOriginFor(baseImage.originX, n);
    viewImage.originY = ViewOriginFor(baseImage.originY, n);

    ViewBands& b = viewBands_;
    // The darker of picture and marks, so the marks show (without a marker
    // image there are none, and the plain reduction is the same).
    b.marker = (autoMode || lineParams_.useAutoStartEnd != 0) ? markerImage.handle : 0;
    b.count = strokes.triangleCount;
    b.revision = strokes.revision();
    mapStrokeRange(0, b.count, baseImage.height, zoom, b.corners);
    // Checkpoints at the highest multiple of the spacing reached and at the
    // multiple halfway there, as drawing every stroke takes them.
    const int32_t k = checkpointSpacing();
    const int32_t high = b.count / k * k;
    const int32_t mid = high / 2 / k * k;
    int32_t at = 0;
    for (const int32_t cut : {mid, high}) {
        if (cut <= at) continue;
        b.cuts.push_back(cut);
        at = cut;
    }
    // Strokes cut at a panel give a record no fixed number of triangles, so
    // no checkpoint is taken on the way; the view takes them as strokes come.
    if (strokeCut() != nullptr) b.cuts.clear();
    b.cutImages.clear();
    b.cutImages.resize(b.cuts.size());
    b.bandRows = viewBandRows_ > 0
                     ? viewBandRows_
                     : static_cast<int32_t>(std::clamp<int64_t>(
                           kBandPixels / std::max<int32_t>(viewImage.width, 1), 1, INT32_MAX));
    const int32_t rows = viewImage.handle != 0 ? std::max<int32_t>(viewImage.height, 0) : 0;
    b.state.assign(static_cast<std::size_t>((int64_t{rows} + b.bandRows - 1) / b.bandRows),
                   ViewBands::Missing);
    b.left = static_cast<int32_t>(b.state.size());
    if (b.left == 0) {
        // No rows: the checkpoints are empty images, as a copy of the view.
        if (viewImage.handle != 0)
            for (OwnedImage& image : b.cutImages)
                image = OwnedImage::create(viewImage.width, viewImage.height);
        viewBandsDone();
    } else if (!effects_.empty()) {
        // Each band gets the effects over its strokes, in the order the
        // whole view would be filled, so the rows come out the same.
        b.effects = viewEffectLayers();
        b.withEffects = true;
    }
}

void Document::buildBands(int32_t first, int32_t last) {
    ViewBands& b = viewBands_;
    const int32_t top = first * b.bandRows;
    const int32_t rows = std::min(last * b.bandRows, viewImage.height) - top;
    if (rows <= 0) return;
    RVReductImageRows(baseImage.handle, b.marker, viewImage.handle, zoom, top, rows);
    RVCopyImageRows(viewImage.handle, viewBackground.handle, top, rows);
    const auto fill = [&](int32_t from, int32_t to) {
        // Records are triangles, but for the last range of cut strokes.
        if (to == b.count) to = static_cast<int32_t>(b.corners.size() / 6);
        if (to > from)
            RVDrawWedgesRows(viewImage.handle, b.corners.data() + 6 * int64_t{from}, to - from, 0,
                             top, rows, fillThreads);
    };
    // With the checkpoint images made, they take these rows on the way.
    const bool withCuts =
        std::any_of(b.cutImages.begin(), b.cutImages.end(),
                    [](const OwnedImage& image) { return static_cast<bool>(image); });
    int32_t at = 0;
    if (withCuts) {
        for (std::size_t i = 0; i < b.cuts.size(); ++i) {
            fill(at, b.cuts[i]);
            at = b.cuts[i];
            if (b.cutImages[i]) RVCopyImageRows(viewImage.handle, b.cutImages[i].get(), top, rows);
        }
    }
    fill(at, b.count);
    for (const ViewEffectLayer& layer : b.effects)
        RVDrawWedgesRows(viewImage.handle, layer.corners.data(),
                         static_cast<int32_t>(layer.corners.size() / 6), layer.grey, top, rows,
                         fillThreads);
    const uint8_t state = withCuts || b.cuts.empty() ? ViewBands::Whole : ViewBands::ViewOnly;
    for (int32_t i = first; i < last; ++i) {
        b.state[static_cast<std::size_t>(i)] = state;
        if (state == ViewBands::Whole) --b.left;
    }
}

void Document::buildCheckpointBand(int32_t band) {
    ViewBands& b = viewBands_;
    const int32_t top = band * b.bandRows;
    const int32_t rows = std::min(top + b.bandRows, viewImage.height) - top;
    RVImageHandle below = viewBackground.handle;
    int32_t at = 0;
    for (std::size_t i = 0; i < b.cuts.size(); ++i) {
        const RVImageHandle image = b.cutImages[i].get();
        if (image == 0) continue;  // no memory for it: that checkpoint is not taken
        RVCopyImageRows(below, image, top, rows);
        RVDrawWedgesRows(image, b.corners.data() + 6 * int64_t{at}, b.cuts[i] - at, 0, top, rows,
                         fillThreads);
        below = image;
        at = b.cuts[i];
    }
    b.state[static_cast<std::size_t>(band)] = ViewBands::Whole;
    --b.left;
}

void Document::buildViewRows(int32_t top, int32_t rows) {
    ViewBands& b = viewBands_;
    if (b.left == 0 || rows <= 0) return;
    const int32_t bands = static_cast<int32_t>(b.state.size());
    const int32_t first = std::clamp<int32_t>(std::max(top, 0) / b.bandRows, 0, bands);
    const int32_t last = std::clamp<int32_t>(
        static_cast<int32_t>((std::max<int64_t>(int64_t{top} + rows, 0) + b.bandRows - 1) /
                             b.bandRows),
        0, bands);
    if (first < bands) b.focus = first;
    // Each run of missing bands in one call, spread over the processors.
    for (int32_t i = first; i < last;) {
        if (b.state[static_cast<std::size_t>(i)] != ViewBands::Missing) {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < last && b.state[static_cast<std::size_t>(end)] == ViewBands::Missing) ++end;
        buildBands(i, end);
        i = end;
    }
    if (b.left == 0) viewBandsDone();
}

bool Document::viewRowsBuilt(int32_t top, int32_t rows) const {
    const ViewBands& b = viewBands_;
    if (b.left == 0 || rows <= 0) return true;
    const int64_t bands = static_cast<int64_t>(b.state.size());
    const int64_t first = std::clamp<int64_t>(std::max(top, 0) / b.bandRows, 0, bands);
    const int64_t last = std::clamp<int64_t>(
        (std::max<int64_t>(int64_t{top} + rows, 0) + b.bandRows - 1) / b.bandRows, 0, bands);
    for (int64_t i = first; i < last; ++i)
        if (b.state[static_cast<std::size_t>(i)] == ViewBands::Missing) return false;
    return true;
}

bool Document::continueView(double budgetMs) {
    ViewBands& b = viewBands_;
    if (b.left == 0) return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < b.cuts.size(); ++i)
        if (!b.cutImages[i]) b.cutImages[i] = OwnedImage::create(viewImage.width, viewImage.height);
    const int32_t bands = static_cast<int32_t>(b.state.size());
    do {
        // The band not whole nearest the focus, below it first.
        int32_t next = -1;
        for (int32_t d = 0; next < 0 && d < bands; ++d) {
            for (const int32_t i : {b.focus + d, b.focus - d}) {
                if (i >= 0 && i < bands &&
                    b.state[static_cast<std::size_t>(i)] != ViewBands::Whole) {
                    next = i;
                    break;
                }
            }
        }
        if (next < 0) break;
        if (b.state[static_cast<std::size_t>(next)] == ViewBands::Missing)
            buildBands(next, next + 1);
        else
            buildCheckpointBand(next);
    } while (b.left > 0 &&
             std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
    if (b.left == 0) viewBandsDone();
    return b.left == 0;
}

void Document::finishView() {
    ViewBands& b = viewBands_;
    if (b.left == 0) return;
    for (std::size_t i = 0; i < b.cuts.size(); ++i)
        if (!b.cutImages[i]) b.cutImages[i] = OwnedImage::create(viewImage.width, viewImage.height);
    const int32_t bands = static_cast<int32_t>(b.state.size());
    for (int32_t i = 0; i < bands;) {
        if (b.state[static_cast<std::size_t>(i)] != ViewBands::Missing) {
            if (b.state[static_cast<std::size_t>(i)] == ViewBands::ViewOnly) buildCheckpointBand(i);
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < bands && b.state[static_cast<std::size_t>(end)] == ViewBands::Missing) ++end;
        buildBands(i, end);
        i = end;
    }
    viewBandsDone();
}

void Document::viewBandsDone() {
    ViewBands& b = viewBands_;
    // Handed over in the order buildView takes them, so the set keeps the
    // same ones; not when records were rewritten under the bands (a store
    // filled in directly), since they would stand for records they lack.
    const bool sameRecords = strokes.revision() == b.revision;
    for (std::size_t i = 0; i < b.cuts.size(); ++i) {
        if (!b.cutImages[i]) continue;
        if (sameRecords)
            viewCheckpoints_.adopt(strokes, b.cuts[i], strokes.triangleCount,
                                   std::move(b.cutImages[i]));
        else
            b.cutImages[i].reset();
    }
    viewExactCount_ = b.count;
    const bool effectsDrawn = b.withEffects;
    dropViewBands();
    if (effectsDrawn)
        viewExactCount_ = -1;  // not background + strokes alone
    else
        drawEffectsOnView();
}

void Document::dropViewBands() {
    ViewBands& b = viewBands_;
    b.cutImages.clear();
    b.cuts.clear();
    b.corners.clear();
    b.corners.shrink_to_fit();
    b.effects.clear();
    b.withEffects = false;
    b.state.clear();
    b.left = 0;
    b.focus = 0;
    b.marker = 0;
    b.count = 0;
}

}  // namespace ruvel
