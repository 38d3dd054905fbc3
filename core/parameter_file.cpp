/*
 * Writes and reads the parameter file's text. Writing frames each number with a space or minus
 * sign before it and a space after it, and ends each line with CR LF. Reading is a cursor over the
 * stored text: next() moves pos_ past one value and its separator. The static helpers then turn
 * that field into a number, an integer, slider tenths or a bool, each returning nullopt for text
 * it does not accept.
 */
#include "core/parameter_file.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "core/numeric.h"
#include "core/param_values.h"

namespace ruvel {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Seven significant digits, no trailing zeros, no 0 before the point;
// exponents written as E-05.
std::string singleDigits(float v) {
    // fabs drops the sign because FormatFloat writes it itself; FormatSingle writes a point as the
    // decimal mark whatever the locale.
    std::string s = FormatSingle(std::fabs(v));
    for (char& c : s)
        if (c == 'e') c = 'E';
    // "0.5" becomes ".5", while a lone "0" is kept because its size is 1.
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return s;
}

}  // namespace

std::string FormatInteger(int32_t v) {
    return v >= 0 ? " " + std::to_string(v) + " " : std::to_string(v) + " ";
}

std::string FormatFloat(float v) {
    // The != 0 test writes -0 as " 0 " rather than "-0 ".
    const bool negative = std::signbit(v) && v != 0.0f;
    return (negative ? "-" : " ") + singleDigits(v) + " ";
}

std::string FormatParameterFile(const ParameterSet& p) {
    const std::string eol = "\r\n";
    std::string out;
    out += FormatInteger(p.widthInPixels) + eol;
    out += FormatFloat(p.angle) + FormatFloat(p.anglernd) + FormatInteger(p.haba) +
           FormatInteger(p.habarnd) + eol;
    out += FormatInteger(p.border) + eol;
    // The word "True" or "False", which asBool accepts in any letter case.
    out += std::string(p.diamond ? "True" : "False") + eol;
    out += FormatInteger(p.offset) + eol;
    out += FormatInteger(p.pointOption) + eol;
    out += FormatInteger(p.knee) + eol;
    out += FormatInteger(p.kneePos) + FormatInteger(p.kneeRate) + eol;
    for (const int32_t v : p.autoSliders) out += FormatInteger(v) + eol;
    return out;
}

std::optional<std::string> ParameterFileReader::next() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    // A tab does not end a value, so a tab straight after one stays in the field, and that field
    // then parses as no number.
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ' ' && text_[pos_] != '\r' &&
           text_[pos_] != '\n')
        ++pos_;
    std::string field = text_.substr(start, pos_ - start);
    // The spaces after the value, then one comma or line break.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    // Only one separator is consumed, so ",," yields an empty field on the next call, and an empty
    // field parses as no number.
    if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
    } else if (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) {
        // CR LF counts as one break; a lone CR or LF ends the value too.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    return field;
}

std::optional<double> ParameterFileReader::asNumber(const std::string& field) {
    return ParseNumber(field, true);
}

std::optional<int32_t> ParameterFileReader::asInteger(const std::string& field, int32_t low,
                                                      int32_t high) {
    const std::optional<double> v = asNumber(field);
    if (!v) return std::nullopt;
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4. The range test runs on the rounded
    // value: 32767.4 fits int16, but 32767.5 rounds to 32768 and is refused.
    const double r = roundHalfEven(*v);
    if (r < low || r > high) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int32_t> ParameterFileReader::asInt16(const std::string& field) {
    return asInteger(field, INT16_MIN, INT16_MAX);
}

std::optional<int32_t> ParameterFileReader::asTenths(const std::string& field) {
    const std::optional<double> v = asNumber(field);
    if (!v) return std::nullopt;
    // Both the conversion and the multiplication happen in float32, so the tenths follow float32
    // rounding rather than the exact decimal.
    const float times10 = CSng(*v) * 10.0f;
    const double r = roundHalfEven(times10);
    // The test is written negated so that a value outside int32, an infinite or not-a-number
    // product included, is refused before the cast.
    if (!(r >= INT32_MIN && r <= INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<bool> ParameterFileReader::asBool(const std::string& field) {
    const std::string word = lower(field);
    if (word == "true") return true;
    if (word == "false") return false;
    // A numeric field also counts: "0" and "0.0" are false, while "-1" and "2" are true.
    if (const std::optional<double> v = asNumber(field)) return *v != 0.0;
    return std::nullopt;
}

}  // namespace ruvel
