#pragma once

#include <cstdint>
#include <string>

namespace loom {

// The engine's shared random source: one generator for the whole process. It starts from a
// non-deterministic seed; tests call Seed for repeatable draws. Safe to call from any thread.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Back to a non-deterministic seed.
    static void Reseed();

    // An integer in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included (min when max <= min).
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float Value();
    // 64 uniform bits.
    static std::uint64_t Bits();
    // A random identifier in its 36-character form: lower-case hexadecimal digits in groups of 8, 4, 4,
    // 4 and 12 joined by hyphens (version 4 layout).
    static std::string NewGuid();
};

}  // namespace loom
