/*
 * Runs the controls around the play field: it keeps the captions, counters, prices and fader
 * value, and turns button presses into calls on the game, the popups and the bound hooks. Presses
 * on the game buttons count only while the session waits for the player's turn, and a back press
 * that comes too early is held and retried from Update. Timed work such as fades, the bounce and
 * the badge check runs in routines. Bind has to come before Start, which subscribes to the game
 * and hooks up the popups through the bound handles.
 */
#include "screens/play/MainSceneButtonManager.h"

#include "engine/os/Os.h"

#include <algorithm>

#include "core/system/Delegate.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Templates.h"
#include "game/content/TvConstants.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/services/SpecialOfferManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "screens/popups/FoundComponentController.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/ads/VideoRewardPopupBuilder.h"
#include "screens/boot/SceneSwitcherController.h"
#include "game/views/ColorManager.h"
#include "game/views/TutorialLightController.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/menu/MenuController.h"
#include "screens/missions/MissionsManager.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/popups/WinPopupController.h"
#include "screens/boot/ScreensToolbox.h"

namespace {
using GameState = TvConstants::GameState;
}  // namespace

StatePersister* MainSceneButtonManager::Sp() const {
    // Null while there is no toolbox or it has no persister; callers check for this and skip their
    // work.
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

SoundManager* MainSceneButtonManager::Sm() const {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

bool MainSceneButtonManager::WaitingTurn() const {
    StatePersister* sp = Sp();
    // Without a persister the answer is false, so the shuffle and hint buttons stay inert.
    return sp && sp->Session().gameState == GameState::WaitingTurn;
}

loom::Routine MainSceneButtonManager::After(float seconds, Callback action) {
    // Both parameters are taken by value, so the action lives in the routine until the wait is
    // over.
    co_await loom::WaitSeconds{seconds};
    if (action) action();
}

void MainSceneButtonManager::Start() {
    // The scene shows with the fader over the buttons, which then fades out.
    if (SceneSwitcherController* switcher = ScreensToolbox::Switcher())
        if (switcher->SceneHided()) switcher->ShowScene(kShowSceneTime);
    // Fully opaque for the first 0.5 s, then faded over kFadeTime (0.5 s), so the buttons are
    // clear about one second after the start.
    faderAlpha_ = 1;
    FaderOff(0.5f);
    UpdateLevelNumberText();
    UpdateCoins();
    UpdateHintsNumberAndCosts();
    if (ColorManager* colors = ColorManager::instance.Get()) colors->UpdateColor();
    if (SoundManager* sm = Sm()) sm->PlayMainGameMusic();
    if (setTopBarMainState) setTopBarMainState();
    // Shuffle() ignores presses until this lock is lifted, kShuffleLockTime (2 s) later.
    shuffleInteractable_ = false;
    StartRoutine(After(kShuffleLockTime, [this] { shuffleInteractable_ = true; }));
    StartRoutine(BackBadgeChecks());
    if (MainGameManager* game = _mainGameManager.Get()) {
        // Drops an earlier subscription first, so that running Start again does not make one level
        // start call OnLevelStarted twice.
        if (levelStartedToken_) game->onLevelStarted.Remove(levelStartedToken_);
        levelStartedToken_ = game->onLevelStarted.Add([this] { OnLevelStarted(); });
    }
    if (ExtraPopupController* extra = _extraPopupController.Get()) {
        // Set only when empty, here and for the win popup below, so an action installed before
        // Start is kept.
        if (!extra->closeThroughTopBar) extra->closeThroughTopBar = [this] {
            levelCaptionShown_ = true;
            if (ExtraPopupController* popup = _extraPopupController.Get()) popup->Hide();
        };
    }
    if (WinPopupController* win = _winPopupController.Get()) {
        if (!win->onNextButtonPressed) win->onNextButtonPressed = [this] { NextButtonOnWinPopupPressed(); };
        if (!win->onOKButtonPressed) win->onOKButtonPressed = [this] { OKButtonOnWinPopupPressed(); };
    }
}

void MainSceneButtonManager::OnDestroy() {
    // Zero stands for no subscription, which is why the token is reset after the removal.
    if (levelStartedToken_)
        if (MainGameManager* game = _mainGameManager.Get()) game->onLevelStarted.Remove(levelStartedToken_);
    levelStartedToken_ = 0;
}

void MainSceneButtonManager::OnEnable() {
    // OnDisable removes the same object and method pair. The two must stay matched, or the event
    // would go on calling a disabled manager.
    StatePersister::OnCoinsChanged.Add({this, &MainSceneButtonManager::OnCoinsChanged});
}

void MainSceneButtonManager::OnDisable() {
    StatePersister::OnCoinsChanged.Remove({this, &MainSceneButtonManager::OnCoinsChanged});
}

void MainSceneButtonManager::OnCoinsChanged(int, int) { UpdateCoins(); }

void MainSceneButtonManager::OnApplicationPause(bool paused) {
    // Only the return from a pause refreshes the badges and prices; going into the pause changes
    // nothing.
    if (!paused) UpdateHintsNumberAndCosts();
}

loom::Routine MainSceneButtonManager::BackBadgeChecks() {
    while (true) {
        // Checked before the first wait, so a badge that is due shows at once and not after the
        // first five seconds.
        CheckBackButtonClichnik();
        co_await loom::WaitSeconds{kBackBadgeCheckPeriod};
    }
}

void MainSceneButtonManager::UpdateLevelNumberText() {
    StatePersister* sp = Sp();
    if (!sp) return;
    if (sp->Session().playingDailyLevel)
        levelCaption_ = WordText::ToUpper(Localization::GetTranslation("UI/Daily"), sp->currentLanguage);
    else
        levelCaption_ = Localization::GetTranslation("UI/LVL") + " " + std::to_string(sp->CurrentLevel());
}

void MainSceneButtonManager::UpdateCoins() {
    if (StatePersister* sp = Sp()) coinsText_ = std::to_string(sp->AllCoins());
    UpdateLayout();
}

void MainSceneButtonManager::UpdateHintsNumberAndCosts() {
    StatePersister* sp = Sp();
    if (!sp) return;
    // A badge shows only for a count above zero, and its text is emptied otherwise. The price
    // texts are worked out either way, so they are ready when the last hint is spent.
    hintsBadge_ = sp->Hints();
    specialHintsBadge_ = sp->SpecialHints();
    hintsBadgeShown_ = hintsBadge_ > 0;
    hintsSuperBadgeShown_ = specialHintsBadge_ > 0;
    hintsText_ = hintsBadgeShown_ ? std::to_string(hintsBadge_) : std::string();
    hintsSuperText_ = hintsSuperBadgeShown_ ? std::to_string(specialHintsBadge_) : std::string();
    Toolbox* toolbox = Toolbox::Instance();
    const SpecialOfferManager* offers = toolbox ? toolbox->specialOfferManager.Get() : nullptr;
    const float hintFactor = offers ? offers->GetBonusHintsPriceFactor() : 1.0f;
    const float superFactor = offers ? offers->GetBonusSpecialHintsPriceFactor() : 1.0f;
    // The cast drops the fraction: a price of 25 with an offer factor of 0.5 gives 12.5 and shows
    // as 12. Without an offer manager the factor is 1.
    hintsCostText_ = std::to_string(static_cast<int>(StatePersister::HintPrice() * hintFactor));
    hintsSuperCostText_ = std::to_string(static_cast<int>(StatePersister::HintSuperPrice() * superFactor));
}

void MainSceneButtonManager::FaderOn(float delay, Callback callback) {
    // Only one fade may drive faderAlpha_. A fade stopped here does not reach its end, so its
    // callback is not called; do not hang a step that must happen on a fade another one can
    // replace.
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(Fade(delay, 1, std::move(callback)));
}

void MainSceneButtonManager::FaderOff(float delay, Callback callback) {
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(Fade(delay, 0, std::move(callback)));
}

loom::Routine MainSceneButtonManager::Fade(float delay, float to, Callback callback) {
    if (delay > 0) co_await loom::WaitSeconds{delay};
    // Read after the delay, so the fade sets out from the value the fader has by then and does not
    // jump.
    const float from = faderAlpha_;
    float elapsed = 0;
    while (elapsed < kFadeTime) {
        co_await loom::NextFrame{};
        elapsed += loom::Time::DeltaTime();
        // Moves in proportion to the time passed: going from 1 to 0, after 0.25 s of the 0.5 s the
        // value is 0.5. The cap keeps a long last frame from overshooting the target.
        faderAlpha_ = from + (to - from) * std::min(elapsed / kFadeTime, 1.0f);
    }
    faderAlpha_ = to;
    // Cleared before the callback, because the callback may start another fade, whose reference
    // would be wiped if this came after it.
    fade_ = {};
    if (callback) callback();
}

void MainSceneButtonManager::HideMenuIfOpen() {
    loom::SceneObject* menu = _menu.Get();
    if (!menu || !menu->ActiveSelf()) return;
    // A menu with a controller is asked to hide itself; one without is simply switched off.
    if (auto* controller = menu->GetComponent<MenuController>()) controller->Hide();
    else menu->SetActive(false);
}

void MainSceneButtonManager::ShowFoundComponentPopup(const std::string& word, int picture, Callback onClosed) {
    if (SoundManager* sm = Sm()) sm->PlayPopupSound();
    foundWord_ = word;
    foundPicture_ = picture;
    loom::SceneObject* popup = _foundComponentPopup.Get();
    FoundComponentController* found = popup ? popup->GetComponent<FoundComponentController>() : nullptr;
    if (found) {
        // From here the controller owns the callback and decides when the game goes on.
        found->Show(word, picture, std::move(onClosed));
        return;
    }
    if (popup) popup->SetActive(true);
    if (onClosed) onClosed();  // nothing that could answer later: the game does not wait for it
}

void MainSceneButtonManager::ForceEnableKlichnik() {
    kitchenButton_ = true;
    if (loom::SceneObject* button = _kitchenBackButton.Get()) button->SetActive(true);
}

void MainSceneButtonManager::CheckBackButtonClichnik() {
    // Once shown, the badge stays until the back button is pressed, so there is nothing to look up
    // before that.
    if (kitchenButton_) return;
    bool reason = false;
    if (backBadgeReason) {
        reason = backBadgeReason();
    } else if (Toolbox* toolbox = Toolbox::Instance()) {
        const MissionsManager* missions = ScreensToolbox::Missions();
        const KitchenManager* kitchen = toolbox->kitchenManager.Get();
        // A finished mission or a ready kitchen is enough. The kitchen check counts from zero, so
        // 0 is a ready kitchen and a negative result means none.
        reason = (missions && missions->NewMissionsSolved()) || (kitchen && kitchen->CheckIfKitchenReady() >= 0);
    }
    if (reason) ForceEnableKlichnik();
}

void MainSceneButtonManager::ShowFirstTimeExtraPopup(const std::string& word) {
    if (SoundManager* sm = Sm()) sm->PlayPopupSound();
    extraWord_ = word;
    if (loom::SceneObject* popup = _firstTimeExtraPopup.Get()) popup->SetActive(true);
}

void MainSceneButtonManager::ExtraboxFirstTimeButtonPressed() {
    if (loom::SceneObject* popup = _firstTimeExtraPopup.Get()) popup->SetActive(false);
    // The extra word's animation is started only now, when the note that introduced it has been
    // put away.
    if (MainGameManager* game = _mainGameManager.Get()) game->AnimateExtraWord();
}

// ---- Game buttons -------------------------------------------------------------------------------

void MainSceneButtonManager::StartTutorialAnimatingGameButtons() {
    // Stops a bounce already running, so two routines never write buttonsScale_ at once and the
    // new one begins at size 1.
    StopTutorialAnimatingGameButtons();
    bounce_ = StartRoutine(Bounce());
}

loom::Routine MainSceneButtonManager::Bounce() {
    // Each loop takes about 0.9 s: 0.2 s up to 1.06, 0.2 s back to 1 and a 0.5 s rest. Twenty
    // loops last about 18 s unless a game button stops them earlier.
    for (int loop = 0; loop < 20; ++loop) {
        for (float target : {1.06f, 1.0f}) {
            const float from = buttonsScale_;
            float t = 0;
            while (t < 0.2f) {
                co_await loom::NextFrame{};
                t += loom::Time::DeltaTime();
                buttonsScale_ = from + (target - from) * std::min(t / 0.2f, 1.0f);
            }
            buttonsScale_ = target;
        }
        co_await loom::WaitSeconds{0.5f};
    }
    bounce_ = {};
}

void MainSceneButtonManager::ShowMessage(const std::string& text) {
    if (ShowMessagePopupController* popup = _showMessagePopup.Get()) popup->ShowMessage(text);
}

void MainSceneButtonManager::HideMessageNow() {
    if (ShowMessagePopupController* popup = _showMessagePopup.Get()) popup->HideNow();
}

void MainSceneButtonManager::SetWinPopupKind(bool daily) {
    if (WinPopupController* win = _winPopupController.Get())
        win->winPopupState = daily ? WinPopupController::State::Daily : WinPopupController::State::Regular;
}

void MainSceneButtonManager::OpenWinPopup(bool daily) {
    if (WinPopupController* win = _winPopupController.Get()) win->Owner().SetActive(true);
    if (auto* topBar = loom::SceneObject::FindComponent<TopMenuBarController>(true)) {
        if (daily) topBar->SetWinPopupDailyPuzzleState();
        else topBar->SetWinPopupState();
    }
}

void MainSceneButtonManager::BindPlayActions(std::function<void()> shuffle,
                                             std::function<void(std::function<void(bool)>)> hint,
                                             std::function<void()> superHints) {
    // Fills only the actions that are still empty, so one set earlier stays and a second call does
    // not replace the first.
    if (!shuffleBones) shuffleBones = std::move(shuffle);
    if (!openHint) openHint = std::move(hint);
    if (!openSuperHints) openSuperHints = std::move(superHints);
}

void MainSceneButtonManager::StopTutorialAnimatingGameButtons() {
    if (bounce_) StopRoutine(bounce_);
    bounce_ = {};
    buttonsScale_ = 1;  // completed: the buttons end at their own size
}

void MainSceneButtonManager::Shuffle() {
    // Needs both the player's turn and the end of the start lock; a press refused here makes no
    // sound and leaves the tutorial bounce running.
    if (!WaitingTurn() || !shuffleInteractable_) return;
    StopTutorialAnimatingGameButtons();
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (shuffleBones) shuffleBones();
    if (SoundManager* sm = Sm()) sm->PlaySliderSound();
}

void MainSceneButtonManager::HintButtonPressed() {
    if (!WaitingTurn() || _animatingHint) return;
    StopTutorialAnimatingGameButtons();
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (!openHint) return;
    // Raised before the call, because openHint may answer at once; raised afterwards, it would
    // overwrite that answer and block both hint buttons. The flag drops whether or not a letter
    // was opened, so openHint has to call back in either case.
    _animatingHint = true;
    openHint([this](bool) { _animatingHint = false; });
}

void MainSceneButtonManager::HintSuperButtonPressed() {
    // The button works as a toggle: it opens the picker when closed and closes it when open. A
    // running hint blocks both directions.
    if (!WaitingTurn() || _animatingHint) return;
    StopTutorialAnimatingGameButtons();
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    loom::SceneObject* picker = _hintSuperPopup.Get();
    if (!picker) return;
    if (!picker->ActiveSelf()) {
        // The tutorial's last message asked for a hint and stands where the picker shows its coins and
        // buttons: taken as followed, as a drag over the letters takes it.
        const StatePersister* sp = Sp();
        if (TutorialMessagePopupController* message = _tutorialMessage.Get();
            message && message->Owner().ActiveInHierarchy() && sp && sp->TutorialFinished())
            message->OnButtonPressed();
        picker->SetActive(true);
    } else if (auto* controller = picker->GetComponent<SuperHintPopupController>()) {
        // Lets the picker close in its own way; the plain switch-off below serves a picker without
        // this controller.
        controller->Hide();
    } else {
        picker->SetActive(false);
    }
}

void MainSceneButtonManager::ConfirmHintSuper() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (openSuperHints) openSuperHints();
    // Reuses the toggle to close the picker once the picked cells have been handed over, so it
    // relies on the picker being open and on the same turn and hint checks as a press.
    HintSuperButtonPressed();
}

// ---- Back button and the start scene ------------------------------------------------------------

void MainSceneButtonManager::BackButtonPressed() {
    // Taken down on every press, even one that is held or ignored below. With the flag cleared,
    // the periodic check can bring the badge back if its reason still stands.
    kitchenButton_ = false;
    if (loom::SceneObject* badge = _kitchenBackButton.Get()) badge->SetActive(false);
    StatePersister* sp = Sp();
    if (!sp) return;
    GameSession& session = sp->Session();
    const MainGameManager* game = _mainGameManager.Get();
    // A moving tutorial hand also lets the player leave, although the session is then not
    // necessarily waiting for a turn.
    const bool handMoving = game && game->TutorialHandMovingNow();
    if (session.gameState != GameState::WaitingTurn && session.gameState != GameState::TutorialKitchen && !handMoving) {
        // Pressed while the next level is built (or a word is checked): done when the turn begins.
        // On the win popup itself the press does nothing.
        const WinPopupController* win = _winPopupController.Get();
        // After Next is pressed the win popup stays active until the level starts. The flag tells
        // that time apart, so a press then counts as made during the building of the level and is
        // held.
        const bool winPopupShows = win && win->Owner().ActiveSelf() && !_hideWinPopupOnLevelStart;
        // In the Won state with the popup showing this gives false, which also drops a press held
        // earlier. In the other cases that reach this line the press is kept for Update.
        backPending_ = session.gameState != GameState::Won || !winPopupShows;
        return;
    }
    // Cleared before leaving starts; otherwise Update would press back again on every frame while
    // the scene fades out.
    backPending_ = false;
    if (session.kitchenTutorialState == TvConstants::KitchenTutorialState::ShowingBackButton)
        if (Toolbox* toolbox = Toolbox::Instance())
            if (TutorialLightController* light = toolbox->tutorialLightController.Get()) light->Hide();
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    session.dailyWasOpened = session.playingDailyLevel;
    // With a fade-out bound, the switch waits for its callback, so the session keeps its state
    // until the scene is hidden. Without one the switch happens at once.
    if (hideScene) hideScene([this] { SwitchToStartScene(); });
    else SwitchToStartScene();
}

void MainSceneButtonManager::SwitchToStartScene() {
    if (StatePersister* sp = Sp()) {
        GameSession& session = sp->Session();
        session.gameplayActive = false;
        // The kitchen tutorial's state is carried over to the start scene; any other state is
        // replaced. The session is updated before the hook runs, so the switch already sees the
        // new values.
        if (session.gameState != GameState::TutorialKitchen) session.gameState = GameState::StartScene;
    }
    if (switchToStartScene) switchToStartScene();
}

// ---- Other buttons ------------------------------------------------------------------------------

void MainSceneButtonManager::MenuButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (loom::SceneObject* menu = _menu.Get()) menu->SetActive(true);
}

