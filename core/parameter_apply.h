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

// The line parameter window's sliders: minimum and maximum, the arrow keys'
// and the page keys' steps, the tick spacing and the initial position, in
// the slider's unit (tenths of a degree for the two angles). The initial
// positions are the initial parameters' values.
struct SliderRange {
    int32_t minimum, maximum;
    int32_t smallStep, largeStep, tickEvery, initial;
};
inline constexpr SliderRange kAngleSlider{0, 100, 1, 2, 10, 10};
inline constexpr SliderRange kAngleRndSlider{0, 100, 1, 2, 10, 5};
inline constexpr SliderRange kHabaSlider{0, 50, 1, 2, 10, 10};
inline constexpr SliderRange kHabaRndSlider{0, 100, 1, 2, 10, 10};
inline constexpr SliderRange kOffsetSlider{-50, 50, 1, 10, 20, 0};
inline constexpr SliderRange kKneeSlider{0, 100, 1, 2, 10, 50};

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
