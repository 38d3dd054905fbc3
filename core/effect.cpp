/*
 * Holds the table of every number an effect carries, with its JSON place, range, wholeness, need
 * and getter/setter, and builds validation, range texts and word conversions on that table.
 * ValidateEffect checks in a fixed order: kind, name length, each table entry in turn, colour,
 * then the clip form. It returns the first failure as a key and a range text. Equality compares
 * copies in which an absent centre or arc and the numbers of an unchosen clip form are zeroed, so
 * values no file keeps never make two effects differ.
 */
#include "core/effect.h"

#include <cmath>
#include <cstdio>
#include <tuple>

namespace ruvel {

namespace {

// Member access for the table: one getter and one setter per number.
#define RUVEL_EFFECT_MEMBER(member)                                 \
    +[](const Effect& e) { return static_cast<double>(e.member); }, \
        +[](Effect& e, double v) { e.member = static_cast<decltype(e.member)>(v); }

// Upper bound for either centre coordinate; the lower bound is 0.
constexpr double kMaxPicture = 32767;  // picture width plus height never passes it

// Entry order is the order ValidateEffect reports in: an effect with both a bad count and a bad
// width is refused for count. The two slots of centre and of arc share one presence flag.
const EffectNumberField kFields[] = {
    {"centre[0]", "centre", nullptr, 0, 0, kMaxPicture, false, EffectNeed::Optional,
     RUVEL_EFFECT_MEMBER(centre.x), &Effect::hasCentre},
    {"centre[1]", "centre", nullptr, 1, 0, kMaxPicture, false, EffectNeed::Optional,
     RUVEL_EFFECT_MEMBER(centre.y), &Effect::hasCentre},
    {"ellipse.rx", "ellipse", "rx", -1, 0, 100000, false, EffectNeed::Radial,
     RUVEL_EFFECT_MEMBER(ellipseRx), nullptr},
    {"ellipse.ry", "ellipse", "ry", -1, 0, 100000, false, EffectNeed::Radial,
     RUVEL_EFFECT_MEMBER(ellipseRy), nullptr},
    {"ellipse.rotation", "ellipse", "rotation", -1, -360, 360, false, EffectNeed::Radial,
     RUVEL_EFFECT_MEMBER(ellipseRotation), nullptr},
    {"rect.width", "rect", "width", -1, 1, 100000, false, EffectNeed::Parallel,
     RUVEL_EFFECT_MEMBER(rectWidth), nullptr},
    {"rect.height", "rect", "height", -1, 1, 100000, false, EffectNeed::Parallel,
     RUVEL_EFFECT_MEMBER(rectHeight), nullptr},
    {"direction", nullptr, "direction", -1, -360, 360, false, EffectNeed::Parallel,
     RUVEL_EFFECT_MEMBER(direction), nullptr},
    {"count", nullptr, "count", -1, 1, 20000, true, EffectNeed::Always, RUVEL_EFFECT_MEMBER(count),
     nullptr},
    {"arc[0]", "arc", nullptr, 0, -360, 360, false, EffectNeed::Optional,
     RUVEL_EFFECT_MEMBER(arcFrom), &Effect::hasArc},
    {"arc[1]", "arc", nullptr, 1, -360, 360, false, EffectNeed::Optional,
     RUVEL_EFFECT_MEMBER(arcTo), &Effect::hasArc},
    {"spacingJitter", nullptr, "spacingJitter", -1, 0, 1, false, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(spacingJitter), nullptr},
    {"width", nullptr, "width", -1, 0.5, 500, false, EffectNeed::Always, RUVEL_EFFECT_MEMBER(width),
     nullptr},
    {"widthJitter", nullptr, "widthJitter", -1, 0, 1, false, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(widthJitter), nullptr},
    {"startJitter", nullptr, "startJitter", -1, 0, 1, false, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(startJitter), nullptr},
    {"bundle.size", "bundle", "size", -1, 1, 50, true, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(bundleSize), nullptr},
    {"bundle.tightness", "bundle", "tightness", -1, 0, 1, false, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(bundleTightness), nullptr},
    {"outerTaper", nullptr, "outerTaper", -1, 0, 1, false, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(outerTaper), nullptr},
    {"seed", nullptr, "seed", -1, 0, 4294967295.0, true, EffectNeed::Always,
     RUVEL_EFFECT_MEMBER(seed), nullptr},
};

#undef RUVEL_EFFECT_MEMBER

// "%.10g" keeps ten significant digits and drops trailing zeros, so 4294967295 prints whole and
// 0.5 prints as "0.5" in range texts.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Both ends are inclusive. NaN and infinities fail every range.
bool inRange(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Built once here because every polygon corner error shares this range text.
std::optional<EffectError> validateClip(const Effect& e) {
    const std::string coordinate =
        number(-kEffectCoordinateLimit) + " to " + number(kEffectCoordinateLimit);
    switch (e.clip) {
        case EffectClip::None:
        case EffectClip::Panel:
            return std::nullopt;
        case EffectClip::Rect: {
            const char* keys[] = {"clip.rect[0]", "clip.rect[1]", "clip.rect[2]", "clip.rect[3]"};
            const double values[] = {e.clipX, e.clipY, e.clipWidth, e.clipHeight};
            for (int i = 0; i < 4; ++i) {
                // Indices 0 and 1 are x and y and may be negative; 2 and 3 are width and height
                // and must be at least 1. For example, clipWidth 0 gives "clip.rect[2]: 1 to
                // 100000".
                const double lo = i < 2 ? -kEffectCoordinateLimit : 1;
                if (!inRange(values[i], lo, kEffectCoordinateLimit))
                    return EffectError{keys[i],
                                       number(lo) + " to " + number(kEffectCoordinateLimit)};
            }
            return std::nullopt;
        }
        case EffectClip::Polygon: {
            // The point count is checked before any corner, so an oversized polygon is refused
            // without walking its points.
            if (e.clipPolygon.size() < 3 || e.clipPolygon.size() > kEffectPolygonLimit)
                return EffectError{"clip.polygon",
                                   "3 to " + std::to_string(kEffectPolygonLimit) + " points"};
            for (std::size_t i = 0; i < e.clipPolygon.size(); ++i) {
                const EffectPoint& p = e.clipPolygon[i];
                // k 0 is x and 1 is y, so "clip.polygon[4][1]" names the fifth point's y.
                for (int k = 0; k < 2; ++k)
                    if (!inRange(k == 0 ? p.x : p.y, -kEffectCoordinateLimit,
                                 kEffectCoordinateLimit))
                        return EffectError{
                            "clip.polygon[" + std::to_string(i) + "][" + std::to_string(k) + "]",
                            coordinate};
            }
            return std::nullopt;
        }
    }
    // Reached only when clip holds a value outside its four enumerators.
    return EffectError{"clip",
                       "none, {\"rect\": [x, y, w, h]}, {\"polygon\": [[x, y], ...]} or "
                       "\"panel\""};
}

}  // namespace

std::span<const EffectNumberField> EffectNumberFields() {
    return kFields;
}

const char* EffectKindWord(EffectKind kind) {
    return kind == EffectKind::Parallel ? "parallel" : "radial";
}

const char* EffectColourWord(EffectColour colour) {
    return colour == EffectColour::White ? "white" : "black";
}

std::optional<EffectKind> EffectKindOf(const std::string& word) {
    if (word == "radial") return EffectKind::Radial;
    if (word == "parallel") return EffectKind::Parallel;
    return std::nullopt;
}

std::optional<EffectColour> EffectColourOf(const std::string& word) {
    if (word == "black") return EffectColour::Black;
    if (word == "white") return EffectColour::White;
    return std::nullopt;
}

// For example, count gives "a whole number from 1 to 20000" and width gives "0.5 to 500".
std::string EffectRangeText(const EffectNumberField& field) {
    return (field.whole ? "a whole number from " : "") + number(field.minimum) + " to " +
           number(field.maximum);
}

std::optional<EffectError> ValidateEffect(const Effect& e) {
    if (e.kind != EffectKind::Radial && e.kind != EffectKind::Parallel)
        return EffectError{"kind", "radial or parallel"};
    if (e.name.size() > kEffectNameLimit)
        return EffectError{"name", "up to " + std::to_string(kEffectNameLimit) + " bytes"};
    // Every entry is checked whatever the kind or presence flags, so an absent arc's numbers or a
    // radial effect's rect numbers must still lie in range.
    for (const EffectNumberField& f : kFields) {
        const double v = f.get(e);
        // The floor test refuses a fractional value only for entries marked whole.
        const bool bad = !inRange(v, f.minimum, f.maximum) || (f.whole && v != std::floor(v));
        if (bad) return EffectError{f.name, EffectRangeText(f)};
    }
    if (e.colour != EffectColour::Black && e.colour != EffectColour::White)
        return EffectError{"colour", "black or white"};
    return validateClip(e);
}

bool operator==(const Effect& a, const Effect& b) {
    // Normalises a copy so that numbers no file keeps compare equal, then lists every member that
    // counts as a tuple.
    const auto counted = [](const Effect& e) {
        Effect c = e;
        if (!c.hasCentre) c.centre = {};
        if (!c.hasArc) c.arcFrom = c.arcTo = 0;
        // For a clip that is not Rect, its four rect numbers are zeroed; the polygon is cleared
        // likewise unless the clip is Polygon.
        if (c.clip != EffectClip::Rect) c.clipX = c.clipY = c.clipWidth = c.clipHeight = 0;
        if (c.clip != EffectClip::Polygon) c.clipPolygon.clear();
        // hidden and locked are part of the comparison, so hiding or locking an effect makes it
        // unequal to its earlier state.
        return std::make_tuple(
            c.name, c.kind, c.hasCentre, c.centre.x, c.centre.y, c.ellipseRx, c.ellipseRy,
            c.ellipseRotation, c.rectWidth, c.rectHeight, c.direction, c.count, c.hasArc, c.arcFrom,
            c.arcTo, c.spacingJitter, c.width, c.widthJitter, c.startJitter, c.bundleSize,
            c.bundleTightness, c.outerTaper, c.colour, c.clip, c.clipX, c.clipY, c.clipWidth,
            c.clipHeight, c.clipPolygon, c.seed, c.hidden, c.locked);
    };
    return counted(a) == counted(b);
}

std::string EffectDisplayName(const Effect& e) {
    if (!e.name.empty()) return e.name;
    return e.kind == EffectKind::Parallel ? "流線" : "集中線";
}

}  // namespace ruvel
