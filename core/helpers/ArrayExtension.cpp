/*
 * Forwards random numbers from the engine's shared source, keeping the engine header out of
 * ArrayExtension.h.
 */
#include "core/helpers/ArrayExtension.h"

#include "engine/os/Random.h"

namespace Modules::General {

int ArrayExtension::EngineRandomRange(int min, int maxExclusive) { return loom::Random::Range(min, maxExclusive); }

std::uint64_t ArrayExtension::RandomBits() { return loom::Random::Bits(); }

}  // namespace Modules::General
