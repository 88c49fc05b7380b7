#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/editor/AdvertisingEditorCanvas.h"
#include "ads/editor/EditorAdvertisingServiceImplementor.h"
#include "core/runtime/Scheduler.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Modules::Advertising;
using Modules::General::Scheduler;
namespace Abs = Modules::General::Abstraction;
using Result = Abs::AdActionResultType;

TEST(BannerViewTest, SizeFromTheDensityAndPlaceFromThePosition) {
    // The multiplier is the density divided by 160 and rounded: 463 gives 2.89 and so 3, 326 gives
    // 2.04 and so 2, 568 gives 3.55 and so 4.
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(463), 3);
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(326), 2);
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(568), 4);
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(400), 2);  // 2.5: halves to even
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(560), 4);  // 3.5

    struct Case {
        BannerSizeType size;
        BannerPosition position;
        DeviceDPI dpi;
        DeviceOrientation orientation;
        // The shift leads from the anchor to the banner's centre, so it holds half the drawn size
        // plus the margins. In the last case m = 3 makes 160 x 600 into 480 x 1800; half of that
        // is 240 and 900, and upside down the notch joins the home area at the bottom: 900 + 44 +
        // 63 = 1007.
        BannerViewSettings expected;
    } cases[] = {
        // Custom density 0 falls back to 463: m = 3, 320 x 50 drawn at 960 x 150; home area 44.
        {BannerSizeType::BannerType_320x50, BannerPosition::Bottom, DeviceDPI::Custom, DeviceOrientation::Portrait,
         {{0.5f, 0}, {0, 75 + 44}, {960, 150}}},
        // Top in portrait keeps the notch (63) clear.
        {BannerSizeType::BannerType_728x90, BannerPosition::Top, DeviceDPI::Iphone5, DeviceOrientation::Portrait,
         {{0.5f, 1}, {0, -90 - 63}, {1456, 180}}},
        {BannerSizeType::BannerType_300x250, BannerPosition::TopRight, DeviceDPI::SamsungS8,
         DeviceOrientation::LandscapeLeft, {{1, 1}, {-600 - 63, -500}, {1200, 1000}}},
        {BannerSizeType::BannerType_160x600, BannerPosition::BottomLeft, DeviceDPI::IphoneX,
         DeviceOrientation::PortraitUpsideDown, {{0, 0}, {240, 900 + 44 + 63}, {480, 1800}}},
    };
    for (const Case& c : cases) {
        // Every case has the same notch of 63 and home area of 44, so differences in the margins
        // come only from position and orientation. In landscape the notch moves to the side, which
        // is why the third case subtracts it from x and not from y.
        CustomBannerSettings settings(c.size, c.position, {0, 0}, true, 63, true, 44, c.dpi, 0);
        const BannerViewSettings view = BannerView::GetBannerSettings(settings, c.orientation);
        EXPECT_EQ(view.anchor, c.expected.anchor);
        EXPECT_EQ(view.shift, c.expected.shift);
        EXPECT_EQ(view.size, c.expected.size);
    }
}

// The test network in a headless engine, its notices recorded as they reach the advertising layer.
class TestAdNetworkTest : public ::testing::Test {
protected:
    TestAdNetworkTest() {
        Scheduler::SetInstance(scheduler);
        // Filled in before the network is built from these settings. Key 27 is Escape.
        settings.rewardedVideoModuleSettings.hotKeys = {{'k', Result::Error}, {27, Result::Success}};
        network = std::make_unique<EditorAdvertisingServiceImplementor>(settings);
        for (const auto& kind : network->SupportedAdsModules()) {
            // The interface does not tell which kind it is, so the module is asked and the pointer
            // cast to the matching type. The plain pointers kept here rely on the network holding
            // on to its kinds.
            auto* element = dynamic_cast<EventAdsImplementor*>(kind.get());
            if (element->GetAdModule() == Abs::AdModule::RewardedVideo)
                rewarded = dynamic_cast<RewardedVideoModuleImplementor*>(element);
            if (element->GetAdModule() == Abs::AdModule::Interstitial)
                interstitial = dynamic_cast<InterstitialModuleImplementor*>(element);
            if (element->GetAdModule() == Abs::AdModule::Banner) banner = dynamic_cast<BannerModuleImplementor*>(element);
            kind->OnAdShow() += [this](Abs::IAdvertisingService*, Abs::AdModule module, Result result, std::int32_t,
                                       const std::string&, const std::string& id) {
                events.push_back("show " + Abs::ToString(module) + " " + Abs::ToString(result) + " " + id);
            };
            kind->OnAdHide() += [this](Abs::IAdvertisingService*, Abs::AdModule module, Result result,
                                       const std::string&, const std::string& id) {
                events.push_back("hide " + Abs::ToString(module) + " " + Abs::ToString(result) + " " + id);
            };
        }
        network->Initialize();
    }
    // Takes this test's scheduler out of the global slot, so the next test does not find it there.
    ~TestAdNetworkTest() override { Scheduler::SetInstance(nullptr); }

    loom::TestDriver driver;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>();
    AdvertisingEditorSettings settings;
    std::unique_ptr<EditorAdvertisingServiceImplementor> network;
    RewardedVideoModuleImplementor* rewarded = nullptr;
    InterstitialModuleImplementor* interstitial = nullptr;
    BannerModuleImplementor* banner = nullptr;
    std::vector<std::string> events;
};

