/*
 * Checks the records that configure the ad code: A/B test data filled by member name, the editor
 * settings with their defaults, and the test network built from those settings. JSON is decoded
 * onto an object that already holds values, so the expectations pair members the JSON sets with
 * members it leaves alone. Encoding, copying and the values derived from a setting, such as
 * density and insets, are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdvertisingManagerSettings.h"
#include "ads/editor/AdvertisingEditorSettings.h"
#include "ads/editor/EditorAdvertisingServiceImplementor.h"
#include "ads/max/MaxAdvertisingServiceImplementor.h"
#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "engine/os/Log.h"

using namespace Modules::General;
using namespace Modules::Advertising;
namespace Abs = Modules::General::Abstraction;
using Abs::AdModule;

namespace {

// The test network runs only where it is switched on; it fakes the three kinds and starts with Success.
TEST(AdNetworks, TestNetworkIsOffUnlessSwitchedOnAndStartsWithSuccess) {
    EditorAdvertisingServiceImplementor network{AdvertisingEditorSettings{}};
    EXPECT_EQ(network.ServiceName(), "editor");
    EXPECT_FALSE(network.IsSupportedByCurrentPlatform());
    // The switch is static: the network built earlier sees the change at once, with no new
    // instance.
    EditorAdvertisingServiceImplementor::SetEnabledOnThisPlatform(true);
    EXPECT_TRUE(network.IsSupportedByCurrentPlatform());
    // Has to go back to false, both because the next check must show that the setting alone is
    // enough and because the value would carry over into later tests in the same process.
    EditorAdvertisingServiceImplementor::SetEnabledOnThisPlatform(false);
    AdvertisingEditorSettings desktop;
    desktop.enabledOnDesktop = true;
    EXPECT_TRUE(EditorAdvertisingServiceImplementor{desktop}.IsSupportedByCurrentPlatform());
    EXPECT_EQ(network.SupportedAdsModules().size(), 3u);
    std::vector<InitializationStatus> reports;
    // Subscribed before Initialize, since the report is expected by the time that call returns;
    // nothing is pumped in between.
    network.OnServiceInitialized() += [&](IInitializable*, InitializationStatus status) { reports.push_back(status); };
    network.SetUserConsent(true);
    network.Initialize();
    EXPECT_EQ(reports, std::vector<InitializationStatus>{InitializationStatus::Success});
}

// Fills a record the way the A/B service does: through the field list on its class's type record.
void Fill(Abs::IAbTestData& data, const Type& type, const nlohmann::json& manifest) {
    const auto* fields = type.GetAttribute<Abs::AbTestDataFieldsAttribute>();
    // ASSERT_NE leaves only this helper and not the test that called it; it also needs the
    // function to return void.
    ASSERT_NE(fields, nullptr);
    // A field that the manifest lacks is skipped, so it keeps the value it had.
    for (const auto& field : fields->fields)
        if (auto it = manifest.find(field.name); it != manifest.end()) field.decode(data, *it, field.name);
}

TEST(AdvertisingTestData, DefaultsAndManifestMembersByTheirNames) {
    DefaultAdvertisingTestData data;
    EXPECT_EQ(data.MinLevelForBannerShowing(), 0);
    EXPECT_EQ(data.MinLevelForInterstitialShowing(), 0);
    EXPECT_FLOAT_EQ(data.DelayBetweenInterstitials(), 30.0f);
    EXPECT_FLOAT_EQ(data.DelayBetweenInactivityInterstitials(), 60.0f);
    EXPECT_TRUE(data.IsNeedShowInactivityInterstitial());
    EXPECT_TRUE(data.MaxWaterfallKeywords().empty());
    const IInGameAdvertisingAbTestData::AvailabilityEventInfo defaults{
        {AdModule::RewardedVideo, 10.0f}, {AdModule::Interstitial, 15.0f}, {AdModule::Banner, 5.0f}};
    EXPECT_EQ(data.AdvertisingAvailabilityEventInfo(), defaults);

    // Created after the defaults were read, so the warnings counted below belong to the decoding.
    loom::LogCapture log;
    // The availability map is replaced and not merged: the default Interstitial entry of 15 is
    // gone afterwards. The key "Banner" is matched by name, while the key "1" is matched by number
    // and becomes RewardedVideo.
    Fill(data, TypeOf<DefaultAdvertisingTestData>(), nlohmann::json::parse(R"({
        "minLevelForInterstitialShowing": 3, "isNeedShowInactivityInterstitial": false,
        "maxWaterfallKeywords": ["casual"], "delayBetweenInterstitials": "soon",
        "advertisingAvailabilityEventInfo": {"Banner": 2, "1": 3, "Popup": 1}})"));
    EXPECT_EQ(data.MinLevelForInterstitialShowing(), 3);
    EXPECT_FALSE(data.IsNeedShowInactivityInterstitial());
    EXPECT_EQ(data.MaxWaterfallKeywords(), std::vector<std::string>{"casual"});
    EXPECT_FLOAT_EQ(data.DelayBetweenInterstitials(), 30.0f);  // wrong kind: kept, with a warning
    // Kinds by name or number; a member that names no kind is left out.
    EXPECT_EQ(data.AdvertisingAvailabilityEventInfo(), (IInGameAdvertisingAbTestData::AvailabilityEventInfo{{AdModule::Banner, 2.0f}, {AdModule::RewardedVideo, 3.0f}}));
    // One warning is for the text given as a delay, the other for Popup, which names no kind.
    EXPECT_EQ(log.Count(loom::LogLevel::Warning), 2u);

    const nlohmann::json encoded = FieldsToJson(data);
    // Keys are written by name even where they were read as numbers, so the "1" of the manifest
    // comes back as "RewardedVideo".
    EXPECT_EQ(encoded["advertisingAvailabilityEventInfo"], nlohmann::json::parse(R"({"Banner": 2.0, "RewardedVideo": 3.0})"));
}

TEST(EditorSettings, SupportedKindsFollowTheMaskInDeclarationOrder) {
    // The way a mask is written cannot matter, since it is a plain bitwise or. Nor is the result
    // sorted by bit value: RewardedVideo is 1, the lowest bit, and still comes last.
    const std::vector<std::pair<AdModule, std::vector<AdModule>>> cases{
        {AdModule::RewardedVideo | AdModule::Interstitial | AdModule::Banner,
         {AdModule::Banner, AdModule::Interstitial, AdModule::RewardedVideo}},
        {AdModule::RewardedVideo, {AdModule::RewardedVideo}},
        {AdModule::Banner | AdModule::RewardedVideo, {AdModule::Banner, AdModule::RewardedVideo}},
        {AdModule::None, {}},
    };
    for (const auto& [mask, kinds] : cases) {
        AdvertisingEditorSettings settings;
        settings.supportedModules = mask;
        EXPECT_EQ(settings.SupportedModules(), kinds) << static_cast<int>(mask);
    }
    AdvertisingEditorSettings settings;
    EXPECT_EQ(settings.Modules().size(), 3u);
    AdvertisingEditorSettings copy = settings;
    // Modules hands out pointers to members of the settings object. A copy must point to its own
    // members; pointers to the source would reach the wrong object, or a destroyed one. The
    // pointers are good only while that object lives.
    EXPECT_EQ(copy.Modules().at("customBannerSettings"), &copy.customBannerSettings);
}

TEST(EditorSettings, BannerDensityAndInsets) {
    struct Case {
        DeviceDPI dpi;
        int custom;
        int expected;
    };
    // The custom number counts only under Custom, and 0 there falls back to 463. SamsungS8 keeps
    // 568 although 300 is set, while None and IphoneX both give 463.
    for (const Case& c : std::vector<Case>{{DeviceDPI::Custom, 0, 463}, {DeviceDPI::Custom, 300, 300},
                                           {DeviceDPI::None, 0, 463}, {DeviceDPI::SamsungS8, 300, 568},
                                           {DeviceDPI::IphoneX, 0, 463}}) {
        CustomBannerSettings banner;
        banner.currentDeviceDPI = c.dpi;
        banner.customDeviceDPI = c.custom;
        EXPECT_EQ(banner.CurrentDeviceDPI(), c.expected) << static_cast<int>(c.dpi);
    }
    CustomBannerSettings banner;
    EXPECT_FLOAT_EQ(banner.NotchAreaSize(), 63.0f);
    EXPECT_FLOAT_EQ(banner.HomeButtonAreaSize(), 44.0f);
    // Switching an area off gives a size of 0, whatever default size stands behind it.
    banner.useNotchArea = false;
    banner.useHomeButtonArea = false;
    EXPECT_FLOAT_EQ(banner.NotchAreaSize(), 0.0f);
    EXPECT_FLOAT_EQ(banner.HomeButtonAreaSize(), 0.0f);
}

TEST(EditorSettings, AnAssetDecodesOverTheDefaults) {
    AdvertisingEditorSettings settings;
    // Enum members arrive as numbers: 1 in the kind mask is RewardedVideo, 4 is the custom banner
    // size and 2 as a close result is Skip.
    FieldsFromJson(nlohmann::json::parse(R"({"supportedModules": 1,
        "customBannerSettings": {"sizeType": 4, "customBannerSize": {"x": 300, "y": 60}, "reloadDelay": 5},
        "videoSettings": {"fullScreenAdDuration": 7.5},
        "rewardedVideoModuleSettings": {"hotKeys": [{"hotkey": 32, "closeResultType": 2}]}})"),
                   settings);
    EXPECT_EQ(settings.SupportedModules(), std::vector<AdModule>{AdModule::RewardedVideo});
    EXPECT_EQ(settings.EditorBannerSettings().SizeType(), BannerSizeType::BannerType_Custom);
    EXPECT_FLOAT_EQ(settings.EditorBannerSettings().CustomBannerSize().x, 300.0f);
    EXPECT_FLOAT_EQ(settings.EditorBannerSettings().CustomBannerSize().y, 60.0f);
    EXPECT_EQ(settings.EditorBannerSettings().ReloadDelay(), 5);
    // Not in the JSON, though its parent object is: nested settings are merged member by member,
    // not replaced by what the JSON holds.
    EXPECT_EQ(settings.EditorBannerSettings().Position(), BannerPosition::Bottom);
    EXPECT_FLOAT_EQ(settings.EditorVideoSettings().FullScreenAdDuration(), 7.5f);
    EXPECT_FLOAT_EQ(settings.EditorVideoSettings().InterstitialCloseButtonDelay(), 5.0f);
    const auto& keys = settings.EditorRewardedVideoModuleSettings().HotKeys();
    // Stops the test on a wrong size, because reading keys[0] of an empty list would be undefined.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].hotkey, 32);
    EXPECT_EQ(keys[0].closeResultType, Abs::AdActionResultType::Skip);
    // An untouched kind keeps its defaults: escape closes with Success after 1 s / 2 s loads.
    const auto& interstitial = settings.EditorInterstitialModuleSettings();
    EXPECT_EQ(interstitial.FirstLoadDelay(), 1);
    EXPECT_EQ(interstitial.ReloadDelay(), 2);
    // The inner braces make one default hot key, so this expects a list with one entry, not an
    // empty one.
    EXPECT_EQ(interstitial.HotKeys(), std::vector<AdModuleSettings::AdCloseStatusHotKey>{{}});
}

}  // namespace
