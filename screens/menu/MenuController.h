#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Animator;
class Canvas;
class ClipPlayer;
class Graphic;
class Transform;
}  // namespace loom
class StatePersister;

// The side menu that slides in from the start scene's menu button: the how-to pages, the settings, a
// contact link to the support address and a back button. Its animator shows it and, on "Hide", slides
// it out; the end of that animation deactivates it. The background follows the colour scheme.
class MenuController : public loom::Component {
public:
    static constexpr const char* kHideTrigger = "Hide";
    // Animator events: the hide animation's end, and "MenuAnim:<name>" to play a background animation.
    static constexpr const char* kHideEndedEvent = "OnHideEnded";
    static constexpr const char* kMenuAnimEventPrefix = "MenuAnim:";

    ~MenuController() override;

    loom::Handle<loom::ClipPlayer> _menuSkeleton;  // the background's animations
    loom::Handle<loom::Graphic> _menuBackground;    // the background graphic the scheme colours
    loom::Handle<loom::Transform> bounceSprite;
    loom::Handle<loom::Canvas> mainCanvas;
    loom::Handle<loom::Animator> animator;
    std::string helpPopupTemplate = "HelpPopup";
    loom::Event<> onShowSettings;

    void UpdateColor();
    void Hide();
    void OnHideEnded();
    void MenuAnim(const std::string& name);

    void BackButtonPressed();
    void ContactUsButtonPressed();
    void SettingsButtonPressed();
    void HowTosButtonPressed();
    void SendEmail();

    bool Hiding() const { return hiding_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool on);
    void OnSchemeEvent() { UpdateColor(); }
    void OnAnimatorEvent(const std::string& name);

    StatePersister* _sp = nullptr;
    bool subscribed_ = false;
    bool hiding_ = false;
    loom::Event<const std::string&>::Token animatorToken_ = 0;
};
