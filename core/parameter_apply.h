// The parameter file applied without the tool windows: every value goes
// where the window's control would take it, under the control's rules — a
// slider value outside the slider's range is skipped, an option or box value
// it does not know changes nothing — and the member follows as the control's
// handler sets it. The renderer starts from the windows' initial values and
// applies the file with this, so it reads a file exactly as the program does.
#pragma once

#include <cstdint>
#include <string>

#include "core/parameters.h"

namespace ruvel {

// The line parameter window's sliders: minimum and maximum, in the slider's
// unit (tenths of a degree for the two angles).
struct SliderRange {
    int32_t minimum, maximum;
};
inline constexpr SliderRange kAngleSlider{0, 100};
inline constexpr SliderRange kAngleRndSlider{0, 100};
inline constexpr SliderRange kHabaSlider{0, 50};
inline constexpr SliderRange kHabaRndSlider{0, 100};
inline constexpr SliderRange kOffsetSlider{-50, 50};
inline constexpr SliderRange kKneeSlider{0, 100};

// Everything the parameter file sets: both parameter records and the frame
// box (0 or 1).
struct ParameterState {
    LineParams line = initialLineParams();
    AutoParams autoRun = initialAutoParams();
    int16_t border = 0;
};

// Applies the file's text value by value, in file order; a file that ends
// early leaves the rest as they were.
void ApplyParameterFile(const std::string& text, ParameterState& state);

}  // namespace ruvel
