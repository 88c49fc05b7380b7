#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

class StatePersister;
class SoundManager;
class WinBGObjectsController;

// What the popups of the play scene need from the coin counter, the rewarded video and the share
// sheet. A test installs its own; the defaults credit through the coins block (at once, without
// flying coins, while there is none), ask the game's ad facade for videos (no video while there is
// no facade), share through the state object's share and translate through the game's localisation.
struct PopupRewardHooks {
    // Credits `amount` coins flying from `from`; `coinsDivisor` turns the amount into coin sprites;
    // `done` (may be empty) runs when the last coin has landed.
    using Reward = std::function<void(int amount, loom::Vec3 from, int coinsDivisor, std::function<void()> done,
                                      float labelDelay)>;
    using VideoAvailable = std::function<bool()>;
    using ShowVideo = std::function<void(std::function<void(bool rewarded)> finished)>;
    using Share = std::function<void(const std::string& text, std::function<void(bool success)> finished)>;
    using Translate = std::function<std::string(const std::string& term)>;

    Reward reward;
    VideoAvailable videoAvailable;
    ShowVideo showVideo;
    Share share;
    Translate translate;

    static PopupRewardHooks& Current();
    static void Reset() { Current() = PopupRewardHooks{}; }

    void Credit(int amount, loom::Vec3 from, int coinsDivisor, std::function<void()> done, float labelDelay) const;
    bool IsRewardedAdAvailable() const;
    // Shows a rewarded video; `finished` hears once whether the reward was earned.
    void PlayVideo(std::function<void(bool rewarded)> finished) const;
    void DoShare(const std::string& text, std::function<void(bool success)> finished) const;
    // The term's translation (the game's localisation unless a test installs its own).
    std::string Tr(const std::string& term) const;

    // Longest time the coin counter needs for one reward's coins to land (fifteen coins).
    static constexpr float kMaxCoinsFlightTime = 2.7f;
};

// The popup after a solved level: the chest on a regular level, the day's reward on the daily
// puzzle, and a share reward at most once every eight hours.
class WinPopupController : public loom::Component {
public:
    enum class State : std::int32_t { Daily = 0, Regular = 1 };

    State winPopupState = State::Regular;

    // The decorations shown on four wins in five (confetti on the fifth).
    loom::Handle<WinBGObjectsController> _winBgObjectsController;

    // Raised when the popup has gone: the play scene starts the next level or leaves for the start scene.
    std::function<void()> onNextButtonPressed;
    std::function<void()> onOKButtonPressed;
    // Hides the whole scene before the start scene opens (the scene switcher's fade).
    std::function<void()> hideScene;

    // The chest-appear animation's length; its end calls ChestAppeared.
    static constexpr float kChestAppearTime = 1.0f;
    // The big buttons' open animation.
    static constexpr float kButtonOpenTime = 0.3f;

    void NextButtonPressed();
    void OkButtonPressed();
    void ClaimButtonPressed();
    void ShareButtonPressed();
    void UpperBlockPressed();
    void ChestAppeared();
    void AnimateDisappear();
    void OnShareFinished(bool success);
    void OnVideoAdFinish(bool result);

    // What the popup shows.
    const std::string& Caption() const { return caption_; }
    const std::string& SubCaption() const { return subCaption_; }
    const std::string& CheerUpWord() const { return cheerUpWord_; }
    const std::string& ChestCountText() const { return chestKolvoText_; }
    const std::string& ChestAmountText() const { return chestAmmountText_; }
    const std::string& ClaimText() const { return claimText_; }
    const std::string& ShareRewardText() const { return shareRewardText_; }
    int DailyCoinsParam() const { return dailyCoins_; }
    int RewardValue() const { return _rewardValue; }
    float ChestFill() const { return fillChest_; }
    float X2Fill() const { return x2Fill_; }
    bool X2BarShown() const { return x2Shown_; }
    bool ShareShown() const { return shareShown_; }
    bool ShareInteractable() const { return shareInteractable_; }
    bool NextShown() const { return nextShown_; }
    bool NextInteractable() const { return nextInteractable_; }
    bool DailyOkShown() const { return dailyOkShown_; }
    bool DailyOkInteractable() const { return dailyOkInteractable_; }
    bool ClaimShown() const { return claimShown_; }
    bool ChestContainerShown() const { return chestContainerShown_; }
    bool DailyContainerShown() const { return dailyContainerShown_; }
    bool ChestNodeShown() const { return chestNodeShown_; }
    bool Closing() const { return _closing; }
    bool ConfettiShown() const { return confettiShown_; }
    bool BackgroundObjectsShown() const { return bgObjectsShown_; }
    const std::string& LastTrigger() const { return lastTrigger_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    loom::Routine Fill(float to, bool fullChest);
    loom::Routine OpenClaim(bool withOffer);
    loom::Routine X2Offer();
    loom::Routine After(float seconds, std::function<void()> action);
    void Run(loom::Routine routine);
    void DailyCoinsLanded();
    bool ShareOpen() const;
    void HideDecorations();
    SoundManager* Sm() const;

    StatePersister* _sp = nullptr;
    int _rewardValue = 0;
    bool _closing = false;

    std::string caption_, subCaption_, cheerUpWord_, chestKolvoText_, chestAmmountText_, claimText_,
        shareRewardText_, lastTrigger_;
    int dailyCoins_ = 0;
    float fillChest_ = 0, x2Fill_ = 0;
    bool x2Shown_ = false, x2Running_ = false, x2Paused_ = false;
    bool shareShown_ = false, shareInteractable_ = false;
    bool nextShown_ = false, nextInteractable_ = false;
    bool dailyOkShown_ = false, dailyOkInteractable_ = false;
    bool claimShown_ = false, chestContainerShown_ = false, dailyContainerShown_ = false, chestNodeShown_ = false;
    bool confettiShown_ = false, bgObjectsShown_ = false;
    bool dailyContinued_ = false;
    int generation_ = 0;  // bumps on every opening so a late routine of an earlier showing does nothing
};
