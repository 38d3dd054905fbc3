// Whether the centre the grey-mark conversion chose can be trusted. The
// conversion takes the last centre-grey pixel (1 to 189) it meets, so on a
// page whose line art is anti-aliased any edge grey can win. Only what is
// ambiguous is refused: when the centre greys form one connected region
// (8-neighbour) of any size, even a single pixel, that region is the mark.
// Of several regions, the chosen pixel is sound only when its region is the
// largest and every other one is a speck of at most kMaxCentreSpeckPixels.
#pragma once

#include <cstdint>
#include <vector>

#include "ruvel/engine.h"

namespace ruvel {

inline constexpr int64_t kMaxCentreSpeckPixels = 3;  // dust, not a second mark

// Centre greys as the conversion classes them.
inline bool IsCentreGrey(uint8_t grey) {
    return grey >= 1 && grey <= 189;
}

// What was found, for the words that explain a refusal.
struct CentreMarkRegions {
    int64_t count = 0;    // every connected region of centre greys, specks included
    int64_t largest = 0;  // pixels in the largest of them
    bool operator==(const CentreMarkRegions&) const = default;
};

struct CentreMarkJudgement {
    bool sound = false;
    CentreMarkRegions regions;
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
    CentreMarkRegions found_;
    int64_t centrePixels_ = -1;  // the chosen pixel's region; -1 until closed
    int64_t largestOther_ = 0;   // the largest region without the chosen pixel
};

// Judges the converted picture (centre greys stay in it) against the centre
// the conversion reported, (centreX, centreY) in engine coordinates (rows
// from the bottom). Reads the picture a band of rows at a time.
CentreMarkJudgement JudgeCentreMark(RVImageHandle picture, int32_t centreX, int32_t centreY);

}  // namespace ruvel
