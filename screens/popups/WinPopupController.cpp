/*
 * Runs the win popup as a set of flags, texts and fill values, together with the hooks through
 * which popups pay coins, play videos and share. OnEnable sets up a daily or a regular win. A
 * regular win fills the chest bar, and a full chest leads on through ChestAppeared, OpenClaim and
 * X2Offer to the claim button. The ways out meet in AnimateDisappear, after which the owner's
 * callbacks are called. Delayed work compares generation_, raised on enabling and disabling, with
 * the value it started with, so that a wait left over from one showing cannot act on the next.
 */
#include "screens/popups/WinPopupController.h"

#include "engine/os/Os.h"

#include "screens/popups/WinBGObjectsController.h"

#include <algorithm>

#include "engine/os/Os.h"
#include "engine/os/Random.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "game/content/TvConstants.h"
#include "game/content/WordText.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/services/TimeManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/coins/CoinsBlockUIController.h"

namespace {
constexpr const char* kLastSharingTimer = "LastSharingTimer";

// Continues after the inserted text, so a replacement that contains the placeholder is not
// replaced again. `what` must not be empty, as an empty search matches at every position.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

// One set of hooks for the whole process; replacing a function in it affects every popup that uses
// it.
PopupRewardHooks& PopupRewardHooks::Current() {
    static PopupRewardHooks hooks;
    return hooks;
}

// Takes the first route there is: the hook, the coin counter on screen, or the saved state
// directly. On the last route no coins fly and `done` runs before this returns, so callers must
// have their own state in order before calling.
void PopupRewardHooks::Credit(int amount, loom::Vec3 from, int coinsDivisor, std::function<void()> done,
                              float labelDelay) const {
    if (reward) {
        reward(amount, from, coinsDivisor, std::move(done), labelDelay);
        return;
    }
    if (CoinCounter* coins = CoinCounter::instance.Get()) {
        coins->AnimateAndReward(amount, from, coinsDivisor, std::move(done), false, labelDelay);
        return;
    }
    Toolbox* toolbox = Toolbox::Instance();
    if (StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr) sp->AddCoins(amount);
    if (done) done();
}

namespace {
// The ad facade when the game made one (it is made once the services have started).
Zv::ApplovinAdsManager* AdFacade() { return loom::SceneObject::FindComponent<Zv::ApplovinAdsManager>(true); }
}  // namespace

// A hook decides alone when set. With neither a hook nor an ad facade the answer is no.
bool PopupRewardHooks::IsRewardedAdAvailable() const {
    if (videoAvailable) return videoAvailable();
    Zv::ApplovinAdsManager* ads = AdFacade();
    return ads && ads->IsRewardedAdAvailable();
}

void PopupRewardHooks::PlayVideo(std::function<void(bool rewarded)> finished) const {
    if (showVideo) {
        showVideo(std::move(finished));
        return;
    }
    if (Zv::ApplovinAdsManager* ads = AdFacade()) {
        ads->ShowRewardedVideo(std::move(finished));
        return;
    }
    // With nobody to show a video, the caller still gets its answer, at once and negative, and is
    // not left waiting. DoShare does the same.
    if (finished) finished(false);
}

void PopupRewardHooks::DoShare(const std::string& text, std::function<void(bool success)> finished) const {
    if (share) {
        share(text, std::move(finished));
        return;
    }
    Toolbox* toolbox = Toolbox::Instance();
    if (StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr) sp->Share(text, std::move(finished));
    else if (finished) finished(false);
}

// The state may still be missing here; OnEnable then tries again.
void WinPopupController::Awake() {
    Toolbox* toolbox = Toolbox::Instance();
    _sp = toolbox ? toolbox->statePersister.Get() : nullptr;
}

SoundManager* WinPopupController::Sm() const {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

// Routines are started on an active component only. Otherwise the routine is dropped, and what it
// would have done does not happen.
void WinPopupController::Run(loom::Routine routine) {
    if (IsActiveAndEnabled()) StartRoutine(std::move(routine));
}

// Runs `action` after a delay if the popup is still in the same showing. If it was closed and
// opened again during the wait, generation_ has moved on by two and the action is skipped.
loom::Routine WinPopupController::After(float seconds, std::function<void()> action) {
    const int generation = generation_;
    co_await loom::WaitSeconds{seconds};
    if (generation == generation_ && action) action();
}

bool WinPopupController::ShareOpen() const {
    Zv::TimeManager* time = Zv::TimeManager::Instance();
    if (!time || !time->HasKey(kLastSharingTimer)) return true;  // never shared: long past
    // Zero or less left of the sharing period means that sharing is open again.
    return time->FireTimeWithTimeInterval(StatePersister::MinSharingPeriod(), kLastSharingTimer) <= 0;
}

void WinPopupController::OnEnable() {
    if (!_sp) Awake();
    // Raised before anything is started, so that the routines below take the new number.
    ++generation_;
    const PopupRewardHooks& hooks = PopupRewardHooks::Current();
    _closing = false;
    x2Shown_ = x2Running_ = x2Paused_ = false;
    claimShown_ = chestNodeShown_ = false;
    dailyContinued_ = false;
    lastTrigger_.clear();
    // About one showing in five has confetti; the others have the background objects, never both.
    const bool confetti = loom::Random::Value() < 0.2f;
    confettiShown_ = confetti;
    bgObjectsShown_ = !confetti;
    if (WinBGObjectsController* bg = _winBgObjectsController.Get()) bg->Owner().SetActive(bgObjectsShown_);
    if (SoundManager* sm = Sm()) sm->PlayPopupSound();

    cheerUpWord_ = hooks.Tr(std::string("CheerUp/CheerUp").append(std::to_string(loom::Random::Range(1, 13))));
    fillChest_ = 0;
    const bool shareOpen = ShareOpen();
    // The level, the rewards and the language all come from the saved state, so without it the
    // setup ends here.
    if (!_sp) return;
    const auto language = _sp->currentLanguage;

    if (winPopupState == State::Daily) {
        nextShown_ = false;
        chestContainerShown_ = false;
        dailyOkShown_ = true;
        dailyOkInteractable_ = true;
        dailyContainerShown_ = true;
        // The day number counts from 0: day 0 is shown as 1, while the reward is looked up with
        // the plain 0.
        subCaption_ = hooks.Tr("UI/Day") + " " + std::to_string(_sp->CurrentDailyPuzzleDayNumber() + 1) + "   " +
                      WordText::ToUpper(hooks.Tr("UI/Completed"), language);
        caption_ = WordText::ToUpper(hooks.Tr("UI/DailyPuzzle"), language);
        dailyCoins_ = _sp->GetDailyReward(_sp->CurrentDailyPuzzleDayNumber());
        shareShown_ = shareInteractable_ = shareOpen;
    } else {
        nextShown_ = true;
        // The next button is visible at once but is marked ready only at the end of Fill.
        nextInteractable_ = false;
        chestContainerShown_ = true;
        dailyContainerShown_ = false;
        dailyOkShown_ = false;
        // CurrentLevel() has already moved on, so the level just won is one less.
        caption_ = ReplaceAll(hooks.Tr("UI/LevelIndex"), "{[LVLNUM]}", std::to_string(_sp->CurrentLevel() - 1));
        subCaption_ = WordText::ToUpper(hooks.Tr("UI/Completed"), language);
        claimText_ = hooks.Tr("UI/Collect");
        const int games = _sp->GamesToChest();
        chestKolvoText_ = std::to_string(games) + " / " + std::to_string(StatePersister::GamesToFillChest());
        // Converted before dividing, as whole numbers would give 0 for a partly filled chest. With
        // 3 games of 5 the bar goes to 0.6.
        const float f = static_cast<float>(games) / static_cast<float>(StatePersister::GamesToFillChest());
        if (f >= 1.0f) {
            _rewardValue = StatePersister::GameChestAmmount();
            nextShown_ = false;
            shareShown_ = shareInteractable_ = false;  // the chest has the stage on this popup
            // The target is 1 and not `f`, so a surplus of games does not overfill the bar.
            Run(Fill(1.0f, true));
        } else {
            shareShown_ = shareInteractable_ = shareOpen;
            Run(Fill(f, false));
        }
    }
    shareRewardText_ = std::string("+") + std::to_string(StatePersister::ShareReward());
}

// Raising the number here too voids the waits and answers still pending when the popup closes.
void WinPopupController::OnDisable() {
    ++generation_;
    if (SoundManager* sm = Sm()) sm->PlayPopdownSound();
}

// Waits a second, then fills the bar evenly within another: halfway to 0.6 it stands at 0.3. After
// that either the chest or the next button has its turn.
loom::Routine WinPopupController::Fill(float to, bool fullChest) {
    const int generation = generation_;
    co_await loom::WaitSeconds{1.0f};
    float t = 0;
    while (t < 1.0f) {
        co_await loom::NextFrame{};
        // Checked after the frame and before writing, so an old routine does not touch the bar of
        // a new showing.
        if (generation != generation_) co_return;
        t += loom::Time::DeltaTime();
        fillChest_ = to * std::min(t, 1.0f);
    }
    fillChest_ = to;
    if (fullChest) {
        // The confetti or background objects give way to the chest.
        HideDecorations();
        lastTrigger_ = "ChestAppear";
        chestNodeShown_ = true;
        chestAmmountText_ = std::to_string(_rewardValue);
        // The chest-appear animation ends by calling ChestAppeared.
        co_await loom::WaitSeconds{kChestAppearTime};
        if (generation == generation_) ChestAppeared();
    } else {
        co_await loom::WaitSeconds{kButtonOpenTime};  // the next button's opening
        if (generation == generation_) nextInteractable_ = true;
    }
}

// Offers the claim button, doubled when a video is within reach. Nothing happens if the popup is
// already on its way out.
void WinPopupController::ChestAppeared() {
    if (_closing) return;
    const PopupRewardHooks& hooks = PopupRewardHooks::Current();
    // The doubled claim is offered only when a video can be shown and fetched, as every video offer.
    const bool reachable = loom::Os::Reachability() != loom::NetworkReachability::NotReachable;
    const bool offer = reachable && hooks.IsRewardedAdAvailable();
    if (offer) claimText_ = std::string("x2 ") + TvConstants::CoinsStringForNumber(5);
    Run(OpenClaim(offer));
}

loom::Routine WinPopupController::OpenClaim(bool withOffer) {
    const int generation = generation_;
    claimShown_ = true;
    co_await loom::WaitSeconds{kButtonOpenTime};
    // Conditions are checked again after the wait, since the popup may have begun to close in the
    // meantime.
    if (generation != generation_ || !withOffer || _closing) co_return;
    co_await X2Offer();
}

// Counts x2Fill_ down from 1 to 0 over TimeX2() seconds; if that were 4, a frame of 0.1 s would
// take away 0.025. When the time runs out, the claim button stays and goes back to its plain
// caption.
loom::Routine WinPopupController::X2Offer() {
    const int generation = generation_;
    x2Shown_ = true;
    x2Running_ = true;
    x2Fill_ = 1.0f;
    while (x2Fill_ > 0.0f) {
        co_await loom::NextFrame{};
        if (generation != generation_ || !x2Running_) co_return;
        // While a video plays the routine keeps passing frames without counting, so the offer can
        // go on from the same point.
        if (x2Paused_) continue;
        x2Fill_ = std::max(0.0f, x2Fill_ - loom::Time::DeltaTime() / StatePersister::TimeX2());
    }
    x2Running_ = false;
    x2Shown_ = false;
    claimText_ = PopupRewardHooks::Current().Tr("UI/Collect");
}

// Does one of two things. During the offer a press plays the video and pays nothing yet; otherwise
// it empties the chest, pays the reward and starts the way out.
void WinPopupController::ClaimButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (!claimShown_) return;
    PopupRewardHooks& hooks = PopupRewardHooks::Current();
    if (x2Shown_ && x2Running_) {
        // Pausing and hiding come before the call, because PlayVideo may answer before it returns
        // and OnVideoAdFinish sets these flags again.
        x2Paused_ = true;
        x2Shown_ = false;
        claimShown_ = false;
        const int generation = generation_;
        hooks.PlayVideo([this, generation](bool rewarded) {
            if (generation == generation_) OnVideoAdFinish(rewarded);
        });
        return;
    }
    chestContainerShown_ = false;
    fillChest_ = 0;
    if (_sp) _sp->SetGamesToChest(0);
    hooks.Credit(_rewardValue, GetTransform().Position(), 5, nullptr, 0.5f);
    // A further press is turned away by the check at the top, so the reward is paid once.
    claimShown_ = false;
    Run(After(kButtonOpenTime, [this] { AnimateDisappear(); }));
}

// A watched video doubles the amount, for example 50 to 100, but does not pay it: with the offer
// ended, the next press takes the plain path. After a failed one the countdown resumes where it
// paused.
void WinPopupController::OnVideoAdFinish(bool result) {
    claimShown_ = true;
    if (result) {
        Zv::AnalyticsManagerSingleton::AnalyticsManager::LogRewardedVideoADWatched();
        x2Running_ = false;
        x2Shown_ = false;
        _rewardValue *= 2;
        chestAmmountText_ = std::to_string(_rewardValue);
        claimText_ = PopupRewardHooks::Current().Tr("UI/Collect");
    } else {
        x2Paused_ = false;
        x2Shown_ = x2Running_;
    }
}

void WinPopupController::NextButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    // Taken as soon as the button shows, also while the chest bar still fills.
    if (!nextShown_ || _closing) return;
    // The press itself is guarded by nextShown_ and _closing; this flag only reports the button's
    // state.
    nextInteractable_ = false;
    AnimateDisappear();
}

