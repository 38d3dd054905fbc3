// The effect pointer mode: presses, drags and releases on the picture.
#include "core/effect_tool.h"

#include <cmath>

#include "core/document.h"
#include "core/effect_controls.h"

namespace ruvel {

// Built from the base image and zoom, so the grip and the rotation reach follow the zoom.
ShapingFrame EffectTool::frame() const {
    return {doc_.baseImage.width, doc_.baseImage.height, doc_.zoom};
}

// Strictly beyond the threshold, scaled by zoom, from the press point.
bool EffectTool::passedThreshold(PointD p) const {
    return std::hypot(p.x - start_.x, p.y - start_.y) > kDragThreshold * doc_.zoom;
}

// Switching off mid-drag drops the drag and ends the preview so no half-shaped effect stays on
// view; refresh() then clears the shapes.
void EffectTool::setActive(bool on) {
    if (!on && drag_ != Drag::None) {
        drag_ = Drag::None;
        doc_.endEffectPreview();
    }
    active_ = on;
    refresh();
}

// Each call rebuilds from the press point, so the result depends only on where the press was and
// where the pointer is now. A handle drag starts from original_, the copy taken at press time.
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

// The press is decided in order: a clip pick in progress takes it whole; then a handle of the
// selected effect; then the topmost effect hit, which is selected and dragged by its centre;
// otherwise a new effect. Shift is not used here.
void EffectTool::press(PointD p, bool shift, EffectKind kindForNew) {
    (void)shift;
    if (!active_ || !doc_.hasPicture()) return;
    start_ = p;
    moved_ = false;
    kind_ = kindForNew;
    switch (doc_.clipPick()) {
        case Document::ClipPick::Rectangle:
            drag_ = Drag::ClipRectangle;
            return;
        case Document::ClipPick::Panel:
        case Document::ClipPick::Polygon:
            drag_ = Drag::ClipClick;
            return;
        case Document::ClipPick::None:
            break;
    }
    const std::vector<Effect>& list = doc_.effects();
    const int32_t selected = doc_.selectedEffect();
    // Hidden and locked effects are out of the pointer's reach.
    const auto free = [&list](int32_t i) {
        const Effect& e = list[static_cast<std::size_t>(i)];
        return !e.hidden && !e.locked;
    };
    // The selected effect's handles are tried before any hit test, so a handle still takes the
    // press where it overlaps another effect.
    if (selected >= 0 && free(selected)) {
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
        if (!free(i) || !EffectHit(list[static_cast<std::size_t>(i)], p, frame())) continue;
        doc_.selectEffect(i);
        drag_ = Drag::Handle;
        index_ = i;
        handle_ = EffectHandle::Centre;
        original_ = list[static_cast<std::size_t>(i)];
        showShapes(&original_, handle_, p);
        return;
    }
    // Nothing is shown yet; the new effect first appears once move() passes the threshold.
    drag_ = Drag::Creating;
}

void EffectTool::move(PointD p, bool shift) {
    if (drag_ == Drag::None || drag_ == Drag::ClipClick) {
        // The polygon's next side follows the pointer.
        if (active_ && doc_.clipPick() == Document::ClipPick::Polygon)
            showShapes(nullptr, EffectHandle::None, p);
        return;
    }
    // Until the pointer passes the threshold nothing changes, so a jittery click does not become a
    // drag. After that moved_ stays true.
    if (!moved_ && !passedThreshold(p)) return;
    moved_ = true;
    if (drag_ == Drag::ClipRectangle) {
        showShapes(nullptr, EffectHandle::None, p);
        return;
    }
    const Effect e = dragged(p, shift);
    // A handle drag previews over its own index; a new effect previews at one past the end of the
    // list.
    doc_.previewEffect(drag_ == Drag::Handle ? index_ : static_cast<int32_t>(doc_.effects().size()),
                       e);
    showShapes(&e, handle_, p);
}

// The final effect is computed before drag_ is cleared, because dragged() reads drag_. A created
// effect is kept only if it was moved and createEffect returns an index of 0 or more. Otherwise
// the preview ends, and a plain click on empty picture clears the selection.
void EffectTool::release(PointD p, bool shift) {
    const Drag d = drag_;
    if (d == Drag::None) return;
    // A release far from the press with no move in between still counts as a drag.
    if (!moved_ && passedThreshold(p)) moved_ = true;  // released far away without a move
    const Effect e =
        d == Drag::ClipRectangle || d == Drag::ClipClick ? Effect{} : dragged(p, shift);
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
        case Drag::ClipClick:
            // A panel pick finishes at this point. For a polygon, a click within the threshold of
            // the last corner, with at least 3 corners, closes it; any other click adds a corner.
            // The early return redraws the next side from the release point, not from start_ as
            // refresh() would.
            if (doc_.clipPick() == Document::ClipPick::Panel) {
                doc_.finishPanelPick({p.x, p.y});
            } else if (const std::vector<EffectPoint>& corners = doc_.clipCorners();
                       corners.size() >= 3 &&
                       std::hypot(p.x - corners.back().x, p.y - corners.back().y) <=
                           kDragThreshold * doc_.zoom) {
                doc_.finishClipPolygon();  // a second click on the last corner ends it
            } else {
                doc_.addClipCorner({p.x, p.y});
            }
            refresh();
            if (doc_.clipPick() == Document::ClipPick::Polygon)
                showShapes(nullptr, EffectHandle::None, p);
            return;
        case Drag::None:
            break;
    }
    refresh();
}

