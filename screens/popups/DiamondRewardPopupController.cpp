/*
 * Builds and runs a coin reward popup that is left either by collecting or by closing. Both ways
 * go through CloseButtonPressed, which marks the popup as closing and shrinks it; the end of that
 * tween destroys the object. Collecting first credits the coins and resets the reward's timestamp.
 * The opener's callback waits in onClosed_ and is used up by whichever comes first: a showing that
 * fails, OnDisable or OnDestroy. Click and tween callbacks hold handles instead of raw pointers,
 * since they can outlast the popup.
 */
#include "screens/popups/DiamondRewardPopupController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/SoundManager.h"
#include "game/services/TimeManager.h"
#include "game/views/kit/PopupColors.h"
#include "game/views/kit/PopupKit.h"
#include "game/views/small/DiamondGlareScript.h"
#include "game/views/small/NodeScaleOpenScript.h"
#include "game/views/small/Spinner.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/main/ScreenWidgets.h"

DiamondRewardPopupController* DiamondRewardPopupController::Create(loom::SceneObject* parent, int reward,
                                                                   std::function<void()> onClosed) {
    const loom::Palette& palette = PopupColors::Shown();
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "DiamondRewardPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Inactive until the end of the build, so Start, which reads rewardValue and the handles,
    // finds them set.
    root->SetActive(false);
    PopupKit::Cover(root);
    loom::Image* panel = PopupKit::Card(root, "Card", {820, 980});
    loom::SceneObject* card = panel->Owner().Parent();
    card->AddComponent<NodeScaleOpenScript>();

    loom::Text* title = loom::Widgets::CreateText(card, "Title", Localization::GetTranslation(kTitleTerm), loom::Theme::kTextTitle,
                                                  {720, 130}, palette.foreground, loom::TextAnchor::MiddleCenter, true);
    title->SetAutoSize(true, 36);
    title->SetRaycastTarget(false);
    title->Rect()->SetAnchoredPosition({0, 380});

    // A pile of coins under a turning halo, with a glare sweeping over the front coin.
    loom::SceneObject* halo = loom::Widgets::CreateElement(card, "Halo", {560, 560}, {0, 110});
    // Each bar crosses the halo's centre and shows on both sides, so eight bars at steps of 22.5
    // degrees (0 to 157.5) look like sixteen evenly spread rays.
    for (int i = 0; i < 8; ++i) {
        loom::Image* ray = loom::Widgets::CreateShape(halo, "Ray", {560, 54}, loom::Theme::Light().coin.WithAlpha(0.2f),
                                                      loom::ShapeKind::RoundedRectangle, 27);
        ray->Rect()->SetLocalRotationZ(22.5f * static_cast<float>(i));
        ray->SetRaycastTarget(false);
    }
    halo->AddComponent<Spinner>()->_rotationSpeed = -20;
    const loom::Vec2 pile[] = {{-110, 40}, {110, 40}, {-55, 95}, {55, 95}};
    // The shared offset of 60 puts these coins at heights 100 and 155, so they show above the
    // larger front coin at 80.
    for (const loom::Vec2& at : pile) {
        loom::Image* c = PopupKit::CoinIcon(card, "PileCoin", 150);
        c->Rect()->SetAnchoredPosition(at + loom::Vec2{0, 60});
    }
    loom::Image* front = PopupKit::CoinIcon(card, "FrontCoin", 230);
    front->Rect()->SetAnchoredPosition({0, 80});
    DiamondGlareScript::Create(&front->Owner());

    loom::Text* coins = loom::Widgets::CreateText(card, "CoinsText", "", loom::Theme::kTextDisplay, {600, 140},
                                                  palette.foreground, loom::TextAnchor::MiddleCenter, true);
    coins->SetRaycastTarget(false);
    coins->Rect()->SetAnchoredPosition({0, -150});

    BigButtonAnimationController* collect = ScreenWidgets::BuildBigButton(card, LocalizedTerms::UI::Collect(), 460);
    collect->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, -370});

    // A round close button in the card's corner.
    loom::Image* close = loom::Widgets::CreateShape(card, "Close", {96, 96}, palette.muted.WithAlpha(0.25f), loom::ShapeKind::Ellipse);
    close->SetAlpha(0.25f);
    close->Rect()->SetAnchoredPosition({350, 430});
    loom::Text* cross = loom::Widgets::CreateText(&close->Owner(), "X", "\xC3\x97", 64, {96, 96}, palette.foreground,
                                                  loom::TextAnchor::MiddleCenter, true);
    // The cross covers the circle that carries the button, so it must let presses through to it.
    cross->SetRaycastTarget(false);
    auto* closeButton = close->Owner().AddComponent<loom::Button>();

    auto* colors = root->AddComponent<PopupColors>();
    colors->surfaces = {panel};
    colors->foregrounds = {title, coins, cross};
    colors->muted = {close};
    auto* animator = root->AddComponent<loom::Animator>();
    auto* popup = root->AddComponent<DiamondRewardPopupController>();
    popup->rewardValue = reward;
    popup->onClosed_ = std::move(onClosed);
    popup->_animator = animator;
    popup->_coinsText = coins;
    popup->_buttonAnimationController = collect;
    auto self = loom::Handle<DiamondRewardPopupController>(popup);
    if (auto* collectButton = collect->Owner().GetComponent<loom::Button>())
        collectButton->OnClick().Add([self] {
            if (self) self->CollectButtonPressed();
        });
    closeButton->OnClick().Add([self] {
        if (self) self->CloseButtonPressed();
    });
    root->SetActive(true);
    // Under an inactive parent the popup does not become active, so no deactivation would follow
    // to tell the opener. It is answered here instead; the popup still exists and is returned.
    if (!popup->IsActiveAndEnabled()) {
        loom::Log::Warning("DiamondRewardPopup: not shown (under an inactive parent); its opener goes on");
        popup->AnswerClosed();
    }
    return popup;
}

