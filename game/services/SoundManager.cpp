/*
 * Plays the game's effects and music through an audio mixer, as far as the switches in a
 * StatePersister allow. Awake publishes the manager in the Toolbox and makes sure the mixer has
 * its built-in effects; Start fetches the persister. Until a persister is set, both switches read
 * as off and no effect or track is started.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/Audio.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

SoundManager::SoundManager() = default;

void SoundManager::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->soundManager = this;
    loom::Audio& mixer = Mixer();
    // The button sound stands for the whole built-in set: if the mixer has it, nothing is
    // registered again.
    if (!mixer.HasEffect(_buttonSound)) mixer.RegisterBuiltIns();
}

void SoundManager::Start() {
    // A persister given through SetStatePersister before Start is kept.
    if (_sp) return;
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
}

void SoundManager::SetStatePersister(StatePersister* sp) { _sp = sp; }

// Chosen anew at each call: audio_ when set, else the shared mixer.
loom::Audio& SoundManager::Mixer() const { return audio_ ? *audio_ : loom::Audio::Shared(); }

bool SoundManager::SoundOn() const {
    const StatePersister* sp = _sp.Get();
    return sp && sp->SoundEnabled();
}

bool SoundManager::MusicOn() const {
    const StatePersister* sp = _sp.Get();
    return sp && sp->MusicEnabled();
}

void SoundManager::PlayEffect(const std::string& name, bool loop) {
    if (SoundOn()) Mixer().PlayEffect(name, loop);
}

void SoundManager::PlaySelectionSound() { PlayEffect(_selectionSound); }
void SoundManager::PlayWordSolvedSound() { PlayEffect(_wordSolvedSound); }
void SoundManager::PlayWrongWordSound() { PlayEffect(_wrongWordSound); }
void SoundManager::PlayEndLevelSound() { PlayEffect(_endLevelSound); }
void SoundManager::PlayButtonSound() { PlayEffect(_buttonSound); }
void SoundManager::PlayHintSound() { PlayEffect(_hintSound); }
void SoundManager::PlaySliderSound() { PlayEffect(_sliderSound); }
void SoundManager::PlayCoinDropSound() { PlayEffect(_coinDropSound); }
void SoundManager::PlayPopupSound() { PlayEffect(_popupSound); }
void SoundManager::PlayPopdownSound() { PlayEffect(_popdownSound); }
void SoundManager::PlayMissionSound() { PlayEffect(_missionSound); }
// The only effect here that loops; it needs StopRouletteSound to end it.
void SoundManager::PlayRouletteSound() { PlayEffect(_rouletteSound, true); }
void SoundManager::PlayRouletteEndSound() { PlayEffect(_rouletteEndSound); }

void SoundManager::StopRouletteSound() {
    if (SoundOn()) Mixer().StopEffect(_rouletteSound);
}

void SoundManager::PlayMainGameMusic() {
    loom::Audio& mixer = Mixer();
    // The menu track fades out even with music off; only starting the main track depends on the
    // switch.
    mixer.FadeOutMusic(_menuMusic, _crossFadeDuration, loom::Ease::InOutQuad);
    if (MusicOn()) mixer.PlayMusic(_mainMusic, _crossFadeDuration, loom::Ease::InOutQuad);
}

void SoundManager::PlayStartScreenMusic() {
    if (!MusicOn()) return;
    loom::Audio& mixer = Mixer();
    mixer.FadeOutMusic(_mainMusic, _crossFadeDuration, loom::Ease::InOutQuad);
    // Skipped while the menu track is playing, so a repeated call does not start it again.
    if (!mixer.IsMusicPlaying(_menuMusic)) mixer.PlayMusic(_menuMusic, _crossFadeDuration, loom::Ease::InOutQuad);
}

// Not tied to the music switch, so it still silences tracks after music was turned off.
void SoundManager::StopMusic() { Mixer().StopAllMusic(); }
