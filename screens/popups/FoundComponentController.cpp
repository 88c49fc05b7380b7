/*
 * Builds the found-word popup in code and runs it from opening to closing. Create wires the parts
 * while the root is inactive; Show stores the word, picture and callback, then activates the root,
 * and OnEnable resets the visible state from those fields. From there two clocks run side by side:
 * the animator, whose clip events bring in the OK button and finish the close, and the share bar's
 * tween, whose end withdraws the offer. _canShare gates presses on the share button, while
 * _closing makes sure that a close starts once and that only a close begun by OK reaches the
 * callback.
 */
#include "screens/popups/FoundComponentController.h"

#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/kitchen/KitchenManager.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/kit/ComponentPictures.h"
#include "game/views/kit/PopupColors.h"
#include "game/views/kit/PopupKit.h"
#include "game/views/small/Spinner.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/main/ScreenWidgets.h"

namespace {

using Cond = loom::Animator::Condition;

// Builds both clips in code. Appear fades in over 0.2 s while the card grows from 0.8 to full size
// over 0.4 s; its event at 0.3 s lets the OK button start before the card has settled. Disappear
// puts its event at 0.3 s, the very end of the clip, because CloseAnimationFinished switches the
// popup off and would cut the fade short if it came earlier.
void AddPopupStates(loom::Animator& animator, loom::CanvasGroup* group) {
    loom::ClipPlayer& player = animator.Player();
    // The clips' "fade" track has no effect by itself: this binding passes its value on to the
    // canvas group. The handle turns the call into nothing once the group is gone.
    player.Bind("fade", [h = loom::Handle<loom::CanvasGroup>(group)](float v) {
        if (h) h->SetAlpha(v);
    });
    auto appear = loom::AnimationClip::Create(FoundComponentController::kAppearState, 0.4f);
    appear->Key("fade", 0, 0, loom::Ease::Linear).Key("fade", 0.2f, 1);
    appear->Key("Card:scale", 0, 0.8f, loom::Ease::OutBack).Key("Card:scale", 0.4f, 1);
    appear->Event(0.3f, "AnimateOKButtonAppear");
    auto disappear = loom::AnimationClip::Create("Disappear", 0.3f);
    disappear->Key("fade", 0, 1, loom::Ease::InQuad).Key("fade", 0.3f, 0);
    disappear->Key("Card:scale", 0, 1, loom::Ease::InBack).Key("Card:scale", 0.3f, 0.9f);
    disappear->Event(0.3f, "CloseAnimationFinished");
    player.AddClip(appear);
    player.AddClip(disappear);
    animator.AddState(FoundComponentController::kAppearState, FoundComponentController::kAppearState);
    animator.AddState("Disappear", "Disappear");
    animator.SetDefaultState(FoundComponentController::kAppearState);
    // The "*" source lets the trigger start Disappear from whatever state is playing, so OK also
    // works while Appear is still running.
    animator.AddTransition({"*", "Disappear", {{Cond::Kind::Trigger, FoundComponentController::kDisappearTrigger}}});
}

// The share symbol: three dots joined by two strokes.
void ShareIcon(loom::SceneObject* parent, loom::Color color) {
    // The strokes run from the left dot to each right one. For dots (-20, 0) and (18, 20) the
    // midpoint is (-1, 10), the slope is atan(20 / 38), about 28 degrees, and the distance about
    // 43, so a 46 long stroke ends beneath the dots. Moving a dot means working out the angle and
    // length again.
    loom::SceneObject* icon = loom::Widgets::CreateElement(parent, "ShareIcon", {70, 70}, {-112, 0});
    const loom::Vec2 dots[3] = {{-20, 0}, {18, 20}, {18, -20}};
    for (int i = 1; i < 3; ++i) {
        loom::Image* stroke = loom::Widgets::CreateShape(icon, "Stroke", {46, 7}, color, loom::ShapeKind::RoundedRectangle, 3.5f);
        stroke->Rect()->SetAnchoredPosition((dots[0] + dots[i]) * 0.5f);
        stroke->Rect()->SetLocalRotationZ(i == 1 ? 28 : -28);
        stroke->SetRaycastTarget(false);
    }
    for (const loom::Vec2& d : dots) {
        loom::Image* dot = loom::Widgets::CreateShape(icon, "Dot", {24, 24}, color, loom::ShapeKind::Ellipse);
        dot->Rect()->SetAnchoredPosition(d);
        dot->SetRaycastTarget(false);
    }
}

}  // namespace

