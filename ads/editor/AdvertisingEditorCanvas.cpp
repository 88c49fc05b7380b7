/*
 * Draws the test ads and turns their closing into hide notices. A show call records the kind and
 * its hot keys, fills the view, starts the timers and answers its callback through the scheduler.
 * Update then runs the timers and watches the keys, and both a key and the close button end in
 * HideAdView, which hides the view and schedules OnEditorAdHide. Interstitials and rewarded videos
 * share one view and one countdown, and currentModule holds the kind of the last show, on which
 * the button and the keys act.
 */
#include "ads/editor/AdvertisingEditorCanvas.h"

#include <algorithm>
#include <cmath>

#include "core/runtime/Scheduler.h"
#include "engine/os/Log.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace Modules::Advertising {

namespace {

using Abs = General::Abstraction::AdModule;

// A function-local static, so the handle is built on first use and does not depend on the order in
// which globals are set up. Instance fills it and Existing reads it.
loom::Handle<AdvertisingEditorCanvas>& Live() {
    static loom::Handle<AdvertisingEditorCanvas> live;
    return live;
}

const loom::Color kBannerColour = loom::Color::FromHex(0x2E7D32);
const loom::Color kAdBackground = loom::Color::FromHex(0x1A237E);
const loom::Color kAdText = loom::Color::FromHex(0xFFFFFF);
const loom::Color kCloseColour = loom::Color::FromHex(0xE53935);

}  // namespace

// --- BannerView ---

int BannerView::GetBannerSizeMultiplier(int density) {
    // nearbyint follows the current rounding mode, by default half to even: 240 gives 1.5 and so
    // 2, while 400 gives 2.5 and also 2. A density of 80 gives 0.5 and so 0.
    return static_cast<int>(std::nearbyint(static_cast<double>(density) / 160.0));
}

BannerViewSettings BannerView::GetBannerSettings(const CustomBannerSettings& settings, DeviceOrientation orientation) {
    // Stays zero for a size type that the switch does not list, which gives an empty box.
    loom::Vec2 size{0, 0};
    switch (settings.SizeType()) {
        case BannerSizeType::BannerType_320x50: size = {320, 50}; break;
        case BannerSizeType::BannerType_300x250: size = {300, 250}; break;
        case BannerSizeType::BannerType_728x90: size = {728, 90}; break;
        case BannerSizeType::BannerType_160x600: size = {160, 600}; break;
        case BannerSizeType::BannerType_Custom: size = settings.CustomBannerSize(); break;
    }
    // Custom sizes are scaled as well as the fixed ones. At density 320 the multiplier is 2, so
    // 320x50 becomes 640x100.
    const float m = static_cast<float>(GetBannerSizeMultiplier(settings.CurrentDeviceDPI()));
    size = {size.x * m, size.y * m};
    // Half sizes, because the shift runs from the anchor to the middle of the box and so keeps its
    // edge flush with the screen edge. The home area is not scaled and counts only for bottom
    // positions: a box 100 high with a home area of 34 gets a shift of 50 + 34 = 84 upwards.
    const float w = size.x / 2, h = size.y / 2, home = settings.HomeButtonAreaSize();
    BannerViewSettings view{{0, 0}, {0, 0}, size};
    switch (settings.Position()) {
        case BannerPosition::Top: view.anchor = {0.5f, 1}; view.shift = {0, -h}; break;
        case BannerPosition::Bottom: view.anchor = {0.5f, 0}; view.shift = {0, h + home}; break;
        case BannerPosition::TopLeft: view.anchor = {0, 1}; view.shift = {w, -h}; break;
        case BannerPosition::TopRight: view.anchor = {1, 1}; view.shift = {-w, -h}; break;
        case BannerPosition::BottomLeft: view.anchor = {0, 0}; view.shift = {w, h + home}; break;
        case BannerPosition::BottomRight: view.anchor = {1, 0}; view.shift = {-w, h + home}; break;
    }
    // The notch moves a banner only when it sits on the side the notch is on in that orientation.
    // In portrait, a top banner 100 high with a notch of 40 ends at -50 - 40 = -90. In landscape
    // only the corner positions move, so centred banners stay put. Like the home area, the notch
    // size is used unscaled.
    const float n = settings.NotchAreaSize();
    const BannerPosition p = settings.Position();
    const bool top = p == BannerPosition::Top || p == BannerPosition::TopLeft || p == BannerPosition::TopRight;
    const bool bottom = p == BannerPosition::Bottom || p == BannerPosition::BottomLeft || p == BannerPosition::BottomRight;
    loom::Vec2 notch{0, 0};
    if (orientation == DeviceOrientation::Portrait && top) notch = {0, -n};
    if (orientation == DeviceOrientation::PortraitUpsideDown && bottom) notch = {0, n};
    if (orientation == DeviceOrientation::LandscapeLeft && (p == BannerPosition::TopRight || p == BannerPosition::BottomRight))
        notch = {-n, 0};
    if (orientation == DeviceOrientation::LandscapeRight && (p == BannerPosition::TopLeft || p == BannerPosition::BottomLeft))
        notch = {n, 0};
    view.shift = {view.shift.x + notch.x, view.shift.y + notch.y};
    return view;
}

