/*
 * Builds and drives a screen dim with a lit spot and a delayed pointing hand. Create assembles the
 * objects and an animator whose states run the dim's alpha and scale clips, and Shared reuses the
 * toolbox's controller before making one. ShowAt places everything, sets the animator's two bools
 * and schedules the hand through a delayed call kept in handDelay_. Hide cancels that call, so the
 * hand can't appear after the light has been told to go.
 */
#include "game/views/TutorialLightController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/state/Toolbox.h"
#include "game/views/kit/SpotlightGraphic.h"

namespace {

using Cond = loom::Animator::Condition;
constexpr float kDim = 0.62f;  // how dark the screen goes around the light

// The light's clips: off, fading away, and lighting a small or a big spot (the spot closes in on
// its target from wider).
void AddLightStates(loom::Animator& animator) {
    // Both lighting clips reach kDim at 0.25 s and hold it, and light_hide starts from that same
    // alpha. The spot shrinks meanwhile: small from scale 2.2 to 1, big from 3.2 to 1.8.
    loom::ClipPlayer& player = animator.Player();
    auto off = loom::AnimationClip::Create("light_off", 0.01f);
    off->Key("alpha", 0, 0).Key("alpha", 0.01f, 0);
    auto hide = loom::AnimationClip::Create("light_hide", 0.3f);
    hide->Key("alpha", 0, kDim).Key("alpha", 0.3f, 0);
    auto small = loom::AnimationClip::Create("light_small", 0.45f);
    small->Key("alpha", 0, 0).Key("alpha", 0.25f, kDim).Key("scale", 0, 2.2f, loom::Ease::OutCubic).Key("scale", 0.45f, 1);
    auto big = loom::AnimationClip::Create("light_big", 0.45f);
    big->Key("alpha", 0, 0).Key("alpha", 0.25f, kDim).Key("scale", 0, 3.2f, loom::Ease::OutCubic).Key("scale", 0.45f, 1.8f);
    for (const auto& clip : {off, hide, small, big}) player.AddClip(clip);
    animator.AddState("Off", "light_off").AddState("Hidden", "light_hide").AddState("Small", "light_small").AddState("Big", "light_big");
    animator.SetDefaultState("Off");
    // With Show set, Big alone decides between these two, so a lit light can change size without
    // passing through Hidden.
    animator.AddTransition({"*", "Small", {{Cond::Kind::IsTrue, "Show"}, {Cond::Kind::IsFalse, "Big"}}});
    animator.AddTransition({"*", "Big", {{Cond::Kind::IsTrue, "Show"}, {Cond::Kind::IsTrue, "Big"}}});
    // Hidden is entered just from the lit states. Its clip begins at full dim, so entering it from
    // Off would flash the screen dark.
    animator.AddTransition({"Small", "Hidden", {{Cond::Kind::IsFalse, "Show"}}});
    animator.AddTransition({"Big", "Hidden", {{Cond::Kind::IsFalse, "Show"}}});
}

}  // namespace

