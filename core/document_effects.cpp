// The document's effects: the list, its changes, and drawing it above the
// strokes in the view and the results.
#include <algorithm>
#include <vector>

#include "core/document.h"
#include "core/effect_render.h"

namespace ruvel {

namespace {

// A document's effect is whole: sound, and with its own centre.
bool acceptable(const Effect& e) {
    // A truthy result from ValidateEffect counts as an error.
    return e.hasCentre && !ValidateEffect(e);
}

}  // namespace

// Unlike createEffect, this records no history step and leaves the selection alone. It returns the
// index of the new last effect.
int32_t Document::addEffect(const Effect& effect) {
    if (!acceptable(effect)) return -1;
    effects_.push_back(effect);
    effectListChanged();
    return static_cast<int32_t>(effects_.size()) - 1;
}

bool Document::replaceEffect(int32_t index, const Effect& effect) {
    if (index < 0 || index >= static_cast<int32_t>(effects_.size()) || !acceptable(effect))
        return false;
    // An equal effect keeps the cached lines and the preview, because effectListChanged is not
    // called.
    if (effects_[static_cast<std::size_t>(index)] == effect) return true;
    effects_[static_cast<std::size_t>(index)] = effect;
    effectListChanged();
    return true;
}

bool Document::removeEffect(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(effects_.size())) return false;
    effects_.erase(effects_.begin() + index);
    // The selection follows its effect: it becomes -1 if that effect was removed, or moves down
    // one if it sat above the removed index.
    if (selectedEffect_ == index)
        selectedEffect_ = -1;
    else if (selectedEffect_ > index)
        --selectedEffect_;
    effectListChanged();
    return true;
}

bool Document::setEffects(std::vector<Effect> list) {
    // The replacement is all or nothing. One unacceptable effect leaves the whole list untouched.
    // An empty list is accepted.
    for (const Effect& e : list)
        if (!acceptable(e)) return false;
    effects_ = std::move(list);
    // A selection still inside the new list stays on whatever index it had.
    if (selectedEffect_ >= static_cast<int32_t>(effects_.size())) selectedEffect_ = -1;
    effectListChanged();
    return true;
}

void Document::selectEffect(int32_t index) {
    // Out-of-range indexes select nothing. Selecting changes no effect, so the caches stay.
    const int32_t chosen = index >= 0 && index < static_cast<int32_t>(effects_.size()) ? index : -1;
    if (chosen == selectedEffect_) return;
    selectedEffect_ = chosen;
    host_.effectsChanged();
}

std::optional<EffectLines> Document::buildLines(const Effect& effect, EffectError& error) const {
    EffectPage page{baseImage.width, baseImage.height, std::nullopt, nullptr};
    std::vector<uint8_t> grey;
    // The greyscale page is supplied only for a Panel clip, and only when the pixel read succeeds.
    // Otherwise page.grey stays null for ResolveEffect.
    if (effect.clip == EffectClip::Panel) {
        grey.resize(static_cast<std::size_t>(baseImage.width) *
                    static_cast<std::size_t>(baseImage.height));
        if (RVGetImagePixels(baseImage.handle, grey.data(), baseImage.width) == 0)
            page.grey = grey.data();
    }
    Effect resolved;
    if (auto e = ResolveEffect(effect, page, resolved)) {
        error = *e;
        return std::nullopt;
    }
    return BuildEffectLines(resolved, baseImage.width, baseImage.height);
}

const EffectLines* Document::effectLines(int32_t index, EffectError* error) const {
    if (index < 0 || index >= static_cast<int32_t>(effects_.size()) || baseImage.handle == 0)
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(index);
    // Hidden effects, and documents with no base image, return null without writing to error.
    if (effects_[i].hidden) return nullptr;
    // Resizing keeps the caches as long as the list. Each slot ends up holding either lines or an
    // error, so a failing effect is not rebuilt until effectListChanged clears the slots.
    effectLines_.resize(effects_.size());
    effectErrors_.resize(effects_.size());
    if (!effectLines_[i] && !effectErrors_[i]) {
        EffectError failure;
        effectLines_[i] = buildLines(effects_[i], failure);
        if (!effectLines_[i]) effectErrors_[i] = failure;
    }
    if (effectErrors_[i]) {
        if (error) *error = *effectErrors_[i];
        return nullptr;
    }
    // The pointer stays valid until effectListChanged reassigns the caches.
    return &*effectLines_[i];
}

