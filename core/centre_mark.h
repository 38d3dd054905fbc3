// Whether the centre the grey-mark conversion chose can be trusted. The
// conversion takes the last centre-grey pixel (1 to 189) it meets, so on a
// page whose line art is anti-aliased, or that holds no centre mark at all,
// any edge grey can win. The chosen centre is sound only when the centre
// greys form one compact mark around it: the connected region (8-neighbour)
// that holds the chosen pixel has at least kMinCentreMarkPixels pixels and
// is compact (its bounding box at most kMaxCentreMarkAspect times longer
// than wide, and at least 1 / kMinCentreMarkFill of the box filled), and no
// other region of centre greys has more than kMaxCentreSpeckPixels pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "ruvel/engine.h"

namespace ruvel {

inline constexpr int64_t kMinCentreMarkPixels = 4;
inline constexpr int64_t kMaxCentreSpeckPixels = 3;  // smaller than any mark
inline constexpr int32_t kMaxCentreMarkAspect = 4;
inline constexpr int32_t kMinCentreMarkFill = 4;

// Centre greys as the conversion classes them.
inline bool IsCentreGrey(uint8_t grey) {
    return grey >= 1 && grey <= 189;
}

struct CentreMarkJudgement {
    bool sound = false;
    // Every connected region of centre greys, specks included.
    int64_t regions = 0;
};

// Follows the connected regions of centre greys row by row, keeping only
// the regions still open in the last row (memory in the width, not the
// page). Rows are fed in order, each `width` pixels; (centreX, row
// centreRow) is the chosen pixel, in the order the rows are fed.
class CentreRegions {
public:
    CentreRegions(int32_t width, int32_t centreX, int32_t centreRow);
    void addRow(const uint8_t* pixels);
    // Closes the regions still open and judges them.
    CentreMarkJudgement finish();

private:
    struct Region {
        int64_t pixels = 0;
        int32_t left = 0, right = 0, top = 0, bottom = 0;  // inclusive
        bool holdsCentre = false;
    };
    struct Run {
        int32_t first = 0, last = 0;  // inclusive columns
        int32_t region = 0;           // index into open_
    };
    void close(const Region& region);

    int32_t width_;
    int32_t centreX_, centreRow_;
    int32_t row_ = 0;
    std::vector<Region> open_;  // regions that reach the last row fed
    std::vector<Run> runs_;     // the last row's runs
    int64_t regions_ = 0;
    int64_t largeOthers_ = 0;
    bool centreSound_ = false;
};

// Judges the converted picture (centre greys stay in it) against the centre
// the conversion reported, (centreX, centreY) in engine coordinates (rows
// from the bottom). Reads the picture a band of rows at a time.
CentreMarkJudgement JudgeCentreMark(RVImageHandle picture, int32_t centreX, int32_t centreY);

}  // namespace ruvel
