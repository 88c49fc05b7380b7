#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/editor/AdModuleSettings.h"
#include "ads/editor/CustomBannerSettings.h"
#include "ads/editor/SimpleTimer.h"
#include "core/contracts/advertising/AdActionResultType.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/system/Event.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Button;
class Canvas;
class RectTransform;
class SceneObject;
class Text;
}  // namespace loom

namespace Modules::Advertising {

enum class DeviceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Where and how large the test banner is drawn, in screen pixels.
struct BannerViewSettings {
    loom::Vec2 anchor;
    loom::Vec2 shift;
    loom::Vec2 size;
};

// The test network's banner box.
class BannerView {
public:
    static constexpr const char* bannerDescription = "BANNER: {0}";

    // Density / 160, halves to the even neighbour.
    static int GetBannerSizeMultiplier(int density);
    static BannerViewSettings GetBannerSettings(const CustomBannerSettings& settings, DeviceOrientation orientation);

    loom::RectTransform* viewRect = nullptr;
    loom::Text* viewText = nullptr;

    void Show(const CustomBannerSettings& settings, const std::string& placement, DeviceOrientation orientation);
    void Hide();
    bool IsShowing() const;
};

// The test network's overlay in the game window: a banner box, and a full-screen ad view with the
// kind, the placement, the countdown and a close button. Closing with the button reports Success only
// once the full duration has run (else Skip); a hot key of the kind closes with its own result. Made
// on the first show and kept for the run; main thread only.
class AdvertisingEditorCanvas : public loom::Component {
public:
    using Result = General::Abstraction::AdActionResultType;
    using AdModule = General::Abstraction::AdModule;
    // (result, delay, error, ad id)
    using ShowCallback = std::function<void(Result, std::int32_t, const std::string&, const std::string&)>;
    using HideEvent = General::Event<void(AdModule, Result)>;
    static constexpr const char* kAdIdentifier = "adIdentifier";
    static constexpr int kSortingOrder = 30000;

    static inline HideEvent OnEditorAdHide;

    // The live canvas, made when there is none.
    static AdvertisingEditorCanvas* Instance();
    // The live canvas, or none.
    static AdvertisingEditorCanvas* Existing();

    void ShowBanner(const std::string& placement, const CustomBannerSettings& settings, ShowCallback callback);
    void ShowInterstitial(const std::string& placement, const VideoSettings& video, const InterstitialSettings& settings,
                          ShowCallback callback);
    void ShowRewardedVideo(const std::string& placement, const VideoSettings& video,
                           const RewardedVideoSettings& settings, ShowCallback callback);
    void HideAdView(AdModule module, Result result);
    bool IsAdModuleShowing(AdModule module) const;
    // The close button's action.
    void CloseButtonPressed();

    float RemainingTime() const { return timer.RemainingTime(); }
    bool IsCloseButtonShown() const;
    std::string TimerText() const;
    const BannerView& Banner() const { return bannerView; }
    loom::Button* CloseButton() const { return closeButton; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowFullScreen(AdModule module, const std::string& placement, const VideoSettings& video,
                        const AdModuleSettings& settings, ShowCallback callback);
    void StoreHotKeys(AdModule module, const AdModuleSettings& settings);
    void ClaimHotKeys(bool claimed);
    static void NextFrame(std::function<void()> work);
    static DeviceOrientation Orientation();

    loom::Canvas* canvas = nullptr;
    loom::SceneObject* fullScreenAdView = nullptr;
    loom::Text* fullScreenAdText = nullptr;
    loom::Text* timerText = nullptr;
    loom::Text* placementText = nullptr;
    loom::Button* closeButton = nullptr;
    BannerView bannerView;
    SimpleTimer timer{0.0f, nullptr};
    SimpleTimer interstitialCloseButtonTimer{0.0f, nullptr};
    AdModule currentModule = AdModule::None;
    std::map<AdModule, std::vector<AdModuleSettings::AdCloseStatusHotKey>> moduleHotKeys;
    std::vector<int> claimedKeys_;
    bool shouldTimersUseUnscaledDeltaTime = false;
};

}  // namespace Modules::Advertising
