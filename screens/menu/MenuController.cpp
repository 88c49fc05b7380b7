/*
 * Runs the side menu's life from activation to deactivation. Enabling the object sizes the stripe,
 * subscribes to scheme changes and plays the show state; Hide only sets a trigger, and the object
 * is switched off when the animator reports the end of the slide. The hiding_ flag covers the time
 * between, so repeated presses don't start a second hide.
 */
#include "screens/menu/MenuController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"

namespace {

// Null when there is no toolbox or no sound manager; callers then carry on silently.
SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

}  // namespace

MenuController::~MenuController() { Subscribe(false); }

void MenuController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
}

void MenuController::Subscribe(bool on) {
    // Makes repeated calls harmless: OnDisable and then the destructor remove the listener once.
    // The event is static and is given this object's address, so it must not stay registered past
    // destruction.
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) StatePersister::OnNeedToChangeColorScheme.Add({this, &MenuController::OnSchemeEvent});
    else StatePersister::OnNeedToChangeColorScheme.Remove({this, &MenuController::OnSchemeEvent});
}

void MenuController::OnEnable() {
    // Still true from the last time the menu was hidden; without the reset, Hide would return at
    // once on the second opening.
    hiding_ = false;
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    if (loom::Transform* stripe = bounceSprite.Get()) {
        float height = 1920;
        // Pixels divided by the scale factor give canvas units: 2400 pixels at 1.25 make 1920, a y
        // scale of 1.92. Without a usable canvas the reference height stands in.
        if (loom::Canvas* canvas = mainCanvas.Get(); canvas && canvas->ScaleFactor() > 0)
            height = canvas->PixelSize().y / canvas->ScaleFactor();
        stripe->SetLocalScale({2.2f, height / 1000.0f, 1.0f});
    }
    Subscribe(true);
    UpdateColor();
    if (loom::Animator* a = animator.Get()) {
        if (animatorToken_ == 0)
            animatorToken_ = a->EventRaised().Add([h = loom::Handle<MenuController>(this)](const std::string& name) {
                if (h) h->OnAnimatorEvent(name);
            });
        // A trigger left over from an earlier hide would send the menu straight out again, so it
        // is cleared before Show starts.
        a->ResetTrigger(kHideTrigger);
        a->Play("Show");
    }
}

void MenuController::OnDisable() {
    Subscribe(false);
    if (loom::Animator* a = animator.Get(); a && animatorToken_ != 0) a->EventRaised().Remove(animatorToken_);
    // Zero marks "not listening", which lets the next OnEnable add the listener again.
    animatorToken_ = 0;
}

void MenuController::OnAnimatorEvent(const std::string& name) {
    if (name == kHideEndedEvent) {
        OnHideEnded();
        return;
    }
    const std::string prefix = kMenuAnimEventPrefix;
    // "MenuAnim:open" becomes "open", the name of a clip on the background's player.
    if (name.rfind(prefix, 0) == 0) MenuAnim(name.substr(prefix.size()));
}

void MenuController::UpdateColor() {
    loom::Graphic* background = _menuBackground.Get();
    if (!background) return;
    const auto palette = ColorManager::Palette();
    loom::Color c = StatePersister::IsLightScheme() ? palette.lightColor : palette.darkColor;
    // The palette supplies the colour but the background keeps its present alpha.
    c.a = background->GetColor().a;
    background->SetColor(c);
}

void MenuController::Hide() {
    if (hiding_) return;
    hiding_ = true;
    if (SoundManager* sound = Sound()) sound->PlayPopdownSound();
    // Without an animator no end event would arrive, so the menu is switched off directly.
    if (loom::Animator* a = animator.Get()) a->SetTrigger(kHideTrigger);
    else OnHideEnded();
}

void MenuController::OnHideEnded() { Owner().SetActive(false); }

void MenuController::MenuAnim(const std::string& name) {
    if (loom::ClipPlayer* skeleton = _menuSkeleton.Get()) skeleton->Play(name, false);
}

void MenuController::BackButtonPressed() {
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    Hide();
}

void MenuController::ContactUsButtonPressed() {
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    SendEmail();
}

void MenuController::SendEmail() {
    const std::string url = "mailto:" + std::string(StatePersister::SupportEmail());
    if (!loom::Os::OpenUrl(url)) loom::Log::Warning("[Menu] Could not open the e-mail composer");
}

void MenuController::SettingsButtonPressed() {
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    Hide();
    onShowSettings.Raise();
}

void MenuController::HowTosButtonPressed() {
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    // A second press during the slide must not create another popup.
    if (hiding_) return;
    HelpPopupBuilder::RegisterTemplate();
    // The popup goes under the menu's parent, because as a child it would vanish when the menu is
    // deactivated.
    if (auto* help = loom::Templates::Instantiate<HelpPopupController>(helpPopupTemplate, Owner().Parent()))
        help->Setup(mainCanvas.Get(), 0);
    Hide();
}
