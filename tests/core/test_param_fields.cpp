// The parameter tables every reader and writer of the tool windows'
// parameters walks: names that cannot collide, ranges that nest (a member's
// type holds every value a document may, and a document every value an
// option offers), and rows whose parts fit each other.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/document_snapshot.h"
#include "core/param_fields.h"
#include "core/parameter_apply.h"

namespace ruvel {
namespace {

bool within(const ParamRange& inner, const ParamRange& outer) {
    return inner.minimum >= outer.minimum && inner.maximum <= outer.maximum;
}

// An option offers only what a document may hold, in the member's kind.
void expectSoundNumber(const ParamNumberOption& o, const ParamRange& valid, bool whole,
                       std::set<std::string>& options) {
    EXPECT_TRUE(options.insert(o.name).second) << o.name;
    EXPECT_LT(o.range.minimum, o.range.maximum);
    EXPECT_TRUE(within(o.range, valid));
    EXPECT_EQ(o.fractional, !whole);
    EXPECT_NE(std::string(o.unit), "");
}

// Every word of a word option sets its own value, one a document may hold.
void expectSoundChoice(const ParamChoiceOption& o, const ParamRange& valid, bool whole,
                       std::set<std::string>& options) {
    EXPECT_TRUE(options.insert(o.name).second) << o.name;
    EXPECT_TRUE(whole);
    EXPECT_GE(o.words.size(), 2u);
    std::set<std::string> words;
    std::set<int16_t> values;
    for (const auto& [word, value] : o.words) {
        EXPECT_TRUE(words.insert(word).second) << word;
        EXPECT_TRUE(values.insert(value).second) << word;
        EXPECT_TRUE(valid.contains(value)) << word;
    }
}

// Checks one row; `options` collects the renderer's option names.
template <typename Field>
void expectSoundRow(const Field& f, const ParamRange& typeRange, bool whole,
                    std::set<std::string>& options) {
    SCOPED_TRACE(f.key);
    EXPECT_LE(f.valid.minimum, f.valid.maximum);
    EXPECT_TRUE(within(f.valid, typeRange));
    bool number = false;
    if constexpr (requires { f.number; }) {
        number = f.number.has_value();
        if (f.number) expectSoundNumber(*f.number, f.valid, whole, options);
    }
    if (f.choice) expectSoundChoice(*f.choice, f.valid, whole, options);
    EXPECT_FALSE(number && f.choice);
}

TEST(ParamFields, NamesAreUniqueAndRangesNest) {
    std::set<std::string> options;
    std::set<std::string> lineKeys, autoKeys, boxKeys;
    for (const ParamField<LineParams>& f : LineParamFields()) {
        EXPECT_TRUE(lineKeys.insert(f.key).second) << f.key;
        EXPECT_NE(f.real == nullptr, f.whole == nullptr) << f.key;
        expectSoundRow(f, f.typeRange(), f.whole != nullptr, options);
    }
    for (const ParamField<AutoParams>& f : AutoParamFields()) {
        EXPECT_TRUE(autoKeys.insert(f.key).second) << f.key;
        EXPECT_NE(f.real == nullptr, f.whole == nullptr) << f.key;
        expectSoundRow(f, f.typeRange(), f.whole != nullptr, options);
    }
    // The boxes sit at the document's top level beside its other keys.
    const std::set<std::string> topLevel = {"format",     "width",  "height",     "strokes",
                                            "state",      "paths",  "lineParams", "autoParams",
                                            "strokeClip", "effects"};
    for (const WindowBoxField& f : WindowBoxFields()) {
        EXPECT_TRUE(boxKeys.insert(f.key).second) << f.key;
        EXPECT_EQ(topLevel.count(f.key), 0u) << f.key;
        ASSERT_NE(f.inDocument, nullptr) << f.key;
        EXPECT_EQ(f.choice.has_value(), f.inParameters != nullptr) << f.key;
        expectSoundRow(f, kInt16Range, true, options);
    }
    EXPECT_EQ(lineKeys.size(), LineParamFields().size());
    EXPECT_EQ(autoKeys.size(), AutoParamFields().size());
}

// The windows' initial values are values a document may hold, and lie on
// the options' ranges (the renderer starts from them).
TEST(ParamFields, TheInitialParametersLieInEveryRange) {
    const LineParams line = initialLineParams();
    for (const ParamField<LineParams>& f : LineParamFields()) {
        EXPECT_TRUE(f.valid.contains(f.get(line))) << f.key;
        if (f.number) {
            EXPECT_TRUE(f.number->range.contains(f.get(line))) << f.key;
        }
    }
    const AutoParams autoRun = initialAutoParams();
    for (const ParamField<AutoParams>& f : AutoParamFields()) {
        EXPECT_TRUE(f.valid.contains(f.get(autoRun))) << f.key;
        if (f.number) {
            EXPECT_TRUE(f.number->range.contains(f.get(autoRun))) << f.key;
        }
    }
    const ParameterState state;
    const DocumentSnapshot document;
    for (const WindowBoxField& f : WindowBoxFields()) {
        EXPECT_TRUE(f.valid.contains(document.*f.inDocument)) << f.key;
        if (f.inParameters != nullptr) {
            EXPECT_TRUE(f.valid.contains(state.*f.inParameters)) << f.key;
        }
    }
}

// NaN and the infinities lie in no range, whatever its ends.
TEST(ParamFields, NoRangeHoldsANonNumber) {
    for (const ParamRange& r : {kFloatRange, kFlagRange, kInt16Range, ParamRange{0, kFloatMax}}) {
        EXPECT_FALSE(r.contains(std::numeric_limits<double>::quiet_NaN()));
        EXPECT_FALSE(r.contains(std::numeric_limits<double>::infinity()));
        EXPECT_FALSE(r.contains(-std::numeric_limits<double>::infinity()));
        EXPECT_TRUE(r.contains(r.minimum));
        EXPECT_TRUE(r.contains(r.maximum));
    }
}

}  // namespace
}  // namespace ruvel