TEST_F(TestAdNetworkTest, RewardedClosedEarlySkipsClosedAfterTheDurationPays) {
    EXPECT_FALSE(rewarded->IsVideoAvailable());
    driver.RunSeconds(1.1);  // firstLoadDelay
    ASSERT_TRUE(rewarded->IsVideoAvailable());

    rewarded->ShowVideo("Box");
    driver.RunFrames(2);
    // The canvas is looked up only after a show has had frames to run. The same pointer is used
    // again for the second show below.
    auto* canvas = AdvertisingEditorCanvas::Existing();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsAdModuleShowing(Abs::AdModule::RewardedVideo));
    EXPECT_TRUE(canvas->IsCloseButtonShown());
    EXPECT_FALSE(rewarded->IsVideoAvailable());
    driver.RunSeconds(5);
    // The reward needs 15 seconds of play; after about 5 of them 10 are left, so closing now must
    // give a Skip.
    EXPECT_EQ(canvas->TimerText(), "10");
    canvas->CloseButton()->Press();
    driver.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"show RewardedVideo Success adIdentifier",
                                                "hide RewardedVideo Skip adIdentifier"}));
    EXPECT_FALSE(canvas->IsAdModuleShowing(Abs::AdModule::RewardedVideo));

    // Loaded again reloadDelay (2 s) after the hide.
    driver.RunSeconds(1.5);
    EXPECT_FALSE(rewarded->IsVideoAvailable());
    // 1.5 + 0.6 = 2.1 seconds since the hide, just past the reload delay, whereas the check before
    // it fell short of it.
    driver.RunSeconds(0.6);
    ASSERT_TRUE(rewarded->IsVideoAvailable());
    events.clear();
    rewarded->ShowVideo("Box");
    // Just past the 15 seconds, so the same button now closes with Success.
    driver.RunSeconds(15.1);
    EXPECT_EQ(canvas->TimerText(), "0");
    canvas->CloseButton()->Press();
    driver.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"show RewardedVideo Success adIdentifier",
                                                "hide RewardedVideo Success adIdentifier"}));
}

TEST_F(TestAdNetworkTest, HotKeysCloseWithTheirResultAndEscapeIsClaimedMeanwhile) {
    driver.RunSeconds(1.1);
    rewarded->ShowVideo("Box");
    driver.RunFrames(2);
    // While the ad is open its hot key 27 is claimed from the engine's input; the check after the
    // close makes sure it is given back.
    EXPECT_TRUE(driver.GetEngine().GetInput().IsKeyClaimed(27));
    // Given a frame of its own, so that a close caused by this key would happen before 'k' is
    // pressed.
    driver.KeyDown('x');  // not a hot key
    driver.RunFrames(1);
    driver.KeyDown('k');
    driver.RunFrames(2);
    EXPECT_FALSE(driver.GetEngine().GetInput().IsKeyClaimed(27));
    // Error is the result the fixture tied to 'k', so the key's own setting decides and not the
    // time played.
    EXPECT_EQ(events.back(), "hide RewardedVideo Error adIdentifier");

    // The close button keeps working for the next ad.
    driver.RunSeconds(2.1);
    rewarded->ShowVideo("Box");
    driver.RunFrames(2);
    AdvertisingEditorCanvas::Existing()->CloseButton()->Press();
    driver.RunFrames(2);
    EXPECT_EQ(events.back(), "hide RewardedVideo Skip adIdentifier");
}

TEST_F(TestAdNetworkTest, InterstitialCloseButtonAppearsAfterItsDelayAndBannersShowAndHide) {
    driver.RunSeconds(1.1);
    ASSERT_TRUE(interstitial->IsInterstitialAvailable());
    interstitial->ShowInterstitial("Pause");
    driver.RunFrames(2);
    auto* canvas = AdvertisingEditorCanvas::Existing();
    EXPECT_FALSE(canvas->IsCloseButtonShown());
    // The button is due after about 5 seconds: still missing after 4.8, present after a further
    // 0.3. A rewarded ad shows it from the start.
    driver.RunSeconds(4.8);
    EXPECT_FALSE(canvas->IsCloseButtonShown());
    driver.RunSeconds(0.3);
    EXPECT_TRUE(canvas->IsCloseButtonShown());
    canvas->CloseButton()->Press();
    driver.RunFrames(2);
    // An interstitial pays nothing, so closing it counts as a Skip even when the button was waited
    // for.
    EXPECT_EQ(events.back(), "hide Interstitial Skip adIdentifier");

    banner->ShowBanner("Bottom");
    driver.RunFrames(2);
    EXPECT_TRUE(canvas->Banner().IsShowing());
    // 320 x 50 drawn at three times its size, as in the first case of the placement test.
    EXPECT_EQ(canvas->Banner().viewRect->Size(), (loom::Vec2{960, 150}));
    banner->HideBanner();
    driver.RunFrames(2);
    EXPECT_FALSE(canvas->Banner().IsShowing());
    EXPECT_EQ(events.back(), "hide Banner Success adIdentifier");
}

}  // namespace
