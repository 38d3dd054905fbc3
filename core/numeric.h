// The editor's number conventions in one place: reals are stored as float32
// and evaluated in double; conversions to integers round to nearest with
// halves to even. A value that does not fit its integer type saturates at the
// type's end instead of wrapping (NaN gives 0).
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ruvel {

inline constexpr double kPi = 3.14159265358979;  // the constant every angle derives from

// Round to nearest, halves to even (independent of the current rounding mode).
inline double roundHalfEven(double v) {
    double r = std::round(v);  // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

template <typename Int>
inline Int saturatingRound(double v) {
    if (std::isnan(v)) return 0;
    const double r = roundHalfEven(v);
    if (r <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (r >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

// Nearest 16-bit integer, halves to even.
inline int16_t CInt(double v) {
    return saturatingRound<int16_t>(v);
}
// Nearest 32-bit integer, halves to even.
inline int32_t CLng(double v) {
    return saturatingRound<int32_t>(v);
}
// Rounding to float32 storage.
inline float CSng(double v) {
    return static_cast<float>(v);
}

// True when v fits a 16-bit signed integer.
inline bool fitsInt16(int64_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

}  // namespace ruvel
