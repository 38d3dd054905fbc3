// The effect pointer mode: what presses, drags and releases on the picture
// do to the document's effects. A press on the selected effect's handle
// drags that handle (the view re-renders the effect live; the release is
// one history step); a press inside an effect selects it and drags it by
// its centre; a press elsewhere drags out a new effect (its guide shows
// while dragging; the release creates it, one step). A press and release
// without a drag only selects (or, outside every effect, selects none).
// While the document waits for a clip rectangle drag, the next drag sets
// the selected effect's clip instead.
//
// Positions are picture pixels, unrounded. The window converts the pointer
// and hands the kind a new effect takes.
#pragma once

#include <cstdint>
#include <optional>

#include "core/coordinates.h"
#include "core/effect.h"
#include "core/effect_handles.h"

namespace ruvel {

class Document;

class EffectTool {
public:
    explicit EffectTool(Document& doc) : doc_(doc) {}

    // On: the selected effect's guide and handles show. Off: a drag under
    // way is dropped (its preview ended) and the shapes go.
    void setActive(bool on);
    bool active() const { return active_; }

    void press(PointD p, bool shift, EffectKind kindForNew);
    void move(PointD p, bool shift);
    void release(PointD p, bool shift);
    // Esc: a drag under way ends with nothing changed (a handle's preview
    // gone, a new effect not made, a clip rectangle not set), and so does
    // a pick of the panel or a polygon; false when there was none.
    bool cancel();
    // Enter: the polygon clicked so far becomes the clip; false when no
    // polygon is being picked.
    bool finishPolygon();
    // The Delete key: the selected effect, one step; false when none.
    bool deleteSelected();
    // The effects or the view changed elsewhere (undo, the effect window,
    // a new factor): the shapes follow.
    void refresh();

    // A drag must pass this many box pixels to count as one.
    static constexpr double kDragThreshold = 3;

    // ClipClick: a press while the panel or a polygon's corner is being
    // picked; its release picks.
    enum class Drag { None, Creating, Handle, ClipRectangle, ClipClick };
    Drag drag() const { return drag_; }

private:
    ShapingFrame frame() const;
    bool passedThreshold(PointD p) const;
    // The effect a drag under way shows, from its start to p.
    Effect dragged(PointD p, bool shift) const;
    void showShapes(const Effect* shaping, EffectHandle active, PointD at);

    Document& doc_;
    bool active_ = false;
    Drag drag_ = Drag::None;
    PointD start_;
    bool moved_ = false;
    EffectKind kind_ = EffectKind::Radial;
    int32_t index_ = -1;
    EffectHandle handle_ = EffectHandle::None;
    Effect original_;
};

}  // namespace ruvel
