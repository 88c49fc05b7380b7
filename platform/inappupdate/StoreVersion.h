#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::General::InAppUpdate {

// An application version: two to four dot-separated non-negative components. Versions compare from the
// left; a missing component ranks below any present one, so 1.2 < 1.2.0.
class AppVersion {
public:
    // None for anything else than 2-4 components of 1-9 digits each.
    static std::optional<AppVersion> Parse(std::string_view text);

    const std::vector<int>& Components() const { return components_; }
    std::string ToString() const;
    std::strong_ordering operator<=>(const AppVersion& other) const;
    bool operator==(const AppVersion& other) const = default;

private:
    std::vector<int> components_;
};

// The store version on an app details page: the first `[[["d.d.d"]]` with one to three digits a
// component. A plain scan (no regular expression), linear in the page's length.
std::optional<std::string> FindStoreVersion(std::string_view page);

}  // namespace Modules::General::InAppUpdate
