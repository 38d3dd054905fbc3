#include "core/stroke_checkpoints.h"

#include <algorithm>
#include <cstring>

namespace ruvel {

StrokeCheckpoints::~StrokeCheckpoints() {
    reset(0);
}

void StrokeCheckpoints::reset(int limit) {
    for (const Point& p : points_) RVFreeImage(p.image);
    points_.clear();
    drawn_.clear();
    limit_ = std::max(limit, 0);
}

void StrokeCheckpoints::dropAbove(int32_t index) {
    while (!points_.empty() && points_.back().index > index) {
        RVFreeImage(points_.back().image);
        points_.pop_back();
    }
    if (static_cast<int32_t>(drawn_.size()) > index) drawn_.resize(static_cast<std::size_t>(index));
}

void StrokeCheckpoints::dropChanged(const TriangleList& list, int32_t upTo) {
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
        if (it->index <= count) {
            RVCopyImage(it->image, target);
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
    place(list, count, live, image, false);
}

void StrokeCheckpoints::adopt(const TriangleList& list, int32_t count, int32_t live,
                              RVImageHandle image) {
    place(list, count, live, image, true);
}

void StrokeCheckpoints::place(const TriangleList& list, int32_t count, int32_t live,
                              RVImageHandle image, bool own) {
    // An image handed over and not kept is freed on every way out.
    struct Handed {
        RVImageHandle image;
        ~Handed() {
            if (image != 0) RVFreeImage(image);
        }
    } handed{own ? image : 0};
    if (count <= 0 || limit_ == 0 || image == 0) return;
    dropChanged(list, count);
    auto at = std::lower_bound(points_.begin(), points_.end(), count,
                               [](const Point& p, int32_t c) { return p.index < c; });
    if (at != points_.end() && at->index == count) return;

    RVImageHandle copy = 0;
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
                if (points_[i].index > count && below < count) gap = points_[i].index - count;
                if (gap < smallest) smallest = gap, evict = i;
            }
            const int32_t newGap = count - (at == points_.begin() ? 0 : std::prev(at)->index);
            if (newGap < smallest) return;  // the new one would add the least
        }
        copy = points_[evict].image;
        points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(evict));
        at = std::lower_bound(points_.begin(), points_.end(), count,
                              [](const Point& p, int32_t c) { return p.index < c; });
    }
    if (own) {
        if (copy != 0) RVFreeImage(copy);
        copy = image;
        handed.image = 0;
    } else {
        int32_t width = 0, height = 0;
        RVGetImageSize(image, &width, &height);
        int32_t copyWidth = -1, copyHeight = -1;
        if (copy != 0) RVGetImageSize(copy, &copyWidth, &copyHeight);
        if (copy == 0 || copyWidth != width || copyHeight != height) {
            if (copy != 0) RVFreeImage(copy);
            copy = RVCreateImage(width, height);
            if (copy == 0) return;
        }
        RVCopyImage(image, copy);
    }
    points_.insert(at, Point{count, copy});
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
    for (auto it = points_.rbegin(); it != points_.rend() && it->index > first; ++it) {
        if (it->index <= count) {
            kept = it->image;
            index = it->index;
            it->image = 0;  // not freed below
            break;
        }
    }
    // The others above go; the record copy stays as it is, so the kept one
    // serves again only once mended says what it holds.
    while (!points_.empty() && points_.back().index > first) {
        if (points_.back().image != 0) RVFreeImage(points_.back().image);
        points_.pop_back();
    }
    if (kept != 0) points_.push_back(Point{index, kept});
    return kept;
}

void StrokeCheckpoints::mended(const TriangleList& list, int32_t first, int32_t index) {
    if (points_.empty() || points_.back().index <= first) return;
    Point& p = points_.back();
    if (points_.size() >= 2 && points_[points_.size() - 2].index >= index) {
        RVFreeImage(p.image);  // one below already stands for these records
        points_.pop_back();
        return;
    }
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
