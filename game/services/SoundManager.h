#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Audio;
}
class StatePersister;

// The game's one sound facade: named effects and the two music groups, gated by the player's sound
// and music switches (StatePersister::SoundEnabled / MusicEnabled). A scene component that writes
// itself into Toolbox::soundManager when created and takes the state object from Toolbox when it
// starts; without a state object nothing plays. Main thread only.
class SoundManager : public loom::Component {
public:
    SoundManager();

    void PlaySelectionSound();
    void PlayWordSolvedSound();
    void PlayWrongWordSound();
    void PlayEndLevelSound();
    void PlayButtonSound();
    void PlayHintSound();
    void PlaySliderSound();
    void PlayCoinDropSound();
    void PlayPopupSound();
    void PlayPopdownSound();
    void PlayMissionSound();
    void PlayRouletteSound();  // loops until StopRouletteSound
    void StopRouletteSound();
    void PlayRouletteEndSound();

    // Fades the menu music out (also with music off), then, with music on, fades the play music in.
    void PlayMainGameMusic();
    // With music on: fades the play music out and, unless it plays already, fades the menu music in.
    void PlayStartScreenMusic();
    // Stops all music at once, whatever the switches.
    void StopMusic();

    float CrossFadeDuration() const { return _crossFadeDuration; }
    void SetCrossFadeDuration(float seconds) { _crossFadeDuration = seconds; }
    // The mixer used (the shared one unless set).
    void SetAudio(loom::Audio* audio) { audio_ = audio; }
    // The state object whose switches gate the sounds (taken from Toolbox at start unless set).
    void SetStatePersister(StatePersister* sp);

    // Names of the sound events and music groups of the mixer.
    std::string _selectionSound = "select";
    std::string _wordSolvedSound = "solved";
    std::string _wrongWordSound = "wrong";
    std::string _endLevelSound = "win";
    std::string _buttonSound = "click";
    std::string _hintSound = "chime";
    std::string _sliderSound = "slider";
    std::string _coinDropSound = "coin";
    std::string _popupSound = "pop";
    std::string _popdownSound = "popdown";
    std::string _missionSound = "mission";
    std::string _rouletteSound = "roulette";
    std::string _rouletteEndSound = "roulette_end";
    std::string _mainMusic = "play";
    std::string _menuMusic = "menu";

protected:
    void Awake() override;
    void Start() override;

private:
    loom::Audio& Mixer() const;
    bool SoundOn() const;
    bool MusicOn() const;
    void PlayEffect(const std::string& name, bool loop = false);

    float _crossFadeDuration = 0.5f;
    loom::Handle<StatePersister> _sp;
    loom::Audio* audio_ = nullptr;
};
