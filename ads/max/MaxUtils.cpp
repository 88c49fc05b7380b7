/*
 * Turns the ad info JSON of a paid impression into a flat revenue record, in two steps a caller
 * runs in order. ReadImpression parses the JSON into optional fields, and GetRevenueInfo writes
 * those fields, with the ad kind, country, user segment and application version, as one line of
 * JSON. The version is the only state kept between calls; it is fetched on first use and then
 * reused.
 */
#include "ads/max/MaxUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/os/JsonLimits.h"
#include "engine/os/Os.h"

namespace Modules::Max {

namespace {

// A member of another type counts as absent and is not converted, so a number under a text key
// gives none. An empty string is kept as a value.
std::optional<std::string> TextMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::string& Version() {
    static std::string version;
    return version;
}

}  // namespace

// Only an unusable root gives none. A missing or mistyped member leaves just its own field empty,
// so a partial impression still yields a record.
std::optional<MaxUtils::ImpressionInfo> MaxUtils::ReadImpression(const std::string& adInfoJson) {
    std::optional<nlohmann::json> parsed = loom::ParseOutsideJson(adInfoJson);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& json = *parsed;
    ImpressionInfo info;
    info.adUnitIdentifier = TextMember(json, "adUnitIdentifier");
    info.networkName = TextMember(json, "networkName");
    info.creativeIdentifier = TextMember(json, "creativeIdentifier");
    info.placement = TextMember(json, "placement");
    info.networkPlacement = TextMember(json, "networkPlacement");
    if (auto waterfall = json.find("waterfallInfo"); waterfall != json.end() && waterfall->is_object()) {
        info.waterfallName = TextMember(*waterfall, "name");
        info.waterfallTestName = TextMember(*waterfall, "testName");
    }
    if (auto revenue = json.find("revenue"); revenue != json.end()) {
        // NAN marks an unusable value, so one finite check below covers numbers and text alike.
        double value = NAN;
        if (revenue->is_number()) {
            value = revenue->get<double>();
        } else if (revenue->is_string()) {
            const std::string text = revenue->get<std::string>();
            char* end = nullptr;
            value = std::strtod(text.c_str(), &end);
            // The whole text must be a number: "0.02" gives 0.02, while "0.02 USD" and empty text
            // are dropped.
            if (end == text.c_str() || *end != '\0') value = NAN;
        }
        if (std::isfinite(value)) info.revenue = value;
    }
    return info;
}

void MaxUtils::Initialize() {
    static std::once_flag once;
    std::call_once(once, [] { Version() = loom::Os::ApplicationVersion(); });
}

const std::string& MaxUtils::AppVersion() {
    // Makes the order of calls irrelevant: the version is filled even if nobody called Initialize
    // before.
    Initialize();
    return Version();
}

// Expects a finite value, since the exponent is read from the scientific text; ReadImpression
// stores no other kind of revenue.
std::string MaxUtils::InvariantGeneral(double value) {
    // Also catches negative zero, which would otherwise keep its sign.
    if (value == 0.0) return "0";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc()) return "0";
    std::string scientific(buffer, end);  // d[.ddd]e±XX
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    if (exponent <= -5 || exponent >= 15) {
        char formatted[80];
        // Reuses the shortest digits before the 'e' and rewrites only the exponent, with a sign
        // and at least two digits: 0.000015 is first "1.5e-05", then "1.5E-05".
        std::snprintf(formatted, sizeof formatted, "%.*sE%c%02d", static_cast<int>(e), scientific.c_str(),
                      exponent < 0 ? '-' : '+', std::abs(exponent));
        return formatted;
    }
    auto [fixedEnd, fixedError] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (fixedError != std::errc()) return scientific;
    return std::string(buffer, fixedEnd);
}

std::string MaxUtils::GetRevenueInfo(General::Abstraction::AdModule module, const ImpressionInfo& info,
                                     const std::optional<std::string>& countryCode,
                                     const std::optional<std::string>& userSegment) {
    auto text = [](const std::optional<std::string>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    // Written member by member so that the order is the record's.
    const std::pair<const char*, nlohmann::json> members[] = {
        {"ad_format", General::Abstraction::ToString(module)},
        {"country_code", text(countryCode)},
        {"id", text(info.creativeIdentifier)},
        {"max_ad_unit_id", text(info.adUnitIdentifier)},
        {"network_name", text(info.networkName)},
        {"revenue", info.revenue ? nlohmann::json(InvariantGeneral(*info.revenue)) : nlohmann::json(nullptr)},
        {"placement", text(info.placement)},
        {"network_placement", text(info.networkPlacement)},
        {"app_version", AppVersion()},
        {"user_segment", text(userSegment)},
        {"waterfall_info_name", text(info.waterfallName)},
        {"waterfall_info_test_name", text(info.waterfallTestName)},
    };
    // The braces and commas are added by hand because a default nlohmann object would sort its
    // keys.
    std::string record = "{";
    for (const auto& [key, value] : members) {
        if (record.size() > 1) record += ',';
        record += nlohmann::json(key).dump();
        record += ':';
        // Invalid UTF-8 in a value is replaced; the default handler would throw and lose the whole
        // record.
        record += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    record += '}';
    return record;
}

}  // namespace Modules::Max
