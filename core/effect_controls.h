// What the effect window needs to know about an effect's numbers, without
// any widget: which numbers it shows for a kind, how a number maps onto a
// slider's whole steps and back, how a typed number is read, and the whole
// edits the window makes (one number, a new seed, a preset applied, the
// current effect kept as a preset). Every range comes from
// EffectNumberFields(), so the window can never offer a value the effect
// would refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/effect.h"
#include "core/effect_geometry.h"

namespace ruvel {

// The numbers the window shows a control for when the effect is of `kind`,
// in the table's order: the centre, the kind's own guide (ellipse and arc
// for radial; rect and direction for parallel) and every number both kinds
// share. The seed is left out: it has a box of its own.
std::vector<const EffectNumberField*> EffectWindowFields(EffectKind kind);

// The field named `name` in EffectNumberFields() ("width", "ellipse.rx"),
// or null.
const EffectNumberField* FindEffectField(std::string_view name);

// A slider covers a field's range (every field's but the seed's, which
// passes a slider's positions) in whole steps of this size: 1 for whole
// numbers; otherwise a power of ten that keeps the range within a few
// thousand steps and never finer than a thousandth. On a page of known
// size the numbers that are places and sizes on it cover only what the hand
// can use there (the centre its columns or rows, a radius or a side up to
// twice the page's longer side) in steps of at least a pixel; their boxes
// still take the whole range, and a value beyond the slider pins it at its
// end.
double EffectFieldStep(const EffectNumberField& field, const EffectPage& page = {});
// The slider's positions: position p stands for p steps, so the slider
// runs over the multiples of the step inside the field's range.
struct EffectSliderRange {
    int32_t first = 0, last = 0;
};
EffectSliderRange EffectSliderPositions(const EffectNumberField& field,
                                        const EffectPage& page = {});
// The position nearest to `value` (clamped to the slider), and the value a
// position stands for.
int32_t EffectSliderPosition(const EffectNumberField& field, double value,
                             const EffectPage& page = {});
double EffectSliderValue(const EffectNumberField& field, int32_t position,
                         const EffectPage& page = {});

// A typed number: surrounding blanks allowed, a point as the decimal mark.
// nullopt when it is not a number, not whole where the field wants one, or
// outside the field's range.
std::optional<double> EffectFieldFromText(const EffectNumberField& field, std::string_view text);
// The number as a box shows it: as short as it can be while reading back
// to the same value (up to 10 significant digits), always with a point.
std::string EffectFieldText(double value);

// `e` with one number changed; a number of an optional group (the centre,
// the arc) makes the group present.
Effect WithEffectField(const Effect& e, const EffectNumberField& field, double value);

// `e` with a seed drawn from `random` (any 64 random bits) that differs
// from its current one.
Effect WithNewSeed(const Effect& e, uint64_t random);

// `placed` with the look of `look`: its count, jitters, width, bundle,
// taper and colour. Everything that places the effect stays: its kind,
// centre, guide size and rotation, direction, arc, clip, and its name and
// seed.
Effect WithLook(const Effect& placed, const Effect& look);

// The effect a preset makes of `current`: the preset's look (WithLook),
// the effect staying where and as large as it is.
Effect ApplyEffectPreset(const Effect& current, const Effect& preset);

// The smallest seed from `first` on that none of `effects` has.
uint32_t UnusedSeed(const std::vector<Effect>& effects, uint32_t first = 1);

// The preset kept from `current`: every parameter but its place, so the
// preset takes the centre of whatever it is applied to (the page's centre
// mark in the renderer).
Effect EffectAsPreset(const Effect& current);

}  // namespace ruvel
