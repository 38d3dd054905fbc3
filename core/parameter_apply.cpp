/*
 * Reads the parameter file's values in a fixed order and applies each one to ParameterState as the
 * matching window control would. A value that does not parse, or lies outside the control's range,
 * is skipped. Every step calls reader.next() first and returns when the text runs out, so a short
 * file leaves the later members untouched. Line values go into state.line directly, while the four
 * automatic values go through AutoSliderChanged so their members get the same conversion as a
 * slider move.
 */
#include "core/parameter_apply.h"

#include <climits>
#include <optional>

#include "core/numeric.h"
#include "core/param_values.h"
#include "core/parameter_file.h"

namespace ruvel {
namespace {

using Reader = ParameterFileReader;

// An unparsed field arrives as nullopt and is never in range, so a bad field is skipped rather
// than read as 0.
bool inRange(const std::optional<int32_t>& v, int32_t minimum, int32_t maximum) {
    return v && *v >= minimum && *v <= maximum;
}

bool inRange(const std::optional<int32_t>& v, const SliderRange& range) {
    return inRange(v, range.minimum, range.maximum);
}

}  // namespace

void ApplyParameterFile(const std::string& text, ParameterState& state) {
    Reader reader(text);
    LineParams& p = state.line;
    std::optional<std::string> f;

    if (!(f = reader.next())) return;
    if (Reader::asInt16(*f) == 1) p.modeWidth = -1;
    if (!(f = reader.next())) return;
    // asTenths turns degrees into slider tenths: "0.5" gives 5, which lies within 0 to 100 and is
    // stored back as 0.5f, while "12" gives 120 and is skipped.
    if (const auto v = Reader::asTenths(*f); inRange(v, kAngleSlider)) p.angle = CSng(*v / 10.0);
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asTenths(*f); inRange(v, kAngleRndSlider))
        p.anglernd = CSng(*v / 10.0);
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); inRange(v, kHabaSlider))
        p.haba = static_cast<int16_t>(*v);
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); inRange(v, kHabaRndSlider))
        p.habarnd = static_cast<int16_t>(*v);
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); v == 0 || v == 1)
        state.border = static_cast<int16_t>(*v);
    if (!(f = reader.next())) return;
    if (Reader::asBool(*f) == true) p.shapeWedge = 1;
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); inRange(v, kOffsetSlider))
        p.offset = static_cast<int16_t>(*v);
    if (!(f = reader.next())) return;
    // One value carries three flags: 0 clears all three, 1 sets the end point, 2 sets the end
    // point and reverse drawing, and 3 sets the automatic start and end.
    if (const auto v = Reader::asInt16(*f); v && *v >= 0 && *v <= 3) {
        p.withEndPoint = (*v == 1 || *v == 2) ? -1 : 0;
        p.reverseDraw = *v == 2 ? -1 : 0;
        p.useAutoStartEnd = *v == 3 ? -1 : 0;
    }
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); v == 0 || v == 1) p.kneeMode = *v == 1 ? -1 : 0;
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); inRange(v, kKneeSlider))
        p.kneePos = static_cast<int16_t>(*v);
    if (!(f = reader.next())) return;
    if (const auto v = Reader::asInt16(*f); inRange(v, kKneeSlider))
        p.kneeRate = static_cast<int16_t>(*v);
    // Each automatic value is checked against its own kAutoSliders range.
    for (int i = 0; i < 4; ++i) {
        if (!(f = reader.next())) return;
        const AutoSliderRange& r = kAutoSliders[static_cast<std::size_t>(i)];
        if (const auto v = Reader::asInt16(*f); inRange(v, r.minimum, r.maximum))
            AutoSliderChanged(state.autoRun, i, *v);
    }
}

}  // namespace ruvel
