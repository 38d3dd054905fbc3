/*
 * Converts parameter values to and from box text: floats are printed with %.7g, and text is
 * checked character by character before strtod so only plain signed decimals pass.
 */
#include "tools/param_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ruvel {

std::string FormatSingle(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Only the characters the boxes accept; strtod would also take "inf",
    // hexadecimal and leading spaces.
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!(c == '.' || (c == '-' && i == 0)))
            return std::nullopt;
    }
    // Strings with no digit, such as "." or "-", stop here; strtod then rejects "1.2.3" by
    // stopping short of the end.
    if (!digit) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace ruvel
