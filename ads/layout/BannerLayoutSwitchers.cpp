/*
 * Moves UI rectangles and scene objects between stored layouts when a banner comes or goes or the
 * screen changes shape. One component reacts to banner notices by raising its rectangle's lower
 * edge, two choose among four layouts by banner and screen shape, and one polls the canvas for a
 * change between portrait and landscape. Rectangle layouts are captured and applied as
 * RectPosition values, and repositioning is framed by a start and an end event in the classes that
 * have them.
 */
#include "ads/layout/BannerLayoutSwitchers.h"

#include <string>

#include "engine/os/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Modules::Advertising {

namespace {

// Fallbacks for components that were not bound to notices of their own. Awake reads them, so they
// must be set before it runs; they are not owned and must outlive the components that subscribe to
// them.
BannerContainerChangerUI::Notice* defaultLoaded = nullptr;
BannerContainerChangerUI::Notice* defaultCollapsed = nullptr;

// Gives null when the topmost transform is not a RectTransform, so callers must test the result.
loom::RectTransform* RootRect(const loom::Component& component) {
    loom::Transform* root = component.Owner().GetTransform().Root();
    return dynamic_cast<loom::RectTransform*>(root);
}

void Rebuild(loom::RectTransform* rect) {
    if (rect) loom::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace

// Covers long screens both ways up: 1125 x 2436 gives 0.46 and 2436 x 1125 gives 2.17, both true,
// while 1080 x 1920 gives 0.56 and is false. Ratios of exactly 0.5 and 2 are false, and a height
// of 0 is turned away before the division.
bool IsTallScreen(float width, float height) {
    if (height <= 0) return false;
    const float ratio = width / height;
    return ratio < 0.5f || ratio > 2.0f;
}

// The setters overlap, since offsets and sizeDelta with anchoredPosition describe the same edges.
// The anchors go first and the position last, so the last values written decide; keep this order.
// The layout is rebuilt before returning.
void RectPosition::ApplyTo(loom::RectTransform& rect) const {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
    Rebuild(&rect);
}

// Reads the same seven values that ApplyTo writes; a value added to one must be added to the
// other.
RectPosition RectPosition::Capture(const loom::RectTransform& rect) {
    RectPosition p;
    p.anchoredPosition = rect.AnchoredPosition();
    p.anchorMin = rect.AnchorMin();
    p.anchorMax = rect.AnchorMax();
    p.offsetMin = rect.OffsetMin();
    p.offsetMax = rect.OffsetMax();
    p.pivot = rect.Pivot();
    p.sizeDelta = rect.SizeDelta();
    return p;
}

// --- BannerContainerChangerUI ---

void BannerContainerChangerUI::SetDefaultNotices(Notice* bannerLoaded, Notice* bannerCollapsed) {
    defaultLoaded = bannerLoaded;
    defaultCollapsed = bannerCollapsed;
}

void BannerContainerChangerUI::Bind(Notice* bannerLoaded, Notice* bannerCollapsed) {
    const bool active = Owner().ActiveInHierarchy() && Enabled();
    // OnDisable removes the handlers through loaded_ and collapsed_, so it must run before these
    // are replaced. While the component is inactive, the next OnEnable subscribes to the new
    // notices.
    if (active) OnDisable();
    loaded_ = bannerLoaded;
    collapsed_ = bannerCollapsed;
    if (active) OnEnable();
}

void BannerContainerChangerUI::Awake() {
    _rt = Owner().TransformAs<loom::RectTransform>();
    if (!mainCanvas) mainCanvas = RootRect(*this);
    // The size is taken once, and BannerShown later works from this stored value.
    if (mainCanvas) _canvasSize = mainCanvas->Size();
    // Notices given through Bind before Awake win over the defaults.
    if (!loaded_) loaded_ = defaultLoaded;
    if (!collapsed_) collapsed_ = defaultCollapsed;
}

// Defers the action to the main-thread queue. The component may be destroyed before the queue
// runs, so the closure holds a handle and looks the object up again instead of capturing this.
void BannerContainerChangerUI::Post(void (BannerContainerChangerUI::*action)()) {
    loom::Handle<BannerContainerChangerUI> self = this;
    loom::MainThreadQueue::Shared().Post([self, action] {
        if (BannerContainerChangerUI* alive = self.Get()) (alive->*action)();
    });
}

void BannerContainerChangerUI::BannerShown() {
    // Leaves the lowest tenth of the parent free: for a canvas 1920 high, _offset becomes 192.
    // SwitchToBannerBottom works from _ancY, so it has to be set first.
    _ancY = 0.1f;
    _offset = 0.1f * _canvasSize.y;
    SwitchToBannerBottom();
}

void BannerContainerChangerUI::OnEnable() {
    // The handler test prevents a second subscription when OnEnable runs twice. The handler is
    // kept because OnDisable needs the same one to remove it.
    if (loaded_ && !loadedHandler_) {
        loadedHandler_ = Notice::Handler([this] { Post(&BannerContainerChangerUI::BannerShown); });
        loaded_->Add(loadedHandler_);
    }
    if (collapsed_ && !collapsedHandler_) {
        collapsedHandler_ = Notice::Handler([this] { Post(&BannerContainerChangerUI::SwitchToPortrait); });
        collapsed_->Add(collapsedHandler_);
    }
}

void BannerContainerChangerUI::OnDisable() {
    if (loaded_ && loadedHandler_) loaded_->Remove(loadedHandler_);
    if (collapsed_ && collapsedHandler_) collapsed_->Remove(collapsedHandler_);
    // Cleared so that the next OnEnable subscribes again.
    loadedHandler_ = nullptr;
    collapsedHandler_ = nullptr;
}

void BannerContainerChangerUI::SwitchToBannerBottom() {
    loom::Log::Debug("BannerContainer: Banner Bottom (" + std::to_string(_ancY) + ")");
    // Looked up here too, for a call that comes before Awake.
    if (!_rt) _rt = Owner().TransformAs<loom::RectTransform>();
    if (!_rt) return;
    // With zero offsets the anchors alone fix the edges: an _ancY of 0.1 gives the full width and
    // the upper 90% of the parent.
    _rt->SetAnchorMin({0, _ancY});
    _rt->SetAnchorMax({1, 1});
    _rt->SetOffsetMin({0, 0});
    _rt->SetOffsetMax({0, 0});
    Rebuild(_rt);
}

void BannerContainerChangerUI::SwitchToPortrait() {
    loom::Log::Debug("BannerContainer: Banner off");
    if (!_rt) _rt = Owner().TransformAs<loom::RectTransform>();
    if (!_rt) return;
    // Fills the whole parent, as the banner layout would with an _ancY of 0.
    _rt->SetAnchorMin({0, 0});
    _rt->SetAnchorMax({1, 1});
    _rt->SetOffsetMin({0, 0});
    _rt->SetOffsetMax({0, 0});
    Rebuild(_rt);
}

// --- RectBannerAutoChangerUI ---

loom::RectTransform* RectBannerAutoChangerUI::Canvas() const { return mainCanvas ? mainCanvas : RootRect(*this); }

void RectBannerAutoChangerUI::Awake() {
    _rt = Owner().TransformAs<loom::RectTransform>();
    // The shape is measured once here and used by MakeStartSwitch; the save methods measure the
    // canvas anew.
    if (loom::RectTransform* canvas = Canvas()) _isiPhoneX = IsTallScreen(canvas->Size().x, canvas->Size().y);
}

void RectBannerAutoChangerUI::OnEnable() {
    if (repositionAtStart) UpdateRectNow();
}

void RectBannerAutoChangerUI::MakeStartSwitch(bool isBanner) {
    // The special layouts need both the option and a long screen; otherwise the ordinary pair is
    // used, with or without a banner.
    if (_specialPositionsForIphoneX && _isiPhoneX)
        isBanner ? SwitchToPortraitIphoneXWithBanner() : SwitchToPortraitIphoneX();
    else
        isBanner ? SwitchToPortraitWithBanner() : SwitchToPortrait();
}

void RectBannerAutoChangerUI::Apply(const RectPosition& position) {
    // Both events are raised even without a rectangle, so listeners get them in pairs.
    OnRepositionStart.Raise();
    if (_rt) position.ApplyTo(*_rt);
    OnRepositionEnd.Raise();
}

void RectBannerAutoChangerUI::SavePositions() {
    loom::RectTransform* canvas = Canvas();
    if (!canvas || !_rt) return;
    // Overwrites the layout that MakeStartSwitch would choose without a banner for this screen
    // shape. It needs _rt, so Awake must have run.
    const bool tall = IsTallScreen(canvas->Size().x, canvas->Size().y);
    (_specialPositionsForIphoneX && tall ? portraitPositionIphoneX : portraitPosition) = RectPosition::Capture(*_rt);
}

void RectBannerAutoChangerUI::SavePositionsWithBanner() {
    loom::RectTransform* canvas = Canvas();
    if (!canvas || !_rt) return;
    const bool tall = IsTallScreen(canvas->Size().x, canvas->Size().y);
    (_specialPositionsForIphoneX && tall ? portraitPositionXWithBanner : portraitPositionWithBanner) =
        RectPosition::Capture(*_rt);
}

// --- RectBannerAutoChanger ---

void RectBannerAutoChanger::Awake() {
    if (!mainCamera) mainCamera = loom::Camera::Main();
    // The aspect is already width divided by height, so a height of 1 passes it through unchanged.
    if (mainCamera) _isiPhoneX = IsTallScreen(mainCamera->Aspect(), 1.0f);
}

void RectBannerAutoChanger::Start() {
    if (repositionAtStart) UpdateRectNow();
}

void RectBannerAutoChanger::MakeStartSwitch(bool isBanner) {
    if (_specialPositionsForIphoneX && _isiPhoneX)
        isBanner ? SwitchToPortraitIphoneXWithBanner() : SwitchToPortraitIphoneX();
    else
        isBanner ? SwitchToPortraitWithBanner() : SwitchToPortrait();
}

void RectBannerAutoChanger::Apply(loom::Vec3 position) {
    OnRepositionStart.Raise();
    Owner().GetTransform().SetPosition(position);
    OnRepositionEnd.Raise();
}

// --- UIRectAutoChanger ---

loom::RectTransform* UIRectAutoChanger::Canvas() const { return mainCanvas ? mainCanvas : RootRect(*this); }

void UIRectAutoChanger::Start() {
    _rt = Owner().TransformAs<loom::RectTransform>();
    loom::RectTransform* canvas = Canvas();
    if (canvas) {
        const float w = canvas->Size().x, h = canvas->Size().y;
        // A square canvas counts as portrait here and in the later checks. This is set before
        // RepositionNow, which compares against it.
        _isPortrait = w <= h;
        if (repositionAtStart) {
            // The long shapes are tested first because they also pass the plain comparison: 2400 x
            // 1080 gives 2.22 and takes the special landscape, 1920 x 1080 gives 1.78 and takes
            // the ordinary one.
            if (_specialPositionsForIphoneX && h > 0 && w / h > 2.0f) SwitchToLandscapeIphoneX();
            else if (_specialPositionsForIphoneX && h > 0 && w / h < 0.5f) SwitchToPortraitIphoneX();
            else if (w > h) SwitchToLandscape();
            else SwitchToPortrait();
        }
    }
    if (startAutoCheckAtStart) {
        checking_ = true;
        sinceCheck_ = 0;
        RepositionNow();
    }
}

void UIRectAutoChanger::Update() {
    if (!checking_) return;
    sinceCheck_ += loom::Time::DeltaTime();
    if (sinceCheck_ < checkPeriod) return;
    // Any overshoot is dropped, so a long frame leads to one check and not several in a row.
    sinceCheck_ = 0;
    RepositionNow();
}

// Acts only when the canvas's orientation differs from _isPortrait, so a steady screen raises no
// events however often it is polled.
void UIRectAutoChanger::RepositionNow() {
    loom::RectTransform* canvas = Canvas();
    if (!canvas) return;
    const float w = canvas->Size().x, h = canvas->Size().y;
    if (_specialPositionsForIphoneX) {
        // Going from portrait to 2400 x 1080 takes the special landscape; a turn to a less
        // elongated shape falls through to the ordinary layouts.
        if (_isPortrait && h > 0 && w / h > 2.0f) SwitchToLandscapeIphoneX();
        else if (!_isPortrait && h > 0 && w / h < 0.5f) SwitchToPortraitIphoneX();
        else if (_isPortrait && w > h) SwitchToLandscape();
        else if (!_isPortrait && w <= h) SwitchToPortrait();
        return;
    }
    if (_isPortrait && w > h) SwitchToLandscape();
    else if (!_isPortrait && w <= h) SwitchToPortrait();
}

void UIRectAutoChanger::Switch(const RectPosition& position, bool portrait) {
    OnRepositionStart.Raise();
    // Recorded even if no rectangle is found, so the next poll does not repeat the switch.
    // Listeners of the start event run before this change, those of the end event after it.
    _isPortrait = portrait;
    if (!_rt) _rt = Owner().TransformAs<loom::RectTransform>();
    if (_rt) position.ApplyTo(*_rt);
    OnRepositionEnd.Raise();
}

void UIRectAutoChanger::SavePositions() {
    loom::RectTransform* canvas = Canvas();
    if (!canvas || !_rt) return;
    const float w = canvas->Size().x, h = canvas->Size().y;
    // Without special layouts the current shape picks the slot, and a square canvas is saved as
    // portrait, matching Start.
    if (!_specialPositionsForIphoneX) {
        (w > h ? landscapePosition : portraitPosition) = RectPosition::Capture(*_rt);
        return;
    }
    if (w > h && h > 0 && w / h > 2.0f) landscapePositionIphoneX = RectPosition::Capture(*_rt);
    else if (w < h && h > 0 && w / h < 0.5f) portraitPositionIphoneX = RectPosition::Capture(*_rt);
}

}  // namespace Modules::Advertising
