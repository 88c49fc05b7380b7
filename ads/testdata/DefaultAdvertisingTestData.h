/*
 * Holds the default advertising values in memory and describes them so that they can be filled
 * from JSON. The constructor and the member initialisers give a full set of defaults, the field
 * table replaces single values through the setters, and the codec covers the one field that is
 * keyed by ad kind. The getters return copies, so a changed map or list counts only once it goes
 * back through its setter.
 */
#pragma once

#include "ads/testdata/IInGameAdvertisingAbTestData.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/system/FieldList.h"

namespace Modules::General {

// Ad kinds by name in JSON: {"RewardedVideo": 10, "Interstitial": 15}. A member that names no kind (nor
// is a kind's number) is logged and left out.
template <>
struct FieldCodec<std::map<Abstraction::AdModule, float>> {
    // JSON that is not an object leaves `value` untouched; an object replaces it whole, with no
    // merging of old entries.
    static void Decode(const nlohmann::json& json, std::map<Abstraction::AdModule, float>& value,
                       const std::string& path);
    static nlohmann::json Encode(const std::map<Abstraction::AdModule, float>& value);
};

}  // namespace Modules::General

namespace Modules::Advertising {

// The default in-game advertising record: banners and interstitials from level 1, 30 s between
// full-screen ads, inactivity interstitials after 60 s, no keywords. Its field names are the
// manifest's keys.
class DefaultAdvertisingTestData : public virtual IInGameAdvertisingAbTestData {
public:
    DefaultAdvertisingTestData();

    AvailabilityEventInfo AdvertisingAvailabilityEventInfo() const override { return advertisingAvailabilityEventInfo_; }
    void SetAdvertisingAvailabilityEventInfo(AvailabilityEventInfo value) override {
        advertisingAvailabilityEventInfo_ = std::move(value);
    }
    std::int32_t MinLevelForBannerShowing() const override { return minLevelForBannerShowing_; }
    void SetMinLevelForBannerShowing(std::int32_t value) override { minLevelForBannerShowing_ = value; }
    std::int32_t MinLevelForInterstitialShowing() const override { return minLevelForInterstitialShowing_; }
    void SetMinLevelForInterstitialShowing(std::int32_t value) override { minLevelForInterstitialShowing_ = value; }
    float DelayBetweenInterstitials() const override { return delayBetweenInterstitials_; }
    void SetDelayBetweenInterstitials(float value) override { delayBetweenInterstitials_ = value; }
    float DelayBetweenInactivityInterstitials() const override { return delayBetweenInactivityInterstitials_; }
    void SetDelayBetweenInactivityInterstitials(float value) override { delayBetweenInactivityInterstitials_ = value; }
    bool IsNeedShowInactivityInterstitial() const override { return isNeedShowInactivityInterstitial_; }
    void SetIsNeedShowInactivityInterstitial(bool value) override { isNeedShowInactivityInterstitial_ = value; }
    std::vector<std::string> MaxWaterfallKeywords() const override { return maxWaterfallKeywords_; }
    void SetMaxWaterfallKeywords(std::vector<std::string> value) override { maxWaterfallKeywords_ = std::move(value); }

    // Declared in the class so that argument-dependent lookup finds it through the TypeTag
    // argument from code in other namespaces.
    friend const General::FieldList<DefaultAdvertisingTestData>& ModulesFieldsOf(
        General::TypeTag<DefaultAdvertisingTestData>);

private:
    // Has no initialiser here because the constructor fills it: rewarded video 10, interstitial
    // 15, banner 5.
    AvailabilityEventInfo advertisingAvailabilityEventInfo_;
    // The level must be greater than this, so 0 lets level 1 pass and holds back level 0 and the
    // -1 reported when there is no statistics manager.
    std::int32_t minLevelForBannerShowing_ = 0;
    std::int32_t minLevelForInterstitialShowing_ = 0;
    float delayBetweenInterstitials_ = 30.0f;
    float delayBetweenInactivityInterstitials_ = 60.0f;
    bool isNeedShowInactivityInterstitial_ = true;
    std::vector<std::string> maxWaterfallKeywords_;
};

// The two interfaces inherited indirectly are listed beside the direct one, so a change to the
// base interfaces has to be repeated here.
MODULES_TYPE(DefaultAdvertisingTestData, "Modules.Advertising.DefaultAdvertisingTestData",
             .Bases<IInGameAdvertisingAbTestData, General::Abstraction::IAdvertisingAbTestData,
                    General::Abstraction::IAbTestData>()
                 .Attribute(General::Abstraction::AbTestDataFieldsOf<DefaultAdvertisingTestData>()))

}  // namespace Modules::Advertising
