// An effect: a whole burst of focus lines (radial) or speed lines (parallel)
// defined entirely by its parameters and a seed. Its lines are computed from
// them (effect_geometry.h), so a changed parameter is a changed effect and
// the same parameters give the same pixels everywhere.
//
// Units: picture pixels, origin at the top-left pixel's centre, rows down;
// angles in degrees clockwise from +x (as seen on the screen).
//
// Every number an effect holds is listed once, in EffectNumberFields(): its
// key as written in an effect's JSON object, its range and how to reach the
// member. Validation here and the JSON reader and writer (io/effect_json.h)
// all walk that one table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ruvel {

enum class EffectKind : uint8_t { Radial, Parallel };
enum class EffectColour : uint8_t { Black, White };
enum class EffectClip : uint8_t { None, Rect, Polygon, Panel };

struct EffectPoint {
    double x = 0, y = 0;
    friend bool operator==(const EffectPoint&, const EffectPoint&) = default;
};

struct Effect {
    // Shown as the effect's layer name; empty: named after its kind.
    std::string name;
    EffectKind kind = EffectKind::Radial;
    // Without a centre the page gives it (its centre mark, or the renderer's
    // --centre); an effect in a document always has one.
    bool hasCentre = false;
    EffectPoint centre;
    // Radial: the inner guide, an ellipse around the centre.
    double ellipseRx = 150, ellipseRy = 100, ellipseRotation = 0;
    // Parallel: the guide, a rectangle centred on the centre whose long side
    // (rectWidth) runs along `direction`; lines run across it toward
    // `direction`, spread over rectHeight.
    double rectWidth = 1200, rectHeight = 600;
    double direction = 0;
    int32_t count = 180;
    // Radial: lines only from arcFrom clockwise to arcTo (whole circle when
    // absent, or when the two ends meet).
    bool hasArc = false;
    double arcFrom = 0, arcTo = 360;
    double spacingJitter = 0;
    double width = 6, widthJitter = 0;
    double startJitter = 0;
    int32_t bundleSize = 1;
    double bundleTightness = 0.3;
    double outerTaper = 0;
    EffectColour colour = EffectColour::Black;
    EffectClip clip = EffectClip::None;
    // EffectClip::Rect: x, y, width, height, whole pixels x .. x + width - 1.
    double clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    // EffectClip::Polygon: at least 3 corners, either turning direction.
    std::vector<EffectPoint> clipPolygon;
    uint32_t seed = 1;
    // Hidden: drawn nowhere (its layer in a document file is kept, hidden).
    // Locked: the pointer neither selects nor shapes it on the picture.
    bool hidden = false;
    bool locked = false;

    // The same effect: every parameter that counts equal. A centre or arc
    // that is absent, and the numbers of a clip form not chosen, do not
    // count (no file keeps them).
    friend bool operator==(const Effect& a, const Effect& b);
};

// When a number must be present in an effect's JSON object.
enum class EffectNeed : uint8_t {
    Always,
    Radial,    // required for radial effects, optional otherwise
    Parallel,  // required for parallel effects, optional otherwise
    Optional,  // may be absent (its group's presence flag then stays false)
};

// One number of an effect. `group` is the enclosing JSON object or array
// key (nullptr: the number sits in the effect's own object under `key`);
// inside an array `key` is nullptr and `index` gives the place.
struct EffectNumberField {
    const char* name;  // as messages name it: "ellipse.rx", "centre[0]", "count"
    const char* group;
    const char* key;
    int index;
    double minimum, maximum;
    bool whole;
    EffectNeed need;
    double (*get)(const Effect&);
    void (*set)(Effect&, double);
    // The flag that says whether an optional group is present (centre, arc).
    bool Effect::*present;
};

std::span<const EffectNumberField> EffectNumberFields();

// The words of the two enumerated keys, "kind" and "colour".
const char* EffectKindWord(EffectKind kind);
const char* EffectColourWord(EffectColour colour);
std::optional<EffectKind> EffectKindOf(const std::string& word);
std::optional<EffectColour> EffectColourOf(const std::string& word);

// Limits of the clip's numbers and of the name.
inline constexpr double kEffectCoordinateLimit = 100000;
inline constexpr std::size_t kEffectPolygonLimit = 10000;
inline constexpr std::size_t kEffectNameLimit = 200;

// A refused value: the key it sits under and the range it must lie in
// ("0 to 1", "a whole number from 1 to 20000", "radial or parallel").
struct EffectError {
    std::string key;
    std::string range;
    // "KEY: RANGE", the line the renderer prints and the window shows.
    std::string message() const { return key + ": " + range; }
};

// The range text of a number field.
std::string EffectRangeText(const EffectNumberField& field);

// The first value out of its range (in the table's order), or nullopt. A
// value is never clamped: the effect is either sound or refused.
std::optional<EffectError> ValidateEffect(const Effect& e);

// The layer name: the effect's own, or its kind's ("集中線" / "流線").
std::string EffectDisplayName(const Effect& e);

}  // namespace ruvel
