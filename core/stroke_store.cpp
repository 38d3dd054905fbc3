#include "core/stroke_store.h"

#include <new>
#include <stdexcept>

#include "core/numeric.h"

namespace ruvel {

int32_t TriangleList::nextCapacity(int32_t capacity) {
    if (capacity == 0) return 300;
    const double next = roundHalfEven(capacity * 1.5);  // 1012.5 -> 1012, 38911.5 -> 38912
    // The array holds indices 0 .. capacity, so the capacity itself must stay
    // below the counter's end.
    if (next >= static_cast<double>(INT32_MAX)) return -1;
    return static_cast<int32_t>(next);
}

bool TriangleList::growTo(int32_t capacity) {
    try {
        records_.resize(static_cast<std::size_t>(capacity) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    triangleCapacity = capacity;
    return true;
}

bool TriangleList::Reserve(int32_t count) {
    // Appending grows whenever triangleCount reaches triangleCapacity, so after
    // `count` appends the capacity is the first step at or above the new count.
    const int64_t needed = static_cast<int64_t>(triangleCount) + count;
    int32_t capacity = triangleCapacity;
    while (capacity < needed) {
        capacity = nextCapacity(capacity);
        if (capacity < 0) return false;
    }
    return capacity == triangleCapacity || growTo(capacity);
}

bool TriangleList::AddTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                               int32_t y2, int16_t strokeSize, int16_t shape) {
    if (triangleCount == triangleCapacity) {
        const int32_t capacity = nextCapacity(triangleCapacity);
        if (capacity < 0 || !growTo(capacity)) return false;
    }
    records_[static_cast<std::size_t>(triangleCount)] = {x0, y0, x1, y1, x2, y2, strokeSize, shape};
    ++triangleCount;
    redoLimit = triangleCount;  // strokes taken back and not restored are gone
    ++revision_;
    return true;
}

}  // namespace ruvel
