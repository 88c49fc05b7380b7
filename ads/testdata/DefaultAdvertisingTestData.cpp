/*
 * Converts the amounts per ad kind between JSON and a map, sets the starting amounts, and lists
 * the record's fields as key, getter and setter. The codec handles the same map type as the
 * record's advertisingAvailabilityEventInfo field, so its rules decide how that field changes when
 * it is read from JSON.
 */
#include "ads/testdata/DefaultAdvertisingTestData.h"

#include <array>
#include <utility>

namespace Modules::General {

namespace {
using Abstraction::AdModule;
constexpr std::array<AdModule, 4> kKinds{AdModule::None, AdModule::RewardedVideo, AdModule::Interstitial,
                                         AdModule::Banner};

// A kind matches by its exact, case-sensitive name or by its number in decimal text; `kind` is
// left untouched when neither fits.
bool ParseKind(const std::string& name, AdModule& kind) {
    for (AdModule candidate : kKinds) {
        if (Abstraction::ToString(candidate) == name || std::to_string(static_cast<int>(candidate)) == name) {
            kind = candidate;
            return true;
        }
    }
    return false;
}
}  // namespace

void FieldCodec<std::map<AdModule, float>>::Decode(const nlohmann::json& json, std::map<AdModule, float>& value,
                                                   const std::string& path) {
    // A value of the wrong shape leaves the caller's map, defaults included, as it was.
    if (!json.is_object()) return detail::FieldWarning(path, "expected an object");
    // Built apart and then moved in whole, so kinds missing from the JSON lose their earlier
    // amounts: {"RewardedVideo": 20} read over the defaults leaves one entry, without Interstitial
    // 15 or Banner 5.
    std::map<AdModule, float> map;
    for (const auto& [key, item] : json.items()) {
        AdModule kind = AdModule::None;
        if (!ParseKind(key, kind)) {
            detail::FieldWarning(path + "." + key, "not an ad kind");
            continue;
        }
        // Starts at 0 for each member, so an item the float codec does not set is stored as 0, not
        // left out.
        float amount = 0.0f;
        FieldCodec<float>::Decode(item, amount, path + "." + key);
        // nlohmann::json walks keys in sorted order, digits before letters, so a kind given both
        // by number and by name ends with the amount under its name.
        map[kind] = amount;
    }
    value = std::move(map);
}

nlohmann::json FieldCodec<std::map<AdModule, float>>::Encode(const std::map<AdModule, float>& value) {
    nlohmann::json json = nlohmann::json::object();
    // Writes names only, so a map read from numeric keys is written back with names.
    for (const auto& [kind, amount] : value) json[Abstraction::ToString(kind)] = amount;
    return json;
}

}  // namespace Modules::General

namespace Modules::Advertising {

using General::Abstraction::AdModule;
using General::Abstraction::MakePropertyField;

DefaultAdvertisingTestData::DefaultAdvertisingTestData()
    : advertisingAvailabilityEventInfo_{{AdModule::RewardedVideo, 10.0f},
                                        {AdModule::Interstitial, 15.0f},
                                        {AdModule::Banner, 5.0f}} {}

const General::FieldList<DefaultAdvertisingTestData>& ModulesFieldsOf(General::TypeTag<DefaultAdvertisingTestData>) {
    using C = DefaultAdvertisingTestData;
    // Built once, on the first call, and returned by reference from then on. The strings are the
    // JSON keys, so changing one cuts its field off from existing data.
    static const General::FieldList<C> fields{
        MakePropertyField<C, C::AvailabilityEventInfo>(
            "advertisingAvailabilityEventInfo", [](const C& c) { return c.AdvertisingAvailabilityEventInfo(); },
            [](C& c, C::AvailabilityEventInfo v) { c.SetAdvertisingAvailabilityEventInfo(std::move(v)); }),
        MakePropertyField<C, std::int32_t>(
            "minLevelForBannerShowing", [](const C& c) { return c.MinLevelForBannerShowing(); },
            [](C& c, std::int32_t v) { c.SetMinLevelForBannerShowing(v); }),
        MakePropertyField<C, std::int32_t>(
            "minLevelForInterstitialShowing", [](const C& c) { return c.MinLevelForInterstitialShowing(); },
            [](C& c, std::int32_t v) { c.SetMinLevelForInterstitialShowing(v); }),
        MakePropertyField<C, float>(
            "delayBetweenInterstitials", [](const C& c) { return c.DelayBetweenInterstitials(); },
            [](C& c, float v) { c.SetDelayBetweenInterstitials(v); }),
        MakePropertyField<C, float>(
            "delayBetweenInactivityInterstitials", [](const C& c) { return c.DelayBetweenInactivityInterstitials(); },
            [](C& c, float v) { c.SetDelayBetweenInactivityInterstitials(v); }),
        MakePropertyField<C, bool>(
            "isNeedShowInactivityInterstitial", [](const C& c) { return c.IsNeedShowInactivityInterstitial(); },
            [](C& c, bool v) { c.SetIsNeedShowInactivityInterstitial(v); }),
        MakePropertyField<C, std::vector<std::string>>(
            "maxWaterfallKeywords", [](const C& c) { return c.MaxWaterfallKeywords(); },
            [](C& c, std::vector<std::string> v) { c.SetMaxWaterfallKeywords(std::move(v)); }),
    };
    return fields;
}

}  // namespace Modules::Advertising
