/*
 * Checks the double conversions: CLng and CInt round halves to even and saturate at their type's
 * ends rather than wrapping, and CSng narrows to the nearest single.
 */
#include <gtest/gtest.h>

#include "core/numeric.h"

namespace ruvel {
namespace {

TEST(Numeric, RoundsHalvesToEven) {
    struct Case {
        double in;
        int32_t out;
    } cases[] = {{0.5, 0},   {1.5, 2},       {2.5, 2},    {3.5, 4},    {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {1012.5, 1012}, {2.4999, 2}, {2.5001, 3}, {-7.6, -8}};
    for (const auto& c : cases) {
        // Every case fits in 16 bits, so both conversions must give the same result.
        EXPECT_EQ(CLng(c.in), c.out) << c.in;
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
    }
}

TEST(Numeric, SaturatesInsteadOfWrapping) {
    // 32767.4 rounds down to exactly the int16 top, so this is an ordinary rounding and not a
    // saturation.
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(40000.0), 32767);
    EXPECT_EQ(CInt(-40000.0), -32768);
    EXPECT_EQ(CLng(1e12), INT32_MAX);
    EXPECT_EQ(CLng(-1e12), INT32_MIN);
    // NaN has no nearest integer, and CInt gives 0 for it.
    EXPECT_EQ(CInt(std::nan("")), 0);
}

TEST(Numeric, StoresSinglePrecision) {
    EXPECT_EQ(CSng(3.14159265358979 / 2), 1.5707964f);
    EXPECT_EQ(CSng(2 * 3.14159265358979), 6.2831855f);
}

}  // namespace
}  // namespace ruvel
