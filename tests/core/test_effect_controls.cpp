// The effect window's numbers without the window: which controls a kind
// shows, the slider's steps, typed numbers, and the whole edits (one number,
// a new seed, a preset applied or kept).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <set>
#include <string>

#include "core/effect_controls.h"

namespace ruvel {
namespace {

std::set<std::string> namesOf(EffectKind kind) {
    std::set<std::string> names;
    for (const EffectNumberField* f : EffectWindowFields(kind)) names.insert(f->name);
    return names;
}

TEST(EffectControls, EachKindShowsItsOwnGuideAndEverySharedNumber) {
    const std::set<std::string> radial = namesOf(EffectKind::Radial);
    const std::set<std::string> parallel = namesOf(EffectKind::Parallel);
    for (const char* n : {"ellipse.rx", "ellipse.ry", "ellipse.rotation", "arc[0]", "arc[1]"}) {
        EXPECT_TRUE(radial.count(n)) << n;
        EXPECT_FALSE(parallel.count(n)) << n;
    }
    for (const char* n : {"rect.width", "rect.height", "direction"}) {
        EXPECT_TRUE(parallel.count(n)) << n;
        EXPECT_FALSE(radial.count(n)) << n;
    }
    // Every other number of the table is shown for both, but the seed,
    // which has its own box.
    for (const EffectNumberField& f : EffectNumberFields()) {
        const std::string n = f.name;
        if (n == "seed") {
            EXPECT_FALSE(radial.count(n) || parallel.count(n));
            continue;
        }
        EXPECT_TRUE(radial.count(n) || parallel.count(n)) << n << " has no control";
    }
    // In the table's order, so the window lists them the same way each time.
    const auto fields = EffectWindowFields(EffectKind::Parallel);
    for (std::size_t i = 1; i < fields.size(); ++i) EXPECT_LT(fields[i - 1], fields[i]);
}

TEST(EffectControls, FindsFieldsByName) {
    ASSERT_NE(FindEffectField("bundle.size"), nullptr);
    EXPECT_TRUE(FindEffectField("bundle.size")->whole);
    EXPECT_EQ(FindEffectField("nothing"), nullptr);
}

// Every field's slider: its ends lie inside the range, a position stands for
// a value the effect accepts, and a value on the slider's grid comes back to
// its own position.
TEST(EffectControls, SliderPositionsStayInsideEveryRange) {
    for (const EffectNumberField& f : EffectNumberFields()) {
        if (std::string_view(f.name) == "seed") continue;  // a box, no slider
        SCOPED_TRACE(f.name);
        const double step = EffectFieldStep(f);
        const EffectSliderRange r = EffectSliderPositions(f);
        ASSERT_LT(r.first, r.last);
        EXPECT_LE(r.last - r.first, 40000) << "too many steps to drag";
        if (f.whole) {
            EXPECT_EQ(step, 1);
        }
        EXPECT_GE(step, 0.001);
        // A power of ten.
        EXPECT_NEAR(std::log10(step), std::round(std::log10(step)), 1e-12);
        for (int32_t p : {r.first, r.first + 1, (r.first + r.last) / 2, r.last - 1, r.last}) {
            const double v = EffectSliderValue(f, p);
            EXPECT_GE(v, f.minimum);
            EXPECT_LE(v, f.maximum);
            if (f.whole) {
                EXPECT_EQ(v, std::floor(v));
            }
            EXPECT_EQ(EffectSliderPosition(f, v), p);
        }
        // Values off the ends land on the ends.
        EXPECT_EQ(EffectSliderPosition(f, f.minimum - 1e6), r.first);
        EXPECT_EQ(EffectSliderPosition(f, f.maximum + 1e6), r.last);
        EXPECT_EQ(EffectSliderPosition(f, NAN), r.first);
        EXPECT_EQ(EffectSliderValue(f, r.last + 1000), EffectSliderValue(f, r.last));
    }
}

TEST(EffectControls, SliderStepsSuitEachRange) {
    struct Case {
        const char* field;
        double step;
        int32_t first, last;
    };
    // The steps follow from the ranges: a thousandth for shares, a tenth of
    // a pixel for the width, whole degrees, hundreds of pixels for guides.
    const Case cases[] = {
        {"spacingJitter", 0.001, 0, 1000}, {"width", 0.1, 5, 5000},
        {"direction", 1, -360, 360},       {"ellipse.rx", 100, 0, 1000},
        {"rect.width", 100, 1, 1000},      {"count", 1, 1, 20000},
        {"bundle.size", 1, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const EffectNumberField* f = FindEffectField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(EffectFieldStep(*f), c.step);
        EXPECT_EQ(EffectSliderPositions(*f).first, c.first);
        EXPECT_EQ(EffectSliderPositions(*f).last, c.last);
    }
    // Steps of a tenth give tenths exactly, not 1.3000000000000003.
    EXPECT_EQ(EffectSliderValue(*FindEffectField("width"), 13), 1.3);
    EXPECT_EQ(EffectSliderValue(*FindEffectField("outerTaper"), 7), 0.007);
}

// On a page, the sliders of places and sizes span the page in pixel steps;
// every other slider, and every slider without a page, is as before.
TEST(EffectControls, PlaceAndSizeSlidersSpanThePage) {
    EffectPage page;
    page.width = 800;
    page.height = 600;
    struct Case {
        const char* field;
        double top;  // the slider's last value on the page
    };
    const Case cases[] = {
        {"centre[0]", 799},   {"centre[1]", 599},   {"ellipse.rx", 1600},
        {"ellipse.ry", 1600}, {"rect.width", 1600}, {"rect.height", 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const EffectNumberField& f = *FindEffectField(c.field);
        EXPECT_EQ(EffectFieldStep(f, page), 1);
        const EffectSliderRange r = EffectSliderPositions(f, page);
        EXPECT_EQ(EffectSliderValue(f, r.first, page), f.minimum);
        EXPECT_EQ(EffectSliderValue(f, r.last, page), c.top);
        EXPECT_EQ(EffectSliderValue(f, EffectSliderPosition(f, 123, page), page), 123);
        // A typed value beyond the page pins the slider at its end, and the
        // box still takes it.
        EXPECT_EQ(EffectSliderPosition(f, 5000, page), r.last);
        EXPECT_EQ(EffectFieldFromText(f, "5000"), 5000);
        // Without a page the whole range, as the file allows.
        EXPECT_GT(EffectSliderValue(f, EffectSliderPositions(f).last),
                  f.maximum - EffectFieldStep(f));
    }
    for (const EffectNumberField& f : EffectNumberFields()) {
        const std::string_view name = f.name;
        if (name == "seed" || name.starts_with("centre") || name.starts_with("ellipse.r") ||
            name.starts_with("rect."))
            continue;
        SCOPED_TRACE(f.name);
        EXPECT_EQ(EffectSliderPositions(f, page).first, EffectSliderPositions(f).first);
        EXPECT_EQ(EffectSliderPositions(f, page).last, EffectSliderPositions(f).last);
        EXPECT_EQ(EffectFieldStep(f, page), EffectFieldStep(f));
    }
    // A page smaller than a pixel's step still leaves a slider to drag.
    const EffectNumberField& rx = *FindEffectField("ellipse.rx");
    EffectPage tinyPage;
    tinyPage.width = tinyPage.height = 1;
    const EffectSliderRange tiny = EffectSliderPositions(rx, tinyPage);
    EXPECT_LT(tiny.first, tiny.last);
}

TEST(EffectControls, TypedNumbersAreReadStrictly) {
    const EffectNumberField& width = *FindEffectField("width");
    const EffectNumberField& count = *FindEffectField("count");
    const EffectNumberField& rotation = *FindEffectField("ellipse.rotation");
    const EffectNumberField& seed = *FindEffectField("seed");
    struct Case {
        const EffectNumberField* field;
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {&width, "12.5", 12.5},
        {&width, "  7 ", 7},
        {&width, "0.5", 0.5},
        {&width, "0.4", {}},
        {&width, "500.01", {}},
        {&width, "", {}},
        {&width, "1e2", {}},
        {&width, "inf", {}},
        {&width, "nan", {}},
        {&width, "12,5", {}},
        {&width, "1.2.3", {}},
        {&width, "+8", 8},
        {&width, "+-8", {}},
        {&width, "-", {}},
        {&width, ".5", 0.5},
        {&count, "20000", 20000},
        {&count, "20001", {}},
        {&count, "2.5", {}},
        {&rotation, "-360", -360},
        {&rotation, "-30.25", -30.25},
        {&seed, "4294967295", 4294967295.0},
        {&seed, "4294967296", {}},
        {&seed, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field->name) + " \"" + c.text + "\"");
        EXPECT_EQ(EffectFieldFromText(*c.field, c.text), c.value);
    }
}

TEST(EffectControls, NumbersAreShownShortAndWithAPoint) {
    EXPECT_EQ(EffectFieldText(0.3), "0.3");
    EXPECT_EQ(EffectFieldText(180), "180");
    EXPECT_EQ(EffectFieldText(4294967295.0), "4294967295");
    EXPECT_EQ(EffectFieldText(-12.75), "-12.75");
    // Whatever the process's locale (a program sets the user's).
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(EffectFieldText(2.5), "2.5");
        EXPECT_EQ(EffectFieldFromText(*FindEffectField("width"), "2.5"), 2.5);
    }
    std::setlocale(LC_NUMERIC, before.c_str());
    // What is shown reads back to the same value.
    for (double v : {0.1, 1.0 / 3, 0.99999, 0.001})
        EXPECT_EQ(
            EffectFieldFromText(*FindEffectField("spacingJitter"), EffectFieldText(v)).value_or(-1),
            std::stod(EffectFieldText(v)));
}

TEST(EffectControls, ChangingOneNumberTouchesOnlyIt) {
    Effect e;
    e.hasCentre = true;
    e.centre = {40, 50};
    for (const EffectNumberField* f : EffectWindowFields(EffectKind::Radial)) {
        SCOPED_TRACE(f->name);
        const double v = EffectSliderValue(*f, EffectSliderPositions(*f).first + 1);
        const Effect changed = WithEffectField(e, *f, v);
        EXPECT_EQ(f->get(changed), v);
        // Every other number as it was.
        for (const EffectNumberField& g : EffectNumberFields())
            if (&g != f) {
                EXPECT_EQ(g.get(changed), g.get(e)) << g.name;
            }
    }
    // An arc end given makes the arc present; the other end keeps its value.
    const Effect arc = WithEffectField(e, *FindEffectField("arc[1]"), 90);
    EXPECT_TRUE(arc.hasArc);
    EXPECT_EQ(arc.arcFrom, e.arcFrom);
    EXPECT_EQ(arc.arcTo, 90);
    EXPECT_FALSE(e.hasArc);
}

TEST(EffectControls, ANewSeedAlwaysDiffers) {
    Effect e;
    for (uint64_t r : {0ull, 1ull, 0xFFFFFFFFull, 0x123456789ABCDEFull, ~0ull}) {
        // Even when the drawn bits happen to give the current seed.
        e.seed = static_cast<uint32_t>(r ^ (r >> 32));
        const Effect next = WithNewSeed(e, r);
        EXPECT_NE(next.seed, e.seed);
        Effect same = next;
        same.seed = e.seed;
        EXPECT_TRUE(same == e) << "only the seed changes";
    }
    // Different bits, different seeds.
    EXPECT_NE(WithNewSeed(e, 0x1111).seed, WithNewSeed(e, 0x2222).seed);
}

// A preset brings its look; where the effect is and how large (centre,
// guide, arc, clip), its kind, name and seed stay.
TEST(EffectControls, APresetKeepsTheEffectWhereItIs) {
    Effect current;
    current.name = "mine";
    current.hasCentre = true;
    current.centre = {300, 200};
    current.count = 50;
    current.ellipseRx = 40;
    current.ellipseRy = 30;
    current.ellipseRotation = 12;
    current.hasArc = true;
    current.arcFrom = 10;
    current.arcTo = 100;
    current.clip = EffectClip::Rect;
    current.clipX = current.clipY = 5;
    current.clipWidth = current.clipHeight = 100;
    current.seed = 4;
    Effect preset;
    preset.kind = EffectKind::Parallel;
    preset.ellipseRx = 999;
    preset.count = 90;
    preset.spacingJitter = 0.4;
    preset.width = 3;
    preset.widthJitter = 0.2;
    preset.startJitter = 0.6;
    preset.bundleSize = 4;
    preset.bundleTightness = 0.7;
    preset.outerTaper = 0.5;
    preset.colour = EffectColour::White;
    preset.seed = 9;
    for (bool presetHasCentre : {false, true}) {
        preset.hasCentre = presetHasCentre;
        preset.centre = {5, 5};
        const Effect applied = ApplyEffectPreset(current, preset);
        Effect expected = current;
        expected.count = 90;
        expected.spacingJitter = 0.4;
        expected.width = 3;
        expected.widthJitter = 0.2;
        expected.startJitter = 0.6;
        expected.bundleSize = 4;
        expected.bundleTightness = 0.7;
        expected.outerTaper = 0.5;
        expected.colour = EffectColour::White;
        EXPECT_TRUE(applied == expected);
        EXPECT_EQ(applied.name, "mine");
    }
    // Kept as a preset, the effect loses its place and nothing else; applied
    // back to it, it is the same effect again.
    const Effect kept = EffectAsPreset(current);
    EXPECT_FALSE(kept.hasCentre);
    EXPECT_EQ(kept.count, 50);
    EXPECT_TRUE(ApplyEffectPreset(current, kept) == current);
}

}  // namespace
}  // namespace ruvel