void MainSceneButtonManager::SettingsButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (loom::SceneObject* settings = _settingsController.Get()) settings->SetActive(true);
}

void MainSceneButtonManager::HelpButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    // Without a bound container the popup is placed under this manager's own object.
    loom::SceneObject* container = _popupsTopContainer ? _popupsTopContainer.Get() : &Owner();
    HelpPopupBuilder::Open(container, _mainCanvas.Get(), kHelpStartPage);
}

void MainSceneButtonManager::ShowVideoRewardPopupIfAvailable() {
    StatePersister* sp = Sp();
    if (!sp || sp->Session().promoBuild) return;
    Zv::ApplovinAdsManager* ads = loom::SceneObject::FindComponent<Zv::ApplovinAdsManager>(true);
    // The checks run before anything is built, so without an ad manager, a loaded ad or a network
    // no popup appears.
    if (!ads || !ads->IsRewardedAdAvailable()) return;
    if (loom::Os::Reachability() == loom::NetworkReachability::NotReachable) return;
    // Registers the template only if that has not been done yet; later openings reuse it.
    if (!loom::Templates::IsRegistered(_videoRewardPopupTemplate)) VideoRewardPopupBuilder::RegisterTemplate();
    loom::Templates::Instantiate(_videoRewardPopupTemplate, _popupsTopContainer ? _popupsTopContainer.Get() : &Owner());
}

