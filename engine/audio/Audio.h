#pragma once

// Audio on SDL2_mixer: named sound effects and music groups that loop and fade (with an easing curve).
// When no audio device opens, everything keeps working silently: state is tracked, nothing is heard.

#include "engine/audio/Synth.h"
#include "engine/tween/Ease.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace loom {

class Audio {
public:
    static Audio& Shared();

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the device and registers the built-in synthesised sounds. Answers whether a device opened; on
    // failure it logs one line and stays silent. Safe to call again.
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }

    // Registers (or replaces) a sound under a name.
    void RegisterEffect(const std::string& name, const SoundBuffer& sound);
    void RegisterMusic(const std::string& group, const SoundBuffer& loop);
    bool HasEffect(const std::string& name) const { return effects_.count(name) > 0; }
    bool HasMusic(const std::string& group) const { return music_.count(group) > 0; }
    // Every synthesised effect (Synth::EffectNames) and the music groups "menu" and "play". The names
    // are registered at once; their samples are made on a worker thread only while a device is open
    // (none are made without one) and loaded by Update as they come. An effect asked for before its
    // samples are in is skipped (and counted); a music group asked for plays once they are in.
    void RegisterBuiltIns();
    // Whether the sound or music group has its samples loaded on an open device.
    bool IsReady(const std::string& name) const;
    // Whether built-in sounds are still being made or wait for Update to load them.
    bool BuiltInsPending() const;

    // Effects. An unknown name logs a warning once and plays nothing.
    void PlayEffect(const std::string& name, bool loop = false);
    void StopEffect(const std::string& name);
    int PlayCount(const std::string& name) const;  // how often it was asked to play (heard or not)

    // Music groups loop until stopped; fades take seconds of real time along an easing curve.
    void PlayMusic(const std::string& group, float fadeInSeconds = 0, Ease ease = Ease::InOutQuad);
    void FadeOutMusic(const std::string& group, float seconds, Ease ease = Ease::InOutQuad);  // then stops
    void StopMusic(const std::string& group);
    void StopAllMusic();
    bool IsMusicPlaying(const std::string& group) const;
    float MusicVolume(const std::string& group) const;  // current fade level 0..1

    void StopAll();
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);

    // Advances fades; the engine calls this every frame with real frame time.
    void Update(float unscaledDt);

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        bool builtIn = false;  // registered by RegisterBuiltIns
        bool pending = false;  // its samples are being made
    };
    struct MadeSound {
        std::string name;
        bool music = false;
        std::vector<std::uint8_t> wav;
    };
    struct Group {
        Sound sound;
        int channel = -1;
        bool playing = false;
        float level = 0, from = 0, to = 0, fadeTime = 0, fadeDuration = 0;
        Ease ease = Ease::Linear;
        bool stopAtEnd = false;
    };
    Sound MakeSound(const SoundBuffer& buffer);
    Sound LoadWav(const std::vector<std::uint8_t>& wav);
    void FreeSound(Sound& sound);
    void StopMaking();
    void LoadMadeSounds();
    void ApplyGroupVolume(Group& group);

    bool open_ = false;
    bool triedOpen_ = false;
    bool muted_ = false;
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::map<std::string, Sound> effects_;
    std::map<std::string, Group> music_;
    std::map<std::string, int> playCounts_;
    std::map<std::string, int> effectChannels_;
    std::vector<std::string> warned_;

    // Built-in sounds made off the main thread: the worker fills made_, Update empties it.
    std::thread maker_;
    std::atomic<bool> stopMaking_{false};
    mutable std::mutex madeLock_;
    std::vector<MadeSound> made_;
    int pendingCount_ = 0;
};

}  // namespace loom
