// Effects as the tests and benchmarks build them: a radial burst around a
// centre, with only the numbers a test cares about named and every other
// parameter at the effect's own default, e.g.
//   RadialBurst({.centre = {200, 150}, .rx = 60, .ry = 40, .count = 60, .seed = 11})
// Header only and free of any test framework, so benchmarks use it too.
#pragma once

#include <cstdint>

#include "core/effect.h"

namespace ruvel::testing {

// The members follow the effect's own order, as designated initializers
// must; each starts at the effect's default.
struct Burst {
    EffectPoint centre;
    double rx = Effect{}.ellipseRx;
    double ry = Effect{}.ellipseRy;
    double rotation = Effect{}.ellipseRotation;
    int32_t count = Effect{}.count;
    double spacingJitter = Effect{}.spacingJitter;
    double width = Effect{}.width;
    double widthJitter = Effect{}.widthJitter;
    double startJitter = Effect{}.startJitter;
    int32_t bundleSize = Effect{}.bundleSize;
    double bundleTightness = Effect{}.bundleTightness;
    double outerTaper = Effect{}.outerTaper;
    EffectColour colour = Effect{}.colour;
    uint32_t seed = Effect{}.seed;
};

// A radial effect with its own centre.
inline Effect RadialBurst(const Burst& b) {
    Effect e;
    e.kind = EffectKind::Radial;
    e.hasCentre = true;
    e.centre = b.centre;
    e.ellipseRx = b.rx;
    e.ellipseRy = b.ry;
    e.ellipseRotation = b.rotation;
    e.count = b.count;
    e.spacingJitter = b.spacingJitter;
    e.width = b.width;
    e.widthJitter = b.widthJitter;
    e.startJitter = b.startJitter;
    e.bundleSize = b.bundleSize;
    e.bundleTightness = b.bundleTightness;
    e.outerTaper = b.outerTaper;
    e.colour = b.colour;
    e.seed = b.seed;
    return e;
}

}  // namespace ruvel::testing
