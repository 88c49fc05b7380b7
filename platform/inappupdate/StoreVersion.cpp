/*
 * Turns version text into lists of numbers that can be compared, and picks the store's version
 * text out of a page. FindStoreVersion returns plain text, which DecideUpdate then gives to
 * AppVersion::Parse; the scan takes exactly three short components, so whatever it finds also
 * parses. Malformed input ends as an empty optional, not an exception.
 */
#include "platform/inappupdate/StoreVersion.h"

#include <algorithm>

namespace Modules::General::InAppUpdate {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1-3 digits at `at`; the count read (0 when none or more than 3).
std::size_t ShortNumber(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) {
        if (++n > 3) return 0;
    }
    return n;
}
}  // namespace

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    AppVersion version;
    std::size_t at = 0;
    while (true) {
        std::size_t n = 0;
        long long value = 0;
        // The tenth digit ends the loop, so value cannot overflow however long the run is; n is
        // then 10 and the check below rejects it. Nine digits reach at most 999999999, which fits
        // an int.
        while (at + n < text.size() && IsDigit(text[at + n]) && n < 10) {
            value = value * 10 + (text[at + n] - '0');
            ++n;
        }
        if (n == 0 || n > 9) return std::nullopt;
        version.components_.push_back(static_cast<int>(value));
        at += n;
        // The only way out with success is right after a component, so "1.2." fails: its last dot
        // is consumed and the next round reads no digit.
        if (at == text.size()) break;
        if (text[at] != '.') return std::nullopt;
        ++at;
    }
    if (version.components_.size() < 2 || version.components_.size() > 4) return std::nullopt;
    return version;
}

std::string AppVersion::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (i) out.push_back('.');
        out.append(std::to_string(components_[i]));
    }
    return out;
}

std::strong_ordering AppVersion::operator<=>(const AppVersion& other) const {
    const std::size_t common = std::min(components_.size(), other.components_.size());
    for (std::size_t i = 0; i < common; ++i)
        if (auto order = components_[i] <=> other.components_[i]; order != 0) return order;
    // Counting the length here keeps the order in step with the defaulted ==, for which 1.2 and
    // 1.2.0 differ too.
    return components_.size() <=> other.components_.size();
}

std::optional<std::string> FindStoreVersion(std::string_view page) {
    constexpr std::string_view open = "[[[\"";
    constexpr std::string_view close = "\"]]";
    std::size_t from = 0;
    while ((from = page.find(open, from)) != std::string_view::npos) {
        const std::size_t start = from + open.size();
        std::size_t at = start;
        bool ok = true;
        for (int part = 0; part < 3 && ok; ++part) {
            const std::size_t n = ShortNumber(page, at);
            if (n == 0) ok = false;
            at += n;
            if (ok && part < 2) {
                if (at < page.size() && page[at] == '.') ++at;
                else ok = false;
            }
        }
        // The position never passes the end of the page, so substr cannot throw; a cut-off tail
        // merely compares unequal.
        if (ok && page.substr(at, close.size()) == close) return std::string(page.substr(start, at - start));
        // Without this step, find would return the same rejected opening again and the loop would
        // not end.
        from += 1;
    }
    return std::nullopt;
}

}  // namespace Modules::General::InAppUpdate
