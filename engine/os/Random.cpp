/*
 * Draws numbers, floats and identifiers from one mutex-guarded 64-bit Mersenne Twister. Below
 * turns raw engine output into a bounded integer, on which the integer Range and Value rest, and
 * the float Range scales Value. Draws from all threads share one sequence, so a seeded run repeats
 * only if the calls come in the same order.
 */
#include "engine/os/Random.h"

#include <mutex>
#include <random>

#include <fmt/format.h>

namespace loom {

namespace {

struct RandomState {
    std::mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
};

RandomState& State() {
    static RandomState state;
    return state;
}

// Uniform integer in [0, bound) by rejection, so draws are the same on every standard library.
std::uint64_t Below(std::mt19937_64& engine, std::uint64_t bound) {
    // The bound must not be zero. With 10, UINT64_MAX % 10 is 5, so the six values from the limit
    // up are redrawn; those below it split evenly into tens.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t x;
    do {
        x = engine();
    } while (x >= limit);
    return x % bound;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.engine.seed(seed);
}

void Random::Reseed() {
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    Seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, because the span from INT_MIN to INT_MAX overflows an int. Range(-2, 3) has
    // span 5 and gives -2 to 2.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Below(state.engine, span)));
}

float Random::Value() {
    constexpr std::uint64_t kSteps = 1u << 24;  // a float holds every multiple of 2^-24 in [0, 1] exactly
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The + 1 makes 1.0 reachable; a draw of 8388608 gives 0.5.
    return static_cast<float>(Below(state.engine, kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    // Value takes the mutex, so it must not be held here. Rounding can carry the sum past max,
    // hence the cap.
    float v = min + (max - min) * Value();
    return v > max ? max : v;
}

std::uint64_t Random::Bits() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.engine();
}

std::string Random::NewGuid() {
    std::uint64_t hi = Bits();
    std::uint64_t lo = Bits();
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
    // With all bits set this gives ffffffff-ffff-4fff-bfff-ffffffffffff.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                       lo & 0xFFFFFFFFFFFFull);
}

}  // namespace loom
