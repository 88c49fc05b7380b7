#pragma once

// Sound synthesis: the game's effects and music loops are made here at start, no sound files exist.

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

// Mono samples in [-1, 1] at a sample rate.
struct SoundBuffer {
    int sampleRate = 44100;
    std::vector<float> samples;

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
    float Peak() const;
};

namespace Synth {

constexpr int kRate = 44100;

// Building blocks.
enum class Wave { Sine, Triangle, Square, Saw };
// A note with an attack and an exponential decay, mixed into `out` from `startSeconds`.
void AddNote(SoundBuffer& out, float startSeconds, float frequency, float seconds, float volume,
             Wave wave = Wave::Sine, float attack = 0.005f, float decay = 6.0f);
// A pitch sweep (sine) from f0 to f1.
void AddSweep(SoundBuffer& out, float startSeconds, float f0, float f1, float seconds, float volume);
// Deterministic noise burst, low-passed by `smoothing` (0 = white, towards 1 = darker).
void AddNoise(SoundBuffer& out, float startSeconds, float seconds, float volume, float smoothing, std::uint32_t seed);
void Normalize(SoundBuffer& buffer, float peak = 0.9f);
float NoteFrequency(int midiNote);

// The effects: "click", "pop", "popdown", "chime", "coin", "win", "wrong", "select", "slider", "solved",
// "mission", "roulette", "roulette_end".
SoundBuffer Effect(const std::string& name);
std::vector<std::string> EffectNames();
// Two short music loops that repeat seamlessly: "menu" and "play".
SoundBuffer MusicLoop(const std::string& name);

// A 16-bit PCM WAV file (mono) of the buffer, ready for loading from memory.
std::vector<std::uint8_t> ToWav(const SoundBuffer& buffer);

}  // namespace Synth
}  // namespace loom
