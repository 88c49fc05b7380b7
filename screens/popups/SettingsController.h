#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/system/Event.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"
#include "game/content/TvConstants.h"

namespace loom {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace loom
namespace Modules::General::Abstraction {
class IPrivacyWindow;
}
class StatePersister;
class UIButton;

// The settings popup of both scenes: the content language stepped with two arrows under its flag,
// music, sound, the colour scheme, notifications, the consent window and the way to reset all
// progress. Each arrow press makes its language current at once (the state object raises its language
// event); closing after a change hands the switch of the whole game to LanguageSwitch, which raises
// OnLanguageChanged once the new language's content is in place. Every switch is written at once.
class SettingsController : public loom::Component {
public:
    using Languages = TvConstants::Languages;
    using ColorSchemeSetting = TvConstants::ColorSchemeSetting;
    using PrivacyWindowSource = std::function<std::shared_ptr<Modules::General::Abstraction::IPrivacyWindow>()>;

    static constexpr float kCloseTime = 0.2f;
    static constexpr float kClosedScale = 0.9f;
    static constexpr float kCaptionHold = 0.5f;
    static constexpr float kCaptionFade = 0.5f;
    static constexpr const char* kResetPopupTemplate = "ResetProgressPopup";

    // Raised after a language change made here, once the game runs in the new language.
    static inline Modules::General::Event<void()> OnLanguageChanged;
    // Where the privacy button finds the consent window: the service layer's registered one unless set.
    static inline PrivacyWindowSource privacyWindow;

    // The colour setting a press of the colour switch writes: the first press since the popup opened
    // picks the look opposite to the one shown; every later one steps Light, Auto, Dark, Light.
    static ColorSchemeSetting NextColorScheme(ColorSchemeSetting setting, bool firstPress, bool lightShown);

    // Scene references.
    loom::Handle<UIButton> _leftButton;
    loom::Handle<UIButton> _rightButton;
    loom::Handle<UIButton> _closeButton;
    loom::Handle<loom::Text> _helpik;          // flashes the chosen colour mode
    loom::Handle<loom::Text> _languageName;    // the language's own name under its flag
    std::string _resetProgressPopup = kResetPopupTemplate;
    loom::Handle<loom::SceneObject> _termsPrivacyButton;
    // The reset button takes the privacy button's place while that one is hidden.
    loom::Handle<loom::RectTransform> _resetButton;
    float _resetButtonY = 0, _resetButtonYWithoutPrivacy = 0;
    loom::Handle<loom::Image> _musicSwitcherImage;
    loom::Handle<loom::Image> _soundSwitcherImage;
    loom::Handle<loom::Image> _lightSwitcherImage;
    std::vector<loom::Handle<loom::SceneObject>> _switchersGO;
    std::vector<loom::SpritePtr> _switchersSprites;  // music on/off, sound on/off, light, dark, auto
    loom::Handle<loom::Image> _notificationLogo;
    loom::SpritePtr _notificationOnSprite;
    loom::SpritePtr _notificationOffSprite;
    loom::Handle<loom::Image> _flag;
    std::vector<loom::SpritePtr> _flags;  // one per language, in the languages' order
    // Fills the picture lists above from the settings pictures when they are still empty.
    void TakePictures();
    // The popup's own captions, written again in each language the arrows step to.
    struct TermText {
        loom::Handle<loom::Text> text;
        std::string term;
        bool upper = false;
    };
    std::vector<TermText> _termTexts;

    ~SettingsController() override;

    void BackButtonPressed();
    void LeftButtonPressed();
    void RightButtonPressed();
    void MusicSwitcherPressed();
    void SoundSwitcherPressed();
    void LightSwitcherPressed();
    void NotificationsButtonPressed();
    void ResetProgressButtonPressed();
    void TermsButtonPressed();
    // The end of the closing animation.
    void OnHideEnded();

    int CurrentLanguageIndex() const { return _currentLanguageIndex; }
    int LanguageIndexAtStart() const { return _languageIndexAtStart; }
    bool IsClosing() const { return _closing; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Hide();
    void EndHide();
    void StepLanguage(int step);
    void UpdateArrows();
    void ShowFlag();
    void RefreshTexts();
    void RefreshSwitchers();
    void UpdateBell();
    void ShowModeCaption(ColorSchemeSetting setting);
    std::shared_ptr<Modules::General::Abstraction::IPrivacyWindow> PrivacyWindow() const;
    StatePersister* Sp();

    loom::Handle<StatePersister> _sp;
    int _maxLanguages = TvConstants::kLanguagesCount;
    int _currentLanguageIndex = 0;
    int _languageIndexAtStart = 0;
    bool _firstTimeLightSwitched = false;
    bool _closing = false;
    bool _needToResetProgressPopup = false;
    bool bellSet_ = false;
    loom::TweenPtr captionFade_;
};
