// The automatic mode's work on the document, without any widget: the run
// that lays a circle of strokes between the marks, the two marker commands,
// and the number rules of the automatic drawing window's sliders and boxes.
// The window only wires its controls to these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/parameters.h"

class EditorCommands;

namespace ruvel {

class Document;

// The point at distance `length` from (orgx, orgy) in direction `angle`
// (degrees; the caller's coordinate system decides the sense of rotation),
// each coordinate rounded to int16 with halves to even.
void GetAnglePoint(int16_t orgx, int16_t orgy, float angle, int16_t length, int16_t& ox,
                   int16_t& oy);

// The smallest angle step a run accepts, degrees. Far below the slider's
// 0.1 and still a finite run (36000 rays); a float32 sum of much smaller
// steps stops growing before 360 and the run would never end.
inline constexpr float kMinAutoAngle = 0.01f;

// The automatic run: one ray per angle step from the centre (engine
// coordinates, counter-clockwise on the screen from rightward), each spread
// at random by up to autoAngleRnd and started `offset` pixels to the left of
// the centre when the line parameter offset is positive; a stroke (without
// repaint) for every ray that meets a start mark; one repaint at the end.
// The program's generator gives one number per ray, and DrawWedge its own
// per stroke, in that order. Does nothing before a picture. Returns the
// number of strokes laid.
int AutoDraw(Document& doc);

// Every marker pixel back to "no mark", then the view rebuilt. Nothing while
// there is no marker image.
void ClearStartEnd(EditorCommands& editor);

// The picture's grey marks become marks (and white in the picture); the
// centre found becomes the centre, the overlay shows it, and the view is
// rebuilt. Nothing before a picture.
void ConvStartEnd(EditorCommands& editor);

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