// Safe to reach from several sides, as _closing lets the first call through alone. For a regular
// win the owner hears of it after 1.5 s, or 2 s with the chest on show; the daily win has its own
// callbacks in DailyCoinsLanded.
void WinPopupController::AnimateDisappear() {
    if (_closing) return;
    _closing = true;
    HideDecorations();
    nextShown_ = false;
    dailyOkShown_ = false;
    lastTrigger_ = "Disappear";
    if (winPopupState == State::Regular) {
        Run(After(chestNodeShown_ ? 2.0f : 1.5f, [this] {
            if (onNextButtonPressed) onNextButtonPressed();
        }));
    }
}

void WinPopupController::OkButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (!dailyOkShown_ || !dailyOkInteractable_ || !_sp) return;
    // Cleared before the payment, so a second press cannot pay the daily reward again.
    dailyOkInteractable_ = false;
    shareInteractable_ = false;
    const int generation = generation_;
    // The flow goes on when the last coin lands, or after the longest flight when fewer coins (or
    // none) could fly: a coin that never flies must not hold the popup up.
    PopupRewardHooks::Current().Credit(_sp->GetDailyReward(_sp->CurrentDailyPuzzleDayNumber()),
                                       GetTransform().Position(), 5,
                                       [this, generation] {
                                           if (generation == generation_) DailyCoinsLanded();
                                       },
                                       0.5f);
    // Races with the callback above; whichever comes second is ignored by DailyCoinsLanded.
    Run(After(PopupRewardHooks::kMaxCoinsFlightTime, [this] { DailyCoinsLanded(); }));
}

