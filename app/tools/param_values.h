// Text forms of parameter values shared by the tool windows' text boxes.
#pragma once

#include <optional>
#include <string>

namespace ruvel {

// A float32 as a plain decimal with at most seven significant digits and no
// trailing zeros: 5, 1.5, 0.1, 300, 12.5.
std::string FormatSingle(float value);

// The number in a text box ("." as the point, optional leading "-"), or
// nullopt for text that is not a whole number form (empty, ".", "-", words).
std::optional<double> ParseNumber(const std::string& text);

}  // namespace ruvel
