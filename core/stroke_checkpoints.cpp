/*
 * Keeps image snapshots in ascending order of record count, alongside drawn_, one copy of the
 * records they were drawn from. Every query and insert first runs dropChanged, which compares
 * drawn_ byte for byte with the current list and drops each snapshot above the first mismatch.
 * take and adopt share place, which evicts one snapshot when the set is full and may reuse its
 * image as the copy buffer. Around an erase, keepOneAbove comes first, and mended comes after the
 * caller has edited the kept image.
 */
#include "core/stroke_checkpoints.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ruvel {

StrokeCheckpoints::~StrokeCheckpoints() {
    reset(0);
}

void StrokeCheckpoints::reset(int limit) {
    points_.clear();
    drawn_.clear();
    // A negative limit counts as 0, so place then keeps nothing.
    limit_ = std::max(limit, 0);
}

void StrokeCheckpoints::dropAbove(int32_t index) {
    while (!points_.empty() && points_.back().index > index) points_.pop_back();
    if (static_cast<int32_t>(drawn_.size()) > index) drawn_.resize(static_cast<std::size_t>(index));
}

void StrokeCheckpoints::dropChanged(const TriangleList& list, int32_t upTo) {
    // Records at or above upTo are not compared, but restore and nearest only use checkpoints at
    // or below count.
    const int32_t n = std::min<int32_t>(upTo, static_cast<int32_t>(drawn_.size()));
    for (int32_t i = 0; i < n; ++i) {
        if (std::memcmp(&drawn_[static_cast<std::size_t>(i)], &list[i], sizeof(TriangleRecord)) !=
            0) {
            dropAbove(i);  // a checkpoint at i holds records 0 .. i-1 only
            return;
        }
    }
}

int32_t StrokeCheckpoints::restore(const TriangleList& list, int32_t count, RVImageHandle target) {
    dropChanged(list, count);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // points_ is ascending, so walking from the back finds the highest index not above count.
        // For example, checkpoints 10, 40 and 70 with count 50 give 40.
        if (it->index <= count) {
            RVCopyImage(it->image.get(), target);
            return it->index;
        }
    }
    return 0;
}

int32_t StrokeCheckpoints::nearest(const TriangleList& list, int32_t count) {
    dropChanged(list, count);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (it->index <= count) return it->index;
    return 0;
}

void StrokeCheckpoints::take(const TriangleList& list, int32_t count, int32_t live,
                             RVImageHandle image) {
    place(list, count, live, image, OwnedImage());
}

void StrokeCheckpoints::adopt(const TriangleList& list, int32_t count, int32_t live,
                              OwnedImage image) {
    const RVImageHandle handle = image.get();
    place(list, count, live, handle, std::move(image));
}

void StrokeCheckpoints::place(const TriangleList& list, int32_t count, int32_t live,
                              RVImageHandle image, OwnedImage owned) {
    // An image handed over and not kept is freed on every way out.
    const bool own = static_cast<bool>(owned);
    if (count <= 0 || limit_ == 0 || image == 0) return;
    dropChanged(list, count);
    auto at = std::lower_bound(points_.begin(), points_.end(), count,
                               [](const Point& p, int32_t c) { return p.index < c; });
    // A checkpoint at count already exists: it stays, and the new image is not kept.
    if (at != points_.end() && at->index == count) return;

    OwnedImage copy;
    if (static_cast<int>(points_.size()) >= limit_) {
        std::size_t evict = points_.size();
        if (limit_ == 1 || points_.back().index > live) {
            // A single checkpoint follows the latest drawing; otherwise the
            // highest one above the live strokes serves no take back.
            evict = points_.size() - 1;
        } else {
            // The checkpoint with the smallest gap below it adds the least.
            int32_t smallest = INT32_MAX;
            for (std::size_t i = 0; i < points_.size(); ++i) {
                const int32_t below = i == 0 ? 0 : points_[i - 1].index;
                int32_t gap = points_[i].index - below;
                // A checkpoint the new one would split is measured from count instead. With 10 and
                // 40 held and count 25, the gap for 40 is 15.
                if (points_[i].index > count && below < count) gap = points_[i].index - count;
                if (gap < smallest) smallest = gap, evict = i;
            }
            const int32_t newGap = count - (at == points_.begin() ? 0 : std::prev(at)->index);
            // Returns before anything is evicted. On a tie the old checkpoint goes instead.
            if (newGap < smallest) return;  // the new one would add the least
        }
        // The evicted image is moved out rather than freed, so it can serve as the copy below.
        copy = std::move(points_[evict].image);
        points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(evict));
        // The erase shifts the elements, so the insert position is found again.
        at = std::lower_bound(points_.begin(), points_.end(), count,
                              [](const Point& p, int32_t c) { return p.index < c; });
    }
    if (own) {
        copy = std::move(owned);
    } else {
        int32_t width = 0, height = 0;
        RVGetImageSize(image, &width, &height);
        int32_t copyWidth = -1, copyHeight = -1;
        // -1 never matches a real size, so without an evicted image a new one is always created.
        if (copy) RVGetImageSize(copy.get(), &copyWidth, &copyHeight);
        if (!copy || copyWidth != width || copyHeight != height) {
            copy.reset();  // before the new one: never both at once
            copy = OwnedImage::create(width, height);
            // Allocation failed: nothing is inserted, and an evicted checkpoint stays gone.
            if (!copy) return;
        }
        RVCopyImage(image, copy.get());
    }
    points_.insert(at, Point{count, std::move(copy)});
    // dropChanged left drawn_ agreeing with list below count, so only records past its end are
    // appended.
    if (static_cast<int32_t>(drawn_.size()) < count) {
        for (int32_t i = static_cast<int32_t>(drawn_.size()); i < count; ++i)
            drawn_.push_back(list[i]);
    }
}

RVImageHandle StrokeCheckpoints::keepOneAbove(const TriangleList& list, int32_t first,
                                              int32_t count, int32_t& index) {
    index = 0;
    dropChanged(list, count);
    RVImageHandle kept = 0;
    // Walks down from the highest checkpoint and stops at first; the first one found at or below
    // count is kept. For example, first 5, count 30 and checkpoints 3, 20, 35 keep 20.
    for (auto it = points_.rbegin(); it != points_.rend() && it->index > first; ++it) {
        if (it->index <= count) {
            kept = it->image.release();  // not freed below
            index = it->index;
            break;
        }
    }
    // The others above go; the record copy stays as it is, so the kept one
    // serves again only once mended says what it holds.
    while (!points_.empty() && points_.back().index > first) points_.pop_back();
    // Re-added last: every other remaining checkpoint lies at or below first, so the order stays
    // ascending. The set still owns the returned handle.
    if (kept != 0) points_.push_back(Point{index, OwnedImage(kept)});
    return kept;
}

void StrokeCheckpoints::mended(const TriangleList& list, int32_t first, int32_t index) {
    if (points_.empty() || points_.back().index <= first) return;
    Point& p = points_.back();
    if (points_.size() >= 2 && points_[points_.size() - 2].index >= index) {
        points_.pop_back();  // one below already stands for these records
        return;
    }
    // Relabelled, and drawn_ rebuilt from the moved store, so later dropChanged calls compare
    // against the new order.
    p.index = index;
    drawn_.clear();
    for (int32_t i = 0; i < index; ++i) drawn_.push_back(list[i]);
}

std::vector<int32_t> StrokeCheckpoints::indices() const {
    std::vector<int32_t> out;
    for (const Point& p : points_) out.push_back(p.index);
    return out;
}

}  // namespace ruvel
