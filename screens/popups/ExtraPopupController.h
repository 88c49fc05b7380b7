#pragma once

#include <functional>
#include <string>

#include "core/system/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"
#include "game/play/PlayScreen.h"

class StatePersister;
class SoundManager;

// The extra-words box popup: the box's coins (a bonus when full, a video bonus once per box), a
// share that adds to the box, and the collect button that pays it all into the balance.
class ExtraPopupController : public loom::Component {
public:
    // Raised when the player collected the box (its coins credited, the box emptied).
    static inline Modules::General::Event<void()>& OnCoinsCollected = PlayScreen::OnExtraCoinsCollected;

    static constexpr int kFlyingCoinsKolvoFactor = 10;
    // The "Disappear" animation's length; its end calls OnDisappearComplete.
    static constexpr float kDisappearTime = 0.3f;
    static constexpr float kButtonOpenTime = 0.3f;

    // The top bar's side of the popup state: its close button switch, and leaving the popup state
    // (which runs the play scene's closing action and so Hide).
    std::function<void(bool disabled)> setTopBarCloseDisabled;
    std::function<void()> closeThroughTopBar;

    void CollectButtonPressed();
    void VideoButtonPressed();
    void ShareButtonPressed();
    void BackButtonPressed();
    void UpperCoinsButtonPressed();
    void OnDisappearComplete();
    void Hide();
    void UpdateKolvo(bool withAnimation);
    void UpdateButtonState();
    void ShareCallback(bool success);
    void OnVideoAdFinish(bool success);

    int Kolvo() const { return _kolvo; }
    const std::string& KolvoText() const { return kolvoText_; }
    float Progress() const { return progress_; }
    bool VideoButtonShown() const { return videoShown_; }
    bool SharingButtonShown() const { return sharingShown_; }
    bool CollectEnabled() const { return collectEnabled_; }
    const std::string& VideoBonusText() const { return videoBonusText_; }
    const std::string& SharingBonusText() const { return sharingBonusText_; }
    bool Closing() const { return _closing; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    loom::Routine ProgressTo(float delay, float to, float duration);
    loom::Routine After(float seconds, std::function<void()> action);
    void StartProgress(float delay, float to, float duration);
    SoundManager* Sm() const;

    StatePersister* _sp = nullptr;
    int _kolvo = 0;
    bool _closing = false;
    bool _closingByCollectButton = false;

    std::string kolvoText_, videoBonusText_, sharingBonusText_;
    float progress_ = 0;
    bool videoShown_ = false, sharingShown_ = true, collectEnabled_ = false, collectOpen_ = false;
    loom::RoutineRef progressRoutine_;
    int generation_ = 0;
};