TutorialLightController* TutorialLightController::Create(loom::SceneObject* parent) {
    loom::SceneObject* root = nullptr;
    if (parent) {
        root = loom::Widgets::CreateElement(parent, "TutorialLight", {1080, 1920});
        root->TransformAs<loom::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        root->TransformAs<loom::RectTransform>()->Stretch();
    } else {
        root = &loom::Widgets::CreateCanvas("TutorialLight", 60)->Owner();
    }
    // Inactive until the controller and its three handles are in place.
    root->SetActive(false);
    loom::SceneObject* light = loom::Widgets::CreateElement(root, "Light", {240, 240});
    auto* dim = light->AddComponent<SpotlightGraphic>();
    // Alpha starts at 0; the clips raise it.
    dim->SetColor(loom::Color(0.05f, 0.04f, 0.03f, 0));
    auto* animator = light->AddComponent<loom::Animator>();
    AddLightStates(*animator);
    loom::SceneObject* hand = loom::Widgets::CreateElement(root, "Hand", {10, 10});
    // A pointing hand below the light, pointing up at it and nudging towards it.
    loom::Text* glyph = loom::Widgets::CreateText(hand, "Finger", "\xE2\x98\x9D", 170, {200, 200}, loom::Color::White(),
                                                  loom::TextAnchor::MiddleCenter, false);
    glyph->SetOutlineWidth(5);
    glyph->SetOutlineColor(loom::Color::FromHex(0x34302C));
    glyph->SetRaycastTarget(false);
    glyph->Rect()->SetAnchoredPosition({24, -190});
    // The finger bobs between -190 and -160, 0.45 s each way, without end. Unscaled time keeps it
    // moving while game time stands still.
    loom::Tw::AnchorPosY(glyph->Rect(), -160, 0.45f).SetEase(loom::Ease::InOutSine).SetLoops(-1, loom::LoopType::Yoyo).SetUnscaled();
    hand->SetActive(false);
    auto* controller = root->AddComponent<TutorialLightController>();
    controller->_tutorialLight = &light->GetTransform();
    controller->_tutorialLightAnimator = animator;
    controller->_tutorialHandOnLight = &hand->GetTransform();
    root->SetActive(true);
    return controller;
}

TutorialLightController* TutorialLightController::Shared() {
    Toolbox* toolbox = Toolbox::Instance();
    if (toolbox)
        if (TutorialLightController* light = toolbox->tutorialLightController.Get()) return light;
    return Create();
}

void TutorialLightController::Awake() {
    // Replaces whichever controller the toolbox held, so the last one to wake is the one Shared
    // returns.
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->tutorialLightController = this;
    loom::DontDestroyOnLoad(this);
}

void TutorialLightController::OnDestroy() {
    if (handDelay_) handDelay_->Kill();
}

// May be called again while shown: light and hand move to the new place and the hand's delay
// restarts, but a hand already visible stays visible. Without a light handle the controller's own
// transform moves instead.
void TutorialLightController::ShowAt(loom::Vec2 position, bool big) {
    loom::Log::Debug("Showing tutorial light");
    position_ = position;
    big_ = big;
    shown_ = true;
    const loom::Vec3 at{position.x, position.y, 0};
    if (loom::Transform* light = _tutorialLight.Get()) light->SetPosition(at);
    else GetTransform().SetPosition(at);
    if (loom::Transform* hand = _tutorialHandOnLight.Get()) hand->SetPosition(at);
    if (loom::Animator* animator = _tutorialLightAnimator.Get()) {
        // Big is set before Show so that the animator can't start lighting with the size of the
        // previous call.
        animator->SetBool("Big", big);
        animator->SetBool("Show", true);
    }
    // Drops the call of an earlier ShowAt, which would otherwise bring the hand in too soon.
    if (handDelay_) handDelay_->Kill();
    // The delayed call holds a handle, not a bare this, and does nothing if the controller is gone
    // by then.
    auto self = loom::Handle<TutorialLightController>(this);
    handDelay_ = loom::Tw::BelongTo(loom::Tweens::DelayedCall(kHandDelay, [self] {
        if (self) self->SetHandActive(true);
    }, true), &Owner()).Ref();
}

void TutorialLightController::Hide() {
    loom::Log::Debug("Hiding tutorial light");
    shown_ = false;
    // Must come before the hand is switched off for good: a call still waiting would switch it on
    // again.
    if (handDelay_) handDelay_->Kill();
    handDelay_.reset();
    if (loom::Animator* animator = _tutorialLightAnimator.Get()) animator->SetBool("Show", false);
    SetHandActive(false);
}

void TutorialLightController::SetHandActive(bool active) {
    if (loom::Transform* hand = _tutorialHandOnLight.Get()) hand->Owner().SetActive(active);
}

// Reads the hand's own flag, so it can be true while a parent object is inactive.
bool TutorialLightController::HandShown() const {
    const loom::Transform* hand = _tutorialHandOnLight.Get();
    return hand && hand->Owner().ActiveSelf();
}
