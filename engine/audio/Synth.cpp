/*
 * Synthesises sound effects and music loops as float samples and packs them into WAV bytes. The
 * Add functions mix into a buffer and lengthen it as needed, so layers may overlap and their sum
 * may pass 1 until Normalize sets the final peak. Effect and MusicLoop build on these, and ToWav
 * turns a result into what the mixer loads. The functions work on locals and their arguments
 * alone, which lets Audio run them on its worker thread.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace loom {

float SoundBuffer::Peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

namespace Synth {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Grows with silence and never shortens, so earlier layers survive.
void EnsureLength(SoundBuffer& out, std::size_t n) {
    if (out.samples.size() < n) out.samples.resize(n, 0.0f);
}

float WaveAt(Wave wave, float phase) {  // phase in cycles
    // Keeps the fraction of the cycle, in 0 to 1, for negative phases too.
    float f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * f);
        // Runs from 1 at f = 0 down to -1 at 0.5 and back. Square and saw peak at 0.6 instead of
        // 1.
        case Wave::Triangle: return 4 * std::fabs(f - 0.5f) - 1;
        case Wave::Square: return f < 0.5f ? 0.6f : -0.6f;
        case Wave::Saw: return (2 * f - 1) * 0.6f;
    }
    return 0;
}

SoundBuffer Make(float seconds) {
    SoundBuffer b;
    b.sampleRate = kRate;
    b.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
    return b;
}

// A soft plucked tone: fundamental plus a little of the octave and the fifth above it.
void AddBell(SoundBuffer& out, float start, float freq, float seconds, float volume, float decay) {
    AddNote(out, start, freq, seconds, volume, Wave::Sine, 0.003f, decay);
    // The upper partials decay 1.6 and 2.2 times as fast as the fundamental, so the tone starts
    // bright and softens as it rings.
    AddNote(out, start, freq * 2, seconds, volume * 0.35f, Wave::Sine, 0.003f, decay * 1.6f);
    AddNote(out, start, freq * 3, seconds, volume * 0.12f, Wave::Sine, 0.003f, decay * 2.2f);
}

}  // namespace

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 and 60 about 261.6.
float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

// Mixes one note in; a negative start counts as 0 and seconds must not be negative. The level
// rises linearly over attack, then decays exponentially: with attack 0.002 and decay 25 it is down
// to e^-1, about 0.37, at 0.042 s. An attack of 0 skips the ramp, so nothing is divided by zero.
void AddNote(SoundBuffer& out, float start, float freq, float seconds, float volume, Wave wave, float attack,
             float decay) {
    auto first = static_cast<std::size_t>(std::max(0.0f, start) * out.sampleRate);
    auto count = static_cast<std::size_t>(seconds * out.sampleRate);
    EnsureLength(out, first + count);
    // At most a fifth of the note: a 0.02 s tick fades out over 0.004 s, and notes from 0.05 s up
    // take the full 0.01 s.
    float release = std::min(0.01f, seconds * 0.2f);
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / out.sampleRate;
        float env = t < attack ? t / attack : std::exp(-decay * (t - attack));
        float tail = seconds - t;
        if (tail < release) env *= tail / release;  // no click at the end
        out.samples[first + i] += volume * env * WaveAt(wave, freq * t);
    }
}

void AddSweep(SoundBuffer& out, float start, float f0, float f1, float seconds, float volume) {
    auto first = static_cast<std::size_t>(std::max(0.0f, start) * out.sampleRate);
    auto count = static_cast<std::size_t>(seconds * out.sampleRate);
    EnsureLength(out, first + count);
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(count);
        float f = f0 + (f1 - f0) * u;
        // The phase is summed step by step because the pitch moves. Using f * t instead would
        // overshoot: a sweep from 380 to 980 Hz would end at 1580.
        phase += f / out.sampleRate;
        // Half a sine wave, close to zero at both ends, so the sweep starts and stops without a
        // click.
        float env = std::sin(3.14159265f * u);
        out.samples[first + i] += volume * env * std::sin(kTwoPi * phase);
    }
}

void AddNoise(SoundBuffer& out, float start, float seconds, float volume, float smoothing, std::uint32_t seed) {
    auto first = static_cast<std::size_t>(std::max(0.0f, start) * out.sampleRate);
    auto count = static_cast<std::size_t>(seconds * out.sampleRate);
    EnsureLength(out, first + count);
    // Xorshift stays at 0 once it is 0, so a zero seed is replaced. The same seed gives the same
    // noise on every run.
    std::uint32_t x = seed ? seed : 1u;
    float lp = 0;
    for (std::size_t i = 0; i < count; ++i) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        float n = static_cast<float>(x) / 4294967295.0f * 2 - 1;
        // One-pole low-pass: 0 leaves the noise raw, and values nearer 1 make it duller and
        // quieter. At 0.92 each new value contributes 8 percent; at 1 nothing would be heard.
        lp = lp * smoothing + n * (1 - smoothing);
        float u = static_cast<float>(i) / static_cast<float>(count);
        float env = std::sin(3.14159265f * u);
        out.samples[first + i] += volume * env * lp;
    }
}

void Normalize(SoundBuffer& buffer, float peak) {
    float p = buffer.Peak();
    // Near-silent or empty buffers are left alone, which avoids dividing by zero. Others are
    // scaled up as well as down: a peak of 1.6 brought to 0.8 halves every sample.
    if (p <= 1e-6f) return;
    float k = peak / p;
    for (float& s : buffer.samples) s *= k;
}

// Audio registers its built-in effects from this list, so each name needs a branch in Effect, and
// a new branch is not picked up as a built-in until it is listed here.
std::vector<std::string> EffectNames() {
    return {"click", "pop", "popdown", "chime", "coin", "win", "wrong",
            "select", "slider", "solved", "mission", "roulette", "roulette_end"};
}

SoundBuffer Effect(const std::string& name) {
    // This is the minimum length; the Add functions lengthen it where a sound runs longer.
    SoundBuffer b = Make(0.05f);
    if (name == "click") {
        AddNote(b, 0, 1800, 0.04f, 0.6f, Wave::Sine, 0.001f, 90);
        AddNoise(b, 0, 0.012f, 0.35f, 0.3f, 7);
    } else if (name == "pop") {
        AddSweep(b, 0, 380, 980, 0.09f, 0.8f);
    } else if (name == "popdown") {
        AddSweep(b, 0, 900, 360, 0.11f, 0.8f);
    } else if (name == "chime") {
        AddBell(b, 0, NoteFrequency(88), 0.9f, 0.5f, 5);   // E6
        AddBell(b, 0.07f, NoteFrequency(93), 0.9f, 0.4f, 5);  // A6
    } else if (name == "coin") {
        AddNote(b, 0, NoteFrequency(83), 0.08f, 0.45f, Wave::Square, 0.002f, 8);   // B5
        AddNote(b, 0.07f, NoteFrequency(88), 0.35f, 0.45f, Wave::Square, 0.002f, 9);  // E6
    } else if (name == "win") {
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) AddBell(b, 0.11f * i, NoteFrequency(notes[i]), 0.7f, 0.45f, 4);
        // Enters one step after the four-note run (0, 0.11, 0.22, 0.33 s) and rings until 1.64 s.
        AddBell(b, 0.44f, NoteFrequency(88), 1.2f, 0.35f, 3);
    } else if (name == "wrong") {
        AddNote(b, 0, 185, 0.14f, 0.5f, Wave::Square, 0.004f, 6);
        AddNote(b, 0.13f, 139, 0.22f, 0.5f, Wave::Square, 0.004f, 6);
    } else if (name == "select") {
        AddNote(b, 0, NoteFrequency(79), 0.12f, 0.5f, Wave::Triangle, 0.002f, 25);
    } else if (name == "slider") {
        AddNoise(b, 0, 0.16f, 0.6f, 0.92f, 99);
    } else if (name == "solved") {
        AddBell(b, 0, NoteFrequency(76), 0.4f, 0.45f, 7);
        AddBell(b, 0.08f, NoteFrequency(83), 0.6f, 0.45f, 6);
    } else if (name == "mission") {
        const int notes[] = {79, 84, 88, 91};
        for (int i = 0; i < 4; ++i) AddBell(b, 0.06f * i, NoteFrequency(notes[i]), 0.5f, 0.35f, 6);
    } else if (name == "roulette") {
        for (int i = 0; i < 8; ++i) AddNote(b, 0.0625f * i, 2200, 0.02f, 0.4f, Wave::Sine, 0.001f, 120);
        // Eight ticks 0.0625 s apart fill exactly 0.5 s. The last one ends near 0.46 s, and the
        // silence after it keeps the ticks even when the effect is looped.
        EnsureLength(b, static_cast<std::size_t>(0.5f * kRate));
        b.samples.resize(static_cast<std::size_t>(0.5f * kRate));
    } else if (name == "roulette_end") {
        AddBell(b, 0, NoteFrequency(84), 0.8f, 0.5f, 4);
    } else {
        // An unknown name gives no samples, which Audio::MakeSound turns into an empty sound.
        return SoundBuffer{kRate, {}};
    }
    Normalize(b, 0.8f);
    return b;
}

SoundBuffer MusicLoop(const std::string& name) {
    // Four bars of four beats; every note ends inside the loop so it repeats without a seam.
    const bool menu = name != "play";
    const float bpm = menu ? 96.0f : 108.0f;
    const float beat = 60.0f / bpm;
    const int bars = 4;
    // 16 beats: at 96 bpm a beat is 0.625 s and the loop 10 s; at 108 bpm it is about 8.9 s.
    SoundBuffer b = Make(beat * 4 * bars);
    // Chord roots (midi) and triads: menu I-vi-IV-V in C, play I-V-vi-IV in F.
    const int menuChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int playChords[4][3] = {{53, 57, 60}, {60, 64, 67}, {62, 65, 69}, {58, 62, 65}};
    const auto& chords = menu ? menuChords : playChords;
    for (int bar = 0; bar < bars; ++bar) {
        float t0 = bar * 4 * beat;
        const int* c = chords[bar];
        // Soft pad: the triad, held for the bar.
        for (int k = 0; k < 3; ++k)
            AddNote(b, t0, NoteFrequency(c[k]), 4 * beat - 0.02f, 0.10f, Wave::Sine, 0.25f, 0.6f);
        // Bass on beats 1 and 3.
        AddNote(b, t0, NoteFrequency(c[0] - 12), 2 * beat - 0.02f, 0.22f, Wave::Triangle, 0.01f, 1.5f);
        AddNote(b, t0 + 2 * beat, NoteFrequency(c[0] - 12), 2 * beat - 0.02f, 0.18f, Wave::Triangle, 0.01f, 1.5f);
        // Plucked arpeggio in eighths.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i) {
            // An octave above the pad. The play loop lifts the fourth and eighth notes by one
            // more: in its first bar the fourth is 57 + 12 + 12 = 81.
            int note = c[pattern[i]] + 12 + (menu ? 0 : (i % 4 == 3 ? 12 : 0));
            AddBell(b, t0 + i * beat / 2, NoteFrequency(note), beat / 2 - 0.01f, 0.12f, 7);
        }
    }
    // Holds the buffer to the exact loop length, since any extra samples would delay the repeat.
    b.samples.resize(static_cast<std::size_t>(beat * 4 * bars * kRate));
    // Lower than the 0.8 peak of the effects, so these stand out over the music.
    Normalize(b, 0.55f);
    return b;
}

// Writes a 44-byte header and 16-bit mono PCM. Values go out byte by byte, lowest first, so the
// result is little-endian on any host.
std::vector<std::uint8_t> ToWav(const SoundBuffer& buffer) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + buffer.samples.size() * 2);
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto putTag = [&](const char* tag) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i])); };
    auto dataBytes = static_cast<std::uint32_t>(buffer.samples.size() * 2);
    // The RIFF size leaves out its own tag and size field: 100 samples make 200 data bytes, a size
    // of 236 and 244 bytes in all.
    putTag("RIFF"); put32(36 + dataBytes); putTag("WAVE");
    putTag("fmt "); put32(16); put16(1); put16(1);
    // The second value is bytes per second: one channel of two bytes per sample.
    put32(static_cast<std::uint32_t>(buffer.sampleRate)); put32(static_cast<std::uint32_t>(buffer.sampleRate * 2));
    put16(2); put16(16);
    putTag("data"); put32(dataBytes);
    for (float s : buffer.samples) {
        // Without the clamp, a sample beyond full scale would wrap round to the opposite sign in
        // 16 bits.
        float c = std::clamp(s, -1.0f, 1.0f);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace Synth
}  // namespace loom
