// Where a line run stands between clicks on the picture box.
#pragma once

#include <cstdint>

namespace ruvel {

// The numbers are the ones a document file stores for the state.
enum class ClickState : int16_t {
    None = 0,        // nothing fixed: the next click fixes the centre or a direction point
    FirstPoint = 1,  // parallel lines: the direction's first point is fixed
    Laying = 99,     // centre or direction fixed: each click lays strokes
};

}  // namespace ruvel
