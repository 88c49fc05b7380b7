/*
 * Builds a version from numbers or from separated text and keeps each part twice, as a number and
 * as text, at the same index of two vectors. Ordering looks at the numbers first and uses the text
 * to break ties, while equality and hashing use the text alone. Both constructors refuse empty
 * input and negative parts, so a constructed version has at least one part.
 */
#include "core/helpers/ExtendedVersion.h"

#include <functional>

#include "core/helpers/StringExtension.h"
#include "core/system/Exceptions.h"

namespace Modules::General {

namespace {

// Blank means spaces and the control characters from tab to carriage return; empty text also
// counts as blank.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
    }
    return true;
}

}  // namespace

ExtendedVersion::ExtendedVersion(std::vector<int> versionNumbers) {
    if (versionNumbers.empty()) throw ArgumentException("At least one version number must be specified!");
    // All numbers are checked before a member is filled.
    for (int n : versionNumbers) {
        if (n < 0) {
            throw ArgumentOutOfRangeException("versionNumbers",
                                              "Negative version numbers like " + std::to_string(n) + " are not allowed!");
        }
    }
    for (int n : versionNumbers) splitStringRepresentation_.push_back(std::to_string(n));
    // The move comes last because the loop above still reads the numbers.
    intRepresentation_ = std::move(versionNumbers);
}

ExtendedVersion::ExtendedVersion(std::string_view version) {
    if (version.empty() || IsBlank(version)) throw ArgumentException("Empty version string is not allowed!");
    std::size_t start = 0;
    while (true) {
        const std::size_t at = version.find(VersionSeparator, start);
        // The last piece runs to the end of the text. Adjacent or trailing separators give an
        // empty piece, which goes to the parser like the others.
        const std::string piece(version.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        std::int32_t number = 0;
        if (!StringExtension::TryParseInt(piece, number)) throw ArgumentException("Can't parse version " + piece + "!");
        if (number < 0) {
            throw ArgumentOutOfRangeException("subversion", "Negative version numbers like " + piece + " are not allowed!");
        }
        intRepresentation_.push_back(number);
        // The piece is stored as written, not rebuilt from the number, so its spelling takes part
        // in equality and tie-breaking.
        splitStringRepresentation_.push_back(piece);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
}

const std::string& ExtendedVersion::StringRepresentation() const {
    // An empty string marks the joined text as not built yet; later calls return the stored one.
    if (stringRepresentation_.empty()) {
        std::string joined;
        for (std::size_t i = 0; i < splitStringRepresentation_.size(); ++i) {
            if (i > 0) joined += VersionSeparator;
            joined += splitStringRepresentation_[i];
        }
        stringRepresentation_ = std::move(joined);
    }
    return stringRepresentation_;
}

bool ExtendedVersion::Equals(const ExtendedVersion* version) const {
    if (version == nullptr || version->splitStringRepresentation_.size() != splitStringRepresentation_.size()) {
        return false;
    }
    return splitStringRepresentation_ == version->splitStringRepresentation_;
}

bool ExtendedVersion::Equals(const Object& object) const {
    const auto other = object.As<ExtendedVersion>();
    // An object of another type gives a null pointer here, which compares as not equal instead of
    // throwing.
    return Equals(other.get());
}

// Parts are compared left to right and the first difference decides. As numbers, 10 sorts after 9,
// although as text "10" would come first.
int ExtendedVersion::CompareTo(const ExtendedVersion* version) const {
    if (version == nullptr) throw ArgumentNullException("version");
    const std::size_t shared = std::min(intRepresentation_.size(), version->intRepresentation_.size());
    for (std::size_t i = 0; i < shared; ++i) {
        const int a = intRepresentation_[i];
        const int b = version->intRepresentation_[i];
        if (a != b) return a < b ? -1 : 1;
        const std::string& pa = splitStringRepresentation_[i];
        const std::string& pb = version->splitStringRepresentation_[i];
        // Equal numbers can be spelled differently. Ordering them by text keeps a result of 0 in
        // step with Equals: if the parser accepts "01", it sorts before "1" because '0' is less
        // than '1'.
        if (pa == pb) continue;
        const std::size_t common = std::min(pa.size(), pb.size());
        for (std::size_t k = 0; k < common; ++k) {
            if (pa[k] != pb[k]) {
                // Comparing as unsigned keeps the order the same whether or not plain char is
                // signed.
                return static_cast<unsigned char>(pa[k]) < static_cast<unsigned char>(pb[k]) ? -1 : 1;
            }
        }
        // One spelling is the beginning of the other here, so the shorter sorts first.
        return pa.size() < pb.size() ? -1 : 1;
    }
    if (intRepresentation_.size() == version->intRepresentation_.size()) return 0;
    // When all shared parts match, the version with fewer parts is smaller: 1, 2 comes before 1,
    // 2, 0.
    return intRepresentation_.size() < version->intRepresentation_.size() ? -1 : 1;
}

int ExtendedVersion::CompareTo(const Object& object) const {
    // A null object sorts before any version, whereas the pointer overload throws on null.
    if (!object) return 1;
    const auto other = object.As<ExtendedVersion>();
    if (!other) throw ArgumentException("Argument must be " + TypeOf<ExtendedVersion>().FullName() + " instance!");
    return CompareTo(other.get());
}

bool ExtendedVersion::Equal(const ExtendedVersion* v1, const ExtendedVersion* v2) {
    // Two nulls are equal; a null and a version are not.
    if (v1 == nullptr || v2 == nullptr) return v1 == v2;
    return v1->Equals(v2);
}

bool ExtendedVersion::Less(const ExtendedVersion* v1, const ExtendedVersion* v2) {
    // Ordering has no place for null, unlike Equal. With both arguments null, the exception names
    // v1.
    if (v1 == nullptr) throw ArgumentNullException("v1");
    if (v2 == nullptr) throw ArgumentNullException("v2");
    return v1->CompareTo(v2) < 0;
}

bool ExtendedVersion::LessOrEqual(const ExtendedVersion* v1, const ExtendedVersion* v2) {
    if (v1 == nullptr) throw ArgumentNullException("v1");
    if (v2 == nullptr) throw ArgumentNullException("v2");
    return v1->CompareTo(v2) <= 0;
}

std::size_t ExtendedVersion::GetHashCode() const {
    std::size_t sum = 0;
    // Equal versions have equal pieces and so equal sums. Addition ignores order, so 1, 2 and 2, 1
    // share a hash and must be told apart by Equals.
    for (const std::string& piece : splitStringRepresentation_) sum += std::hash<std::string>{}(piece);
    return sum;
}

}  // namespace Modules::General