void BannerView::Show(const CustomBannerSettings& settings, const std::string& placement, DeviceOrientation orientation) {
    if (!viewRect) return;
    const BannerViewSettings view = GetBannerSettings(settings, orientation);
    // Both anchors go to the same point, so the box keeps its own size instead of stretching with
    // the parent. They are set first because the position and size that follow are relative to
    // them.
    viewRect->SetAnchors(view.anchor, view.anchor);
    viewRect->SetAnchoredPosition(view.shift);
    viewRect->SetSizeWithCurrentAnchors(loom::Axis::Horizontal, view.size.x);
    viewRect->SetSizeWithCurrentAnchors(loom::Axis::Vertical, view.size.y);
    if (viewText) {
        viewText->SetText("BANNER: " + placement);
        viewText->Rect()->Stretch();
    }
    // Activated last, once the box has its place, size and text.
    viewRect->Owner().SetActive(true);
}

void BannerView::Hide() {
    if (viewRect) viewRect->Owner().SetActive(false);
}

bool BannerView::IsShowing() const { return viewRect && viewRect->Owner().ActiveSelf(); }

// --- AdvertisingEditorCanvas ---

AdvertisingEditorCanvas* AdvertisingEditorCanvas::Existing() { return Live().Get(); }

AdvertisingEditorCanvas* AdvertisingEditorCanvas::Instance() {
    if (AdvertisingEditorCanvas* live = Existing()) return live;
    loom::Canvas* root = loom::Widgets::CreateCanvas("AdvertisingEditorCanvas", kSortingOrder);
    // Keeps the canvas over scene loads, so later shows find it again through the handle.
    loom::DontDestroyOnLoad(&root->Owner());
    auto* made = root->Owner().AddComponent<AdvertisingEditorCanvas>();
    Live() = made;
    return made;
}

// Builds both views as children of this canvas and leaves them hidden until a show call. The other
// methods use the pointers stored here.
void AdvertisingEditorCanvas::Awake() {
    canvas = Owner().GetComponent<loom::Canvas>();
    // Measured in screen pixels, as the banner sizes are.
    if (canvas) canvas->SetReferenceResolution({static_cast<float>(std::max(1, loom::Screen::Width())),
                                                static_cast<float>(std::max(1, loom::Screen::Height()))});
    loom::SceneObject* root = &Owner();

    loom::Image* banner = loom::Widgets::CreateShape(root, "BannerView", {320, 50}, kBannerColour,
                                                     loom::ShapeKind::Rectangle, 0);
    bannerView.viewRect = banner->Rect();
    bannerView.viewText = loom::Widgets::CreateText(&banner->Owner(), "Text", "BANNER", 28, {320, 50}, kAdText,
                                                    loom::TextAnchor::MiddleCenter, true);
    bannerView.viewText->SetRaycastTarget(false);

    loom::Image* view = loom::Widgets::CreateShape(root, "FullScreenAdView", {100, 100}, kAdBackground,
                                                   loom::ShapeKind::Rectangle, 0);
    view->Rect()->Stretch();
    fullScreenAdView = &view->Owner();
    // Full-screen sizes are written for a width of 1080 and scaled by this factor: on a screen 540
    // wide it is 0.5, so the 96 text becomes 48. The lower bound of 1 keeps the factor above zero.
    const float unit = static_cast<float>(std::max(1, loom::Screen::Width())) / 1080.0f;
    fullScreenAdText = loom::Widgets::CreateText(fullScreenAdView, "Kind", "", 96 * unit, {1000 * unit, 160 * unit},
                                                 kAdText, loom::TextAnchor::MiddleCenter, true);
    fullScreenAdText->Rect()->SetAnchoredPosition({0, 200 * unit});
    placementText = loom::Widgets::CreateText(fullScreenAdView, "Placement", "", 56 * unit, {1000 * unit, 100 * unit},
                                              kAdText, loom::TextAnchor::MiddleCenter);
    placementText->Rect()->SetAnchoredPosition({0, 40 * unit});
    timerText = loom::Widgets::CreateText(fullScreenAdView, "Timer", "", 140 * unit, {400 * unit, 180 * unit}, kAdText,
                                          loom::TextAnchor::MiddleCenter, true);
    timerText->Rect()->SetAnchoredPosition({0, -200 * unit});
    closeButton = loom::Widgets::CreateButton(fullScreenAdView, "CloseButton", "CLOSE", {360 * unit, 120 * unit});
    if (loom::Image* image = closeButton->Owner().GetComponent<loom::Image>()) image->SetColor(kCloseColour);
    auto* closeRect = closeButton->Owner().TransformAs<loom::RectTransform>();
    // Anchored to the top right corner, so the negative offsets move the button inwards.
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetAnchoredPosition({-220 * unit, -120 * unit});
    // Capturing this is possible because the button is a child of this canvas's own object.
    closeButton->OnClick().Add([this] { CloseButtonPressed(); });

    fullScreenAdView->SetActive(false);
    bannerView.Hide();
}