// Builds the tree from back to front, then adds the animator and this component, and fills in the
// handles last. The names "Card" and "fade" must match the tracks in AddPopupStates.
FoundComponentController* FoundComponentController::Create(loom::SceneObject* parent) {
    const loom::Palette& palette = PopupColors::Shown();
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "FoundComponentPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Inactive before any component is added: OnEnable plays the sound, starts the tweens and
    // reads the handles, so it must not run until the end of Create has set them and Show has
    // supplied a word.
    root->SetActive(false);
    auto* group = root->AddComponent<loom::CanvasGroup>();
    PopupKit::Cover(root);
    loom::Image* panel = PopupKit::Card(root, "Card", {860, 1080});
    // The content hangs on the card, the panel's parent, and not on the panel, so it scales
    // together with the panel when the clips animate "Card:scale".
    loom::SceneObject* card = panel->Owner().Parent();

    loom::Text* title = loom::Widgets::CreateText(card, "Title", LocalizedTerms::UI::FoundComponentWord(), loom::Theme::kTextTitle,
                                                  {760, 150}, palette.foreground, loom::TextAnchor::MiddleCenter, true);
    title->SetAutoSize(true, 36);
    title->SetRaycastTarget(false);
    title->Rect()->SetAnchoredPosition({0, 420});

    // The picture on a slowly turning burst of rays.
    loom::SceneObject* rays = loom::Widgets::CreateElement(card, "Rays", {520, 520}, {0, 140});
    // Each bar passes through the centre and shows on both sides, so six bars at 0, 30, up to 150
    // degrees look like twelve evenly spaced rays. The spinner sits on their parent and turns them
    // as one.
    for (int i = 0; i < 6; ++i) {
        loom::Image* ray = loom::Widgets::CreateShape(rays, "Ray", {520, 60}, loom::Theme::Light().coin.WithAlpha(0.22f),
                                                      loom::ShapeKind::RoundedRectangle, 30);
        ray->Rect()->SetLocalRotationZ(30.0f * static_cast<float>(i));
        ray->SetRaycastTarget(false);
    }
    rays->AddComponent<Spinner>()->_rotationSpeed = -25;
    loom::Image* glow = loom::Widgets::CreateShape(card, "Glow", {420, 420}, loom::Theme::Light().coin.WithAlpha(0.45f),
                                                   loom::ShapeKind::SoftDot);
    glow->Rect()->SetAnchoredPosition({0, 140});
    glow->SetRaycastTarget(false);
    loom::Image* picture = loom::Widgets::CreateShape(card, "ComponentImage", {300, 300}, loom::Color::White());
    picture->Rect()->SetAnchoredPosition({0, 140});
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);

    loom::Text* word = loom::Widgets::CreateText(card, "Word", "", 84, {760, 120}, palette.foreground,
                                                 loom::TextAnchor::MiddleCenter, true);
    word->SetAutoSize(true, 40);
    word->SetRaycastTarget(false);
    word->Rect()->SetAnchoredPosition({0, -110});

    // The share offer: a pill with the share symbol and "+N" coins, its time bar below.
    loom::Image* share = loom::Widgets::CreateShape(card, "ShareButton", {390, 116}, palette.positive,
                                                    loom::ShapeKind::RoundedRectangle, 58);
    share->Rect()->SetAnchoredPosition({0, -250});
    ShareIcon(&share->Owner(), loom::Color::White());
    loom::Text* coinsText = loom::Widgets::CreateText(&share->Owner(), "ShareCoins", "+0", loom::Theme::kTextTitle, {170, 100},
                                                      loom::Color::White(), loom::TextAnchor::MiddleCenter, true);
    coinsText->Rect()->SetAnchoredPosition({4, 0});
    coinsText->SetRaycastTarget(false);
    loom::Image* coin = PopupKit::CoinIcon(&share->Owner(), "Coin", 62);
    coin->Rect()->SetAnchoredPosition({136, 0});
    // The time bar is a child of the pill, so it pops in, shrinks and disappears with it. The pill
    // reaches 58 below its centre and the bar starts at 78 (86 less half its height of 16), which
    // leaves a gap of 20.
    loom::Image* barBack = loom::Widgets::CreateShape(&share->Owner(), "ShareBarBack", {300, 16}, palette.muted.WithAlpha(0.35f),
                                                      loom::ShapeKind::RoundedRectangle, 8);
    barBack->Rect()->SetAnchoredPosition({0, -86});
    barBack->SetRaycastTarget(false);
    loom::Image* bar = loom::Widgets::CreateShape(&barBack->Owner(), "ShareBar", {300, 16}, palette.positive,
                                                  loom::ShapeKind::RoundedRectangle, 8);
    bar->Rect()->Stretch();
    // The filled type is what makes SetFillAmount visible: OnEnable sets it to 1 and the tween
    // takes it down to 0 without changing the rectangle.
    bar->SetType(loom::ImageType::Filled);
    bar->SetFillMethod(loom::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    bar->SetRaycastTarget(false);
    auto* shareButton = share->Owner().AddComponent<UIButton>();
    shareButton->SetTintTransition(false);
    shareButton->objectsToScale.emplace_back(share->Rect());
    share->Owner().SetActive(false);

    BigButtonAnimationController* ok = ScreenWidgets::BuildBigButton(card, LocalizedTerms::UI::OK(), 440);
    ok->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, -430});

    auto* colors = root->AddComponent<PopupColors>();
    colors->surfaces = {panel};
    colors->foregrounds = {title, word};
    colors->muted = {barBack};
    auto* animator = root->AddComponent<loom::Animator>();
    AddPopupStates(*animator, group);
    auto* popup = root->AddComponent<FoundComponentController>();
    popup->_shareButton = &share->Owner();
    popup->_shareBar = bar;
    popup->_componentImage = picture;
    popup->_wordText = word;
    popup->_shareCoinsText = coinsText;
    popup->_buttonAnimationController = ok;
    popup->_animator = animator;
    // The click listeners belong to the buttons, so they hold a handle and check it, and a click
    // after the popup is destroyed does nothing.
    auto self = loom::Handle<FoundComponentController>(popup);
    shareButton->OnClick().Add([self] {
        if (self) self->ShareButtonPressed();
    });
    if (loom::Button* okButton = ok->Owner().GetComponent<loom::Button>())
        okButton->OnClick().Add([self] {
            if (self) self->OkButtonPressed();
        });
    return popup;
}