// Starts the daily win's way out once. Both delays count from this moment, since the routines run
// side by side: the scene is hidden after 1 s and the owner is told half a second later.
void WinPopupController::DailyCoinsLanded() {
    if (dailyContinued_) return;
    dailyContinued_ = true;
    AnimateDisappear();
    Run(After(1.0f, [this] {
        if (hideScene) hideScene();
    }));
    Run(After(1.5f, [this] {
        if (onOKButtonPressed) onOKButtonPressed();
    }));
}

void WinPopupController::ShareButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (!shareShown_ || !shareInteractable_ || !_sp) return;
    // Blocks another share until the answer comes, which may be before DoShare returns.
    shareInteractable_ = false;
    const PopupRewardHooks& hooks = PopupRewardHooks::Current();
    const std::string text = ReplaceAll(hooks.Tr("ShareWinLevel"), "{[LEVEL]}", std::to_string(_sp->CurrentLevel() - 1));
    const int generation = generation_;
    hooks.DoShare(text, [this, generation](bool success) {
        if (generation == generation_) OnShareFinished(success);
    });
}

// A success restarts the period that ShareOpen checks, pays the reward and removes the button.
// After a failure the button stays and can be pressed again.
void WinPopupController::OnShareFinished(bool success) {
    if (success) {
        if (Zv::TimeManager* time = Zv::TimeManager::Instance()) time->ResetTimeStampForKey(kLastSharingTimer);
        PopupRewardHooks::Current().Credit(StatePersister::ShareReward(), GetTransform().Position(), 1, nullptr, 0.5f);
        shareShown_ = false;
    }
    dailyOkInteractable_ = true;
    nextInteractable_ = true;
    shareInteractable_ = true;
}

void WinPopupController::UpperBlockPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
}

std::string PopupRewardHooks::Tr(const std::string& term) const {
    return translate ? translate(term) : Localization::GetTranslation(term);
}

// Confetti just drops its flag, while background objects are told to fade. Clearing
// bgObjectsShown_ keeps a second call, such as chest first and closing later, from starting that
// fade again.
void WinPopupController::HideDecorations() {
    confettiShown_ = false;
    if (bgObjectsShown_)
        if (WinBGObjectsController* bg = _winBgObjectsController.Get()) bg->HideAllObjects();
    bgObjectsShown_ = false;
}
