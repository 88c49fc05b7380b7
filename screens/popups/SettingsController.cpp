/*
 * Connects the settings popup's buttons to the state object and draws the state back into flags,
 * switches, bell and captions. Opening reads the saved values and remembers the starting language;
 * a press writes the new value first and then refreshes the pictures from it. Closing sets
 * _closing, hands a changed language to LanguageSwitch, shrinks the popup and ends in EndHide,
 * which may create the reset confirmation and then deactivates the popup. The pictures must be
 * taken before the flag and switches are drawn.
 */
#include "screens/popups/SettingsController.h"

#include <algorithm>
#include <optional>

#include "core/contracts/privacy/IPrivacyWindow.h"
#include "core/startup/Services.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/WordText.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/UIButton.h"
#include "screens/popups/LanguageSwitch.h"
#include "screens/popups/SettingsPictures.h"

namespace {

using Scheme = TvConstants::ColorSchemeSetting;

SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

void ButtonSound() {
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
}

// Returns a reference, so the empty sprite is static and outlives the call. An index outside the
// list gives that empty sprite, which SetSprite ignores, leaving the image as it was.
const loom::SpritePtr& SpriteAt(const std::vector<loom::SpritePtr>& sprites, int index) {
    static const loom::SpritePtr none;
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<std::size_t>(index)] : none;
}

void SetSprite(const loom::Handle<loom::Image>& image, const loom::SpritePtr& sprite) {
    if (loom::Image* i = image.Get(); i && sprite) i->SetSprite(sprite);
}

}  // namespace

SettingsController::~SettingsController() = default;

// With Auto stored and the light look shown, the first press gives Dark, the second Light and the
// third Auto. The stored setting is ignored on the first press, so that press changes the look
// even from Auto.
SettingsController::ColorSchemeSetting SettingsController::NextColorScheme(ColorSchemeSetting setting, bool firstPress,
                                                                           bool lightShown) {
    if (firstPress) return lightShown ? Scheme::Dark : Scheme::Light;
    switch (setting) {
        case Scheme::Light: return Scheme::Auto;
        case Scheme::Auto: return Scheme::Dark;
        case Scheme::Dark: return Scheme::Light;
    }
    return Scheme::Auto;
}

void SettingsController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
}

// Looks the state object up again when Awake found no toolbox. The result can still be null, so
// callers test it.
StatePersister* SettingsController::Sp() {
    if (!_sp)
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    return _sp.Get();
}

void SettingsController::TakePictures() {
    // Painted beside the boot on a thread of their own: taken at the first opening, not when the
    // start scene builds the popup.
    if (!_flags.empty()) return;
    const auto& switches = SettingsPictures::Switches();
    _switchersSprites.assign(switches.begin(), switches.end());
    _notificationOnSprite = SettingsPictures::BellOn();
    _notificationOffSprite = SettingsPictures::BellOff();
    // A filled _flags is what makes later openings return early.
    const auto& flags = SettingsPictures::Flags();
    _flags.assign(flags.begin(), flags.end());
}

void SettingsController::OnEnable() {
    TakePictures();
    // The previous close left the scale at kClosedScale.
    GetTransform().SetLocalScale({1, 1, 1});
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    _closing = false;
    if (UIButton* close = _closeButton.Get()) close->SetInteractable(true);
    const StatePersister* sp = Sp();
    // Both indices start equal; Hide compares them to see whether the language was changed during
    // this opening.
    _currentLanguageIndex = _languageIndexAtStart = sp ? sp->LanguageIndex() : 0;
    UpdateArrows();
    RefreshSwitchers();
    // The next press of the colour switch counts as the first one again.
    _firstTimeLightSwitched = false;
    if (loom::SceneObject* privacy = _termsPrivacyButton.Get()) {
        const auto window = PrivacyWindow();
        const bool shown = window && window->IsCmpAvailableForUser();
        privacy->SetActive(shown);
        if (loom::RectTransform* reset = _resetButton.Get())
            reset->SetAnchoredPosition({reset->AnchoredPosition().x, shown ? _resetButtonY : _resetButtonYWithoutPrivacy});
    }
    ShowFlag();
    RefreshTexts();
    // The mode caption stays invisible until the colour switch is pressed.
    if (loom::Text* caption = _helpik.Get()) caption->SetAlpha(0);
    if (!bellSet_) {
        bellSet_ = true;
        UpdateBell();
    }
}

std::shared_ptr<Modules::General::Abstraction::IPrivacyWindow> SettingsController::PrivacyWindow() const {
    if (privacyWindow) return privacyWindow();
    return Modules::General::Services::GetService<Modules::General::Abstraction::IPrivacyWindow>();
}

// ---- Language ---------------------------------------------------------------------------------