// The fields are set before the activation because OnEnable reads foundedWord and image during it.
void FoundComponentController::Show(const std::string& word, int picture, std::function<void()> onClosed) {
    foundedWord = word;
    image = picture;
    onClosed_ = std::move(onClosed);
    // Activating an object that is already active would not run OnEnable again, and the old word
    // and picture would stay on screen.
    if (Owner().ActiveSelf()) Owner().SetActive(false);
    Owner().SetActive(true);
    if (!IsActiveAndEnabled()) {
        // Under an inactive parent it cannot show: the opener goes on at once.
        loom::Log::Warning("FoundComponent: not shown (under an inactive parent); its opener goes on");
        // The member is emptied before the call, so the callback runs once and may itself call
        // Show with a new callback without having that one wiped afterwards.
        if (std::function<void()> answer = std::exchange(onClosed_, nullptr)) answer();
    }
}

// Looked up afresh on each call from foundedWord, so the result follows the word last given to
// Show. It is also empty when the toolbox or the kitchen manager is not there.
std::string FoundComponentController::ComponentKey() const {
    Toolbox* toolbox = Toolbox::Instance();
    KitchenManager* kitchens = toolbox ? toolbox->kitchenManager.Get() : nullptr;
    return kitchens ? kitchens->GetComponentByKeyword(foundedWord) : std::string();
}