void MainSceneButtonManager::Update() {
    if (loom::Input::BackPressed()) BackKeyPressed();
    if (!backPending_) return;
    const StatePersister* sp = Sp();
    const GameState state = sp ? sp->Session().gameState : GameState::StartScene;
    // Retries a held press once the session reaches a state in which BackButtonPressed can leave.
    // That call also clears the hold, so it is carried out once.
    if (sp && (state == GameState::WaitingTurn || state == GameState::TutorialKitchen)) BackButtonPressed();
}

void MainSceneButtonManager::BackKeyPressed() {
    // One press closes one layer. The checks run in a fixed order and each returns, so what lies
    // below stays open until the next press, and the scene is left only when none of them applies.
    if (HelpPopupController* help = loom::SceneObject::FindComponent<HelpPopupController>()) {
        // While the help popup is closing the key is swallowed, so a quick second press does not
        // reach the layer beneath it.
        if (!help->IsClosing()) help->BackButtonPressed();
        return;
    }
    if (loom::SceneObject* menu = _menu.Get(); menu && menu->ActiveSelf()) {
        HideMenuIfOpen();
        return;
    }
    TopMenuBarController* bar = TopMenuBarController::Instance();
    // Closed through the top bar and not directly, so that the bar can leave its extra-words state
    // as well.
    if (bar && bar->CurrentState() == MainButtonController::State::ExtraWordsPopup) {
        bar->PopupClose();
        return;
    }
    if (SuperHintPopupController::Showing()) {
        if (loom::SceneObject* picker = _hintSuperPopup.Get())
            if (auto* controller = picker->GetComponent<SuperHintPopupController>()) controller->CloseButtonPressed();
        return;
    }
    if (loom::SceneObject* note = _firstTimeExtraPopup.Get(); note && note->ActiveSelf()) {
        ExtraboxFirstTimeButtonPressed();
        return;
    }
    BackButtonPressed();
}

