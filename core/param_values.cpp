#include "core/param_values.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numeric.h"

namespace ruvel {
namespace {

// The window program takes its number format from the user's locale, where
// the decimal mark may be a comma. The text boxes and the parameter file use
// a point whatever it is (a comma separates the file's fields), so each
// conversion runs with this thread in the "C" locale.
class PointDecimals {
public:
    PointDecimals() : previous_(cLocale() ? uselocale(cLocale()) : nullptr) {}
    ~PointDecimals() {
        if (previous_) uselocale(previous_);
    }
    PointDecimals(const PointDecimals&) = delete;
    PointDecimals& operator=(const PointDecimals&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

}  // namespace

std::string FormatSingle(float value) {
    char text[32];
    const PointDecimals point;
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::optional<double> ParseNumber(const std::string& text, bool exponentAllowed) {
    // Only this grammar: strtod alone would also take "inf", "nan",
    // hexadecimal numbers and leading spaces.
    const auto isDigit = [&text](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool digits = false;
    for (; isDigit(i); ++i) digits = true;
    if (i < text.size() && text[i] == '.')
        for (++i; isDigit(i); ++i) digits = true;
    if (!digits) return std::nullopt;
    if (exponentAllowed && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!isDigit(i)) return std::nullopt;
        while (isDigit(i)) ++i;
    }
    if (i != text.size()) return std::nullopt;
    const PointDecimals point;
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {

// An angle box: the member in degrees, the slider in tenths of a degree. An
// angle of 0 or below becomes floorValue (for the spread, whose floor is 0,
// this also turns -0 into 0). The product is evaluated in double from the
// stored float32.
std::optional<TextCommit> commitAngle(double number, float floorValue, int32_t sliderMax) {
    float angle = CSng(number);
    if (!std::isfinite(angle)) return std::nullopt;
    if (angle <= 0.0f) angle = floorValue;
    const double tenths = static_cast<double>(angle) * 10.0;
    const int32_t slider = tenths <= sliderMax ? CLng(tenths) : sliderMax;
    return TextCommit{angle, slider};
}

// Below the slider's maximum the slider takes the member, else the maximum.
int32_t belowMaximum(int16_t value, int32_t sliderMax) {
    return value < sliderMax ? value : sliderMax;
}

}  // namespace

std::optional<TextCommit> CommitLineText(LineTextBox box, const std::string& text,
                                         int32_t sliderMin, int32_t sliderMax) {
    const std::optional<double> number = ParseNumber(text);
    if (!number) return std::nullopt;

    switch (box) {
        case LineTextBox::Angle:  // 0 or below -> 0.01
            return commitAngle(*number, 0.01f, sliderMax);
        case LineTextBox::AngleRnd:  // below 0 -> 0
            return commitAngle(*number, 0.0f, sliderMax);
        default:
            break;
    }

    const double rounded = roundHalfEven(*number);
    if (rounded < INT16_MIN || rounded > INT16_MAX) return std::nullopt;
    int16_t value = static_cast<int16_t>(rounded);
    int32_t slider = 0;
    switch (box) {
        case LineTextBox::Haba:
            if (value <= 0) value = 1;
            slider = belowMaximum(value, sliderMax);
            break;
        case LineTextBox::HabaRnd:
            if (value < 0) value = 0;
            slider = belowMaximum(value, sliderMax);
            break;
        case LineTextBox::Offset:
            slider = value < sliderMin ? sliderMin : belowMaximum(value, sliderMax);
            break;
        case LineTextBox::KneePos:
        case LineTextBox::KneeRate:
            value = value <= 0 ? 0 : value >= 100 ? 100 : value;
            slider = value;
            break;
        case LineTextBox::Angle:
        case LineTextBox::AngleRnd:
            break;
    }
    return TextCommit{static_cast<double>(value), slider};
}

std::string AutoSliderChanged(AutoParams& params, int index, int32_t v) {
    switch (index) {
        case 0:
            params.autoAngle = CSng(v / 10.0);
            return FormatSingle(params.autoAngle);
        case 1:
            params.autoAngleRnd = CSng(v / 10.0);
            return FormatSingle(params.autoAngleRnd);
        case 2:
            params.autoStartRnd = CInt(v);
            return std::to_string(v);
        case 3:
            params.autoEndRnd = CInt(v);
            return std::to_string(v);
        default:
            return {};
    }
}

std::optional<int32_t> AutoTextCommitted(AutoParams& params, int index, const std::string& text) {
    if (index < 0 || index > 3) return std::nullopt;
    const std::optional<double> typed = ParseNumber(text);
    if (!typed) return std::nullopt;
    float b = CSng(*typed);
    if (!std::isfinite(b)) return std::nullopt;  // beyond float32: not taken
    if (b < 0) b = 0;
    float target = b;
    switch (index) {
        case 0:
            if (b == 0) b = 0.1f;
            // A step too small to end the run is raised to the smallest one.
            if (b < kMinAutoAngle) b = kMinAutoAngle;
            params.autoAngle = b;
            target = CSng(static_cast<double>(b) * 10);
            break;
        case 1:
            params.autoAngleRnd = b;
            target = CSng(static_cast<double>(b) * 10);
            break;
        case 2:
            params.autoStartRnd = CInt(b);
            break;
        case 3:
            params.autoEndRnd = CInt(b);
            break;
    }
    const int32_t maximum = kAutoSliders[static_cast<size_t>(index)].maximum;
    return target <= static_cast<float>(maximum) ? CLng(target) : maximum;
}

}  // namespace ruvel
