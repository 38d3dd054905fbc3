// The effect changes an artist makes, each one step of the undo/redo
// history, the live preview while a handle is dragged, and undo and redo
// themselves.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/document.h"
#include "core/effect_controls.h"
#include "core/effect_panel.h"

namespace ruvel {

namespace {

bool inList(int32_t index, const std::vector<Effect>& list) {
    return index >= 0 && index < static_cast<int32_t>(list.size());
}

}  // namespace

// Undo and redo restore the whole list from a snapshot. A selection that points past the restored
// list becomes -1. effectListChanged then clears the cached lines and any preview, marks the
// document unsaved and redraws the view.
void Document::applyEffectState(const EffectListState& state) {
    effects_ = state.effects;
    selectedEffect_ = inList(state.selected, effects_) ? state.selected : -1;
    effectListChanged();
}

// The before snapshot is stored with the current list and the live triangle count. nextUndo and
// nextRedo are later asked with that same count.
void Document::recordEffectChange(EffectListState before) {
    history_.recordEffect(std::move(before), effectState(), strokes.triangleCount);
}

// An effect without a centre, or one that ValidateEffect rejects, gives -1 and records nothing.
// The snapshot is taken before the push, so undoing restores the list without the new effect. The
// new effect becomes both the selection and lastLook_.
int32_t Document::createEffect(const Effect& effect) {
    if (!effect.hasCentre || ValidateEffect(effect)) return -1;
    EffectListState before = effectState();
    effects_.push_back(effect);
    lastLook_ = effect;
    selectedEffect_ = static_cast<int32_t>(effects_.size()) - 1;
    effectListChanged();
    recordEffectChange(std::move(before));
    return selectedEffect_;
}

bool Document::changeEffect(int32_t index, const Effect& effect) {
    if (!inList(index, effects_)) return false;
    // An unchanged effect records no history step. It only ends the drag preview, which
    // effectListChanged would otherwise have cleared.
    if (effects_[static_cast<std::size_t>(index)] == effect) {
        endEffectPreview();
        return true;
    }
    EffectListState before = effectState();
    // If replaceEffect refuses the effect, nothing is recorded and lastLook_ keeps its old value.
    if (!replaceEffect(index, effect)) return false;
    lastLook_ = effect;
    recordEffectChange(std::move(before));
    return true;
}

bool Document::deleteEffect(int32_t index) {
    // The snapshot must come first because removeEffect changes both the list and the selection.
    EffectListState before = effectState();
    if (!removeEffect(index)) return false;
    recordEffectChange(std::move(before));
    return true;
}

int32_t Document::duplicateEffect(int32_t index) {
    if (!inList(index, effects_)) return -1;
    EffectListState before = effectState();
    // The copy goes directly after the original and is selected. Its seed is replaced with the one
    // UnusedSeed picks from the list and the original seed.
    Effect copy = effects_[static_cast<std::size_t>(index)];
    copy.seed = UnusedSeed(effects_, copy.seed);
    effects_.insert(effects_.begin() + index + 1, std::move(copy));
    selectedEffect_ = index + 1;
    effectListChanged();
    recordEffectChange(std::move(before));
    return selectedEffect_;
}

bool Document::moveEffect(int32_t from, int32_t to) {
    if (!inList(from, effects_) || !inList(to, effects_)) return false;
    // Moving an effect onto itself succeeds without a history step.
    if (from == to) return true;
    EffectListState before = effectState();
    const auto at = [this](int32_t i) { return effects_.begin() + i; };
    // For [A,B,C,D,E] with from=1 and to=3, rotate(1,2,4) gives [A,C,D,B,E]. B lands at 3, and C
    // and D each shift down one place. With from=3 and to=1, rotate(1,3,4) gives [A,D,B,C,E].
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    // The selected effect keeps being selected wherever it went.
    const int32_t s = selectedEffect_;
    // In the first example a selection at 2 (C) becomes 1. A selection outside the moved span
    // stays as it is.
    if (s == from)
        selectedEffect_ = to;
    else if (from < s && s <= to)
        --selectedEffect_;
    else if (to <= s && s < from)
        ++selectedEffect_;
    effectListChanged();
    recordEffectChange(std::move(before));
    return true;
}

void Document::previewEffect(int32_t index, const Effect& effect) {
    // An index equal to the list size previews a new effect drawn above all the others. Invalid
    // effects are ignored silently, and any earlier preview is left showing.
    const bool newOnTop = index == static_cast<int32_t>(effects_.size());
    if ((!inList(index, effects_) && !newOnTop) || !effect.hasCentre || ValidateEffect(effect))
        return;
    // Repeated identical drag positions cause no redraw.
    if (preview_ && preview_->index == index && preview_->effect == effect) return;
    // The lines start empty. viewEffectLayers builds them on first use and keeps them in preview_.
    preview_ = EffectPreview{index, effect, std::nullopt};
    redrawViewEffects();
}

// The host hears about a change only when a preview actually existed.
void Document::endEffectPreview() {
    if (!preview_) return;
    preview_.reset();
    redrawViewEffects();
    host_.effectsChanged();
}

const Effect* Document::previewedEffect(int32_t index) const {
    // The pointer refers into preview_. It stays valid until the preview is replaced or reset.
    return preview_ && preview_->index == index ? &preview_->effect : nullptr;
}

bool Document::canUndo() const {
    // This asks the same query undo uses, so the two always agree.
    return history_.nextUndo(strokes.triangleCount) != EditHistory::Next::Nothing;
}

bool Document::canRedo() const {
    return history_.nextRedo(strokes.triangleCount, strokes.redoLimit) !=
           EditHistory::Next::Nothing;
}

void Document::undo() {
    // The history decides whether the next step back is a stroke, which TakeBack removes, or an
    // effect step, whose before list is applied.
    switch (history_.nextUndo(strokes.triangleCount)) {
        case EditHistory::Next::Stroke:
            TakeBack();
            break;
        case EditHistory::Next::Effect:
            applyEffectState(history_.undoEffect().before);
            break;
        case EditHistory::Next::Nothing:
            break;
    }
}

void Document::redo() {
    // This mirrors undo: Restore brings back a stroke, or the after list of an effect step is
    // applied.
    switch (history_.nextRedo(strokes.triangleCount, strokes.redoLimit)) {
        case EditHistory::Next::Stroke:
            Restore();
            break;
        case EditHistory::Next::Effect:
            applyEffectState(history_.redoEffect().after);
            break;
        case EditHistory::Next::Nothing:
            break;
    }
}

void Document::startClipPick(ClipPick pick) {
    clipCorners_.clear();
    // Without a selected effect the pick never starts. The finish calls then return false.
    clipPick_ = inList(selectedEffect_, effects_) ? pick : ClipPick::None;
}

void Document::cancelClipPick() {
    clipPick_ = ClipPick::None;
    clipCorners_.clear();
}

bool Document::finishPanelPick(EffectPoint at) {
    if (clipPick_ != ClipPick::Panel || !inList(selectedEffect_, effects_)) return false;
    const int32_t w = baseImage.width, h = baseImage.height;
    std::vector<uint8_t> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // An empty base image gives an empty buffer and fails here, as does a nonzero return from the
    // pixel read.
    if (grey.empty() || RVGetImagePixels(baseImage.handle, grey.data(), w) != 0) return false;
    EffectPolygon panel = FindPanel(grey.data(), w, h, static_cast<int32_t>(std::lround(at.x)),
                                    static_cast<int32_t>(std::lround(at.y)), kPanelThreshold);
    // If no panel is found, the pick stays active so another click can be tried.
    if (panel.size() < 3) return false;
    cancelClipPick();
    Effect e = effects_[static_cast<std::size_t>(selectedEffect_)];
    e.clip = EffectClip::Polygon;
    e.clipPolygon = std::move(panel);
    return changeEffect(selectedEffect_, e);
}

void Document::addClipCorner(EffectPoint at) {
    if (clipPick_ != ClipPick::Polygon) return;
    // Whole pixels, as the rectangle's corners; a click on the last corner
    // again adds none.
    const EffectPoint corner{std::nearbyint(at.x), std::nearbyint(at.y)};
    if (clipCorners_.empty() || !(clipCorners_.back() == corner)) clipCorners_.push_back(corner);
}

bool Document::finishClipPolygon() {
    if (clipPick_ != ClipPick::Polygon) return false;
    std::vector<EffectPoint> corners = std::move(clipCorners_);
    // The pick ends whatever happens next. With fewer than three corners the corners are discarded
    // and false is returned.
    cancelClipPick();
    if (corners.size() < 3 || !inList(selectedEffect_, effects_)) return false;
    Effect e = effects_[static_cast<std::size_t>(selectedEffect_)];
    e.clip = EffectClip::Polygon;
    e.clipPolygon = std::move(corners);
    return changeEffect(selectedEffect_, e);
}

bool Document::finishClipRectangleDrag(EffectPoint from, EffectPoint to) {
    const bool pending = clipPick_ == ClipPick::Rectangle;
    cancelClipPick();
    if (!pending || !inList(selectedEffect_, effects_)) return false;
    // Whole pixels: the pixel under each end is inside.
    const double x0 = std::nearbyint(std::min(from.x, to.x));
    const double x1 = std::nearbyint(std::max(from.x, to.x));
    const double y0 = std::nearbyint(std::min(from.y, to.y));
    const double y1 = std::nearbyint(std::max(from.y, to.y));
    Effect e = effects_[static_cast<std::size_t>(selectedEffect_)];
    e.clip = EffectClip::Rect;
    e.clipX = x0;
    e.clipY = y0;
    e.clipWidth = x1 - x0 + 1;
    e.clipHeight = y1 - y0 + 1;
    return changeEffect(selectedEffect_, e);
}

}  // namespace ruvel
