/*
 * Checks that FormSingle writes floats with no trailing zeros and no point on whole values, and
 * that ParseNumber accepts only plain decimal numbers.
 */
#include "tools/param_values.h"

#include <gtest/gtest.h>

namespace ruvel {
namespace {

TEST(ParamValues, FormatsSinglesPlainly) {
    const std::pair<float, const char*> cases[] = {
        {5.0f, "5"}, {1.5f, "1.5"}, {0.1f, "0.1"}, {300.0f, "300"}, {12.5f, "12.5"},
        {1.23f, "1.23"}, {0.5f, "0.5"}, {7.04f, "7.04"}, {-80.0f, "-80"}, {0.0f, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatSingle(value), text) << value;
}

TEST(ParamValues, ParsesOnlyNumbers) {
    EXPECT_EQ(ParseNumber("12.5"), 12.5);
    EXPECT_EQ(ParseNumber("-80"), -80.0);
    EXPECT_EQ(ParseNumber(".25"), 0.25);
    EXPECT_EQ(ParseNumber("7."), 7.0);
    // A lone point or sign has no digits; a sign inside the number, a leading space, an exponent,
    // hex, infinity or a second point is refused.
    for (const char* bad : {"", ".", "-", "1-2", "abc", " 5", "1e5", "inf", "0x10", "1.2.3"})
        EXPECT_EQ(ParseNumber(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace ruvel
