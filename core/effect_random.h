// The effect's own random values: value `channel` of line `line` is a fixed
// function of (seed, line, channel), uniform in [0, 1). No state, so the same
// parameters give the same values in the window, the renderer and any
// thread, and changing one line's count or order moves no other value. It
// shares nothing with the program's or the engine's generators.
#pragma once

#include <cstdint>

namespace ruvel {

inline double EffectRandom(uint32_t seed, uint32_t line, uint32_t channel) {
    // SplitMix64's finaliser over the three numbers packed into one word.
    // Lines are fewer than 2^29, so line and channel fill the low 32 bits.
    const uint64_t low = (uint64_t{line} << 3 | (channel & 7u)) & 0xFFFFFFFFu;
    uint64_t z = (uint64_t{seed} << 32 | low) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace ruvel