void SettingsController::UpdateArrows() {
    // The arrows do not wrap round: index 0 hides the left one and _maxLanguages - 1 hides the
    // right one.
    if (UIButton* left = _leftButton.Get()) left->Owner().SetActive(_currentLanguageIndex > 0);
    if (UIButton* right = _rightButton.Get()) right->Owner().SetActive(_currentLanguageIndex < _maxLanguages - 1);
}

void SettingsController::ShowFlag() {
    SetSprite(_flag, SpriteAt(_flags, _currentLanguageIndex));
    if (loom::Text* name = _languageName.Get()) {
        // The language's own name, from its own table.
        LocalizationOptions options;
        // The index doubles as the language's enum value, so _flags and Languages must keep the
        // same order.
        options.overrideLanguage = static_cast<Languages>(_currentLanguageIndex);
        name->SetText(Localization::GetTranslation("Flag", options));
    }
}

void SettingsController::RefreshTexts() {
    // Passed on to ToUpper because upper case differs between languages, as with the Turkish
    // dotted i.
    const Languages language = StatePersister::PlayerLanguage();
    for (const TermText& caption : _termTexts) {
        loom::Text* text = caption.text.Get();
        const std::optional<std::string> translation = Localization::TryGetTranslation(caption.term);
        // A missing or empty translation leaves the caption with its former text.
        if (!text || !translation || translation->empty()) continue;
        text->SetText(caption.upper ? WordText::ToUpper(*translation, language) : *translation);
    }
}

void SettingsController::StepLanguage(int step) {
    ButtonSound();
    if (_closing) return;
    // A step beyond either end is clamped back to the current index and stops at the next line, so
    // the state object is not told of a change that did not happen.
    const int next = std::clamp(_currentLanguageIndex + step, 0, _maxLanguages - 1);
    if (next == _currentLanguageIndex) return;
    _currentLanguageIndex = next;
    // Comes before the redraw, because RefreshTexts asks the state object for the player's
    // language.
    if (StatePersister* sp = Sp()) sp->ChangeLanguageTo(static_cast<Languages>(next));
    ShowFlag();
    RefreshTexts();
    UpdateArrows();
}

void SettingsController::LeftButtonPressed() { StepLanguage(-1); }

void SettingsController::RightButtonPressed() { StepLanguage(1); }

// ---- Switches ---------------------------------------------------------------------------------

void SettingsController::RefreshSwitchers() {
    const StatePersister* sp = Sp();
    if (!sp) return;
    const Scheme setting = sp->ColorChemeSetting();
    // Positions in _switchersSprites: 0 and 1 are music on and off, 2 and 3 sound on and off, and
    // 4 to 6 the three colour settings.
    const int lightSprite = setting == Scheme::Light ? 4 : (setting == Scheme::Dark ? 5 : 6);
    SetSprite(_lightSwitcherImage, SpriteAt(_switchersSprites, lightSprite));
    SetSprite(_musicSwitcherImage, SpriteAt(_switchersSprites, sp->MusicEnabled() ? 0 : 1));
    SetSprite(_soundSwitcherImage, SpriteAt(_switchersSprites, sp->SoundEnabled() ? 2 : 3));
    for (const auto& handle : _switchersGO) {
        if (loom::SceneObject* o = handle.Get()) {
            // Switching the object off and on again restarts whatever its components do on
            // activation.
            o->SetActive(false);
            o->SetActive(true);
        }
    }
}

void SettingsController::UpdateBell() {
    const StatePersister* sp = Sp();
    SetSprite(_notificationLogo, sp && sp->NotificationsEnabledByUser() ? _notificationOnSprite : _notificationOffSprite);
}

void SettingsController::MusicSwitcherPressed() {
    ButtonSound();
    StatePersister* sp = Sp();
    if (!sp) return;
    const bool on = !sp->MusicEnabled();
    sp->SetMusicEnabled(on);
    if (SoundManager* sound = Sound()) {
        // The music of the scene shown: the menu's in the start scene, the play music in play.
        if (!on) sound->StopMusic();
        else if (sp->Session().gameState == TvConstants::GameState::StartScene) sound->PlayStartScreenMusic();
        else sound->PlayMainGameMusic();
    }
    RefreshSwitchers();
}

void SettingsController::SoundSwitcherPressed() {
    StatePersister* sp = Sp();
    if (!sp) return;
    sp->SetSoundEnabled(!sp->SoundEnabled());
    ButtonSound();  // heard only when sound is now on
    RefreshSwitchers();
}

void SettingsController::LightSwitcherPressed() {
    ButtonSound();
    StatePersister* sp = Sp();
    if (!sp) return;
    // Read before the flag is set, otherwise no press would count as the first.
    const bool firstPress = !_firstTimeLightSwitched;
    _firstTimeLightSwitched = true;
    const Scheme next = NextColorScheme(sp->ColorChemeSetting(), firstPress, ColorManager::CurrentScheme(sp) == Scheme::Light);
    sp->SetColorChemeSetting(next);  // every screen follows the scheme event
    RefreshSwitchers();
    ShowModeCaption(next);
}