void DiamondRewardPopupController::RegisterTemplate() {
    if (loom::Templates::IsRegistered(kTemplateName)) return;
    // The factory passes only the parent, so popups made from the template start with the default
    // reward and no callback.
    loom::Templates::Register(std::string(kTemplateName), [](loom::SceneObject* parent) -> loom::SceneObject* {
        return &Create(parent)->Owner();
    });
}

// Integer division: 100 coins give 5 and 50 give 2, while a reward below 20 would give 0 and is
// raised to 1.
int DiamondRewardPopupController::FactorFor(int reward) { return std::max(1, reward / kCoinsPerFlyingCoin); }

void DiamondRewardPopupController::Start() {
    if (BigButtonAnimationController* button = _buttonAnimationController.Get()) button->OpenWithAnimation(nullptr, true, 1);
    // The amount is read here for display and again when collecting, so rewardValue must not
    // change in between or the two would differ.
    if (loom::Text* text = _coinsText.Get()) text->SetText(std::to_string(rewardValue));
}

void DiamondRewardPopupController::CollectButtonPressed() {
    if (_closing) return;  // one credit per popup
    PopupKit::RewardCoins(rewardValue, GetTransform().Position(), FactorFor(rewardValue), 0.5f);
    // If there is no time manager the coins are still credited and the popup still closes; only
    // the timestamp stays as it was.
    if (auto* clock = Zv::TimeManager::Instance()) clock->ResetTimeStampForKey(kRewardTimestamp);
    // _closing is left for this call to set. Setting it earlier in this method would make the call
    // return at once and the popup would stay open.
    CloseButtonPressed();
}

void DiamondRewardPopupController::CloseButtonPressed() {
    if (_closing) return;
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayPopdownSound();
    // Set before the tween starts, so presses during the 0.2 seconds of shrinking neither credit
    // again nor start a second close.
    _closing = true;
    if (BigButtonAnimationController* button = _buttonAnimationController.Get()) button->CloseWithAnimation(nullptr, true, 2);
    auto self = loom::Handle<DiamondRewardPopupController>(this);
    // InBack first swings slightly the other way, so the popup swells a little before it shrinks
    // to 0.9.
    loom::Tw::Scale(&GetTransform(), 0.9f, 0.2f).SetEase(loom::Ease::InBack).OnComplete([self] {
        if (self) self->CloseAnimationCompleted();
    });
}

void DiamondRewardPopupController::CloseAnimationCompleted() {
    // Does nothing on a popup that is not closing, so a stray call cannot remove an open one.
    if (_closing) loom::Destroy(&Owner());
}

void DiamondRewardPopupController::OnDisable() { AnswerClosed(); }

void DiamondRewardPopupController::OnDestroy() { AnswerClosed(); }

// The callback is moved into a local and the member emptied before the call. If the callback
// itself disables or destroys the popup, the nested call finds nothing left to run, and the
// function being executed stays alive.
void DiamondRewardPopupController::AnswerClosed() {
    if (std::function<void()> answer = std::exchange(onClosed_, nullptr)) answer();
}