// Gives back keys still claimed by an open ad, which would otherwise stay claimed after the canvas
// is gone.
void AdvertisingEditorCanvas::OnDestroy() { ClaimHotKeys(false); }

// Tells only two orientations apart, and a square screen counts as portrait. The upside-down and
// right-hand landscape cases of GetBannerSettings are therefore not reached through ShowBanner.
DeviceOrientation AdvertisingEditorCanvas::Orientation() {
    return loom::Screen::Width() > loom::Screen::Height() ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

// Hands the work to the scheduler with zero delay instead of calling it directly. Show answers and
// hide notices both go this way. The work should own what it uses, so callers capture by value.
void AdvertisingEditorCanvas::NextFrame(std::function<void()> work) {
    General::Scheduler::Instance()->CallMethodWithDelay(&Live(), General::Action(std::move(work)), 0.0f, false);
}

// Copies the list, so a change to the settings takes effect at the next show of that kind.
void AdvertisingEditorCanvas::StoreHotKeys(AdModule module, const AdModuleSettings& settings) {
    moduleHotKeys[module] = settings.HotKeys();
}

// Release goes by the recorded keys, not by the current kind's list, since both the kind and its
// list may have changed since the claim. A kind without stored keys claims nothing.
void AdvertisingEditorCanvas::ClaimHotKeys(bool claimed) {
    if (!claimed) {
        for (int key : claimedKeys_) loom::Input::SetKeyClaimed(key, false);
        claimedKeys_.clear();
        return;
    }
    for (const auto& hotKey : moduleHotKeys[currentModule]) {
        loom::Input::SetKeyClaimed(hotKey.hotkey, true);
        claimedKeys_.push_back(hotKey.hotkey);
    }
}

void AdvertisingEditorCanvas::ShowBanner(const std::string& placement, const CustomBannerSettings& settings,
                                         ShowCallback callback) {
    currentModule = AdModule::Banner;
    StoreHotKeys(AdModule::Banner, settings);
    bannerView.Show(settings, placement, Orientation());
    // The test banner always answers Success with no delay or error. An empty callback is skipped.
    NextFrame([callback] {
        if (callback) callback(Result::Success, 0, "", kAdIdentifier);
    });
}

void AdvertisingEditorCanvas::ShowFullScreen(AdModule module, const std::string& placement, const VideoSettings& video,
                                             const AdModuleSettings& settings, ShowCallback callback) {
    currentModule = module;
    StoreHotKeys(module, settings);
    shouldTimersUseUnscaledDeltaTime = video.ShouldUseUnscaledDeltaTime();
    // The countdown has no end action: running out does not close the ad, it only changes the
    // result the close button reports.
    timer.ResetTimer(video.FullScreenAdDuration(), nullptr);
    fullScreenAdText->SetText(General::Abstraction::ToString(module));
    placementText->SetText(placement);
    timerText->SetText(TimerText());
    fullScreenAdView->SetActive(true);
    // Keys of an ad that is still up are released before the new ones are claimed. The claim reads
    // currentModule and the stored list, so both must be set by this point.
    ClaimHotKeys(false);
    ClaimHotKeys(true);
    NextFrame([callback] {
        if (callback) callback(Result::Success, 0, "", kAdIdentifier);
    });
}

void AdvertisingEditorCanvas::ShowInterstitial(const std::string& placement, const VideoSettings& video,
                                               const InterstitialSettings& settings, ShowCallback callback) {
    ShowFullScreen(AdModule::Interstitial, placement, video, settings, std::move(callback));
    // Must follow ShowFullScreen, which opens the view. The button returns when its own timer
    // ends. With the default 15 and 5 seconds it appears with 10 seconds left, and pressing it
    // then gives Skip.
    closeButton->Owner().SetActive(false);
    // The timer action holds a handle, not a raw pointer, so it does nothing if the button has
    // gone by then.
    loom::Handle<loom::Button> button = closeButton;
    interstitialCloseButtonTimer.ResetTimer(video.InterstitialCloseButtonDelay(), [button] {
        if (loom::Button* b = button.Get()) b->Owner().SetActive(true);
    });
}

void AdvertisingEditorCanvas::ShowRewardedVideo(const std::string& placement, const VideoSettings& video,
                                                const RewardedVideoSettings& settings, ShowCallback callback) {
    ShowFullScreen(AdModule::RewardedVideo, placement, video, settings, std::move(callback));
    closeButton->Owner().SetActive(true);
    // Clears what an earlier interstitial may have left in the button timer, as here the button is
    // visible from the start.
    interstitialCloseButtonTimer.ResetTimer(0.0f, nullptr);
}

// The view goes at once and the notice follows through the scheduler. It does not check that the
// ad is showing, so each call with a known kind raises a notice, while any other kind is logged
// and raises none. The countdown is left alone, and callers here reset it themselves.
void AdvertisingEditorCanvas::HideAdView(AdModule module, Result result) {
    switch (module) {
        case AdModule::RewardedVideo:
        case AdModule::Interstitial:
            fullScreenAdView->SetActive(false);
            ClaimHotKeys(false);
            break;
        case AdModule::Banner: bannerView.Hide(); break;
        default: loom::Log::Error("Try to hide advertising with unknown type!"); return;
    }
    NextFrame([module, result] { OnEditorAdHide.Invoke(module, result); });
}

bool AdvertisingEditorCanvas::IsAdModuleShowing(AdModule module) const {
    switch (module) {
        case AdModule::RewardedVideo:
        case AdModule::Interstitial: return fullScreenAdView && fullScreenAdView->ActiveSelf();
        case AdModule::Banner: return bannerView.IsShowing();
        default: loom::Log::Error("Unknown ad type " + General::Abstraction::ToString(module)); return false;
    }
}

void AdvertisingEditorCanvas::CloseButtonPressed() {
    // The remaining time must be read before the reset below, or every close would count as
    // Success. A 15 second ad closed after 10 still has 5 left and reports Skip.
    HideAdView(currentModule, timer.RemainingTime() <= 0.0f ? Result::Success : Result::Skip);
    timer.ResetTimer(0.0f, nullptr);
}

bool AdvertisingEditorCanvas::IsCloseButtonShown() const {
    // Both flags are needed, because hiding the ad switches off only the view and leaves the
    // button's own flag set.
    return fullScreenAdView && fullScreenAdView->ActiveSelf() && closeButton && closeButton->Owner().ActiveSelf();
}

std::string AdvertisingEditorCanvas::TimerText() const {
    // Rounds up, so 14.2 shows 15 and 0.1 shows 1. The text reads 0 only when the time is up,
    // which is also when the close button starts to report Success.
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, timer.RemainingTime()))));
}

