// The effect pointer mode: presses, drags and releases on the picture.
#include "core/effect_tool.h"

#include <cmath>

#include "core/document.h"
#include "core/effect_controls.h"

namespace ruvel {

ShapingFrame EffectTool::frame() const {
    return {doc_.baseImage.width, doc_.baseImage.height, doc_.zoom};
}

bool EffectTool::passedThreshold(PointD p) const {
    return std::hypot(p.x - start_.x, p.y - start_.y) > kDragThreshold * doc_.zoom;
}

void EffectTool::setActive(bool on) {
    if (!on && drag_ != Drag::None) {
        drag_ = Drag::None;
        doc_.endEffectPreview();
    }
    active_ = on;
    refresh();
}

Effect EffectTool::dragged(PointD p, bool shift) const {
    if (drag_ == Drag::Creating) {
        // The look last used, and lines of its own: a seed no live effect
        // has (the effect window offers another).
        Effect base = WithLook(Effect{}, doc_.lookForNewEffects());
        base.seed = UnusedSeed(doc_.effects(), static_cast<uint32_t>(doc_.effects().size()) + 1);
        return EffectFromDrag(kind_, base, start_, p, shift, frame());
    }
    return DragHandle(original_, handle_, start_, p, shift, frame());
}

void EffectTool::press(PointD p, bool shift, EffectKind kindForNew) {
    (void)shift;
    if (!active_ || !doc_.hasPicture()) return;
    start_ = p;
    moved_ = false;
    kind_ = kindForNew;
    if (doc_.clipRectangleDragPending()) {
        drag_ = Drag::ClipRectangle;
        return;
    }
    const std::vector<Effect>& list = doc_.effects();
    const int32_t selected = doc_.selectedEffect();
    if (selected >= 0) {
        const EffectHandle h = HandleAt(list[static_cast<std::size_t>(selected)], p, frame());
        if (h != EffectHandle::None) {
            drag_ = Drag::Handle;
            index_ = selected;
            handle_ = h;
            original_ = list[static_cast<std::size_t>(selected)];
            showShapes(&original_, handle_, p);
            return;
        }
    }
    // The topmost effect under the pointer (the last drawn).
    for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
        if (!EffectHit(list[static_cast<std::size_t>(i)], p, frame())) continue;
        doc_.selectEffect(i);
        drag_ = Drag::Handle;
        index_ = i;
        handle_ = EffectHandle::Centre;
        original_ = list[static_cast<std::size_t>(i)];
        showShapes(&original_, handle_, p);
        return;
    }
    drag_ = Drag::Creating;
}

void EffectTool::move(PointD p, bool shift) {
    if (drag_ == Drag::None) return;
    if (!moved_ && !passedThreshold(p)) return;
    moved_ = true;
    if (drag_ == Drag::ClipRectangle) {
        showShapes(nullptr, EffectHandle::None, p);
        return;
    }
    const Effect e = dragged(p, shift);
    doc_.previewEffect(drag_ == Drag::Handle ? index_ : static_cast<int32_t>(doc_.effects().size()),
                       e);
    showShapes(&e, handle_, p);
}

void EffectTool::release(PointD p, bool shift) {
    const Drag d = drag_;
    if (d == Drag::None) return;
    if (!moved_ && passedThreshold(p)) moved_ = true;  // released far away without a move
    const Effect e = d == Drag::ClipRectangle ? Effect{} : dragged(p, shift);
    drag_ = Drag::None;
    switch (d) {
        case Drag::Creating:
            if (moved_ && doc_.createEffect(e) >= 0) break;
            doc_.endEffectPreview();
            if (!moved_) doc_.selectEffect(-1);
            break;
        case Drag::Handle:
            if (moved_)
                doc_.changeEffect(index_, e);  // the same effect: no step
            else
                doc_.endEffectPreview();
            break;
        case Drag::ClipRectangle:
            if (moved_)
                doc_.finishClipRectangleDrag({start_.x, start_.y}, {p.x, p.y});
            else
                doc_.cancelClipRectangleDrag();
            break;
        case Drag::None:
            break;
    }
    refresh();
}

bool EffectTool::cancel() {
    if (drag_ == Drag::None) return false;
    const Drag d = drag_;
    drag_ = Drag::None;
    if (d == Drag::ClipRectangle)
        doc_.cancelClipRectangleDrag();
    else
        doc_.endEffectPreview();
    refresh();
    return true;
}

bool EffectTool::deleteSelected() {
    const int32_t selected = doc_.selectedEffect();
    if (selected < 0 || drag_ != Drag::None) return false;
    const bool done = doc_.deleteEffect(selected);
    refresh();
    return done;
}

void EffectTool::refresh() {
    if (drag_ != Drag::None) return;  // the drag shows its own shapes
    if (!active_) {
        doc_.setPreviewShapes({});
        return;
    }
    showShapes(nullptr, EffectHandle::None, start_);
}

void EffectTool::showShapes(const Effect* shaping, EffectHandle active, PointD at) {
    PreviewShapes shapes;
    const std::vector<Effect>& list = doc_.effects();
    const int32_t selected = doc_.selectedEffect();
    const bool handleDrag = drag_ == Drag::Handle && shaping != nullptr;
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i) {
        const Effect& e = handleDrag && i == index_ ? *shaping : list[static_cast<std::size_t>(i)];
        const bool isSelected = handleDrag ? i == index_ : i == selected;
        PreviewShapes guide =
            EffectGuideShapes(e, isSelected, isSelected ? active : EffectHandle::None, frame());
        shapes.insert(shapes.end(), guide.begin(), guide.end());
    }
    if (drag_ == Drag::Creating && shaping != nullptr) {
        PreviewShapes guide = EffectGuideShapes(*shaping, true, EffectHandle::None, frame());
        shapes.insert(shapes.end(), guide.begin(), guide.end());
    }
    if (drag_ == Drag::ClipRectangle) {
        shapes.push_back(
            {PreviewShape::Kind::Outline, {start_, {at.x, start_.y}, at, {start_.x, at.y}}, true});
    }
    doc_.setPreviewShapes(std::move(shapes));
}

}  // namespace ruvel
