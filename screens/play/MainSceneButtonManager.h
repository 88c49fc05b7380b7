#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/play/PlayScreen.h"
#include "screens/help/HelpPopupBuilder.h"

class StatePersister;
class SoundManager;
class MainGameManager;
class WinPopupController;
class ExtraPopupController;
class ShowMessagePopupController;
class TutorialMessagePopupController;
namespace loom {
class Canvas;
}  // namespace loom

// The play scene's buttons, counters and popups around the letter circle and the grid: the start
// sequence, the level caption, the coin counter, the hint and super-hint badges and prices, the
// shuffle button, the fader, the tutorial bounce of the game buttons, the back button with its
// badge, the menu, the found-component and first-time extra-word popups, the extra-words popup and
// the two buttons of the win popup.
// The button manager's scene references and its hooks into the top bar and the scene switcher,
// handed over in one MainSceneButtonManager::Bind.
struct MainSceneButtonManagerRefs {
    using Callback = PlayScreen::Callback;

    loom::Handle<MainGameManager> _mainGameManager;
    loom::Handle<WinPopupController> _winPopupController;
    loom::Handle<ExtraPopupController> _extraPopupController;
    loom::Handle<ShowMessagePopupController> _showMessagePopup;
    loom::Handle<loom::SceneObject> _foundComponentPopup;
    loom::Handle<loom::SceneObject> _firstTimeExtraPopup;
    loom::Handle<loom::SceneObject> _menu;
    loom::Handle<loom::SceneObject> _settingsController;
    loom::Handle<loom::SceneObject> _hintSuperPopup;
    // The tutorial's message, followed (and put away) when the super-hint picker opens under it.
    loom::Handle<TutorialMessagePopupController> _tutorialMessage;
    loom::Handle<loom::SceneObject> _kitchenBackButton;
    // Parent of the popups made from templates (the help popup, the video reward popup), and the
    // scene's canvas handed to the help popup.
    loom::Handle<loom::SceneObject> _popupsTopContainer;
    loom::Handle<loom::Canvas> _mainCanvas;
    // The top bar: its main state and its extra-words popup state (opening and closing actions).
    std::function<void()> setTopBarMainState;
    std::function<void(Callback open, Callback close)> setTopBarExtraWordsState;
    // Leaving for the start scene: the scene's fade-out, then the switch.
    std::function<void(Callback done)> hideScene;
    std::function<void()> switchToStartScene;
};

class MainSceneButtonManager : public loom::Component, public PlayScreen, public MainSceneButtonManagerRefs {
public:
    using Callback = PlayScreen::Callback;

    static constexpr float ANIMATION_TIME = 0.2f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kShowSceneTime = 0.2f;
    static constexpr float kShuffleLockTime = 2.0f;
    static constexpr float kBackBadgeCheckPeriod = 5.0f;

    // The scene references and hooks (MainSceneButtonManagerRefs).
    void Bind(const MainSceneButtonManagerRefs& refs) { static_cast<MainSceneButtonManagerRefs&>(*this) = refs; }

    std::string _videoRewardPopupTemplate = "VideoRewardPopup";
    static constexpr int kHelpStartPage = HelpPopupBuilder::kPageKitchen;  // ingredients are found in play

    // The play screen's operations these buttons forward to (shuffle the letters, open one hinted
    // letter and call back whether it could, open the picked super-hint cells).
    std::function<void()> shuffleBones;
    std::function<void(std::function<void(bool)>)> openHint;
    std::function<void()> openSuperHints;
    // Whether missions are newly solved or a kitchen is ready (the back badge's reasons); unset, the
    // missions and kitchen models answer.
    std::function<bool()> backBadgeReason;

    // Called by the play screen.
    void UpdateLevelNumberText() override;
    void UpdateCoins();  // also on every change of the balance
    void UpdateHintsNumberAndCosts() override;
    // After `delay`, fades the fader to full opacity (FaderOff: transparency) in 0.5 s, then calls back.
    void FaderOn(float delay, Callback callback = nullptr) override;
    void FaderOff(float delay, Callback callback = nullptr) override;
    void HideMenuIfOpen() override;
    void ShowFoundComponentPopup(const std::string& word, int picture, Callback onClosed) override;
    void ForceEnableKlichnik() override;
    void ShowFirstTimeExtraPopup(const std::string& word) override;
    void StartTutorialAnimatingGameButtons() override;
    void StopTutorialAnimatingGameButtons() override;
    void ShowMessage(const std::string& text) override;
    void HideMessageNow() override;
    void SetWinPopupKind(bool daily) override;
    void OpenWinPopup(bool daily) override;
    void BindPlayActions(std::function<void()> shuffle, std::function<void(std::function<void(bool)>)> hint,
                         std::function<void()> superHints) override;