// Returns false when no polygon is being picked; otherwise the polygon is closed.
bool EffectTool::finishPolygon() {
    if (doc_.clipPick() != Document::ClipPick::Polygon) return false;
    drag_ = Drag::None;
    doc_.finishClipPolygon();
    refresh();
    return true;
}

// With no drag, or between polygon clicks, this cancels a clip pick and returns false when there
// is none. During a drag, a rectangle clip cancels the pick and any other drag only ends the
// preview, so the document keeps its effects.
bool EffectTool::cancel() {
    if (drag_ == Drag::None || drag_ == Drag::ClipClick) {
        if (doc_.clipPick() == Document::ClipPick::None) return false;
        drag_ = Drag::None;
        doc_.cancelClipPick();
        refresh();
        return true;
    }
    const Drag d = drag_;
    drag_ = Drag::None;
    if (d == Drag::ClipRectangle)
        doc_.cancelClipPick();
    else
        doc_.endEffectPreview();
    refresh();
    return true;
}

// Refuses during a drag and for a locked effect; otherwise returns what deleteEffect returns.
bool EffectTool::deleteSelected() {
    const int32_t selected = doc_.selectedEffect();
    if (selected < 0 || drag_ != Drag::None) return false;
    if (doc_.effects()[static_cast<std::size_t>(selected)].locked) return false;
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

// During a handle drag, the shaped effect replaces its list entry and is the only one with
// handles; otherwise the selected one has them. A new effect's guide is drawn last.
void EffectTool::showShapes(const Effect* shaping, EffectHandle active, PointD at) {
    PreviewShapes shapes;
    const std::vector<Effect>& list = doc_.effects();
    const int32_t selected = doc_.selectedEffect();
    const bool handleDrag = drag_ == Drag::Handle && shaping != nullptr;
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i) {
        const Effect& e = handleDrag && i == index_ ? *shaping : list[static_cast<std::size_t>(i)];
        if (e.hidden) continue;
        // A locked effect shows its guide but no handles.
        const bool isSelected = (handleDrag ? i == index_ : i == selected) && !e.locked;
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
    if (doc_.clipPick() == Document::ClipPick::Polygon && !doc_.clipCorners().empty()) {
        PreviewShape sides{PreviewShape::Kind::Line, {}, true};
        for (const EffectPoint& c : doc_.clipCorners()) sides.points.push_back({c.x, c.y});
        sides.points.push_back(at);
        shapes.push_back(std::move(sides));
    }
    // The selected effect's clip as it cuts the lines (a panel as found).
    if (selected >= 0 && !handleDrag && doc_.clipPick() == Document::ClipPick::None)
        if (const EffectLines* lines = doc_.effectLines(selected);
            lines && lines->clip.size() >= 3) {
            PreviewShape clip{PreviewShape::Kind::Outline, {}, false};
            for (const EffectPoint& c : lines->clip) clip.points.push_back({c.x, c.y});
            shapes.push_back(std::move(clip));
        }
    doc_.setPreviewShapes(std::move(shapes));
}

}  // namespace ruvel
