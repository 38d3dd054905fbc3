// Snapshots of an image taken while strokes are filled into it, so that a
// history command redraws only the strokes after the nearest snapshot
// instead of all of them.
//
// A checkpoint at index c holds the image's base (the view background, or
// white for the export image) with the records 0 .. c-1 filled in order. The
// set keeps one copy of the records its checkpoints were drawn from; a
// checkpoint serves only while the store still begins with those records, so
// records moved by the eraser or overwritten by a new stroke retire exactly
// the checkpoints that contain them. Since every stroke is filled in one
// colour, base + records [0, c) + records [c, t) is base + records [0, t):
// the pixels are those of a full redraw.
#pragma once

#include <cstdint>
#include <vector>

#include "core/owned_image.h"
#include "core/stroke_store.h"
#include "ruvel/engine.h"

namespace ruvel {

class StrokeCheckpoints {
public:
    StrokeCheckpoints() = default;
    ~StrokeCheckpoints();
    StrokeCheckpoints(const StrokeCheckpoints&) = delete;
    StrokeCheckpoints& operator=(const StrokeCheckpoints&) = delete;

    // Frees every checkpoint (the base changed) and keeps at most `limit`
    // of them from now on (0: none).
    void reset(int limit);
    int limit() const { return limit_; }
    int size() const { return static_cast<int>(points_.size()); }

    // The highest valid checkpoint at or below `count`: copies it into
    // `target` and returns its index, or returns 0 and leaves `target` alone
    // when there is none. Checkpoints the store no longer begins with are
    // dropped on the way.
    int32_t restore(const TriangleList& list, int32_t count, RVImageHandle target);

    // The index restore would give for `count`, copying nothing.
    int32_t nearest(const TriangleList& list, int32_t count);

    // Records `image` (base + records [0, count) of `list`) as the
    // checkpoint at `count`; `live` is the number of live records. When the
    // set is full, one goes: the highest when it lies above the live
    // records (no take back can use it) or the set keeps only one, else the
    // one closest above its lower neighbour, so the rest stay spread over
    // the store (and the new one is not kept if it would be that one).
    // Does nothing when count is 0, when the set keeps none, or when memory
    // for the copy cannot be obtained.
    void take(const TriangleList& list, int32_t count, int32_t live, RVImageHandle image);
    // As take, but keeps `image` itself instead of a copy of it (or frees it
    // when the set does not keep it): a checkpoint built on its own.
    void adopt(const TriangleList& list, int32_t count, int32_t live, OwnedImage image);

    // Before the eraser moves records [first, first + n) behind the other
    // live ones (count in all): keeps, of the valid checkpoints above
    // `first`, only the highest at or below count, and returns its image and
    // index (0 and 0 when there is none). The caller takes the erased
    // records out of that image, then calls mended.
    RVImageHandle keepOneAbove(const TriangleList& list, int32_t first, int32_t count,
                               int32_t& index);
    // The checkpoint kept above `first` now holds the records [0, index) of
    // `list` (the store after the move).
    void mended(const TriangleList& list, int32_t first, int32_t index);

    // The indices held, ascending (for tests and figures).
    std::vector<int32_t> indices() const;

private:
    struct Point {
        int32_t index;
        OwnedImage image;
    };
    // Drops checkpoints above the first record where list differs from the
    // records they were drawn from (looking at records below `upTo` only).
    void dropChanged(const TriangleList& list, int32_t upTo);
    void dropAbove(int32_t index);
    // take (`owned` empty: `image` is copied) and adopt (`owned` holds it).
    void place(const TriangleList& list, int32_t count, int32_t live, RVImageHandle image,
               OwnedImage owned);

    int limit_ = 0;
    std::vector<Point> points_;          // ascending by index
    std::vector<TriangleRecord> drawn_;  // records the checkpoints contain
};

}  // namespace ruvel