    // Buttons.
    void Shuffle();
    void HintButtonPressed();
    void HintSuperButtonPressed();
    void ConfirmHintSuper();
    void BackButtonPressed();
    // The back key: closes what is open over the play screen (help, side menu, extra words, the
    // super-hint picker, the first-extra-word note), else acts as the back button.
    void BackKeyPressed();
    void AskButtonPressed();
    void MenuButtonPressed();
    void SettingsButtonPressed();
    void HelpButtonPressed();
    void ExtraboxButtonPressed();
    void ExtraboxFirstTimeButtonPressed();
    void NextButtonOnWinPopupPressed();
    void OKButtonOnWinPopupPressed();
    void OnLevelStarted();

    void SwitchToStartScene();
    void UpdateLayout() {}
    void CheckBackButtonClichnik();
    // Opens the video reward popup when a rewarded video can be shown (not in a promotional build).
    void ShowVideoRewardPopupIfAvailable();

    const std::string& LevelCaption() const { return levelCaption_; }
    bool LevelCaptionShown() const { return levelCaptionShown_; }
    const std::string& CoinsText() const { return coinsText_; }
    float FaderAlpha() const { return faderAlpha_; }
    bool KitchenButtonShown() const { return kitchenButton_; }
    const std::string& FoundComponentWord() const { return foundWord_; }
    int FoundComponentPicture() const { return foundPicture_; }
    const std::string& FirstTimeExtraWord() const { return extraWord_; }
    int HintsBadge() const { return hintsBadge_; }
    int SpecialHintsBadge() const { return specialHintsBadge_; }
    const std::string& HintsNumberText() const { return hintsText_; }
    const std::string& HintsSuperNumberText() const { return hintsSuperText_; }
    bool HintsBadgeShown() const { return hintsBadgeShown_; }
    bool HintsSuperBadgeShown() const { return hintsSuperBadgeShown_; }
    // The price labels (with the offer factors), and the price texts: empty while the matching badge
    // shows a count.
    const std::string& HintsCostText() const { return hintsCostText_; }
    const std::string& HintsSuperCostText() const { return hintsSuperCostText_; }
    std::string HintPriceText() const { return hintsBadgeShown_ ? std::string() : hintsCostText_; }
    std::string SuperHintPriceText() const { return hintsSuperBadgeShown_ ? std::string() : hintsSuperCostText_; }
    bool HintsPriceShown() const { return !hintsBadgeShown_; }
    bool HintsSuperPriceShown() const { return !hintsSuperBadgeShown_; }
    bool ShuffleInteractable() const { return shuffleInteractable_; }
    bool AnimatingHint() const { return _animatingHint; }
    bool TutorialBounceRunning() const { return static_cast<bool>(bounce_); }
    float ButtonsScale() const { return buttonsScale_; }

protected:
    void Start() override;
    void Update() override;  // the back key, and a back press held while the next level builds
    void OnApplicationPause(bool paused) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnCoinsChanged(int balance, int change);
    StatePersister* Sp() const;
    SoundManager* Sm() const;
    bool WaitingTurn() const;
    loom::Routine Fade(float delay, float to, Callback callback);
    loom::Routine After(float seconds, Callback action);
    loom::Routine BackBadgeChecks();
    loom::Routine Bounce();

    bool _hideWinPopupOnLevelStart = false;
    // A back press that came while the level was being built, done once the player's turn begins.
    bool backPending_ = false;
    bool _animatingHint = false;

    std::string levelCaption_;
    bool levelCaptionShown_ = true;
    std::string coinsText_;
    float faderAlpha_ = 0;
    bool kitchenButton_ = false;
    std::string foundWord_;
    int foundPicture_ = -1;
    std::string extraWord_;
    int hintsBadge_ = 0;
    int specialHintsBadge_ = 0;
    std::string hintsText_, hintsSuperText_, hintsCostText_, hintsSuperCostText_;
    bool hintsBadgeShown_ = false, hintsSuperBadgeShown_ = false;
    bool shuffleInteractable_ = true;
    float buttonsScale_ = 1;
    loom::Event<>::Token levelStartedToken_ = 0;
    loom::RoutineRef fade_;
    loom::RoutineRef bounce_;
};
