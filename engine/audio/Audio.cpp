/*
 * Keeps named effects and looping music groups in maps and plays them through SDL_mixer, tracking
 * play state even with no device open. Built-in sounds are synthesised on a worker thread, which
 * hands WAV bytes over through made_ under madeLock_ and touches neither the maps nor the mixer.
 * Update has to run regularly: it turns those bytes into chunks, starts music that was waiting for
 * them and moves the fades on. Music stays on the reserved channels, while effects take whichever
 * other channel is free.
 */
#include "engine/audio/Audio.h"

#include "engine/render/PresentationLog.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace loom {
namespace {
constexpr int kMusicChannels = 4;  // channels 0..3 are kept for music groups
// Leaves 20 channels for effects; an effect asked for while all 20 are busy is not heard.
constexpr int kTotalChannels = 24;
}  // namespace

Audio& Audio::Shared() {
    static Audio audio;
    return audio;
}

Audio::Audio() = default;

Audio::~Audio() { Close(); }

bool Audio::Open() {
    if (open_) return true;
    // After a failure, later calls don't try the device again until Close resets this flag.
    if (!triedOpen_) {
        triedOpen_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            presentation_log::Warning(std::string("Audio: no audio subsystem, sound is off (") + SDL_GetError() + ")");
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            presentation_log::Warning(std::string("Audio: no audio device, sound is off (") + Mix_GetError() + ")");
            // Balances the SDL_InitSubSystem above, because Close quits the subsystem only when
            // open_ is set.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            open_ = true;
            Mix_AllocateChannels(kTotalChannels);
            Mix_ReserveChannels(kMusicChannels);
        }
    }
    // Runs without a device too, so the built-in names exist and PlayEffect counts them instead of
    // warning.
    RegisterBuiltIns();
    return open_;
}

// The worker is joined first, so nothing is still filling made_ while the state is torn down.
// Chunks are freed before Mix_CloseAudio, while the mixer still exists. The maps are emptied, so
// custom sounds have to be registered again after a reopen; play counts are kept.
void Audio::Close() {
    StopMaking();
    for (auto& [name, s] : effects_) FreeSound(s);
    for (auto& [name, g] : music_) FreeSound(g.sound);
    effects_.clear();
    music_.clear();
    effectChannels_.clear();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    triedOpen_ = false;
}

// Keeps no copy of the samples: a custom sound registered with no device open gets an empty entry
// and has to be registered again once one is open.
Audio::Sound Audio::MakeSound(const SoundBuffer& buffer) {
    if (!open_ || buffer.samples.empty()) return Sound{};
    return LoadWav(Synth::ToWav(buffer));
}

Audio::Sound Audio::LoadWav(const std::vector<std::uint8_t>& wav) {
    Sound s;
    if (!open_ || wav.empty()) return s;
    // The RWops reads straight from wav, which must outlive the load; the 1 on the next line makes
    // the mixer close the RWops, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    s.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // converted to the device format and copied
    if (!s.chunk) presentation_log::Warning(std::string("Audio: could not load a sound (") + Mix_GetError() + ")");
    return s;
}

void Audio::FreeSound(Sound& sound) {
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
    sound.chunk = nullptr;
}

void Audio::RegisterEffect(const std::string& name, const SoundBuffer& sound) {
    auto it = effects_.find(name);
    if (it != effects_.end()) {
        // Must come before FreeSound, because StopEffect compares the channel's chunk with this
        // one.
        StopEffect(name);
        FreeSound(it->second);
    }
    // The new Sound has pending and builtIn cleared, so a worker result still on its way for this
    // name is dropped by LoadMadeSounds.
    effects_[name] = MakeSound(sound);
}

void Audio::RegisterMusic(const std::string& group, const SoundBuffer& loop) {
    auto it = music_.find(group);
    if (it != music_.end()) {
        // A replaced group stays stopped until PlayMusic is called again, but keeps its channel.
        StopMusic(group);
        FreeSound(it->second.sound);
        it->second.sound = MakeSound(loop);
        return;
    }
    Group g;
    g.sound = MakeSound(loop);
    // Uses the size before insertion: the first four groups get channels 0 to 3 and the fifth
    // shares channel 0 with the first.
    g.channel = static_cast<int>(music_.size()) % kMusicChannels;
    music_[group] = g;
}

