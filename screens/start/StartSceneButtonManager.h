#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/content/TvConstants.h"
#include "screens/main/MainButtonController.h"

namespace loom {
class Animator;
class Canvas;
class RectTransform;
class SceneObject;
class Text;
}  // namespace loom
class DailyViewController;
class StartPage;
class StatePersister;

// The start scene's controller. It holds the four pages (Daily, Missions, Home, Kitchen) side by side
// in a horizontal pager with a tab bar at the bottom; runs the start routine each time the scene opens
// (the daily bonus, the first page, uncovering the screen, the missions check, the music, the daily
// coin reward, the kitchen tutorial's next step); keeps the countdown to the next daily puzzle on the
// Daily tab; routes presses of the shared main button; and sends the player into the play scene.
//
// The pages of other parts of the game are reached through the small hooks below, which the scene's
// builder fills; every hook may be left empty.
class StartSceneButtonManager : public loom::Component {
public:
    using Page = TvConstants::StartSceneViewState;

    static constexpr int kPages = 4;
    static constexpr int kSecondsPerDay = 86400;
    static constexpr float kBonusUncoverTime = 0.1f;
    static constexpr float kUncoverTime = 2.0f;
    static constexpr float kButtonDelay = 0.6f;
    static constexpr float kHideTime = 0.5f;
    static constexpr float kMusicDelay = 2.0f;
    static constexpr const char* kRightAppear = "RightAppear";
    static constexpr const char* kLeftAppear = "LeftAppear";
    static constexpr const char* kTimeCheckingError = "StartSceneButtonManager: Time checking error";

    ~StartSceneButtonManager() override;

    // ---- Scene references ----------------------------------------------------------------------
    std::vector<loom::Handle<loom::RectTransform>> _viewsRT;  // one per page, in page order
    std::vector<loom::Handle<loom::Text>> _bottomPanelText;   // the tab labels, in page order
    std::vector<loom::Handle<loom::Animator>> _viewAnimators; // the pages' appearance animators
    loom::Handle<loom::RectTransform> _bottomPanel;           // the highlight under the selected tab
    float _moveTime = 0.35f;
    loom::Handle<loom::Text> _dailyTimerOnButtonText;
    loom::Handle<loom::SceneObject> _dailyKlichnik;
    loom::Handle<loom::SceneObject> _kitchenKlichnik;
    loom::Handle<loom::Text> _coinsNumberText;
    loom::Handle<loom::SceneObject> _dailyBonusPopup;
    loom::Handle<loom::SceneObject> _logo;
    loom::Handle<loom::SceneObject> _bottomButtons;
    loom::Handle<loom::SceneObject> _popupContainer;
    loom::Handle<loom::Canvas> mainCanvas;
    loom::Handle<DailyViewController> _dailyViewController;
    loom::Handle<loom::SceneObject> _debugPanel;
    loom::Handle<loom::SceneObject> _menu;      // the side menu (activated by the menu button)
    loom::Handle<loom::SceneObject> _settings;  // the settings popup
    // The settings button: shown only when the scene has a settings popup to open.
    loom::Handle<loom::SceneObject> _settingsButton;

    // ---- Hooks into the pages and popups of other parts ----------------------------------------
    struct Hooks {
        std::function<void(Page)> setCaptionState;              // the caption above the pages
        std::function<void()> fillMissions;                     // the missions page's refresh
        std::function<void(int kitchen)> kitchenUpdateView;     // the kitchen page shows a kitchen
        std::function<bool()> kitchenIsCurrentOpened;           // the kitchen shown is open
        std::function<void()> kitchenUpdateMainButtonAppearance;
        std::function<void()> kitchenUpdateKlichnik;
        // The help popup made inside the container, set up with the canvas and its first page.
        std::function<void(loom::SceneObject* container, loom::Canvas* canvas, int startPage)> showHelp;
        // The daily coin reward popup made inside the container, which calls `onClosed` once when it
        // has gone; false when none could be made (then `onClosed` was not called).
        std::function<bool(loom::SceneObject* container, int rewardValue, std::function<void()> onClosed)> showDiamondReward;
        // The video reward popup made inside the container.
        std::function<void(loom::SceneObject* container)> showVideoReward;
    } hooks;

    // ---- Binding, by the scene's builders --------------------------------------------------------
    // The pager: the registered pages in tab order, each page's view (moved by its anchored x) and the
    // animator that slides its content in (may be null).
    struct PagerRefs {
        std::vector<std::unique_ptr<StartPage>> pages;
        std::vector<loom::RectTransform*> views;
        std::vector<loom::Animator*> animators;
    };
    void BindPager(PagerRefs refs);
    // The tab bar: the highlight under the selected tab, the bar itself and the tab labels in order.
    struct TabBarRefs {
        loom::RectTransform* highlight = nullptr;
        loom::SceneObject* bar = nullptr;
        std::vector<loom::Text*> labels;
    };
    void BindTabBar(const TabBarRefs& refs);
    // Where popups made at run time go, and the popups the scene builds up front.
    struct PopupRefs {
        loom::SceneObject* container = nullptr;
        loom::Canvas* canvas = nullptr;
        loom::SceneObject* menu = nullptr;
        loom::SceneObject* dailyBonus = nullptr;
        loom::SceneObject* settings = nullptr;
    };
    void BindPopups(const PopupRefs& refs);
    // The page in a slot (null when none is registered there).
    StartPage* PageAt(Page page) const;

