// The mixed undo/redo history: effect changes interleaved with the stroke
// store by the live record count each change was made at.
#include "core/edit_history.h"

#include <algorithm>
#include <utility>

namespace ruvel {

EditHistory::Next EditHistory::nextUndo(int32_t live) const {
    if (done_ > 0 && live <= steps_[done_ - 1].liveStrokes) return Next::Effect;
    return live > 0 ? Next::Stroke : Next::Nothing;
}

EditHistory::Next EditHistory::nextRedo(int32_t live, int32_t restorable) const {
    const bool effectAhead = done_ < steps_.size();
    if (effectAhead && live >= steps_[done_].liveStrokes) return Next::Effect;
    if (live < restorable && live < strokeRedoLimit_) return Next::Stroke;
    // The strokes that came before it are gone for good (a document can
    // only lose them with the history, but never leave redo stuck).
    return effectAhead ? Next::Effect : Next::Nothing;
}

const EffectStep& EditHistory::undoEffect() {
    return steps_[--done_];
}

const EffectStep& EditHistory::redoEffect() {
    return steps_[done_++];
}

void EditHistory::recordEffect(EffectListState before, EffectListState after, int32_t live) {
    steps_.resize(done_);
    steps_.push_back({std::move(before), std::move(after), live});
    done_ = steps_.size();
    strokeRedoLimit_ = live;
}

void EditHistory::strokeLaid() {
    steps_.resize(done_);
    strokeRedoLimit_ = std::numeric_limits<int32_t>::max();
}

void EditHistory::strokesRestored(int32_t live) {
    strokeRedoLimit_ = std::max(strokeRedoLimit_, live);
}

void EditHistory::clear() {
    steps_.clear();
    done_ = 0;
    strokeRedoLimit_ = std::numeric_limits<int32_t>::max();
}

}  // namespace ruvel
