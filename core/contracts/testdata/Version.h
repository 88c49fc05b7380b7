#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Modules::General {

// A version of two to four non-negative whole numbers joined by dots (major.minor[.build[.revision]]).
// Versions compare component by component from the left; a missing component is lower than any present one.
class Version {
public:
    // 0.0
    Version() = default;
    Version(std::int32_t major, std::int32_t minor);
    Version(std::int32_t major, std::int32_t minor, std::int32_t build);
    Version(std::int32_t major, std::int32_t minor, std::int32_t build, std::int32_t revision);

    // Empty text or a wrong number of components: ArgumentException; a component that is not a whole
    // number: FormatException; a negative component or one beyond 32 bits: ArgumentOutOfRangeException.
    static Version Parse(std::string_view text);
    // As Parse, answering false instead of raising.
    static bool TryParse(std::string_view text, Version& result);

    std::int32_t Major() const { return major_; }
    std::int32_t Minor() const { return minor_; }
    // -1 when absent.
    std::int32_t Build() const { return build_; }
    // -1 when absent.
    std::int32_t Revision() const { return revision_; }

    // The components that were given, joined by dots.
    std::string ToString() const;

    friend bool operator==(const Version&, const Version&) = default;
    friend std::strong_ordering operator<=>(const Version& a, const Version& b);

private:
    std::int32_t major_ = 0;
    std::int32_t minor_ = 0;
    std::int32_t build_ = -1;
    std::int32_t revision_ = -1;
};

}  // namespace Modules::General
