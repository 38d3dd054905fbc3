#include "core/effect_controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ruvel {

namespace {

// Keys of the numbers only one kind uses.
bool radialOnly(const EffectNumberField& f) {
    const std::string_view n = f.name;
    return n.starts_with("ellipse.") || n.starts_with("arc[");
}

bool parallelOnly(const EffectNumberField& f) {
    const std::string_view n = f.name;
    return n.starts_with("rect.") || n == "direction";
}

// The numbers that are places and sizes on the page.
bool measuresThePage(const EffectNumberField& field) {
    const std::string_view n = field.name;
    return n == "centre[0]" || n == "centre[1]" || n == "ellipse.rx" || n == "ellipse.ry" ||
           n == "rect.width" || n == "rect.height";
}

bool pageKnown(const EffectPage& page) {
    return page.width > 0 && page.height > 0;
}

// The top of the slider: the field's own, or on a known page the part of
// it that places and sizes there can use.
double sliderMaximum(const EffectNumberField& field, const EffectPage& page) {
    if (!pageKnown(page) || !measuresThePage(field)) return field.maximum;
    const std::string_view name = field.name;
    double maximum = 2.0 * std::max(page.width, page.height);
    if (name == "centre[0]")
        maximum = page.width - 1;
    else if (name == "centre[1]")
        maximum = page.height - 1;
    return std::clamp(maximum, std::min(field.minimum + 1, field.maximum), field.maximum);
}

// The step's power of ten.
int stepExponent(const EffectNumberField& field, const EffectPage& page) {
    if (field.whole) return 0;
    // A few thousand steps over the range, never finer than 1/1000; places
    // and sizes on a known page move by whole pixels at the finest.
    const double span = (sliderMaximum(field, page) - field.minimum) / 5000;
    const int finest = pageKnown(page) && measuresThePage(field) ? 0 : -3;
    return std::max(finest, static_cast<int>(std::ceil(std::log10(span))));
}

double stepsToValue(int32_t steps, int exponent) {
    return exponent < 0 ? steps / std::pow(10.0, -exponent) : steps * std::pow(10.0, exponent);
}

}  // namespace

std::vector<const EffectNumberField*> EffectWindowFields(EffectKind kind) {
    std::vector<const EffectNumberField*> out;
    for (const EffectNumberField& f : EffectNumberFields()) {
        if (std::string_view(f.name) == "seed") continue;
        if (kind == EffectKind::Radial && parallelOnly(f)) continue;
        if (kind == EffectKind::Parallel && radialOnly(f)) continue;
        out.push_back(&f);
    }
    return out;
}

const EffectNumberField* FindEffectField(std::string_view name) {
    for (const EffectNumberField& f : EffectNumberFields())
        if (name == f.name) return &f;
    return nullptr;
}

double EffectFieldStep(const EffectNumberField& field, const EffectPage& page) {
    return stepsToValue(1, stepExponent(field, page));
}

EffectSliderRange EffectSliderPositions(const EffectNumberField& field, const EffectPage& page) {
    const double step = EffectFieldStep(field, page);
    // A little slack, so a limit that is a multiple of the step but not
    // exactly representable (0.1 * 5000) stays on the slider.
    return {static_cast<int32_t>(std::ceil(field.minimum / step - 1e-9)),
            static_cast<int32_t>(std::floor(sliderMaximum(field, page) / step + 1e-9))};
}

int32_t EffectSliderPosition(const EffectNumberField& field, double value, const EffectPage& page) {
    const EffectSliderRange range = EffectSliderPositions(field, page);
    if (!std::isfinite(value)) return range.first;
    const double steps = std::nearbyint(value / EffectFieldStep(field, page));
    return static_cast<int32_t>(std::clamp(steps, double(range.first), double(range.last)));
}

double EffectSliderValue(const EffectNumberField& field, int32_t position, const EffectPage& page) {
    const EffectSliderRange range = EffectSliderPositions(field, page);
    return stepsToValue(std::clamp(position, range.first, range.last), stepExponent(field, page));
}

std::optional<double> EffectFieldFromText(const EffectNumberField& field, std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty() || text.size() > 40) return std::nullopt;
    // Only what a plain decimal number is made of: no hex, no exponent, no
    // "inf" or "nan", and never the locale's comma.
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '+') return std::nullopt;
    // from_chars reads the point whatever the locale says.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(value >= field.minimum && value <= field.maximum)) return std::nullopt;
    if (field.whole && value != std::floor(value)) return std::nullopt;
    return value;
}

std::string EffectFieldText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    std::string out = text;
    // The C locale may not be in force: the decimal mark is always a point.
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

Effect WithEffectField(const Effect& e, const EffectNumberField& field, double value) {
    Effect out = e;
    field.set(out, value);
    if (field.present) out.*field.present = true;
    return out;
}

Effect WithNewSeed(const Effect& e, uint64_t random) {
    Effect out = e;
    uint32_t seed = static_cast<uint32_t>(random ^ (random >> 32));
    if (seed == e.seed) ++seed;  // wraps at the top, still different
    out.seed = seed;
    return out;
}

Effect WithLook(const Effect& placed, const Effect& look) {
    Effect out = placed;
    out.count = look.count;
    out.spacingJitter = look.spacingJitter;
    out.width = look.width;
    out.widthJitter = look.widthJitter;
    out.startJitter = look.startJitter;
    out.bundleSize = look.bundleSize;
    out.bundleTightness = look.bundleTightness;
    out.outerTaper = look.outerTaper;
    out.colour = look.colour;
    return out;
}

Effect ApplyEffectPreset(const Effect& current, const Effect& preset) {
    return WithLook(current, preset);
}

uint32_t UnusedSeed(const std::vector<Effect>& effects, uint32_t first) {
    uint32_t seed = first;
    // At most effects.size() seeds are taken: the loop ends within that many.
    while (std::any_of(effects.begin(), effects.end(),
                       [seed](const Effect& e) { return e.seed == seed; }))
        ++seed;
    return seed;
}

Effect EffectAsPreset(const Effect& current) {
    Effect out = current;
    out.hasCentre = false;
    out.centre = {};
    return out;
}

}  // namespace ruvel