void Audio::RegisterBuiltIns() {
    // What to make: built-ins not registered yet, and (on an open device) built-ins registered
    // without samples while no device was open.
    std::vector<std::pair<std::string, bool>> toMake;
    // A null pointer means the name is not registered. A custom sound under a built-in name is
    // left alone, and a built-in whose load failed is picked up again.
    const auto wanted = [this](const Sound* sound) {
        return !sound || (open_ && sound->builtIn && !sound->chunk && !sound->pending);
    };
    for (const auto& name : Synth::EffectNames()) {
        auto it = effects_.find(name);
        if (!wanted(it == effects_.end() ? nullptr : &it->second)) continue;
        if (it == effects_.end()) it = effects_.emplace(name, Sound{}).first;
        it->second.builtIn = true;
        if (open_) toMake.emplace_back(name, false);
    }
    for (const char* group : {"menu", "play"}) {
        auto it = music_.find(group);
        if (!wanted(it == music_.end() ? nullptr : &it->second.sound)) continue;
        if (it == music_.end()) {
            Group g;
            g.channel = static_cast<int>(music_.size()) % kMusicChannels;
            it = music_.emplace(group, g).first;
        }
        it->second.sound.builtIn = true;
        if (open_) toMake.emplace_back(group, true);
    }
    if (toMake.empty()) return;
    // Marked before the thread starts and on the calling thread, so the worker needs no access to
    // the maps.
    for (const auto& [name, music] : toMake) (music ? music_[name].sound : effects_[name]).pending = true;
    pendingCount_ += static_cast<int>(toMake.size());
    // Assigning to a std::thread that is still joinable would terminate the program. What the
    // earlier batch made stays in made_ for Update.
    if (maker_.joinable()) maker_.join();  // an earlier batch; it is short
    maker_ = std::thread([this, toMake = std::move(toMake)] {
        for (const auto& [name, music] : toMake) {
            // Checked between sounds, so StopMaking waits for at most the one being synthesised.
            if (stopMaking_.load(std::memory_order_relaxed)) return;
            // Synthesis happens before the lock is taken, so Update is not held up by it.
            MadeSound sound{name, music, Synth::ToWav(music ? Synth::MusicLoop(name) : Synth::Effect(name))};
            std::lock_guard lock(madeLock_);
            made_.push_back(std::move(sound));
        }
    });
}

void Audio::StopMaking() {
    stopMaking_ = true;
    if (maker_.joinable()) maker_.join();
    // Reset only after the join, so the next batch can run. The pending flags in the maps stay
    // set, which is harmless in Close because it empties the maps next.
    stopMaking_ = false;
    std::lock_guard lock(madeLock_);
    made_.clear();
    pendingCount_ = 0;
}

void Audio::LoadMadeSounds() {
    std::vector<MadeSound> made;
    {
        std::lock_guard lock(madeLock_);
        if (made_.empty()) return;
        // Takes the whole batch in one swap, so the slower chunk loading below runs without the
        // lock.
        made.swap(made_);
    }
    for (MadeSound& m : made) {
        // Counted down for dropped results too; otherwise BuiltInsPending would stay true.
        --pendingCount_;
        if (m.music) {
            auto it = music_.find(m.name);
            if (it == music_.end() || !it->second.sound.pending) continue;  // replaced meanwhile
            Group& g = it->second;
            g.sound = LoadWav(m.wav);
            // LoadWav returns a fresh Sound, so the mark is set again; it lets RegisterBuiltIns
            // retry if the load failed.
            g.sound.builtIn = true;
            // The group was asked for while its samples were being made. It starts from the
            // beginning, at the level its fade has reached by now.
            if (g.playing && open_ && g.sound.chunk) {
                Mix_PlayChannel(g.channel, g.sound.chunk, -1);
                ApplyGroupVolume(g);
            }
        } else {
            auto it = effects_.find(m.name);
            if (it == effects_.end() || !it->second.pending) continue;
            it->second = LoadWav(m.wav);
            it->second.builtIn = true;
        }
    }
}

bool Audio::IsReady(const std::string& name) const {
    if (auto it = effects_.find(name); it != effects_.end()) return it->second.chunk != nullptr;
    if (auto it = music_.find(name); it != music_.end()) return it->second.sound.chunk != nullptr;
    return false;
}

bool Audio::BuiltInsPending() const { return pendingCount_ > 0; }

void Audio::PlayEffect(const std::string& name, bool loop) {
    auto it = effects_.find(name);
    if (it == effects_.end()) {
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.push_back(name);
            presentation_log::Warning("Audio: no sound named \"" + name + "\"");
        }
        return;
    }
    // Counted before the checks for device, mute and samples, so silent requests count as well.
    ++playCounts_[name];
    if (!open_ || muted_ || !it->second.chunk) return;
    int channel = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    if (channel >= 0) {
        Mix_Volume(channel, static_cast<int>(effectsVolume_ * MIX_MAX_VOLUME));
        // Remembers just the latest channel for a name, so StopEffect reaches the last one
        // started.
        effectChannels_[name] = channel;
    }
}

