// The tool windows' parameters, each number listed once: its key in the
// document file, the values a document may hold, and the renderer's
// command-line option for it. The document file's writer and reader, the
// snapshot's validation and the renderer's options all walk these tables,
// so a new parameter is one new row here.
//
// Three ranges meet in a row, and they differ on purpose:
// - the member's type bounds what a document file can carry at all
//   (ParamField::typeRange());
// - `valid` is what a document may hold: what the windows' text boxes let
//   through (angles of any size, any width, flags -1 or 0);
// - an option's `range` is the parameter window's slider, the values the
//   renderer offers.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/parameters.h"

namespace ruvel {

struct DocumentSnapshot;
struct ParameterState;

// Both ends included. NaN lies in no range; a float's range ends at the
// largest finite float, so no infinity lies in it either.
struct ParamRange {
    double minimum, maximum;
    bool contains(double v) const { return v >= minimum && v <= maximum; }
};

inline constexpr double kFloatMax = std::numeric_limits<float>::max();
inline constexpr ParamRange kFlagRange{-1, 0};  // -1 true, 0 false
inline constexpr ParamRange kInt16Range{INT16_MIN, INT16_MAX};
inline constexpr ParamRange kFloatRange{-kFloatMax, kFloatMax};

// A renderer option taking a number in the member's unit.
struct ParamNumberOption {
    const char* name;  // the option is --NAME
    const char* what;  // what the help says of it
    const char* unit;
    ParamRange range;  // the parameter window's slider, in the member's unit
    bool fractional;
};

// A renderer option taking one of a few words, each setting one value.
struct ParamChoiceOption {
    const char* name;
    const char* what;
    std::vector<std::pair<const char*, int16_t>> words;
};

// One number of a record: a float32 or a 16-bit integer member.
template <typename Record>
struct ParamField {
    const char* key;
    float Record::*real;  // exactly one of `real` and `whole` is set
    int16_t Record::*whole;
    ParamRange valid;
    std::optional<ParamNumberOption> number;  // the renderer's option, if any
    std::optional<ParamChoiceOption> choice;

    double get(const Record& r) const {
        return real != nullptr ? static_cast<double>(r.*real) : static_cast<double>(r.*whole);
    }
    ParamRange typeRange() const { return real != nullptr ? kFloatRange : kInt16Range; }
};

// The line parameter window's numbers, in the order the file lists them.
std::span<const ParamField<LineParams>> LineParamFields();
// The automatic drawing window's numbers.
std::span<const ParamField<AutoParams>> AutoParamFields();

// A box of the windows kept beside the two records: in a document at its
// top level, and, where the renderer sets it, in its parameter state.
struct WindowBoxField {
    const char* key;
    int16_t DocumentSnapshot::*inDocument;
    int16_t ParameterState::*inParameters;  // nullptr: no renderer option
    ParamRange valid;
    std::optional<ParamChoiceOption> choice;
};
std::span<const WindowBoxField> WindowBoxFields();

}  // namespace ruvel
