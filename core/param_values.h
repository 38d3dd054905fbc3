// Text forms of parameter values shared by the tool windows' text boxes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/parameters.h"

namespace ruvel {

// A float32 as a plain decimal with at most seven significant digits and no
// trailing zeros: 5, 1.5, 0.1, 300, 12.5.
std::string FormatSingle(float value);

// A decimal number: optional "-", digits with an optional "." (a missing 0
// before it allowed) and, where allowed, an exponent ("1E-05"). nullopt for
// anything else (empty, ".", "-", words, spaces, "inf").
std::optional<double> ParseNumber(const std::string& text, bool exponentAllowed = false);

// The seven text boxes of the line parameter window, each tied to one member
// and one slider.
enum class LineTextBox { Angle, AngleRnd, Haba, HabaRnd, Offset, KneePos, KneeRate };

// What Enter in a line parameter text box commits.
struct TextCommit {
    // The member's new value after its correction: a float32 for the two
    // angle boxes, an int16 for the others, held exactly.
    double member;
    // Where the box's slider goes, within [sliderMin, sliderMax]. The member
    // keeps its value where the slider stops at an end or rounds.
    int32_t slider;
};

// Reads the box's text and applies its member's correction and its slider's
// placement (sliderMin and sliderMax are the slider's range). nullopt for text
// that is no number, an angle that does not fit a float32, or an integer
// member whose rounded value (halves to even) lies outside -32768 to 32767.
std::optional<TextCommit> CommitLineText(LineTextBox box, const std::string& text,
                                         int32_t sliderMin, int32_t sliderMax);

// --- the automatic drawing window's sliders and text boxes, by index:
// 0 angle step, 1 angle spread, 2 start spread, 3 end spread.
struct AutoSliderRange {
    int32_t minimum, maximum, smallStep, largeStep, tickEvery, initial;
};
inline constexpr std::array<AutoSliderRange, 4> kAutoSliders{{
    {1, 100, 1, 2, 10, 50},  // tenths of a degree
    {0, 50, 1, 2, 10, 15},   // tenths of a degree
    {0, 300, 1, 5, 30, 10},  // ray steps
    {0, 300, 1, 5, 30, 10},  // ray steps
}};

// A slider's value v into its member; returns the text its box shows.
std::string AutoSliderChanged(AutoParams& params, int index, int32_t v);

// Enter in box `index`: the typed text into the member, corrected; returns
// the slider position to set (the rounded target, at most the slider's
// maximum), or nothing when the text is not a number (the member is then
// left as it was). Start and end spreads beyond int16 saturate at 32767.
std::optional<int32_t> AutoTextCommitted(AutoParams& params, int index, const std::string& text);

}  // namespace ruvel
