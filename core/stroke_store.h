// The stroke store: the document itself. A stroke is 1, 2, 3 or 6
// consecutive triangle records; records 0 .. triangleCount-1 are live,
// triangleCount .. redoLimit-1 were taken back and can be restored in order.
#pragma once

#include <cstdint>
#include <vector>

namespace ruvel {

// Vertices in picture coordinates (x right, y down), 32-bit: the far corners
// of a wedge whose opening nears 180 degrees lie far outside any picture and
// are kept where they are, so the filled triangle is the exact one.
struct TriangleRecord {
    int32_t x0 = 0, y0 = 0;
    int32_t x1 = 0, y1 = 0;
    int32_t x2 = 0, y2 = 0;
    int16_t strokeSize = 0;  // triangles in this record's stroke: 1, 2, 3 or 6
    int16_t shape = 0;       // 1 wedge, 2 diamond
    friend bool operator==(const TriangleRecord&, const TriangleRecord&) = default;
};

class TriangleList {
public:
    // Counters are 32-bit so long sessions are never refused; growth keeps
    // the 300, 450, 675, 1012, ... points (capacity * 1.5, halves to even).
    int32_t triangleCount = 0;     // live triangles
    int32_t triangleCapacity = 0;  // highest valid index; 0 and no storage at start
    int32_t redoLimit = 0;         // end of the restorable part

    // Appends one triangle, growing the storage when full; discards any
    // taken-back strokes (redoLimit = triangleCount). Returns false, changing
    // nothing, only when memory cannot be obtained.
    bool AddTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     int16_t strokeSize, int16_t shape);

    // Grows the storage, by the same steps that appending would take, so that
    // `count` more triangles can be appended without growing again. Lets a
    // stroke be stored whole or not at all. Returns false, changing nothing,
    // when memory cannot be obtained.
    bool Reserve(int32_t count);

    // Changes whenever the records do: AddTriangle counts itself; code that
    // rewrites records through operator[] calls recordsChanged(). With the
    // counters above it tells whether the store changed, without reading it.
    uint64_t revision() const { return revision_; }
    void recordsChanged() { ++revision_; }

    TriangleRecord& operator[](int32_t i) { return records_[static_cast<std::size_t>(i)]; }
    const TriangleRecord& operator[](int32_t i) const {
        return records_[static_cast<std::size_t>(i)];
    }

private:
    // The capacity that follows `capacity` (0 -> 300, else * 1.5 rounded half
    // to even), or -1 when it would not fit the counter.
    static int32_t nextCapacity(int32_t capacity);
    bool growTo(int32_t capacity);

    std::vector<TriangleRecord> records_;  // indices 0 .. triangleCapacity
    uint64_t revision_ = 0;
};

}  // namespace ruvel