void FoundComponentController::Start() {
    std::string coins(1, '+');  // appended, not concatenated: the compiler warns falsely on "+" + text
    // Replaces the "+0" from Create: a reward of 20 reads "+20".
    coins += std::to_string(StatePersister::ShareReward());
    if (loom::Text* text = _shareCoinsText.Get()) text->SetText(std::move(coins));
}

// Runs on each showing and must undo whatever the last one left: the pill's scale, the bar's fill,
// the OK button's pose and a pending trigger. The animation listener is added only the first time,
// since a second one would handle each event twice, and before Play, so that Appear's event finds
// it.
void FoundComponentController::OnEnable() {
    if (!eventsBound_)
        if (loom::Animator* animator = _animator.Get()) {
            eventsBound_ = true;
            animator->EventRaised().Add([self = loom::Handle<FoundComponentController>(this)](const std::string& name) {
                if (self) self->OnAnimationEvent(name);
            });
        }
    _canShare = true;
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayPopupSound();
    if (loom::SceneObject* share = _shareButton.Get()) {
        loom::Transform& t = share->GetTransform();
        // A shrink left over from HideShareButton would otherwise go on and switch off the pill
        // that is about to appear.
        loom::Tweens::KillTweensOf(&t);
        t.SetLocalScale({0, 0, 0});
        share->SetActive(true);
        // The pill waits 1 s and grows for 0.4 s, so it reaches full size at 1.4 s, exactly when
        // kShareBarDelay lets the bar start. Change the three constants together.
        loom::Tw::Scale(&t, 1, kShareButtonScaleTime).SetDelay(kShareButtonDelay).SetEase(loom::Ease::OutBack);
    }
    if (shareBarTween_) shareBarTween_->Kill();
    shareBarTween_.reset();
    auto self = loom::Handle<FoundComponentController>(this);
    // Ends the offer when the time is up. With a TimeX2 of 10 s that is 11.4 s after the popup
    // opened.
    auto runOut = [self] {
        if (!self) return;
        self->_canShare = false;
        self->HideShareButton();
    };
    if (loom::Image* bar = _shareBar.Get()) {
        loom::Tweens::KillTweensOf(bar);
        bar->SetFillAmount(1);
        shareBarTween_ = loom::Tw::Fill(bar, 0, StatePersister::TimeX2())
                             .SetDelay(kShareBarDelay)
                             .SetEase(loom::Ease::Linear)
                             .OnComplete(runOut)
                             .Ref();
    } else {
        // Without a bar image there is no fill to tween, so a plain delayed call of the same total
        // length ends the offer at the same moment.
        shareBarTween_ = loom::Tw::BelongTo(loom::Tweens::DelayedCall(kShareBarDelay + StatePersister::TimeX2(), runOut), &Owner()).Ref();
    }
    // Only the sign of image matters here: from 0 up the picture is chosen by the key of
    // foundedWord, and below 0 the word is not looked up at all.
    if (loom::Image* picture = _componentImage.Get()) picture->SetSprite(ComponentPictures::Picture(image < 0 ? "" : ComponentKey()));
    if (loom::Text* word = _wordText.Get()) word->SetText(foundedWord);
    if (BigButtonAnimationController* ok = _buttonAnimationController.Get()) {
        // Puts the OK button back to the first frame of its opening clip, ready for
        // AnimateOKButtonAppear to play it 0.3 s into Appear.
        if (auto* player = ok->Owner().GetComponent<loom::ClipPlayer>()) player->ResetToStart(BigButtonAnimationController::kOpenAnimation);
        ok->opened = false;
    }
    if (loom::Animator* animator = _animator.Get()) {
        // A trigger still set from an earlier close would take the "*" transition and send the
        // popup straight to Disappear.
        animator->ResetTrigger(kDisappearTrigger);
        animator->Play(kAppearState);
    }
}

