#pragma once

// A dotted version number of any length with a total order: numbers first, then the pieces as written
// (so 1.01 sorts below 1.1 and is not equal to it), then the number of components.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/Object.h"

namespace Modules::General {

class ExtendedVersion {
public:
    static constexpr char VersionSeparator = '.';

    // ArgumentException "At least one version number must be specified!" for no numbers;
    // ArgumentOutOfRangeException for "versionNumbers" on a negative number.
    explicit ExtendedVersion(std::vector<int> versionNumbers);
    // ArgumentException for empty or blank text and for a piece that is not a 32-bit integer
    // ("Can't parse version <piece>!"); ArgumentOutOfRangeException for "subversion" on a negative piece.
    explicit ExtendedVersion(std::string_view version);

    const std::vector<int>& intRepresentation() const { return intRepresentation_; }
    const std::vector<std::string>& splitStringRepresentation() const { return splitStringRepresentation_; }

    // The pieces joined with ".", computed once.
    const std::string& StringRepresentation() const;
    std::string ToString() const { return StringRepresentation(); }

    // Same number of components and every piece equal as text; false for null.
    bool Equals(const ExtendedVersion* version) const;
    bool Equals(const ExtendedVersion& version) const { return Equals(&version); }
    // Equals with the object when it is an ExtendedVersion, else false.
    bool Equals(const Object& object) const;

    // -1, 0 or 1. A null version is an ArgumentNullException for "version".
    int CompareTo(const ExtendedVersion* version) const;
    int CompareTo(const ExtendedVersion& version) const { return CompareTo(&version); }
    // 1 for an empty object; ArgumentException "Argument must be Modules.General.ExtendedVersion
    // instance!" for an object of another type.
    int CompareTo(const Object& object) const;

    // Operators on possibly null versions, as the operators below. Equal: two nulls are equal, a null and a
    // present one are not. Less / LessOrEqual: ArgumentNullException for "v1" (the left operand) or "v2";
    // Greater / GreaterOrEqual exchange the operands first.
    static bool Equal(const ExtendedVersion* v1, const ExtendedVersion* v2);
    static bool Less(const ExtendedVersion* v1, const ExtendedVersion* v2);
    static bool LessOrEqual(const ExtendedVersion* v1, const ExtendedVersion* v2);
    static bool Greater(const ExtendedVersion* v1, const ExtendedVersion* v2) { return Less(v2, v1); }
    static bool GreaterOrEqual(const ExtendedVersion* v1, const ExtendedVersion* v2) { return LessOrEqual(v2, v1); }

    friend bool operator==(const ExtendedVersion& a, const ExtendedVersion& b) { return Equal(&a, &b); }
    friend bool operator<(const ExtendedVersion& a, const ExtendedVersion& b) { return Less(&a, &b); }
    friend bool operator<=(const ExtendedVersion& a, const ExtendedVersion& b) { return LessOrEqual(&a, &b); }
    friend bool operator>(const ExtendedVersion& a, const ExtendedVersion& b) { return Greater(&a, &b); }
    friend bool operator>=(const ExtendedVersion& a, const ExtendedVersion& b) { return GreaterOrEqual(&a, &b); }

    // A new version made from the numbers (so leading zeros of the pieces are not kept).
    ExtendedVersion Clone() const { return ExtendedVersion(intRepresentation_); }

    // The sum of the hashes of the pieces.
    std::size_t GetHashCode() const;

private:
    std::vector<int> intRepresentation_;
    std::vector<std::string> splitStringRepresentation_;
    mutable std::string stringRepresentation_;
};

MODULES_TYPE(ExtendedVersion, "Modules.General.ExtendedVersion", .NoPublicConstructor())

}  // namespace Modules::General