    // ---- Rules, also used by tests --------------------------------------------------------------
    // The once-a-day bonus may open today (`today`: the local day of the year).
    static bool DailyBonusConditionsHold(const StatePersister& sp, int today);
    // Coins of the daily coin reward after `elapsedSeconds` since its stamp (-1: the clock is not ready).
    static int DailyCoinReward(int elapsedSeconds);
    // Whole seconds from `now` to the next local midnight, rounded to the nearest (a half to even).
    static int SecondsToNextLocalMidnight(std::chrono::system_clock::time_point now);

    // ---- Button handlers ------------------------------------------------------------------------
    void DailyButtonPressed();
    void MissionsButtonPressed();
    void HomeButtonPressed();
    void KitchenButtonPressed();
    void MenuButtonPressed();
    void SettingsButtonPressed();
    void HelpButtonPressed();
    void OnLinkSelection(const std::string& linkId, const std::string& linkText, int linkIndex);
    void OnTrippleTouchDetected();

    // ---- Operations -----------------------------------------------------------------------------
    void OnMainButtonPressed(MainButtonController::State state);
    // Opens the daily bonus popup; `onClosed` is called once when it has gone, at once when it cannot show.
    void ShowDailyBonus(std::function<void()> onClosed = nullptr);
    void ShowVideoRewardPopupIfAvailable();
    void UpdateCoinsNumber();
    void UpdateDailyTimerTextAndCells();
    void UpdateDailyState();
    void SwitchToViewState(Page page);
    // The screen changed its shape: the pages and the tab highlight take their places for the canvas's
    // new width (a slide under way ends at once).
    void Relayout();
    // Offers the daily coin reward when one is due; `onClosed` is called once when its popup has gone,
    // at once when there is nothing to offer or no popup could show.
    void ProcessDailyCoinReward(std::function<void()> onClosed = nullptr);
    void PlayButtonPressed();
    void DailyPlayButtonPressed();

    // ---- State ----------------------------------------------------------------------------------
    Page CurrentViewState() const { return _currentViewState; }
    bool IsFirstStart() const { return _isFirstStart; }
    bool DailyTimerActive() const { return _dailyTimerActive; }
    int DailyTimerRemainingTime() const { return _dailyTimerRemainingTime; }
    float ScreenWidth() const { return _screenWidth; }
    bool StartRoutineFinished() const { return startFinished_; }
    // The tab whose label the highlight sits under (-1 before the scene has started).
    int HighlightedTab() const { return highlightedTab_; }
    // The colour the selected tab's label fades to: the look's background colour, which reads on the
    // highlight (near white in the light look).
    static loom::Color SelectedLabelColor();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;  // the back key closes the help or the side menu; nothing quits on it
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    loom::Routine StartSceneRoutine();
    loom::Routine ActivateMainButtonLater(bool fromDaily);
    void ActivateMainButton(bool fromDaily);
    bool DailyCanPlay() const;
    loom::Routine DelayedMusic();
    loom::Routine DailyTimerRoutine();
    loom::Routine KitchenTutorialPlayStep();
    void Subscribe(bool on);
    void SwitchBottomPanelTo(int tab);
    // At once: the highlight behind `tab`, its label shown and the others clear.
    void ShowBottomPanelAt(int tab);
    void PutBottomPanelUnderItsTab();
    static int TabOf(Page page);
    void PlaceViews(Page shown);
    void MeasureScreenWidth();
    void TriggerAppearance(Page page, Page old);
    void OpenMainButton();
    void CloseMainButton();
    void ShowDiamondRewardPopup(int rewardValue, std::function<void()> onClosed);
    void GoToMainScene();
    void PlayButtonSound();
    void PlaySliderSound();
    bool KitchenTutorial() const;
    std::chrono::system_clock::time_point Now() const;
    loom::RectTransform* View(Page page) const;
    void OnLanguageChanged();
    void OnCoinsChanged() { UpdateCoinsNumber(); }
    void OnAdStarted();
    void OnAdFinished();

    StatePersister* _sp = nullptr;
    float _screenWidth = 1080;
    Page _currentViewState = Page::Undefined;
    bool _isFirstStart = true;
    bool _dailyTimerActive = false;
    int _dailyTimerRemainingTime = 0;
    std::chrono::system_clock::time_point dailyTimerTarget_{};
    bool subscribed_ = false;
    bool startFinished_ = false;
    bool leaving_ = false;
    int highlightedTab_ = -1;
    std::vector<std::unique_ptr<StartPage>> pages_;  // in tab order
};
