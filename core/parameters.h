// The line parameters (owned by the line parameter window) and the automatic
// drawing parameters (owned by the automatic drawing window). Other windows
// read them at the moment of use; only the owning window's handlers write.
#pragma once

#include <cstdint>

namespace ruvel {

// What a click on the picture lays: the number `concentMode` stores (in the
// parameter file and the document file as well).
enum class LineKind : int16_t { Concentration = 0, Parallel = 1, Eraser = 2 };

// Flags hold -1 for true and 0 for false. Zero until the owning window's
// first activation copies its controls' initial positions in.
struct LineParams {
    int16_t modeWidth = 0;        // 0 width by angle, -1 width in pixels
    float angle = 0;              // full apex angle, degrees
    float anglernd = 0;           // spread of the apex angle, degrees
    int16_t haba = 0;             // width at the wide end, pixels
    int16_t habarnd = 0;          // spread of that width, pixels
    int16_t offset = 0;           // sideways offset of concentration lines, pixels
    int16_t concentMode = 0;      // 0 concentration, 1 parallel, 2 eraser
    int16_t useAutoStartEnd = 0;  // flag: strokes between the painted marks
    int16_t withEndPoint = 0;     // flag: a second click gives the end point
    int16_t reverseDraw = 0;      // flag: the first click is the wide end
    int16_t shapeWedge = 0;       // 0 wedge, 1 diamond
    int16_t kneeMode = 0;         // flag: knee in the outline
    int16_t kneePos = 0;          // percent, 0 wide end .. 100 tip
    int16_t kneeRate = 0;         // percent of the half width at the wide end
    // concentMode by name; the stored number stays as it is (0, 1 or 2).
    LineKind lineKind() const { return static_cast<LineKind>(concentMode); }
    void setLineKind(LineKind kind) { concentMode = static_cast<int16_t>(kind); }
    friend bool operator==(const LineParams&, const LineParams&) = default;
};

// The values the line parameter window's controls start with.
inline LineParams initialLineParams() {
    LineParams p;
    p.angle = 1.0f;
    p.anglernd = 0.5f;
    p.haba = 10;
    p.habarnd = 10;
    p.kneePos = 50;
    p.kneeRate = 50;
    return p;
}

struct AutoParams {
    float autoAngle = 0;       // degrees between successive rays
    float autoAngleRnd = 0;    // random spread of each ray's angle, degrees
    int16_t autoStartRnd = 0;  // start spread, ray steps
    int16_t autoEndRnd = 0;    // end spread, ray steps
    int16_t autoDrawMode = 0;  // 0 start marks, 1 end marks, 2 eraser
    friend bool operator==(const AutoParams&, const AutoParams&) = default;
};

// The smallest angle step a run accepts, degrees. Far below the slider's
// 0.1 and still a finite run (36000 rays); a float32 sum of much smaller
// steps stops growing before 360 and the run would never end.
inline constexpr float kMinAutoAngle = 0.01f;

inline AutoParams initialAutoParams() {
    AutoParams p;
    p.autoAngle = 5.0f;
    p.autoAngleRnd = 1.5f;
    p.autoStartRnd = 10;
    p.autoEndRnd = 10;
    return p;
}

}  // namespace ruvel