void AdvertisingEditorCanvas::Update() {
    // Both timers take the same step. Unscaled time lets them run on while the game's time is
    // slowed or stopped.
    const float step = shouldTimersUseUnscaledDeltaTime ? loom::Time::UnscaledDeltaTime() : loom::Time::DeltaTime();
    timer.CustomUpdate(step);
    interstitialCloseButtonTimer.CustomUpdate(step);
    if (timerText && fullScreenAdView->ActiveSelf()) {
        const std::string text = TimerText();
        // Sets the text only when the shown second changes, not on every frame.
        if (timerText->GetText() != text) timerText->SetText(text);
    }
    auto keys = moduleHotKeys.find(currentModule);
    // Keys count only while the last shown kind is visible. Using find avoids adding an empty
    // entry for a kind never shown.
    if (keys == moduleHotKeys.end() || !IsAdModuleShowing(currentModule)) return;
    for (const auto& hotKey : keys->second) {
        if (!loom::Input::GetKeyDown(hotKey.hotkey)) continue;
        // The key's own result is reported whatever time is left, so the default escape key gives
        // Success even after one second. The first pressed key in list order wins, and the break
        // keeps a second key in the same frame from raising another hide.
        HideAdView(currentModule, hotKey.closeResultType);
        timer.ResetTimer(0.0f, nullptr);
        break;
    }
}

}  // namespace Modules::Advertising
