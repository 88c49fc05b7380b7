#pragma once

#include <functional>
#include <string>

#include "core/system/Event.h"

// Height (1080 x 1920 canvas units from the screen's middle) of the band between the grid and the
// letter circle, where the selected letters show: the play screen's banners and messages stand there,
// clear of the grid's cells and of the buttons beside the circle.
inline constexpr float kPlayBandY = -170;
// The tutorial's message stands in the upper part of that band, pointing down at the letters: clear
// of the lowest row of the largest grid. Where the level's grid leaves room, the play screen lifts it
// clear of the selected letters too (TutorialMessagePopupController::PlaceInBand).
inline constexpr float kTutorialMessageY = kPlayBandY + 100;

// What the play rules need of the screen around them: the counters and badges, the fader, the
// menu, the message, win and kitchen popups, and the tutorial bounce of the game buttons. The play
// scene's button manager implements it; `MainGameManager` and the play views hold it as
// `loom::Handle<PlayScreen>`, so they never see a screen class.
class PlayScreen {
public:
    using Callback = std::function<void()>;

    // Raised when the player collected the extra-words box (its coins credited, the box emptied).
    static inline Modules::General::Event<void()> OnExtraCoinsCollected;

    virtual ~PlayScreen() = default;

    virtual void UpdateLevelNumberText() = 0;
    virtual void UpdateHintsNumberAndCosts() = 0;
    // After `delay`, fades the fader to full opacity (FaderOff: transparency), then calls back.
    virtual void FaderOn(float delay, Callback callback = nullptr) = 0;
    virtual void FaderOff(float delay, Callback callback = nullptr) = 0;
    virtual void HideMenuIfOpen() = 0;
    // Opens the found-component popup; `onClosed` is called once when the player has closed it (at
    // once when the screen has no such popup).
    virtual void ShowFoundComponentPopup(const std::string& word, int picture, Callback onClosed) = 0;
    virtual void ForceEnableKlichnik() = 0;
    virtual void ShowFirstTimeExtraPopup(const std::string& word) = 0;
    virtual void StartTutorialAnimatingGameButtons() = 0;
    virtual void StopTutorialAnimatingGameButtons() = 0;

    // The short message over the grid, and hiding it at once.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void HideMessageNow() = 0;
    // The win popup: which level it closes (set before the win sequence), and opening it with the
    // top bar in the matching state.
    virtual void SetWinPopupKind(bool daily) = 0;
    virtual void OpenWinPopup(bool daily) = 0;

    // The play operations the buttons forward to; each is taken only where none is bound yet.
    virtual void BindPlayActions(std::function<void()> shuffleBones,
                                 std::function<void(std::function<void(bool)>)> openHint,
                                 std::function<void()> openSuperHints) = 0;
};
