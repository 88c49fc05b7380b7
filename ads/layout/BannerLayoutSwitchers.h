#pragma once

#include "core/system/Event.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace loom {
class Camera;
class RectTransform;
}  // namespace loom

namespace Modules::Advertising {

// A screen counts as tall when its width over its height is below 0.5 or above 2.0; a square is portrait.
bool IsTallScreen(float width, float height);

// A stored layout of an interface element.
struct RectPosition {
    loom::Vec2 anchoredPosition, anchorMin, anchorMax, offsetMax, offsetMin, pivot, sizeDelta;

    // In the order anchor minimum, anchor maximum, offset minimum, offset maximum, pivot, size, anchored
    // position; the layout is rebuilt at once.
    void ApplyTo(loom::RectTransform& rect) const;
    static RectPosition Capture(const loom::RectTransform& rect);
};

// Leaves the bottom tenth of the screen to a banner while one is shown. The banner notices may come on
// any thread: the layout work is posted to the main-thread queue, and dropped once the component is gone.
class BannerContainerChangerUI : public loom::Component {
public:
    using Notice = General::Event<void()>;
    // The notices every container follows unless bound to others (the game's ad facade).
    static void SetDefaultNotices(Notice* bannerLoaded, Notice* bannerCollapsed);
    void Bind(Notice* bannerLoaded, Notice* bannerCollapsed);

    loom::RectTransform* mainCanvas = nullptr;
    float AncY() const { return _ancY; }
    float Offset() const { return _offset; }

    void SwitchToBannerBottom();
    void SwitchToPortrait();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Post(void (BannerContainerChangerUI::*action)());
    void BannerShown();

    loom::RectTransform* _rt = nullptr;
    loom::Vec2 _canvasSize{0, 0};
    float _ancY = 0.1f;
    float _offset = 100.0f;
    Notice* loaded_ = nullptr;
    Notice* collapsed_ = nullptr;
    Notice::Handler loadedHandler_, collapsedHandler_;
};

// The element's layout without banner (or with one), in a variant for tall screens.
class RectBannerAutoChangerUI : public loom::Component {
public:
    loom::RectTransform* mainCanvas = nullptr;
    RectPosition portraitPosition, portraitPositionIphoneX, portraitPositionWithBanner, portraitPositionXWithBanner;
    bool repositionAtStart = true;
    bool _specialPositionsForIphoneX = false;
    loom::Event<> OnRepositionStart, OnRepositionEnd;

    void UpdateRectNow() { MakeStartSwitch(false); }
    void MakeStartSwitch(bool isBanner);
    void SwitchToPortrait() { Apply(portraitPosition); }
    void SwitchToPortraitWithBanner() { Apply(portraitPositionWithBanner); }
    void SwitchToPortraitIphoneX() { Apply(portraitPositionIphoneX); }
    void SwitchToPortraitIphoneXWithBanner() { Apply(portraitPositionXWithBanner); }
    void BannerLoaded() { MakeStartSwitch(true); }
    void BannerUnloaded() { MakeStartSwitch(false); }
    void SavePositions();
    void SavePositionsWithBanner();
    bool IsTall() const { return _isiPhoneX; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Apply(const RectPosition& position);
    loom::RectTransform* Canvas() const;

    loom::RectTransform* _rt = nullptr;
    bool _isiPhoneX = false;
};

// The same for an element placed by its world position, by the main camera's shape.
class RectBannerAutoChanger : public loom::Component {
public:
    loom::Camera* mainCamera = nullptr;
    loom::Vec3 portraitPosition, portraitPositionIphoneX, portraitPositionWithBanner, portraitPositionXWithBanner;
    bool repositionAtStart = true;
    bool _specialPositionsForIphoneX = false;
    loom::Event<> OnRepositionStart, OnRepositionEnd;

    void UpdateRectNow() { MakeStartSwitch(false); }
    void MakeStartSwitch(bool isBanner);
    void SwitchToPortrait() { Apply(portraitPosition); }
    void SwitchToPortraitWithBanner() { Apply(portraitPositionWithBanner); }
    void SwitchToPortraitIphoneX() { Apply(portraitPositionIphoneX); }
    void SwitchToPortraitIphoneXWithBanner() { Apply(portraitPositionXWithBanner); }
    void BannerLoaded() { MakeStartSwitch(true); }
    void BannerUnloaded() { MakeStartSwitch(false); }

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply(loom::Vec3 position);
    bool _isiPhoneX = false;
};

// A portrait or a landscape layout by the canvas's shape, at start and, when asked, on a periodic check.
class UIRectAutoChanger : public loom::Component {
public:
    loom::RectTransform* mainCanvas = nullptr;
    RectPosition landscapePosition, portraitPosition, landscapePositionIphoneX, portraitPositionIphoneX;
    bool repositionAtStart = false;
    bool startAutoCheckAtStart = false;
    float checkPeriod = 0.1f;
    bool _specialPositionsForIphoneX = false;
    loom::Event<> OnRepositionStart, OnRepositionEnd;

    void RepositionNow();
    void SwitchToLandscape() { Switch(landscapePosition, false); }
    void SwitchToPortrait() { Switch(portraitPosition, true); }
    void SwitchToLandscapeIphoneX() { Switch(landscapePositionIphoneX, false); }
    void SwitchToPortraitIphoneX() { Switch(portraitPositionIphoneX, true); }
    void SavePositions();
    bool IsPortrait() const { return _isPortrait; }

protected:
    void Start() override;
    void Update() override;

private:
    void Switch(const RectPosition& position, bool portrait);
    loom::RectTransform* Canvas() const;

    loom::RectTransform* _rt = nullptr;
    bool _isPortrait = true;
    bool checking_ = false;
    float sinceCheck_ = 0;
};

}  // namespace Modules::Advertising