// Stops the clock with the popup, so runOut does not fire while it is hidden. The next OnEnable
// starts a full bar again.
void FoundComponentController::OnDisable() {
    if (shareBarTween_) shareBarTween_->Kill();
    shareBarTween_.reset();
}

// The strings must equal the event names given to the clips in AddPopupStates; other names are
// ignored.
void FoundComponentController::OnAnimationEvent(const std::string& name) {
    if (name == "AnimateOKButtonAppear") AnimateOKButtonAppear();
    else if (name == "CloseAnimationFinished") CloseAnimationFinished();
}

void FoundComponentController::AnimateOKButtonAppear() {
    // OK may have been pressed before Appear reached 0.3 s; the button must not open again during
    // the close.
    if (_closing) return;
    if (BigButtonAnimationController* ok = _buttonAnimationController.Get()) ok->OpenWithAnimation(nullptr, true, 1);
}

void FoundComponentController::ShareButtonPressed() {
    // _canShare stays true when a share begins, so after a failed one the player can try again for
    // as long as the bar lasts.
    if (!_canShare) return;
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayButtonSound();
    const std::string text = Localization::ReplaceParameter(LocalizedTerms::ShareComponent(), "COINS",
                                                            std::to_string(StatePersister::ShareReward()));
    StatePersister* sp = PopupKit::Sp();
    if (!sp) return;
    sp->Share(text, [self = loom::Handle<FoundComponentController>(this)](bool success) {
        if (self) self->OnShareFinished(success);
    });
}

void FoundComponentController::OnShareFinished(bool success) {
    if (!success) return;
    loom::Log::Debug("FoundComponent: Finished sharing");
    const loom::Text* coins = _shareCoinsText.Get();
    const loom::Vec3 from = coins ? coins->GetTransform().Position() : GetTransform().Position();
    PopupKit::RewardCoins(StatePersister::ShareReward(), from, 1, 0.5f);
    // Stopped by hand because the offer ends here: otherwise the tween would go on writing the
    // fill just set to 0 and call runOut later.
    if (shareBarTween_) shareBarTween_->Kill();
    shareBarTween_.reset();
    if (loom::Image* bar = _shareBar.Get()) bar->SetFillAmount(0);
    _canShare = false;
    HideShareButton();
}

void FoundComponentController::OkButtonPressed() {
    if (_closing) return;  // the big button is already closing
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayButtonSound();
    _canShare = false;
    // Set before the trigger and before the direct call below, because CloseAnimationFinished
    // returns at once without it.
    _closing = true;
    HideShareButton();
    if (BigButtonAnimationController* ok = _buttonAnimationController.Get()) ok->CloseWithAnimation(nullptr, true, 1);
    if (loom::Animator* animator = _animator.Get()) animator->SetTrigger(kDisappearTrigger);
    else CloseAnimationFinished();
}

void FoundComponentController::HideShareButton() {
    loom::SceneObject* share = _shareButton.Get();
    if (!share) return;
    loom::Transform& t = share->GetTransform();
    // Also cancels a pop-in still waiting out its delay: with OK pressed at 0.5 s, the pill would
    // otherwise grow back at 1 s. After OK this 0.4 s shrink can outlast the 0.3 s Disappear clip,
    // which is why OnEnable kills leftover tweens too.
    loom::Tweens::KillTweensOf(&t);
    loom::Tw::Scale(&t, 0, kShareButtonScaleTime).SetEase(loom::Ease::InBack).OnComplete([h = loom::Handle<loom::SceneObject>(share)] {
        if (h) h->SetActive(false);
    });
}

void FoundComponentController::CloseAnimationFinished() {
    if (!_closing) return;
    _closing = false;
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayPopdownSound();
    // The popup is off and _closing cleared before the callback runs, so an opener that calls Show
    // from inside it starts from a closed popup.
    Owner().SetActive(false);
    if (std::function<void()> answer = std::exchange(onClosed_, nullptr)) answer();
}