void MainSceneButtonManager::AskButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    StatePersister* sp = Sp();
    if (!sp) return;
    sp->ShareAskFriends();
    // What went to the friends, shown for a moment: the press answers on screen.
    ShowMessage(Localization::GetTranslation("ShareAskFriends"));
}

void MainSceneButtonManager::ExtraboxButtonPressed() {
    ExtraPopupController* extra = _extraPopupController.Get();
    // The two actions are a pair: opening hides the level caption, closing shows it again and
    // hides the popup.
    Callback open = [this] { levelCaptionShown_ = false; };
    Callback close = [this] {
        levelCaptionShown_ = true;
        if (ExtraPopupController* popup = _extraPopupController.Get()) popup->Hide();
    };
    // With a top bar bound, it receives both actions and decides when to run them. Without one,
    // the opening action runs here and the closing action is given to the popup itself, replacing
    // the one set in Start.
    if (setTopBarExtraWordsState) setTopBarExtraWordsState(open, close);
    else open();
    if (extra && !setTopBarExtraWordsState) extra->closeThroughTopBar = close;
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (extra) extra->Owner().SetActive(true);
}

// ---- Win popup ----------------------------------------------------------------------------------

void MainSceneButtonManager::NextButtonOnWinPopupPressed() {
    FaderOff(0);
    // Set before StartLevel, so that it is already up whenever onLevelStarted fires. The popup
    // stays in place until then and covers the change of level.
    _hideWinPopupOnLevelStart = true;
    if (MainGameManager* game = _mainGameManager.Get()) game->StartLevel();
    if (setTopBarMainState) setTopBarMainState();
}

void MainSceneButtonManager::OnLevelStarted() {
    // The event also comes for levels not begun with Next; those leave the win popup alone.
    if (!_hideWinPopupOnLevelStart) return;
    _hideWinPopupOnLevelStart = false;
    if (WinPopupController* win = _winPopupController.Get()) win->Owner().SetActive(false);
}

void MainSceneButtonManager::OKButtonOnWinPopupPressed() {
    // Goes straight to the switch, without the fade-out and the turn check that the back button
    // uses.
    SwitchToStartScene();
    if (setTopBarMainState) setTopBarMainState();
}
