#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/system/Type.h"

namespace Modules::General {

// A version of two to four numeric components; the components not given are -1.
struct Version {
    int Major = 0;
    int Minor = 0;
    int Build = -1;
    int Revision = -1;

    bool operator==(const Version&) const = default;
    // "1.2", "1.2.3" or "1.2.3.4".
    std::string ToString() const;
};

struct BaseExtension {
    // Every value of the enumeration E in ascending order. E lists its values next to its declaration:
    //   constexpr auto ModulesEnumValues(Modules::General::TypeTag<E>) { return std::array{E::A, E::B}; }
    template <class E>
        requires std::is_enum_v<E>
    static std::vector<E> GetEnumValues() {
        const auto values = ModulesEnumValues(TypeTag<E>{});
        std::vector<E> sorted(values.begin(), values.end());
        std::sort(sorted.begin(), sorted.end(), [](E a, E b) {
            return static_cast<std::underlying_type_t<E>>(a) < static_cast<std::underlying_type_t<E>>(b);
        });
        return sorted;
    }

    // Parses "1.2", "1.2.3" or "1.2.3.4" (non-negative 32-bit numbers, blanks and a plus sign around a
    // number accepted); FormatException on anything else.
    static Version ToVersion(std::string_view text);
};

}  // namespace Modules::General