void Audio::StopEffect(const std::string& name) {
    auto it = effectChannels_.find(name);
    if (it == effectChannels_.end()) return;
    auto sound = effects_.find(name);
    // The effect may have ended and its channel gone to another sound; comparing chunks avoids
    // cutting that one off.
    if (open_ && sound != effects_.end() && Mix_GetChunk(it->second) == sound->second.chunk) Mix_HaltChannel(it->second);
    effectChannels_.erase(it);
}

int Audio::PlayCount(const std::string& name) const {
    auto it = playCounts_.find(name);
    return it == playCounts_.end() ? 0 : it->second;
}

void Audio::ApplyGroupVolume(Group& g) {
    if (!open_ || g.channel < 0) return;
    float v = muted_ ? 0 : g.level * musicVolume_;
    // With level 0.5 and music volume 0.5 the channel gets 0.25 * 128 = 32. The clamp catches
    // curves that overshoot, such as OutBack.
    Mix_Volume(g.channel, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void Audio::PlayMusic(const std::string& group, float fadeIn, Ease ease) {
    auto it = music_.find(group);
    if (it == music_.end()) {
        presentation_log::Warning("Audio: no music group \"" + group + "\"");
        return;
    }
    Group& g = it->second;
    // Two groups may share a channel only when there are more groups than music channels.
    for (auto& [name, other] : music_)
        if (&other != &g && other.playing && other.channel == g.channel) StopMusic(name);
    if (!g.playing) {
        g.playing = true;
        g.level = fadeIn > 0 ? 0 : 1;
        if (open_ && g.sound.chunk) Mix_PlayChannel(g.channel, g.sound.chunk, -1);
    }
    g.stopAtEnd = false;
    // A group already playing is not restarted but fades on from where it is. Called at level 0.4
    // during a fade-out, with a fadeIn of 2 s and the default curve, it reaches 0.4 + 0.6 * 0.5 =
    // 0.7 after one second.
    g.from = g.level;
    g.to = 1;
    g.fadeTime = 0;
    g.fadeDuration = std::max(0.0f, fadeIn);
    g.ease = ease;
    // Update skips groups with no fade duration, so the full level has to be set here.
    if (g.fadeDuration <= 0) g.level = 1;
    ApplyGroupVolume(g);
}

void Audio::FadeOutMusic(const std::string& group, float seconds, Ease ease) {
    auto it = music_.find(group);
    if (it == music_.end() || !it->second.playing) return;
    Group& g = it->second;
    if (seconds <= 0) {
        StopMusic(group);
        return;
    }
    g.from = g.level;
    g.to = 0;
    g.fadeTime = 0;
    g.fadeDuration = seconds;
    g.ease = ease;
    // The group counts as playing until Update finishes the fade and stops it.
    g.stopAtEnd = true;
}

void Audio::StopMusic(const std::string& group) {
    auto it = music_.find(group);
    if (it == music_.end()) return;
    Group& g = it->second;
    // A group that isn't playing must not halt the channel, since another group sharing it may be.
    if (g.playing && open_) Mix_HaltChannel(g.channel);
    g.playing = false;
    g.level = 0;
    g.fadeDuration = 0;
    g.stopAtEnd = false;
}

void Audio::StopAllMusic() {
    for (auto& [name, g] : music_) StopMusic(name);
}

bool Audio::IsMusicPlaying(const std::string& group) const {
    auto it = music_.find(group);
    return it != music_.end() && it->second.playing;
}

float Audio::MusicVolume(const std::string& group) const {
    auto it = music_.find(group);
    return it == music_.end() || !it->second.playing ? 0 : it->second.level;
}

void Audio::StopAll() {
    StopAllMusic();
    if (open_) Mix_HaltChannel(-1);
    effectChannels_.clear();
}

// Music keeps running at volume 0 and its fades go on, so unmuting picks it up at the current
// level. Effects are halted and do not come back.
void Audio::SetMuted(bool muted) {
    muted_ = muted;
    for (auto& [name, g] : music_) ApplyGroupVolume(g);
    if (open_ && muted) {
        for (auto& [name, ch] : effectChannels_) Mix_HaltChannel(ch);
        effectChannels_.clear();
    }
}

// Applies to effects started from now on; those already sounding keep their volume.
void Audio::SetEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [name, g] : music_) ApplyGroupVolume(g);
}

void Audio::Update(float dt) {
    LoadMadeSounds();
    for (auto& [name, g] : music_) {
        if (!g.playing || g.fadeDuration <= 0) continue;
        g.fadeTime += std::max(0.0f, dt);
        float p = std::min(1.0f, g.fadeTime / g.fadeDuration);
        g.level = g.from + (g.to - g.from) * EvaluateEase(g.ease, p);
        if (p >= 1) {
            // Zero marks that no fade is running, so later frames skip this group.
            g.fadeDuration = 0;
            if (g.stopAtEnd) {
                StopMusic(name);
                continue;
            }
        }
        ApplyGroupVolume(g);
    }
}

}  // namespace loom