void SettingsController::ShowModeCaption(ColorSchemeSetting setting) {
    loom::Text* caption = _helpik.Get();
    if (!caption) return;
    // A fade left from an earlier press would go on lowering the alpha of the new caption.
    if (captionFade_) captionFade_->Kill();
    captionFade_.reset();
    const auto palette = ColorManager::Palette();
    // Taken after the new setting is stored, so the text contrasts with the look now shown: the
    // light colour on dark, the dark one on light.
    const bool darkShown = ColorManager::CurrentScheme(Sp()) == Scheme::Dark;
    loom::Color color = darkShown ? palette.lightColor : palette.darkColor;
    // Undoes the fade of the previous caption.
    color.a = 1;
    caption->SetColor(color);
    const char* term = setting == Scheme::Light ? "UI/LightMode" : (setting == Scheme::Dark ? "UI/DarkMode" : "UI/AutoMode");
    caption->SetText(WordText::ToUpper(Localization::GetTranslation(term), StatePersister::PlayerLanguage()));
    // Held for 0.5 s and faded over another 0.5 s, so the caption is gone one second after the
    // press.
    captionFade_ = loom::Tw::Fade(caption, 0, kCaptionFade).SetDelay(kCaptionHold).Ref();
}

void SettingsController::NotificationsButtonPressed() {
    ButtonSound();
    StatePersister* sp = Sp();
    if (!sp) return;
    const bool on = !sp->NotificationsEnabledByUser();
    sp->SetNotificationsEnabledByUser(on);
    // The system is asked only when the switch goes on and its permission is lacking; switching
    // off needs no question.
    if (on && !StatePersister::NotificationsEnabledInSystem()) {
        // A refused permission turns the switch off again; the bell follows the answer.
        loom::Handle<SettingsController> self(this);
        sp->AskForNotificationsPermission([self](bool) {
            if (SettingsController* me = self.Get()) me->UpdateBell();
        });
    }
    // Shows the new value without waiting for the answer, which redraws the bell when it comes.
    UpdateBell();
}

void SettingsController::TermsButtonPressed() {
    ButtonSound();
    if (const auto window = PrivacyWindow()) window->ShowCmpWindowFromSettings();
}

// ---- Closing ----------------------------------------------------------------------------------

void SettingsController::BackButtonPressed() {
    if (_closing) return;
    ButtonSound();
    _closing = true;
    Hide();
}

void SettingsController::ResetProgressButtonPressed() {
    if (_closing) return;
    ButtonSound();
    _closing = true;
    // The confirmation waits for EndHide, so it appears once this popup has shrunk.
    _needToResetProgressPopup = true;
    Hide();
}

void SettingsController::Hide() {
    if (UIButton* close = _closeButton.Get()) close->SetInteractable(false);
    // Stepping away and back to the starting language counts as no change.
    if (_currentLanguageIndex != _languageIndexAtStart) {
        if (StatePersister* sp = Sp()) {
            // Works under the popup's parent, since the popup itself is deactivated when the
            // shrink ends. It receives the starting language because the state object already
            // holds the new one.
            LanguageSwitch::For(*sp)->Run(static_cast<Languages>(_languageIndexAtStart), Owner().Parent(),
                                          [] { OnLanguageChanged.Invoke(); });
        }
        // Keeps a repeated Hide from running the same switch twice.
        _languageIndexAtStart = _currentLanguageIndex;
    }
    if (SoundManager* sound = Sound()) sound->PlayPopdownSound();
    loom::Transform& t = GetTransform();
    loom::Tweens::KillTweensOf(&t);
    loom::Handle<SettingsController> self(this);
    loom::Tw::Scale(&t, kClosedScale, kCloseTime).SetEase(loom::Ease::InBack).OnComplete([self] {
        if (SettingsController* me = self.Get()) me->EndHide();
    });
}

void SettingsController::OnHideEnded() {
    if (_closing) EndHide();
}

void SettingsController::EndHide() {
    // Both the tween and OnHideEnded lead here; whichever comes second finds the popup inactive
    // and does nothing.
    if (!Owner().ActiveSelf()) return;
    if (_needToResetProgressPopup) {
        // Cleared so that a later plain close does not open the confirmation.
        _needToResetProgressPopup = false;
        // Created beside this popup, because a child of it would disappear with the deactivation
        // below.
        if (!loom::Templates::Instantiate(_resetProgressPopup, Owner().Parent()))
            loom::Log::Error("[Settings] No reset popup template \"" + _resetProgressPopup + "\"");
    }
    Owner().SetActive(false);
}
