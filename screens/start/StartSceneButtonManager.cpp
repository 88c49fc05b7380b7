/*
 * Runs the start scene: it opens the first page, moves between pages, keeps the daily countdown
 * and takes the player into play. A start routine goes step by step through the daily bonus, the
 * first page, the uncovering of the screen and the coin reward, and waits for each to finish. Page
 * changes go through SwitchToViewState, which moves the views and the highlight and sets the top
 * bar, caption and main button. Bind calls deliver the scene's objects beforehand, and hooks reach
 * parts this class does not know. Most references are handles that are checked at each use.
 */
#include "screens/start/StartSceneButtonManager.h"

#include <cmath>
#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"
#include "game/services/TimeManager.h"
#include "game/state/MyDebug.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/TutorialLightController.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "game/views/ColorManager.h"
#include "screens/daily/DailyViewController.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/menu/MenuController.h"
#include "screens/missions/MissionsManager.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartPage.h"
#include "screens/boot/ScreensToolbox.h"
#include "engine/runtime/Clock.h"

using Page = TvConstants::StartSceneViewState;
using KitchenTutorialState = TvConstants::KitchenTutorialState;

namespace {

Toolbox* Tools() { return Toolbox::Instance(); }

SceneSwitcherController* Switcher() { return ScreensToolbox::Switcher(); }

void LogKitchenTutorial(KitchenTutorialState state) {
    MyDebug::Log(fmt::format("Tutorial kitchen: {}", TvConstants::KitchenTutorialStateName(state)));
}

TutorialLightController* TutorialLight() {
    Toolbox* toolbox = Tools();
    return toolbox ? toolbox->tutorialLightController.Get() : nullptr;
}

void ShowTutorialLightAt(loom::Transform* target, bool big) {
    TutorialLightController* light = TutorialLight();
    // The light is optional help: with no light or no target, nothing is shown and the tutorial
    // state still moves on.
    if (!light || !target) return;
    const loom::Vec3 p = target->Position();
    light->ShowAt({p.x, p.y}, big);
}

void HideTutorialLight() {
    MyDebug::Log("Hiding tutorial light");
    if (TutorialLightController* light = TutorialLight()) light->Hide();
}

// Whole seconds of a duration, rounded to the nearest (a half to the even neighbour).
int RoundSeconds(std::chrono::system_clock::duration d) {
    const double seconds = std::chrono::duration<double>(d).count();
    // For example 2.5 s gives 2 and 3.5 s gives 4 in the default rounding mode.
    return static_cast<int>(std::nearbyint(seconds));
}

std::chrono::system_clock::time_point NextLocalMidnight(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // mktime normalises the date, so 31 January becomes 32 January and then 1 February. The same
    // holds at the end of a year.
    local.tm_mday += 1;
    // Lets mktime work out whether summer time applies at that midnight. Keeping today's value
    // would be an hour off on nights when the clocks change.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    auto result = std::chrono::system_clock::from_time_t(midnight);
    // mktime returns -1 on failure, which is a moment in 1969 and so before now; this check
    // catches that case too. The result is therefore later than now, as the countdown requires.
    if (result <= now) result = now + std::chrono::hours(24);  // a clock the time zone cannot map
    return result;
}

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------------

bool StartSceneButtonManager::DailyBonusConditionsHold(const StatePersister& sp, int today) {
    // The days are compared for equality alone. The bonus is held back on the day of the first
    // start, until the tutorial is finished, during the kitchen tutorial, and once today's has
    // been claimed.
    return sp.DailyBonusLastDayClaimed() != today && sp.FirstStartDay() != today && sp.TutorialFinished() &&
           sp.Session().gameState != TvConstants::GameState::TutorialKitchen;
}

int StartSceneButtonManager::DailyCoinReward(int elapsedSeconds) {
    // Whole days count and the remainder is dropped: two and a half days pay for two.
    const int days = elapsedSeconds / kSecondsPerDay;  // -1 (clock not ready) gives 0 days
    return days <= 0 ? 0 : days * StatePersister::CoinsPerDay();
}

int StartSceneButtonManager::SecondsToNextLocalMidnight(std::chrono::system_clock::time_point now) {
    return RoundSeconds(NextLocalMidnight(now) - now);
}

loom::Color StartSceneButtonManager::SelectedLabelColor() {
    const auto palette = ColorManager::Palette();
    // The label lies on the highlight, which has the opposite colour: with the light scheme shown
    // the highlight is dark and the label light.
    return ColorManager::IsLightShown() ? palette.lightColor : palette.darkColor;
}

// ---- Life ----------------------------------------------------------------------------------------

StartSceneButtonManager::~StartSceneButtonManager() { Subscribe(false); }

void StartSceneButtonManager::Awake() {
    // The state object may not exist this early; the start routine looks for it again.
    if (Toolbox* toolbox = Tools()) _sp = toolbox->statePersister.Get();
    if (ColorManager* colors = ColorManager::instance.Get()) colors->UpdateColor();
    // Every scene starts taking touches; leaving the previous one switched them off.
    if (_sp) {
        _sp->UpdateEventSystem();
        _sp->SetTouchesEnabled(true);
    }
}

void StartSceneButtonManager::Start() {
    // The popup is bound during the build, before this runs, so its presence decides whether the
    // button is of use.
    if (loom::SceneObject* settings = _settingsButton.Get()) settings->SetActive(static_cast<bool>(_settings));
    StartRoutine(StartSceneRoutine());
}

void StartSceneButtonManager::OnEnable() { Subscribe(true); }

// The destructor and OnDestroy call this as well. The flag in Subscribe turns the repeated calls
// into no-ops, so the order in which they arrive does not matter.
void StartSceneButtonManager::OnDisable() { Subscribe(false); }

void StartSceneButtonManager::OnDestroy() { Subscribe(false); }

void StartSceneButtonManager::Subscribe(bool on) {
    // The events are static and outlive this object. The flag prevents double subscription, which
    // would run a handler twice, and makes unsubscribing repeatable.
    if (on == subscribed_) return;
    subscribed_ = on;
    using Self = StartSceneButtonManager;
    if (on) {
        StatePersister::OnLanguageChanged.Add({this, &Self::OnLanguageChanged});
        StatePersister::OnNeedToUpdateCoinsNumber.Add({this, &Self::OnCoinsChanged});
        MainButtonController::buttonEvents.Add({this, &Self::OnMainButtonPressed});
        Zv::ApplovinAdsManager::OnAdVideoStarted.Add({this, &Self::OnAdStarted});
        Zv::ApplovinAdsManager::OnAdVideoFinished.Add({this, &Self::OnAdFinished});
    } else {
        // Each Add above needs its matching Remove here with the same object and method, or the
        // event would keep a pointer to a dead manager.
        StatePersister::OnLanguageChanged.Remove({this, &Self::OnLanguageChanged});
        StatePersister::OnNeedToUpdateCoinsNumber.Remove({this, &Self::OnCoinsChanged});
        MainButtonController::buttonEvents.Remove({this, &Self::OnMainButtonPressed});
        Zv::ApplovinAdsManager::OnAdVideoStarted.Remove({this, &Self::OnAdStarted});
        Zv::ApplovinAdsManager::OnAdVideoFinished.Remove({this, &Self::OnAdFinished});
    }
}

void StartSceneButtonManager::OnLanguageChanged() {
    // Must come first: it brings canPlay up to date, and UpdateDailyState reads it to open or
    // close the main button.
    UpdateDailyTimerTextAndCells();
    UpdateDailyState();
}

void StartSceneButtonManager::OnAdStarted() {
    if (Toolbox* toolbox = Tools())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->StopMusic();
}

void StartSceneButtonManager::OnAdFinished() {
    if (Toolbox* toolbox = Tools())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayStartScreenMusic();
}

std::chrono::system_clock::time_point StartSceneButtonManager::Now() const {
    return loom::WallClock::Now();
}

bool StartSceneButtonManager::KitchenTutorial() const {
    // True implies that the state object exists. Callers rely on this and use _sp without another
    // check after a true result.
    return _sp && _sp->Session().gameState == TvConstants::GameState::TutorialKitchen;
}

void StartSceneButtonManager::PlayButtonSound() {
    if (Toolbox* toolbox = Tools())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayButtonSound();
}

void StartSceneButtonManager::PlaySliderSound() {
    if (Toolbox* toolbox = Tools())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlaySliderSound();
}

// ---- Start routine -------------------------------------------------------------------------------

loom::Routine StartSceneButtonManager::StartSceneRoutine() {
    // Second attempt, for the case that the toolbox had no state object yet when Awake ran.
    if (!_sp)
        if (Toolbox* toolbox = Tools()) _sp = toolbox->statePersister.Get();
    if (!_sp) {
        loom::Log::Error("StartSceneButtonManager: no state object, the start scene stays idle");
        co_return;
    }
    // The session outlives the scene, so the flag may still be set from the last visit. The logo
    // tiles wait for it and would otherwise pop in too early.
    _sp->Session().startPreloadCompleted = false;
    // Until the first page shows (behind the daily bonus too), the highlight already sits behind the
    // tab of the page the scene opens on.
    ShowBottomPanelAt(TabOf(_sp->Session().dailyWasOpened ? Page::Daily : Page::Home));
    co_await loom::WaitSeconds{1.0f};
    _sp->Session().playingDailyLevel = false;

    // The once-a-day bonus: the first page waits until its popup has gone.
    if (DailyBonusConditionsHold(*_sp, StatePersister::LocalDayOfYear(Now()))) {
        // If the screen is still covered, it has to be uncovered now: the popup waits for the
        // player, who could not see or close it.
        if (SceneSwitcherController* switcher = Switcher(); switcher && switcher->SceneHided())
            switcher->ShowScene(kBonusUncoverTime);
        // Shared between this routine and the popup's callback, so it stays valid even if one of
        // them ends before the other.
        auto bonusClosed = std::make_shared<bool>(false);
        ShowDailyBonus([bonusClosed] { *bonusClosed = true; });
        // (Awaitables holding a function are named first: the compiler mishandles such temporaries.)
        loom::WaitUntil bonusGone{[bonusClosed] { return *bonusClosed; }};
        co_await std::move(bonusGone);
    }

    // The first page.
    MeasureScreenWidth();
    // The page is filled in while the screen may still be covered, so the player does not see the
    // numbers change.
    UpdateCoinsNumber();
    UpdateDailyTimerTextAndCells();
    // Clears the label lit by the early highlight. The switch below fades out just the label of
    // the previous page, and at the first switch there is none, so two labels could stay lit.
    for (const auto& label : _bottomPanelText)
        if (loom::Text* t = label.Get()) t->SetColor({0, 0, 0, 0});
    // Read before the switch, because SwitchToViewState clears the session flag when it opens the
    // Daily page.
    const bool fromDaily = _sp->Session().dailyWasOpened;
    SwitchToViewState(fromDaily ? Page::Daily : Page::Home);
    // Lets the logo tiles start to pop in.
    _sp->Session().startPreloadCompleted = true;
    // A new player on level 1 with the tutorial unfinished gets no tab bar and so stays on the
    // first page.
    if (loom::SceneObject* bar = _bottomButtons.Get()) bar->SetActive(!(_sp->CurrentLevel() == 1 && !_sp->TutorialFinished()));

    // Uncovering.
    SceneSwitcherController* switcher = Switcher();
    if (switcher && switcher->SceneHided()) {
        // Runs beside the uncovering, so the button can arrive while the cover is still opening.
        StartRoutine(ActivateMainButtonLater(fromDaily));
        auto shown = std::make_shared<bool>(false);
        loom::Handle<SceneSwitcherController> handle(switcher);
        switcher->ShowScene(kUncoverTime, [shown] { *shown = true; });
        // Also ends when the switcher itself is gone, since its callback could then no longer come
        // and the start would hang here.
        loom::WaitUntil uncovered{[shown, handle] { return *shown || !handle; }};
        co_await std::move(uncovered);
    } else {
        ActivateMainButton(fromDaily);
    }

    if (loom::SceneObject* logo = _logo.Get()) logo->SetActive(true);
    if (MissionsManager* missions = ScreensToolbox::Missions()) missions->CheckMissionsForCompletition();
    StartRoutine(DelayedMusic());

    // The kitchen tutorial must not be interrupted by a popup. Otherwise the routine waits for the
    // player to close the reward; with nothing to pay the callback comes at once.
    if (!KitchenTutorial()) {
        auto rewardClosed = std::make_shared<bool>(false);
        ProcessDailyCoinReward([rewardClosed] { *rewardClosed = true; });
        loom::WaitUntil rewardGone{[rewardClosed] { return *rewardClosed; }};
        co_await std::move(rewardGone);
    }
    co_await loom::NextFrame{};

    // The player has come back from a level in the middle of the kitchen tutorial. After a short
    // pause the next step points at the kitchen tab.
    if (KitchenTutorial() && _sp->Session().kitchenTutorialState == KitchenTutorialState::ShowingBackButton) {
        co_await loom::WaitSeconds{0.3f};
        // The state changes even if the light cannot be shown, and it is what unlocks the kitchen
        // tab in KitchenButtonPressed.
        _sp->Session().kitchenTutorialState = KitchenTutorialState::ShowingKitchenButton;
        LogKitchenTutorial(_sp->Session().kitchenTutorialState);
        // The badge is a child of its tab, so its parent is the tab to light up.
        if (loom::SceneObject* badge = _kitchenKlichnik.Get())
            if (loom::SceneObject* tab = badge->Parent()) ShowTutorialLightAt(&tab->GetTransform(), false);
    }
    startFinished_ = true;
}

loom::Routine StartSceneButtonManager::ActivateMainButtonLater(bool fromDaily) {
    co_await loom::WaitSeconds{kButtonDelay};
    ActivateMainButton(fromDaily);
}

// Back on the Daily page with today's puzzle solved, the button takes its Daily state but stays
// closed: opening it would offer to play the solved puzzle again.
void StartSceneButtonManager::ActivateMainButton(bool fromDaily) {
    MainButtonController* button = MainButtonController::Instance();
    if (!button) return;
    // DailyCanPlay is also false when there is no daily view, so that case takes this branch as
    // well.
    if (fromDaily && !DailyCanPlay()) {
        if (_sp) _sp->SetMainButtonActivated(true);
        button->SetDailyState();
        return;
    }
    button->ActivateButton(fromDaily);
}

bool StartSceneButtonManager::DailyCanPlay() const {
    DailyViewController* daily = _dailyViewController.Get();
    return daily && daily->canPlay;
}

loom::Routine StartSceneButtonManager::DelayedMusic() {
    // Real time, so a changed or stopped game time does not hold the music back.
    co_await loom::WaitSecondsRealtime{kMusicDelay};
    if (Toolbox* toolbox = Tools())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayStartScreenMusic();
}

// ---- Daily coin reward ---------------------------------------------------------------------------

void StartSceneButtonManager::ProcessDailyCoinReward(std::function<void()> onClosed) {
    Zv::TimeManager* clock = Zv::TimeManager::Instance();
    const std::string_view key = TvConstants::kTMCheckSubcriptionLastTimeKey;
    int reward = 0;
    if (clock && _sp) {
        // With no stamp yet, the count starts now: the elapsed time is then about zero and the
        // first visit pays nothing.
        if (!clock->HasKey(key)) clock->ResetTimeStampForKey(key);
        reward = DailyCoinReward(clock->ElapsedTimeForKey(key));
    }
    // Covers a clock that is not there or not ready and a visit within the same day. The callback
    // still has to run, because the start routine waits for it.
    if (reward <= 0) {
        if (onClosed) onClosed();
        return;
    }
    ShowDiamondRewardPopup(reward, std::move(onClosed));
}

void StartSceneButtonManager::ShowDiamondRewardPopup(int rewardValue, std::function<void()> onClosed) {
    // The callback is passed as a copy, not moved, because it is needed again below if the hook
    // reports that no popup was made.
    if (hooks.showDiamondReward && hooks.showDiamondReward(_popupContainer.Get(), rewardValue, onClosed)) return;
    // Without the popup the reward stays stamped where it was and is offered on the next start.
    loom::Log::Warning(fmt::format("StartSceneButtonManager: no daily coin reward popup for {} coins", rewardValue));
    if (onClosed) onClosed();
}

// ---- Daily countdown -----------------------------------------------------------------------------

void StartSceneButtonManager::UpdateDailyTimerTextAndCells() {
    if (!_sp) return;
    // Brings the day number up to date first; the comparison below decides from it whether today's
    // puzzle is still open.
    _sp->CheckAndUpdateDailyPuzzleDayCounter();
    const auto now = Now();
    // Kept as a point in time, from which the timer routine works out what is left. A routine
    // already running picks up the new target at its next tick.
    dailyTimerTarget_ = NextLocalMidnight(now);
    _dailyTimerRemainingTime = RoundSeconds(dailyTimerTarget_ - now);

    DailyViewController* daily = _dailyViewController.Get();
    const int current = _sp->CurrentDailyPuzzleDayNumber();
    const int lastPassed = _sp->LastPassedDailyPuzzleNumber();
    loom::Text* timer = _dailyTimerOnButtonText.Get();
    // Today's puzzle is solved: the tab shows the time to the next one instead of the badge, and
    // the view is barred from play.
    if (current == lastPassed) {
        if (timer) timer->Owner().SetActive(true);
        if (IsActiveAndEnabled()) StartRoutine(DailyTimerRoutine());
        if (loom::SceneObject* badge = _dailyKlichnik.Get()) badge->SetActive(false);
        if (daily) daily->canPlay = false;
    } else if (lastPassed > current) {
        loom::Log::Warning(kTimeCheckingError);
        return;
    } else {
        if (timer) timer->Owner().SetActive(false);
        // The countdown runs in this case too, since it is what notices midnight and moves the
        // scene on to the next day.
        if (IsActiveAndEnabled()) StartRoutine(DailyTimerRoutine());
        if (daily) daily->canPlay = true;
        // The badge calls the player to the page, so it is pointless while that page is open.
        if (loom::SceneObject* badge = _dailyKlichnik.Get()) badge->SetActive(_currentViewState != Page::Daily);
    }
    if (timer) {
        const auto palette = ColorManager::Palette();
        timer->SetColor(_sp->GetCurrentColorScheme() == TvConstants::ColorSchemeSetting::Light ? palette.darkColor
                                                                                               : palette.lightColor);
    }
    if (daily) daily->UpdateCells();
}

// The remaining time is read from the clock on every tick, not counted down, so that it stays right
// after the game spent a while in the background (or the device clock was changed).
loom::Routine StartSceneButtonManager::DailyTimerRoutine() {
    // Each refresh tries to start this routine. The flag lets one run and makes the others end at
    // once.
    if (_dailyTimerActive) co_return;
    _dailyTimerActive = true;
    while (true) {
        _dailyTimerRemainingTime = RoundSeconds(dailyTimerTarget_ - Now());
        if (_dailyTimerRemainingTime <= 0) {
            // Has to be cleared before the refresh, which sets the next midnight and starts a new
            // routine; with the flag still set that one would stop immediately and the countdown
            // would end.
            _dailyTimerActive = false;
            UpdateDailyTimerTextAndCells();
            co_return;
        }
        if (loom::Text* timer = _dailyTimerOnButtonText.Get())
            timer->SetText(TvConstants::ConvertSecondsToString(_dailyTimerRemainingTime));
        if (DailyViewController* daily = _dailyViewController.Get()) daily->UpdateDateNumberAndTimer(_dailyTimerRemainingTime);
        co_await loom::WaitSeconds{1.0f};
    }
}

void StartSceneButtonManager::UpdateDailyState() {
    // Caption and main button are shared by the pages, so they may be changed just while Daily is
    // the page on screen.
    if (_currentViewState != Page::Daily) return;
    if (hooks.setCaptionState) hooks.setCaptionState(Page::Daily);
    MainButtonController* button = MainButtonController::Instance();
    if (!button) return;
    DailyViewController* daily = _dailyViewController.Get();
    if (daily && !daily->canPlay) button->MainButtonClose();
    else button->MainButtonOpen();
}

void StartSceneButtonManager::UpdateCoinsNumber() {
    loom::Text* text = _coinsNumberText.Get();
    if (!text || !_sp) return;
    text->SetText(std::to_string(_sp->AllCoins()));
    loom::RectTransform* rect = text->Rect();
    const loom::Vec2 preferred = text->PreferredSize();
    // The width follows the number, say from 999 to 1000, and the height is kept.
    rect->SetSizeDelta({preferred.x, rect->SizeDelta().y});
    if (loom::SceneObject* parent = text->Owner().Parent()) {
        if (loom::SceneObject* grandparent = parent->Parent())
            loom::LayoutRebuilder::ForceRebuildLayoutImmediate(grandparent->TransformAs<loom::RectTransform>());
        loom::LayoutRebuilder::ForceRebuildLayoutImmediate(parent->TransformAs<loom::RectTransform>());
    }
}

// ---- Pages ---------------------------------------------------------------------------------------

void StartSceneButtonManager::BindPager(PagerRefs refs) {
    // From here the manager owns the pages, while views and animators are held as handles to
    // objects that belong to the scene. A second call replaces the earlier set.
    pages_ = std::move(refs.pages);
    _viewsRT.clear();
    for (loom::RectTransform* view : refs.views) _viewsRT.emplace_back(view);
    _viewAnimators.clear();
    for (loom::Animator* animator : refs.animators) _viewAnimators.emplace_back(animator);
}

void StartSceneButtonManager::BindTabBar(const TabBarRefs& refs) {
    _bottomPanel = refs.highlight;
    _bottomButtons = refs.bar;
    _bottomPanelText.clear();
    // The position in this list is the tab number used for highlighting, so the labels have to
    // arrive in tab order.
    for (loom::Text* label : refs.labels) _bottomPanelText.emplace_back(label);
}

void StartSceneButtonManager::BindPopups(const PopupRefs& refs) {
    _popupContainer = refs.container;
    mainCanvas = refs.canvas;
    _menu = refs.menu;
    _dailyBonusPopup = refs.dailyBonus;
    _settings = refs.settings;
}

StartPage* StartSceneButtonManager::PageAt(Page page) const {
    for (const auto& p : pages_)
        if (p && p->Slot() == page) return p.get();
    return nullptr;
}

loom::RectTransform* StartSceneButtonManager::View(Page page) const {
    // View lists start at zero and page values at one. Anything outside the list, an undefined
    // page included, gives null.
    const int index = static_cast<int>(page) - 1;
    if (index < 0 || index >= static_cast<int>(_viewsRT.size())) return nullptr;
    return _viewsRT[static_cast<std::size_t>(index)].Get();
}

void StartSceneButtonManager::MeasureScreenWidth() {
    if (loom::Canvas* canvas = mainCanvas.Get()) {
        const float scale = canvas->ScaleFactor();
        // Converts pixels to canvas units: 2160 pixels at a scale of 2 make 1080. With no canvas
        // or a scale of zero the last width is kept, as dividing would give nonsense.
        if (scale > 0) _screenWidth = canvas->PixelSize().x / scale;
    }
}

void StartSceneButtonManager::Relayout() {
    MeasureScreenWidth();
    // Before the first page is open there is nothing to arrange. Later this also ends a slide in
    // progress and puts the views at their final places for the new width.
    if (_currentViewState != Page::Undefined) PlaceViews(_currentViewState);
    PutBottomPanelUnderItsTab();
}

int StartSceneButtonManager::TabOf(Page page) { return static_cast<int>(page) - 1; }

void StartSceneButtonManager::PutBottomPanelUnderItsTab() {
    loom::RectTransform* highlight = _bottomPanel.Get();
    if (!highlight || highlightedTab_ < 0 || highlightedTab_ >= static_cast<int>(_bottomPanelText.size())) return;
    if (loom::Text* label = _bottomPanelText[static_cast<std::size_t>(highlightedTab_)].Get()) {
        loom::Tweens::KillTweensOf(highlight);
        // The stopped animation may have left the highlight squeezed to a tenth of its width, so
        // full size is restored.
        highlight->SetLocalScale({1, 1, 1});
        loom::Vec3 p = highlight->Position();
        // World positions are used because label and highlight have different parents; their local
        // x values cannot be compared.
        p.x = label->GetTransform().Position().x;
        highlight->SetPosition(p);
    }
}

// Sets the highlight without animation and fully resets the label colours, whereas
// SwitchBottomPanelTo animates and leaves the old label to its caller.
void StartSceneButtonManager::ShowBottomPanelAt(int tab) {
    if (tab < 0 || tab >= static_cast<int>(_bottomPanelText.size())) return;
    highlightedTab_ = tab;
    PutBottomPanelUnderItsTab();
    for (int i = 0; i < static_cast<int>(_bottomPanelText.size()); ++i)
        if (loom::Text* label = _bottomPanelText[static_cast<std::size_t>(i)].Get()) {
            loom::Tweens::KillTweensOf(label);
            label->SetColor(i == tab ? SelectedLabelColor() : loom::Color{0, 0, 0, 0});
        }
}

void StartSceneButtonManager::PlaceViews(Page shown) {
    for (int i = 0; i < static_cast<int>(_viewsRT.size()); ++i) {
        loom::RectTransform* view = _viewsRT[static_cast<std::size_t>(i)].Get();
        if (!view) continue;
        // A slide still running would carry the view away from the place it is given here.
        loom::Tweens::KillTweensOf(view);
        const int page = i + 1;
        const int shownPage = static_cast<int>(shown);
        // With the second page shown, the first waits at minus one width and the third and fourth
        // at plus one width.
        const float x = page == shownPage ? 0 : (page < shownPage ? -_screenWidth : _screenWidth);
        view->SetAnchoredPosition({x, view->AnchoredPosition().y});
    }
}

void StartSceneButtonManager::TriggerAppearance(Page page, Page old) {
    // The first page of the scene appears in place, without a slide.
    if (old == Page::Undefined) return;
    const int index = static_cast<int>(page) - 1;
    if (index < 0 || index >= static_cast<int>(_viewAnimators.size())) return;
    if (loom::Animator* animator = _viewAnimators[static_cast<std::size_t>(index)].Get())
        animator->SetTrigger(static_cast<int>(page) > static_cast<int>(old) ? kRightAppear : kLeftAppear);
}

void StartSceneButtonManager::OpenMainButton() {
    MainButtonController* button = MainButtonController::Instance();
    if (!button) return;
    // A button already on screen is closed and opened again, so that it comes in anew for the
    // page; otherwise opening is enough.
    if (button->MainButtonOnScreen()) button->MainButtonCloseOpen();
    else button->MainButtonOpen();
}

void StartSceneButtonManager::CloseMainButton() {
    if (MainButtonController* button = MainButtonController::Instance()) button->MainButtonClose();
}

void StartSceneButtonManager::SwitchBottomPanelTo(int tab) {
    if (tab < 0 || tab >= static_cast<int>(_bottomPanelText.size())) return;
    highlightedTab_ = tab;
    loom::Text* label = _bottomPanelText[static_cast<std::size_t>(tab)].Get();
    loom::RectTransform* highlight = _bottomPanel.Get();
    if (highlight && label) {
        loom::Tweens::KillTweensOf(highlight);
        // Three steps of 0.1 s: the highlight shrinks to a tenth of its width, moves to the new
        // tab between 0.1 and 0.2 s, then widens until 0.3 s.
        loom::Tw::Scale(highlight, loom::Vec3{0.1f, 1, 1}, 0.1f);
        loom::Tw::MoveX(highlight, label->GetTransform().Position().x, 0.1f).SetDelay(0.1f).SetEase(loom::Ease::OutSine);
        loom::Tw::Scale(highlight, loom::Vec3{1, 1, 1}, 0.1f).SetDelay(0.2f).SetEase(loom::Ease::OutSine);
    }
    if (label) {
        loom::Tweens::KillTweensOf(label);
        // Waits until the highlight has arrived, because the label's colour is chosen to be read
        // on top of it.
        loom::Tw::ColorTo(label, SelectedLabelColor(), 0.1f).SetDelay(0.2f);
    }
}

void StartSceneButtonManager::SwitchToViewState(Page page) {
    // Comes before the checks, so a press on the tab of the open page is heard as well.
    PlaySliderSound();
    const Page old = _currentViewState;
    if (page == old || page == Page::Undefined) return;
    // The old page is told before the new one. During both calls _currentViewState still holds the
    // old page; it changes near the end of this method.
    if (StartPage* leaving = PageAt(old)) leaving->Hidden();
    if (StartPage* coming = PageAt(page)) coming->Shown();
    const int s = static_cast<int>(page);
    const int o = static_cast<int>(old);
    const float w = _screenWidth;

    // Return from the daily puzzle: the page is put in place without a slide. The flag is used up,
    // so later visits to the page slide as usual.
    if (page == Page::Daily && _sp && _sp->Session().dailyWasOpened) {
        _sp->Session().dailyWasOpened = false;
        SwitchBottomPanelTo(0);
        PlaceViews(Page::Daily);
    } else {
        SwitchBottomPanelTo(s - 1);
        if (old != Page::Undefined) {
            if (o - 1 < static_cast<int>(_bottomPanelText.size()))
                if (loom::Text* oldLabel = _bottomPanelText[static_cast<std::size_t>(o - 1)].Get()) {
                    loom::Tweens::KillTweensOf(oldLabel);
                    loom::Tw::ColorTo(oldLabel, loom::Color{0, 0, 0, 0}, 0.2f);
                }
            if (loom::RectTransform* oldView = View(old)) {
                loom::Tweens::KillTweensOf(oldView);
                // Old and new view move the same way. From Missions to Kitchen with a width of
                // 1080, Missions goes to -1080 while Kitchen comes from 1080 to 0.
                loom::Tw::AnchorPosX(oldView, o < s ? -w : w, _moveTime);
            }
            if (loom::RectTransform* newView = View(page)) {
                loom::Tweens::KillTweensOf(newView);
                // The waiting view can be on the wrong side. After a jump from Daily to Kitchen,
                // Missions still sits to the right, yet going back to it must bring it in from the
                // left.
                newView->SetAnchoredPosition({o < s ? w : -w, newView->AnchoredPosition().y});
                loom::Tw::AnchorPosX(newView, 0, _moveTime);
            }
        } else {
            PlaceViews(page);
        }
    }
    // On for the other pages; the Daily case below turns it off again, as that page shows the
    // countdown itself.
    if (loom::Text* timer = _dailyTimerOnButtonText.Get()) timer->SetEnabled(true);

    TopMenuBarController* bar = TopMenuBarController::Instance();
    MainButtonController* button = MainButtonController::Instance();
    const auto caption = [this](Page p) {
        if (hooks.setCaptionState) hooks.setCaptionState(p);
    };

    // Cases that leave the main button open store the page and return. The others break and reach
    // the shared end, which closes the button.
    switch (page) {
        case Page::Daily: {
            if (bar) bar->SetDailyState(_isFirstStart);
            if (button) button->SetDailyState();
            caption(Page::Daily);
            DailyViewController* daily = _dailyViewController.Get();
            if (daily) daily->UpdateCells();
            if (loom::Text* timer = _dailyTimerOnButtonText.Get()) timer->SetEnabled(false);
            UpdateDailyTimerTextAndCells();
            // Has to follow the refresh above: _currentViewState is not Daily yet, so the refresh
            // may just have switched the badge on.
            if (loom::SceneObject* badge = _dailyKlichnik.Get()) badge->SetActive(false);
            TriggerAppearance(page, old);
            // With today's puzzle solved there is nothing to play, so the shared end closes the
            // button.
            if (daily && !daily->canPlay) break;
            // On the first page of the scene the button is not opened here; the start routine does
            // that later through ActivateMainButton.
            if (old == Page::Home || !_isFirstStart) OpenMainButton();
            else _isFirstStart = false;
            if (button) button->MainButtonResetColor();
            _currentViewState = page;
            return;
        }
        case Page::Missions:
            if (bar) bar->SetMissionsState();
            if (button) button->SetMissionState();
            caption(Page::Missions);
            if (hooks.fillMissions) hooks.fillMissions();
            TriggerAppearance(page, old);
            break;
        case Page::Home:
            if (bar) bar->SetHomeState();
            if (button) button->SetHomeState();
            caption(Page::Home);
            TriggerAppearance(page, old);
            if (old == Page::Daily || !_isFirstStart) OpenMainButton();
            else _isFirstStart = false;
            if (button) button->MainButtonResetColor();
            _currentViewState = page;
            return;
        case Page::Kitchen: {
            if (bar) bar->SetKitchenState();
            caption(Page::Kitchen);
            if (button) button->SetKitchenState();
            int kitchen = -1;
            // A kitchen opened just before takes precedence and is used once, hence the reset to
            // -1. Without one the kitchen manager is asked, and -1 stays if there is no manager
            // either.
            if (_sp && _sp->Session().recentlyOpenedKitchen >= 0) {
                kitchen = _sp->Session().recentlyOpenedKitchen;
                _sp->Session().recentlyOpenedKitchen = -1;
            } else if (Toolbox* toolbox = Tools()) {
                if (KitchenManager* manager = toolbox->kitchenManager.Get()) kitchen = manager->CheckIfKitchenReady();
            }
            if (hooks.kitchenUpdateView) hooks.kitchenUpdateView(kitchen);
            TriggerAppearance(page, old);
            if (loom::SceneObject* badge = _kitchenKlichnik.Get()) badge->SetActive(false);
            // The main button is of use here just when the hook reports the shown kitchen as
            // opened; otherwise the shared end closes it.
            if (hooks.kitchenIsCurrentOpened && hooks.kitchenIsCurrentOpened()) {
                if (hooks.kitchenUpdateMainButtonAppearance) hooks.kitchenUpdateMainButtonAppearance();
                OpenMainButton();
                _currentViewState = page;
                return;
            }
            break;
        }
        case Page::Undefined:
            return;
    }
    // Coming from Missions the button is already closed, and on the first page it has not been
    // opened yet, so neither needs closing.
    if (old == Page::Daily || old == Page::Home || old == Page::Kitchen) CloseMainButton();
    if (page != Page::Kitchen && button) button->MainButtonResetColor();
    _currentViewState = page;
}

// ---- Tabs and buttons ----------------------------------------------------------------------------

void StartSceneButtonManager::DailyButtonPressed() {
    // Daily and Missions are locked for the whole kitchen tutorial, so the player cannot leave its
    // path.
    if (KitchenTutorial()) return;
    PlayButtonSound();
    SwitchToViewState(Page::Daily);
}

void StartSceneButtonManager::MissionsButtonPressed() {
    if (KitchenTutorial()) return;
    PlayButtonSound();
    SwitchToViewState(Page::Missions);
}

void StartSceneButtonManager::KitchenButtonPressed() {
    // During the tutorial this tab works at the one step that asks for it.
    if (KitchenTutorial() && _sp->Session().kitchenTutorialState != KitchenTutorialState::ShowingKitchenButton) return;
    PlayButtonSound();
    SwitchToViewState(Page::Kitchen);
}

void StartSceneButtonManager::HomeButtonPressed() {
    bool tutorialStep = false;
    if (KitchenTutorial()) {
        switch (_sp->Session().kitchenTutorialState) {
            case KitchenTutorialState::ShowingKitchenButton:
            case KitchenTutorialState::ShowingKitchenCookButton:
            case KitchenTutorialState::ShowingPlayButton:
                // These steps ask for a different button, so the press is ignored without a sound.
                // The remaining steps let it through.
                return;
            case KitchenTutorialState::ShowingHomeButton:
                // Remembered now and acted on after the page switch, so the light first goes out
                // and then moves to the play button.
                tutorialStep = true;
                break;
            default:
                break;
        }
    }
    PlayButtonSound();
    SwitchToViewState(Page::Home);
    if (hooks.kitchenUpdateKlichnik) hooks.kitchenUpdateKlichnik();
    if (tutorialStep) {
        HideTutorialLight();
        StartRoutine(KitchenTutorialPlayStep());
    }
}

loom::Routine StartSceneButtonManager::KitchenTutorialPlayStep() {
    // Gives the page change time to finish before the light takes its position from the button.
    co_await loom::WaitSecondsRealtime{0.5f};
    if (!_sp) co_return;
    // Set after the wait; from here PlayButtonPressed takes the press as the end of the tutorial.
    _sp->Session().kitchenTutorialState = KitchenTutorialState::ShowingPlayButton;
    LogKitchenTutorial(_sp->Session().kitchenTutorialState);
    if (MainButtonController* button = MainButtonController::Instance()) ShowTutorialLightAt(&button->GetTransform(), true);
}

void StartSceneButtonManager::Update() {
    if (!loom::Input::BackPressed()) return;
    if (HelpPopupController* help = loom::SceneObject::FindComponent<HelpPopupController>()) {
        // A popup that is already closing still uses up the press, so one press does not also
        // close the menu behind it.
        if (!help->IsClosing()) help->BackButtonPressed();
        return;
    }
    if (loom::SceneObject* menu = _menu.Get(); menu && menu->ActiveSelf()) {
        // The controller gets the chance to close the menu in its own way; switching the object
        // off is the fallback.
        if (auto* controller = menu->GetComponent<MenuController>()) controller->BackButtonPressed();
        else menu->SetActive(false);
    }
}

void StartSceneButtonManager::MenuButtonPressed() {
    // At this step the tutorial points at the kitchen tab and the menu must not cover it.
    if (KitchenTutorial() && _sp->Session().kitchenTutorialState == KitchenTutorialState::ShowingKitchenButton) return;
    PlayButtonSound();
    if (loom::SceneObject* menu = _menu.Get()) menu->SetActive(true);
}

void StartSceneButtonManager::SettingsButtonPressed() {
    PlayButtonSound();
    if (loom::SceneObject* settings = _settings.Get()) settings->SetActive(true);
}

void StartSceneButtonManager::HelpButtonPressed() {
    PlayButtonSound();
    // Help opens at the chapter of the current page; Home and Missions have none of their own here
    // and start at 0.
    const int startPage = _currentViewState == Page::Daily     ? HelpPopupBuilder::kPageDaily
                          : _currentViewState == Page::Kitchen ? HelpPopupBuilder::kPageKitchen
                                                               : 0;
    if (hooks.showHelp) hooks.showHelp(_popupContainer.Get(), mainCanvas.Get(), startPage);
}

void StartSceneButtonManager::OnLinkSelection(const std::string& linkId, const std::string&, int) {
    if (linkId == "policy") loom::Os::OpenUrl(StatePersister::PrivacyURL());
    else if (linkId == "terms") loom::Os::OpenUrl(StatePersister::TermsURL());
}

void StartSceneButtonManager::OnTrippleTouchDetected() {
    // Toggles the debug panel, which the scene builder makes just for debug builds.
    if (!loom::Log::IsDebugBuild()) return;
    if (loom::SceneObject* panel = _debugPanel.Get()) panel->SetActive(!panel->ActiveSelf());
}

void StartSceneButtonManager::ShowDailyBonus(std::function<void()> onClosed) {
    loom::SceneObject* popup = _dailyBonusPopup.Get();
    if (DailyBonusPopupController* bonus = popup ? popup->GetComponent<DailyBonusPopupController>() : nullptr) {
        // The popup now holds the callback, and the start routine waits until it is called.
        bonus->Show(std::move(onClosed));
        return;
    }
    if (popup) popup->SetActive(true);
    if (onClosed) onClosed();  // nothing that could answer later: the start does not wait for it
}

void StartSceneButtonManager::ShowVideoRewardPopupIfAvailable() {
    // An offer is made only if this is not a promo build, an ad is ready and the network is
    // reachable; otherwise the call ends silently.
    if (!_sp || _sp->Session().promoBuild) return;
    Zv::ApplovinAdsManager* ads = Zv::ApplovinAdsManager::Instance();
    if (!ads || !ads->IsRewardedAdAvailable()) return;
    if (loom::Os::Reachability() == loom::NetworkReachability::NotReachable) return;
    if (hooks.showVideoReward) hooks.showVideoReward(_popupContainer.Get());
}

void StartSceneButtonManager::OnMainButtonPressed(MainButtonController::State state) {
    // The same event is sent for the other button states too; those are not handled here.
    if (state == MainButtonController::State::Daily) DailyPlayButtonPressed();
    else if (state == MainButtonController::State::Home) PlayButtonPressed();
}

// ---- Entering play -------------------------------------------------------------------------------

void StartSceneButtonManager::PlayButtonPressed() {
    // Once the scene is being left, further presses are ignored, so the change is not started
    // twice.
    if (!_sp || leaving_) return;
    if (KitchenTutorial()) {
        if (_sp->Session().kitchenTutorialState == KitchenTutorialState::ShowingKitchenButton) return;
        // Pressing play is the last step of the tutorial: the light goes out and the step is set
        // to none before the level starts.
        if (_sp->Session().kitchenTutorialState == KitchenTutorialState::ShowingPlayButton) {
            HideTutorialLight();
            _sp->Session().kitchenTutorialState = KitchenTutorialState::NoTutorial;
            LogKitchenTutorial(_sp->Session().kitchenTutorialState);
        }
    }
    CloseMainButton();
    // No further touches are wanted while the cover closes. GoToMainScene switches them on again
    // on both of its paths.
    _sp->SetTouchesEnabled(false);
    PlayButtonSound();
    _sp->SetGDPRShowed(true);
    GoToMainScene();
}

void StartSceneButtonManager::DailyPlayButtonPressed() {
    // Also checks canPlay, so a press that arrives after the puzzle was solved starts nothing.
    if (!_sp || leaving_ || !DailyCanPlay()) return;
    CloseMainButton();
    PlayButtonSound();
    // Marks the coming level as the daily one. The start routine clears it when the player
    // returns.
    _sp->Session().playingDailyLevel = true;
    _sp->SetTouchesEnabled(false);
    GoToMainScene();
}

void StartSceneButtonManager::GoToMainScene() {
    // Not cleared again in this class: a new start scene gets a new manager.
    leaving_ = true;
    SceneSwitcherController* switcher = Switcher();
    if (!switcher) {
        // Without a cover there is no callback to turn the touches on, so it happens before the
        // direct load.
        if (_sp) _sp->SetTouchesEnabled(true);
        loom::SceneManager::LoadScene(GameScenes::kMainScene);
        return;
    }
    // The callback comes after the hiding is done. Handles are used because the switcher or the
    // state object may have gone by then, and this manager is not captured at all.
    loom::Handle<SceneSwitcherController> handle(switcher);
    loom::Handle<StatePersister> sp(_sp);
    switcher->HideScene(kHideTime, [handle, sp] {
        // The input stays off only for this scene: the next one starts taking touches (the cover
        // keeps them off the screen while it loads).
        if (StatePersister* state = sp.Get()) state->SetTouchesEnabled(true);
        if (SceneSwitcherController* s = handle.Get()) s->SwitchScene(GameScenes::kMainScene, false);
    });
}
