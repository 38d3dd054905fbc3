// The option that cuts clicked strokes at a panel's border: its setting, the
// panel it chooses and what changing it redraws. The cut itself is made where
// strokes are filled (stroke_render.cpp) through StrokePanelCut.
#include <cstdint>
#include <vector>

#include "core/document.h"

namespace ruvel {

void Document::setStrokeClipOn(bool on) {
    if (on == strokeClip_.on) return;
    StrokeClip next;
    next.on = on;
    // The run's first click is only meaningful while a run is under way.
    if (on && clickState != ClickState::None) {
        next.hasPoint = true;
        next.x = ox;
        next.y = oy;
    }
    setStrokeClip(next);
}

void Document::setStrokeClip(const StrokeClip& clip) {
    if (clip == strokeClip_) return;
    const bool wasActive = strokeClip_.active();
    strokeClip_ = clip;
    noteChange();
    strokeCut_.reset();
    if (wasActive || strokeClip_.active()) strokeCutChanged();
}

void Document::firstClickForStrokeClip() {
    if (!strokeClip_.on || strokeClip_.hasPoint) return;
    StrokeClip next = strokeClip_;
    next.hasPoint = true;
    next.x = ox;
    next.y = oy;
    setStrokeClip(next);
}

void Document::resetStrokeClip() {
    strokeClip_ = {};
    noteChange();
    strokeCut_.reset();
    host_.strokeClipChanged();
}

const StrokePanelCut* Document::strokeCut() const {
    if (!strokeClip_.active() || baseImage.handle == 0) return nullptr;
    if (!strokeCut_) {
        const int32_t w = baseImage.width, h = baseImage.height;
        std::vector<uint8_t> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const bool read = !grey.empty() && RVGetImagePixels(baseImage.handle, grey.data(), w) == 0;
        strokeCut_ = StrokePanelCut::around(read ? grey.data() : nullptr, w, h, strokeClip_.x,
                                            strokeClip_.y);
    }
    return strokeCut_->found() ? &*strokeCut_ : nullptr;
}

void Document::strokeCutChanged() {
    // A view still being built is finished first (its background rows must
    // all exist); then every stroke is drawn again the new way, since the
    // checkpoints hold them drawn the old way.
    finishView();
    dropCheckpoints();
    if (strokes.triangleCount > 0) markUnsaved();
    redrawViewEffects();
    host_.strokeClipChanged();
}

}  // namespace ruvel
