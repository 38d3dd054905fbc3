// Cutting clicked strokes at a comic panel's border. Off by default: clicked
// lines then run to the picture's edge as they always have. When on, every
// stored triangle is cut, where it is drawn, to the panel around a chosen
// point; the stored triangles themselves never change, so files keep the
// stroke forms every reader knows.
//
// The panel is found as an effect's "fit to panel" finds it (the light
// region around the point, effect_panel.h). A triangle wholly inside is
// drawn as it is; one that crosses the border is cut exactly (against the
// whole outline when it is convex, else against each of its triangles), its
// pieces' corners rounded once to whole pixels (halves to even) and fanned
// into triangles from their first corner, as effect lines are.
#pragma once

#include <cstdint>
#include <vector>

#include "core/effect_clip.h"
#include "core/stroke_store.h"

namespace ruvel {

// The setting a document keeps. `hasPoint` false while the option waits for
// the first click (the centre of concentration lines, the first point of
// parallel lines) that chooses the panel.
struct StrokeClip {
    bool on = false;
    bool hasPoint = false;
    int32_t x = 0, y = 0;
    // True when strokes are cut (a point is chosen).
    bool active() const { return on && hasPoint; }
    friend bool operator==(const StrokeClip&, const StrokeClip&) = default;
};

class StrokePanelCut {
public:
    // Cuts to the simple polygon `outline` (picture coordinates through
    // pixel centres); an outline of fewer than 3 corners cuts everything away.
    explicit StrokePanelCut(const EffectPolygon& outline);

    // The panel around (x, y) in the grey picture (top row first, `width`
    // bytes a row). `found()` is false when (x, y) is dark or outside.
    static StrokePanelCut around(const uint8_t* grey, int32_t width, int32_t height, int32_t x,
                                 int32_t y);

    bool found() const { return !triangles_.empty(); }
    const EffectPolygon& outline() const { return outline_; }

    // Appends the picture triangles (x0 y0 x1 y1 x2 y2 each) of `t` that lie
    // in the panel: t's own corners when it lies wholly inside, nothing when
    // it lies wholly outside, its cut pieces otherwise.
    void appendCut(const TriangleRecord& t, std::vector<int32_t>& out) const;

private:
    EffectPolygon outline_;
    std::vector<EffectTriangle> triangles_;
    bool convex_ = false;
    double x0_ = 0, y0_ = 0, x1_ = -1, y1_ = -1;  // the outline's bounds
};

}  // namespace ruvel
