/*
 * Checks how typed and stored parameter text becomes values: singles are formatted in their
 * shortest plain form, only plain decimal numbers parse, and a decimal point is used whatever the
 * locale. CommitLineText turns a line-window box's text into its member value and its slider
 * position, and AutoSliderChanged and AutoTextCommitted do the same in both directions for the
 * four automatic-run controls. Sliders for angles count tenths of a degree, and each rounding
 * rounds halves to even.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/param_values.h"
#include "core/parameter_file.h"

namespace ruvel {
namespace {

TEST(ParamValues, FormatsSinglesPlainly) {
    const std::pair<float, const char*> cases[] = {
        {5.0f, "5"},     {1.5f, "1.5"}, {0.1f, "0.1"},   {300.0f, "300"}, {12.5f, "12.5"},
        {1.23f, "1.23"}, {0.5f, "0.5"}, {7.04f, "7.04"}, {-80.0f, "-80"}, {0.0f, "0"}};
    // Each value prints without trailing zeros or a trailing point, and zero prints as "0".
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatSingle(value), text) << value;
}

TEST(ParamValues, ParsesOnlyNumbers) {
    EXPECT_EQ(ParseNumber("12.5"), 12.5);
    EXPECT_EQ(ParseNumber("-80"), -80.0);
    EXPECT_EQ(ParseNumber(".25"), 0.25);
    EXPECT_EQ(ParseNumber("7."), 7.0);
    // Only an optional minus, digits and at most one point pass, with at least one digit; spaces,
    // exponents, hex, "inf" and a second point or minus are all refused.
    for (const char* bad : {"", ".", "-", "1-2", "abc", " 5", "1e5", "inf", "0x10", "1.2.3"})
        EXPECT_EQ(ParseNumber(bad), std::nullopt) << bad;
}

TEST(ParamValues, DecimalPointWhateverTheLocale) {
    // The window program takes LC_NUMERIC from the environment; under a
    // decimal comma the boxes and the parameter file (whose fields a comma
    // separates) must still read and write points.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale here";
    const std::string mark = std::localeconv()->decimal_point;
    // Every result is computed before the locale is restored, and every check runs after it, so a
    // failed assertion never leaves the decimal-comma locale in place for later tests.
    const std::string single = FormatSingle(1.5f);
    const std::string field = FormatFloat(0.25f) + FormatFloat(1.5e-5f);
    const std::optional<double> typed = ParseNumber("12.5");
    const std::optional<double> fromFile = ParameterFileReader::asNumber("1.5E-05");
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_EQ(mark, ",");
    EXPECT_EQ(single, "1.5");
    // The parameter-file form pads each field with spaces, drops the leading zero and writes small
    // values with an exponent.
    EXPECT_EQ(field, " .25  1.5E-05 ");
    EXPECT_EQ(typed, 12.5);
    EXPECT_EQ(fromFile, 1.5e-5);
}

TEST(ParamValues, EnterCommitsMemberAndSliderPosition) {
    struct Case {
        LineTextBox box;
        const char* text;
        int32_t sliderMin, sliderMax;
        double member;
        int32_t slider;
    };
    // The slider position is the member times ten for angles, rounded and then clamped to the
    // slider's ends; 12.5 gives 125, which is clamped to 100.
    const Case cases[] = {
        // Angles in degrees, sliders in tenths, halves to even, float32 members.
        {LineTextBox::Angle, "12.5", 0, 100, 12.5, 100},
        {LineTextBox::Angle, "7.04", 0, 100, double(7.04f), 70},
        {LineTextBox::Angle, "0.25", 0, 100, 0.25, 2},
        {LineTextBox::Angle, "0.35", 0, 100, double(0.35f), 3},  // 0.35f * 10 is just below 3.5
        {LineTextBox::Angle, "10", 0, 100, 10.0, 100},
        {LineTextBox::Angle, "10.04", 0, 100, double(10.04f), 100},
        {LineTextBox::Angle, "0", 0, 100, double(0.01f), 0},
        {LineTextBox::Angle, "-3", 0, 100, double(0.01f), 0},
        {LineTextBox::AngleRnd, "-0", 0, 100, 0.0, 0},
        {LineTextBox::AngleRnd, "-1.5", 0, 100, 0.0, 0},
        {LineTextBox::AngleRnd, "0.05", 0, 100, double(0.05f), 1},  // 0.05f is just above 0.05
        {LineTextBox::AngleRnd, "0.75", 0, 100, 0.75, 8},           // 7.5 to even 8
        // Integer members round halves to even before their corrections.
        {LineTextBox::Haba, "0.4", 0, 50, 1.0, 1},
        {LineTextBox::Haba, "-7", 0, 50, 1.0, 1},
        {LineTextBox::Haba, "2.5", 0, 50, 2.0, 2},
        {LineTextBox::Haba, "50", 0, 50, 50.0, 50},
        {LineTextBox::Haba, "32767", 0, 50, 32767.0, 50},
        {LineTextBox::HabaRnd, "-4", 0, 100, 0.0, 0},
        {LineTextBox::HabaRnd, "3.5", 0, 100, 4.0, 4},
        {LineTextBox::Offset, "-80", -50, 50, -80.0, -50},
        {LineTextBox::Offset, "-50", -50, 50, -50.0, -50},
        {LineTextBox::Offset, "-2.5", -50, 50, -2.0, -2},
        {LineTextBox::Offset, "-32768", -50, 50, -32768.0, -50},
        {LineTextBox::Offset, "75", -50, 50, 75.0, 50},
        {LineTextBox::KneePos, "150", 0, 100, 100.0, 100},
        {LineTextBox::KneePos, "-3", 0, 100, 0.0, 0},
        {LineTextBox::KneeRate, "99.5", 0, 100, 100.0, 100},
        {LineTextBox::KneeRate, "37", 0, 100, 37.0, 37},
    };
    for (const Case& c : cases) {
        const std::optional<TextCommit> commit =
            CommitLineText(c.box, c.text, c.sliderMin, c.sliderMax);
        ASSERT_TRUE(commit.has_value()) << c.text;
        EXPECT_EQ(commit->member, c.member) << c.text;
        EXPECT_EQ(commit->slider, c.slider) << c.text;
    }
}

TEST(ParamValues, EnterLeavesUnreadableTextUncommitted) {
    // A 1 followed by 40 zeros is beyond float32, so it cannot become a member.
    const std::string huge = "1" + std::string(40, '0');  // beyond float32
    const std::pair<LineTextBox, std::string> cases[] = {
        {LineTextBox::Angle, ""},       {LineTextBox::Angle, "."},
        {LineTextBox::Angle, huge},     {LineTextBox::AngleRnd, "x"},
        {LineTextBox::Haba, "32767.5"}, {LineTextBox::HabaRnd, "40000"},
        {LineTextBox::Offset, "-"},     {LineTextBox::Offset, "-32769"},
        {LineTextBox::KneePos, "1e3"},  {LineTextBox::KneeRate, huge},
    };
    for (const auto& [box, text] : cases)
        EXPECT_EQ(CommitLineText(box, text, 0, 100), std::nullopt) << text;
}

TEST(AutoSliders, ValuesIntoMembersAndTexts) {
    struct Case {
        int index;
        int32_t value;
        const char* text;
    };
    // Controls 0 and 1 are tenths and their text shows the value divided by ten; controls 2 and 3
    // show the value as it is.
    const Case cases[] = {{0, 50, "5"}, {0, 1, "0.1"},   {0, 100, "10"}, {1, 15, "1.5"},
                          {1, 0, "0"},  {2, 300, "300"}, {3, 0, "0"},    {3, 17, "17"}};
    for (const Case& c : cases) {
        AutoParams p;
        EXPECT_EQ(AutoSliderChanged(p, c.index, c.value), c.text);
        switch (c.index) {
            case 0:
                // The member is the tenths divided by ten and then narrowed to float, so 1 gives
                // 0.1f.
                EXPECT_EQ(p.autoAngle, static_cast<float>(c.value / 10.0));
                break;
            case 1:
                EXPECT_EQ(p.autoAngleRnd, static_cast<float>(c.value / 10.0));
                break;
            case 2:
                EXPECT_EQ(p.autoStartRnd, c.value);
                break;
            case 3:
                EXPECT_EQ(p.autoEndRnd, c.value);
                break;
        }
    }
}

TEST(AutoSliders, TypedValuesWithTheirCorrections) {
    struct Case {
        int index;
        const char* text;
        float member;
        int32_t slider;
    };
    // A step of zero becomes 0.1, and a step below 0.01 is raised to 0.01; 0.01 in tenths rounds
    // to slider 0.
    const Case cases[] = {
        {0, "0", 0.1f, 1},         // a zero step becomes 0.1
        {0, "20", 20, 100},        // beyond the slider: the member keeps it
        {0, "0.25", 0.25f, 2},     // 2.5 rounds to even
        {0, "0.001", 0.01f, 0},    // too small to end a run: raised
        {1, "7", 7, 50},           // beyond the slider
        {1, "0.35", 0.35f, 4},     // 3.5 rounds to even
        {2, "125", 125, 125},      // no correction
        {2, "99999", 32767, 300},  // beyond int16: saturates
        {3, "2.5", 2, 2},          // halves to even
        {3, "3.5", 4, 4},          // halves to even
    };
    for (const Case& c : cases) {
        AutoParams p;
        const std::optional<int32_t> slider = AutoTextCommitted(p, c.index, c.text);
        ASSERT_TRUE(slider.has_value()) << c.text;
        EXPECT_EQ(*slider, c.slider) << c.text;
        const float member = c.index == 0   ? p.autoAngle
                             : c.index == 1 ? p.autoAngleRnd
                             : c.index == 2 ? p.autoStartRnd
                                            : p.autoEndRnd;
        EXPECT_EQ(member, c.member) << c.index << " " << c.text;
    }
    // Each unreadable text leaves the member at its initial 5.0.
    const std::string notNumbers[] = {"", ".", "1.2.3", "1" + std::string(40, '0')};
    for (const std::string& text : notNumbers) {
        AutoParams p = initialAutoParams();
        EXPECT_FALSE(AutoTextCommitted(p, 0, text).has_value()) << text;
        EXPECT_EQ(p.autoAngle, 5.0f);
    }
}

}  // namespace
}  // namespace ruvel
