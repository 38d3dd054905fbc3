// What the effect window asks of the document it shapes: the selected
// effect, a live preview while a control is dragged, and finished changes,
// each one step of the document's history. The main window answers for its
// document; tests answer with a recording stand-in.
#pragma once

#include <cstdint>
#include <optional>

#include "core/effect.h"
#include "core/effect_controls.h"

class EffectTarget {
public:
    virtual ~EffectTarget() = default;
    // The effect the window shows (-1: none is selected).
    virtual int32_t selectedEffect() const = 0;
    virtual std::optional<ruvel::Effect> effectAt(int32_t index) const = 0;
    // Re-renders effect `index` as `e` without recording anything.
    virtual void previewEffect(int32_t index, const ruvel::Effect& e) = 0;
    // Drops a preview: the stored effect shows again.
    virtual void endEffectPreview() = 0;
    // A finished change: one history step; false when refused.
    virtual bool changeEffect(int32_t index, const ruvel::Effect& e) = 0;
    // The next drag on the picture sets the selected effect's clip rectangle.
    virtual void startClipRectangleDrag() = 0;
    // The next click on the picture, inside a panel, clips to that panel.
    virtual void startPanelPick() {}
    // Clicks on the picture give the clip polygon's corners.
    virtual void startClipPolygon() {}
    // The list as the effect window's list arranges it: how many effects,
    // which one is selected, a copy made (its index, -1 when refused), one
    // moved from `from` to `to`. Each change is one step of the history.
    virtual int32_t effectCount() const {
        int32_t n = 0;
        while (effectAt(n)) ++n;
        return n;
    }
    virtual void selectEffect(int32_t /*index*/) {}
    virtual int32_t duplicateEffect(int32_t /*index*/) { return -1; }
    virtual bool moveEffect(int32_t /*from*/, int32_t /*to*/) { return false; }
    // Why effect `index` shows nothing on the picture (None: it is drawn).
    virtual ruvel::EffectTrouble troubleOf(int32_t /*index*/) const {
        return ruvel::EffectTrouble::None;
    }
    // The picture's size, which the sliders of places and sizes span
    // (0 x 0: none known, the sliders span the whole range).
    virtual ruvel::EffectPage page() const { return {}; }
};
