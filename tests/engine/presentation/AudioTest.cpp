#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>

namespace {

using namespace loom;

TEST(Synth, EveryEffectAndLoopIsAudibleAndBounded) {
    for (const auto& name : Synth::EffectNames()) {
        SoundBuffer b = Synth::Effect(name);
        EXPECT_GT(b.Seconds(), 0.02f) << name;
        EXPECT_LT(b.Seconds(), 3.0f) << name;
        EXPECT_GT(b.Peak(), 0.3f) << name;
        EXPECT_LE(b.Peak(), 1.0f) << name;
    }
    for (const char* loop : {"menu", "play"}) {
        SoundBuffer b = Synth::MusicLoop(loop);
        EXPECT_GT(b.Seconds(), 4.0f);
        EXPECT_LE(b.Peak(), 1.0f);
    }
    std::vector<std::uint8_t> wav = Synth::ToWav(Synth::Effect("click"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
}

TEST(Audio, EffectsAndCrossFadingMusicWorkWithOrWithoutADevice) {
    Audio audio;
    audio.Open();  // the dummy driver in CI; silent fallback elsewhere
    audio.PlayEffect("coin");
    audio.PlayEffect("no-such-sound");
    EXPECT_EQ(audio.PlayCount("coin"), 1);
    EXPECT_EQ(audio.PlayCount("no-such-sound"), 0);

    audio.PlayMusic("menu", 0.5f);
    EXPECT_TRUE(audio.IsMusicPlaying("menu"));
    audio.Update(0.25f);
    EXPECT_NEAR(audio.MusicVolume("menu"), 0.5f, 1e-4f);  // in-out quad at the midpoint
    audio.Update(0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume("menu"), 1);

    audio.FadeOutMusic("menu", 0.5f);
    audio.PlayMusic("play", 0.5f);
    audio.Update(0.25f);
    EXPECT_TRUE(audio.IsMusicPlaying("menu"));
    EXPECT_TRUE(audio.IsMusicPlaying("play"));
    audio.Update(0.3f);
    EXPECT_FALSE(audio.IsMusicPlaying("menu"));
    EXPECT_TRUE(audio.IsMusicPlaying("play"));

    audio.SetMuted(true);
    EXPECT_TRUE(audio.Muted());
    audio.StopAll();
    EXPECT_FALSE(audio.IsMusicPlaying("play"));
    audio.Close();
}

}  // namespace

namespace {

// Built-in sounds are made off the main thread: their names answer at once, an effect asked for
// before its samples are in is skipped, music asked for starts once they are in.
TEST(Audio, BuiltInSoundsAreMadeOffTheMainThreadAndMusicStartsWhenReady) {
    Audio audio;
    if (!audio.Open()) GTEST_SKIP() << "no audio device (the dummy driver is set by the test runs)";
    for (const auto& name : Synth::EffectNames()) EXPECT_TRUE(audio.HasEffect(name)) << name;
    EXPECT_TRUE(audio.HasMusic("menu"));
    audio.PlayMusic("menu");
    audio.PlayEffect("click");  // ready or not: counted, never waited for
    EXPECT_EQ(audio.PlayCount("click"), 1);
    for (int frame = 0; frame < 20000 && audio.BuiltInsPending(); ++frame) {
        audio.Update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(audio.BuiltInsPending());
    for (const auto& name : Synth::EffectNames()) EXPECT_TRUE(audio.IsReady(name)) << name;
    EXPECT_TRUE(audio.IsReady("menu"));
    EXPECT_TRUE(audio.IsMusicPlaying("menu"));
    EXPECT_EQ(Mix_Playing(0), 1);  // the menu group's channel, started once its loop was in

    // A sound registered by hand is kept over a built-in of the same name still being made.
    audio.Close();
    ASSERT_TRUE(audio.Open());
    audio.RegisterEffect("coin", Synth::Effect("click"));
    EXPECT_TRUE(audio.IsReady("coin"));
    for (int frame = 0; frame < 20000 && audio.BuiltInsPending(); ++frame) {
        audio.Update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(audio.IsReady("coin"));
    audio.Close();
}

TEST(Audio, WithoutADeviceItStaysSilentButKeepsItsState) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        loom::Audio audio;
        EXPECT_FALSE(audio.Open());
        EXPECT_FALSE(audio.IsOpen());
        // The built-in names are there, and no samples are made for a device that is not open.
        for (const auto& name : Synth::EffectNames()) EXPECT_TRUE(audio.HasEffect(name)) << name;
        EXPECT_FALSE(audio.BuiltInsPending());
        EXPECT_FALSE(audio.IsReady("click"));
        audio.PlayEffect("click");
        EXPECT_EQ(audio.PlayCount("click"), 1);
        audio.PlayMusic("menu", 0.2f);
        EXPECT_TRUE(audio.IsMusicPlaying("menu"));
        audio.FadeOutMusic("menu", 0.1f);
        audio.Update(0.2f);
        EXPECT_FALSE(audio.IsMusicPlaying("menu"));
    }
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
