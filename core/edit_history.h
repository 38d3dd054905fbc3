// One undo/redo history for the two kinds of action an artist takes on a
// page: laying a stroke and changing an effect.
//
// The strokes keep their own history, the stroke store: live records, then
// the taken-back ones that Restore brings back in order, until a new stroke
// overwrites them. Take back (Ctrl+B), restore (Ctrl+F), the eraser (which
// moves a stroke to the taken-back part) and clearing all work on that store
// exactly as they always have. This history does not copy it. It keeps the
// effect changes only, each with the number of live stroke records at the
// moment it was made, and reads the store to interleave the two:
//
// - Undo takes back the latest of (the last effect change still made, the
//   last live stroke). The effect change is the later one when no more
//   stroke records are live now than when it was made; otherwise a stroke
//   laid after it is live, and that stroke is taken back, exactly as take
//   back does it.
// - Redo brings the earliest of (the next effect change undone, the next
//   taken-back stroke): the effect change when as many stroke records are
//   live as when it was made, else the stroke, exactly as restore does it.
// - A new action drops what redo would have brought: a new stroke drops the
//   undone effect changes (the store drops its taken-back strokes itself);
//   a new effect change drops the undone effect changes and stops redo from
//   restoring the strokes taken back before it. Those strokes stay in the
//   store, so restore (Ctrl+F) still brings them back, as it always could
//   until a new stroke is laid; once restore brought one back, redo may
//   bring it again after an undo.
//
// Without effect changes, undo and redo are therefore exactly take back and
// restore; with only undo, redo and new actions, the history is the usual
// linear one.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/effect.h"

namespace ruvel {

// The effects of a document and the one selected (-1: none).
struct EffectListState {
    std::vector<Effect> effects;
    int32_t selected = -1;
    friend bool operator==(const EffectListState&, const EffectListState&) = default;
};

struct EffectStep {
    EffectListState before;
    EffectListState after;
    int32_t liveStrokes = 0;  // live stroke records when the change was made
};

class EditHistory {
public:
    enum class Next { Nothing, Stroke, Effect };

    // What undo would take back, with `live` stroke records live now.
    Next nextUndo(int32_t live) const;
    // What redo would bring, with `live` stroke records live now and
    // `restorable` the end of the store's restorable records (its redoLimit).
    Next nextRedo(int32_t live, int32_t restorable) const;

    // The effect change undo takes back (nextUndo gave Effect); the history
    // steps back over it.
    const EffectStep& undoEffect();
    // The effect change redo brings (nextRedo gave Effect).
    const EffectStep& redoEffect();

    // A new effect change, made with `live` stroke records live.
    void recordEffect(EffectListState before, EffectListState after, int32_t live);
    // A new stroke was laid.
    void strokeLaid();
    // Restore brought strokes back outside this history: now `live` records
    // are live, and redo may bring them back again after an undo.
    void strokesRestored(int32_t live);
    // A new document: nothing to undo or redo.
    void clear();

    // Effect changes made and not undone, and all recorded.
    std::size_t effectStepsDone() const { return done_; }
    std::size_t effectSteps() const { return steps_.size(); }

private:
    std::vector<EffectStep> steps_;
    std::size_t done_ = 0;
    // Redo restores strokes only below this many records (no limit until an
    // effect change is made with strokes taken back).
    int32_t strokeRedoLimit_ = std::numeric_limits<int32_t>::max();
};

}  // namespace ruvel
