/*
 * Builds three static tables that pair each stored parameter with its key, its valid range and,
 * optionally, a renderer option. That option is either a number with a slider range or a choice of
 * words. Each accessor returns a span over a function-local static array that is built on the
 * first call and lives for the rest of the run, so callers may keep the span. Number options take
 * their ranges from the window sliders: angle sliders count tenths and are divided by ten, while
 * other sliders pass through unchanged. Rows with neither option carry only a key and a range,
 * which serve the document file and validation.
 */
#include "core/param_fields.h"

#include "core/document_snapshot.h"
#include "core/param_values.h"
#include "core/parameter_apply.h"

namespace ruvel {

namespace {

// A slider in tenths of a degree, as the option's degrees.
constexpr ParamRange degrees(int32_t minimumTenths, int32_t maximumTenths) {
    // The division is done in double, so kAngleSlider's 0 to 100 tenths becomes 0.0 to 10.0
    // degrees, and kAutoSliders[0]'s 1 to 100 becomes 0.1 to 10.0.
    return {minimumTenths / 10.0, maximumTenths / 10.0};
}

// Integer sliders keep their own unit; only the type widens to double so the bounds fit
// ParamRange.
constexpr ParamRange steps(int32_t minimum, int32_t maximum) {
    return {double(minimum), double(maximum)};
}

using Line = ParamField<LineParams>;
using Auto = ParamField<AutoParams>;

// Flags set by an on/off word.
ParamChoiceOption onOff(const char* name, const char* what) {
    // "on" sets -1, not 1, matching the -1-true flag convention of LineParams and kFlagRange.
    return {name, what, {{"off", 0}, {"on", -1}}};
}

}  // namespace

// Each row sets exactly one of the float pointer (angle, anglernd) and the int16 pointer (all
// others), because ParamField::get and typeRange pick the member by which pointer is non-null.
std::span<const ParamField<LineParams>> LineParamFields() {
    // This cannot be constexpr because each choice holds a std::vector; a function-local static is
    // initialised once, on first use, and C++ makes that initialisation thread-safe.
    static const Line fields[] = {
        {"modeWidth", nullptr, &LineParams::modeWidth, kFlagRange, std::nullopt,
         ParamChoiceOption{
             "width-mode", "how a stroke's width is given", {{"angle", 0}, {"pixels", -1}}}},
        {"angle",
         &LineParams::angle,
         nullptr,
         {0, kFloatMax},
         ParamNumberOption{"angle", "apex angle of a stroke (width by angle)", "degrees",
                           degrees(kAngleSlider.minimum, kAngleSlider.maximum), true},
         std::nullopt},
        {"anglernd",
         &LineParams::anglernd,
         nullptr,
         {0, kFloatMax},
         ParamNumberOption{"angle-spread", "random spread of the apex angle", "degrees",
                           degrees(kAngleRndSlider.minimum, kAngleRndSlider.maximum), true},
         std::nullopt},
        {"haba", nullptr, &LineParams::haba, kInt16Range,
         ParamNumberOption{"width", "width at the wide end (width in pixels)", "pixels",
                           steps(kHabaSlider.minimum, kHabaSlider.maximum), false},
         std::nullopt},
        {"habarnd", nullptr, &LineParams::habarnd, kInt16Range,
         ParamNumberOption{"width-spread", "random spread of that width", "pixels",
                           steps(kHabaRndSlider.minimum, kHabaRndSlider.maximum), false},
         std::nullopt},
        {"offset", nullptr, &LineParams::offset, kInt16Range,
         ParamNumberOption{"offset", "rays start this far left of the centre (only above 0)",
                           "pixels", steps(kOffsetSlider.minimum, kOffsetSlider.maximum), false},
         std::nullopt},
        {"concentMode", nullptr, &LineParams::concentMode, {0, 2}, std::nullopt, std::nullopt},
        {"useAutoStartEnd", nullptr, &LineParams::useAutoStartEnd, kFlagRange, std::nullopt,
         std::nullopt},
        {"withEndPoint", nullptr, &LineParams::withEndPoint, kFlagRange, std::nullopt,
         std::nullopt},
        {"reverseDraw", nullptr, &LineParams::reverseDraw, kFlagRange, std::nullopt, std::nullopt},
        {"shapeWedge",
         nullptr,
         &LineParams::shapeWedge,
         {0, 1},
         std::nullopt,
         ParamChoiceOption{"shape", "stroke shape", {{"wedge", 0}, {"diamond", 1}}}},
        {"kneeMode", nullptr, &LineParams::kneeMode, kFlagRange, std::nullopt,
         onOff("knee", "knee in the stroke's outline")},
        {"kneePos",
         nullptr,
         &LineParams::kneePos,
         {0, 100},
         ParamNumberOption{"knee-pos", "knee along the stroke, 0 wide end to 100 tip", "percent",
                           steps(kKneeSlider.minimum, kKneeSlider.maximum), false},
         std::nullopt},
        {"kneeRate",
         nullptr,
         &LineParams::kneeRate,
         {0, 100},
         ParamNumberOption{"knee-rate", "knee's distance from the axis, of the half width",
                           "percent", steps(kKneeSlider.minimum, kKneeSlider.maximum), false},
         std::nullopt},
    };
    // The span's size is the array's row count, so adding a row needs no other change to this
    // function.
    return fields;
}

// The four number rows index kAutoSliders 0 to 3 in the same order AutoSliderChanged and
// AutoTextCommitted use, so a row's slider range matches the control at that index.
std::span<const ParamField<AutoParams>> AutoParamFields() {
    static const Auto fields[] = {
        // Far smaller steps would make a run that never ends (kMinAutoAngle).
        {"autoAngle",
         &AutoParams::autoAngle,
         nullptr,
         {double{kMinAutoAngle}, kFloatMax},
         ParamNumberOption{"auto-step", "angle between successive rays", "degrees",
                           degrees(kAutoSliders[0].minimum, kAutoSliders[0].maximum), true},
         std::nullopt},
        {"autoAngleRnd",
         &AutoParams::autoAngleRnd,
         nullptr,
         {0, kFloatMax},
         ParamNumberOption{"auto-step-spread", "random spread of each ray's angle", "degrees",
                           degrees(kAutoSliders[1].minimum, kAutoSliders[1].maximum), true},
         std::nullopt},
        {"autoStartRnd",
         nullptr,
         &AutoParams::autoStartRnd,
         {0, INT16_MAX},
         ParamNumberOption{"start-spread", "random shift of a stroke's start", "ray steps",
                           steps(kAutoSliders[2].minimum, kAutoSliders[2].maximum), false},
         std::nullopt},
        {"autoEndRnd",
         nullptr,
         &AutoParams::autoEndRnd,
         {0, INT16_MAX},
         ParamNumberOption{"end-spread", "random shift of a stroke's end", "ray steps",
                           steps(kAutoSliders[3].minimum, kAutoSliders[3].maximum), false},
         std::nullopt},
        {"autoDrawMode", nullptr, &AutoParams::autoDrawMode, {0, 2}, std::nullopt, std::nullopt},
    };
    // As with the line table, the span covers every row of the static array.
    return fields;
}

// eraserReturnMode has no ParameterState member and no choice, so it lives only in the document.
// border has both, and its "on" word sets 1 rather than -1, since the frame box holds 0 or 1.
std::span<const WindowBoxField> WindowBoxFields() {
    static const WindowBoxField fields[] = {
        // The line kind the eraser box returns to: concentration or parallel.
        {"eraserReturnMode", &DocumentSnapshot::eraserReturnMode, nullptr, {0, 1}, std::nullopt},
        {"border",
         &DocumentSnapshot::border,
         &ParameterState::border,
         {0, 1},
         ParamChoiceOption{
             "frame", "one-pixel black frame around the result", {{"off", 0}, {"on", 1}}}},
    };
    return fields;
}

}  // namespace ruvel
