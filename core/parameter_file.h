// The parameter file's text: sixteen values on twelve CRLF lines, known by
// position alone. Writing formats a snapshot of the parameters; reading hands
// out the values one at a time, in file order, so the caller can apply each
// (through the tool windows' controls) before reading the next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ruvel {

// The sixteen values take a few hundred bytes; a file much larger than this
// is not a parameter file and is not read.
inline constexpr std::size_t kParameterFileLimit = 64 * 1024;

// The values in file order.
struct ParameterSet {
    int16_t widthInPixels = 0;  // line 1: 1 when the width is given in pixels, else 0
    float angle = 0;            // line 2
    float anglernd = 0;
    int16_t haba = 0;
    int16_t habarnd = 0;
    int16_t border = 0;       // line 3: the frame box, 0 or 1
    bool diamond = false;     // line 4
    int16_t offset = 0;       // line 5
    int16_t pointOption = 0;  // line 6: 0 to 3
    int16_t knee = 0;         // line 7: the knee box, 0 or 1
    int32_t kneePos = 0;      // line 8: the knee sliders
    int32_t kneeRate = 0;
    std::array<int32_t, 4> autoSliders{};  // lines 9 to 12
};

// " 5 " / "-5 ": a space (or the minus sign) before, a space after.
std::string FormatInteger(int32_t v);
// The same frame around seven significant digits without trailing zeros and
// without a 0 before the point: " .5 ", "-.25 ", " 12.5 ", " 1E-05 ".
std::string FormatFloat(float v);
// The whole file, twelve lines each ending in CR LF.
std::string FormatParameterFile(const ParameterSet& p);

class ParameterFileReader {
public:
    explicit ParameterFileReader(std::string text) : text_(std::move(text)) {}

    // The next value's text, or nullopt at the end of the file. A value runs
    // up to the next comma, space or line break; blanks and line breaks
    // before it, and the spaces and one comma or line break after it, are
    // passed over. Values may so be separated by spaces, commas or line
    // breaks in any mix.
    std::optional<std::string> next();

    // A number in the language-neutral form: optional "-", digits with an
    // optional "." (a missing 0 before it allowed), optional exponent.
    static std::optional<double> asNumber(const std::string& field);
    // An integer of the given range, rounded halves to even; nullopt when
    // the field is no number or the rounded value does not fit.
    static std::optional<int32_t> asInteger(const std::string& field, int32_t low, int32_t high);
    // asInteger over the int16 range.
    static std::optional<int32_t> asInt16(const std::string& field);
    // An angle in degrees as its slider's tenths: the float32 value times ten
    // in float32, rounded halves to even (0.25 gives 2, 0.35 gives 4).
    static std::optional<int32_t> asTenths(const std::string& field);
    // "True"/"False" in any letter case, or a number (non-zero is true).
    static std::optional<bool> asBool(const std::string& field);

private:
    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace ruvel