EffectTrouble Document::effectTrouble(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(effects_.size()) || baseImage.handle == 0 ||
        effects_[static_cast<std::size_t>(index)].hidden)  // hidden on purpose
        return EffectTrouble::None;
    EffectError error;
    const EffectLines* lines = effectLines(index, &error);
    if (lines == nullptr)
        return error.key == "clip" ? EffectTrouble::NoPanel : EffectTrouble::CentreOutside;
    return lines->corners.empty() ? EffectTrouble::NothingLeft : EffectTrouble::None;
}

std::vector<int32_t> Document::undrawnEffects() const {
    std::vector<int32_t> out;
    // Lines are built, or fetched from the cache, for every effect in order to judge it.
    for (int32_t i = 0; i < static_cast<int32_t>(effects_.size()); ++i)
        if (effectTrouble(i) != EffectTrouble::None) out.push_back(i);
    return out;
}

void Document::drawEffects(RVImageHandle image, int32_t divisor) const {
    // Hidden effects and effects that fail to build are skipped. The divisor is passed straight on
    // to the fill.
    for (int32_t i = 0; i < static_cast<int32_t>(effects_.size()); ++i)
        if (const EffectLines* lines = effectLines(i))
            FillEffectLines(image, *lines, effects_[static_cast<std::size_t>(i)].colour,
                            baseImage.height, divisor, fillThreads);
}

std::vector<Document::ViewEffectLayer> Document::viewEffectLayers() {
    std::vector<ViewEffectLayer> layers;
    const auto add = [&](const EffectLines& lines, EffectColour colour) {
        // Effects whose lines have no corners add no layer.
        if (!lines.corners.empty())
            layers.push_back({MapEffectLines(lines, baseImage.height, zoom), EffectGrey(colour)});
    };
    for (int32_t i = 0; i < static_cast<int32_t>(effects_.size()); ++i) {
        // A preview at an existing index is drawn in place of that effect. If the preview cannot
        // be built, that slot shows nothing.
        if (preview_ && preview_->index == i) {
            if (!preview_->lines) {
                EffectError failure;
                preview_->lines = buildLines(preview_->effect, failure);
                if (!preview_->lines) continue;  // cannot be drawn here: nothing shows
            }
            add(*preview_->lines, preview_->effect.colour);
        } else if (const EffectLines* lines = effectLines(i)) {
            add(*lines, effects_[static_cast<std::size_t>(i)].colour);
        }
    }
    // A new effect being dragged out shows above the others.
    if (preview_ && preview_->index == static_cast<int32_t>(effects_.size())) {
        if (!preview_->lines) {
            EffectError failure;
            preview_->lines = buildLines(preview_->effect, failure);
        }
        if (preview_->lines) add(*preview_->lines, preview_->effect.colour);
    }
    return layers;
}

void Document::drawEffectsOnView() {
    if ((effects_.empty() && !preview_) || viewImage.handle == 0) return;
    finishView();
    for (const ViewEffectLayer& layer : viewEffectLayers())
        RVDrawWedges(viewImage.handle, layer.corners.data(),
                     static_cast<int32_t>(layer.corners.size() / 6), layer.grey, fillThreads);
    // Once effects are drawn, the view is no longer just the background plus the strokes. The -1
    // keeps TakeBack's erase path and viewGrew from assuming that it is.
    viewExactCount_ = -1;
}

bool Document::hasWhiteEffect() const {
    return std::any_of(effects_.begin(), effects_.end(),
                       [](const Effect& e) { return e.colour == EffectColour::White; });
}

void Document::effectListChanged() {
    noteChange();
    finishView();
    // The caches are reset to the new size before the redraw, so the redraw builds fresh lines.
    effectLines_.assign(effects_.size(), std::nullopt);
    effectErrors_.assign(effects_.size(), std::nullopt);
    preview_.reset();  // it showed an effect of the old list
    markUnsaved();
    redrawViewEffects();
    host_.effectsChanged();
}

void Document::redrawViewEffects() {
    if (viewImage.handle == 0 || viewBackground.handle == 0) return;
    // The first XOR removes the rubber band before the repaint, and the second one draws it again
    // on top. Both the view and the background must exist.
    XorRubberBand();
    redrawLiveStrokes();  // draws the effects after the strokes
    host_.paintImageOnly();
    XorRubberBand();
}

}  // namespace ruvel
