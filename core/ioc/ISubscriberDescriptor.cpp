/*
 * Turns an object's address into a 32-bit hash.
 */
#include "core/ioc/ISubscriberDescriptor.h"

#include <cstdint>

namespace Modules::General::Ioc {

std::int32_t IdentityHashCode(const void* object) {
    const auto value = reinterpret_cast<std::uintptr_t>(object);
    // Widening to 64 bits first keeps the shift by 32 defined where pointers have 32 bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value ^ (static_cast<std::uint64_t>(value) >> 32)));
}

}  // namespace Modules::General::Ioc
