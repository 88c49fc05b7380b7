/*
 * Times saving, loading and reading a preference store of 1,000 keys, plain and enciphered. Each
 * bench sets up a log capture and a scoped data folder, then reloads the shared storage before
 * filling it, so earlier contents do not carry over. It reloads again at the end, while the folder
 * still exists, so the bench's keys do not stay in the shared store.
 */
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"

namespace {

constexpr int kKeys = 1000;

// Cycles through three value types by index: key 0 holds int 0, key 1 float 0.37, key 2 the string
// "word2 word3 word4". Keys whose number is a multiple of 3 are ints, which is why the benches use
// TvKey0 and TvKey300 with the int calls.
template <typename Store>
void Fill() {
    for (int i = 0; i < kKeys; ++i) {
        switch (i % 3) {
            case 0: Store::SetInt(fmt::format("TvKey{}", i), i); break;
            case 1: Store::SetFloat(fmt::format("TvKey{}", i), static_cast<float>(i) * 0.37f); break;
            default: Store::SetString(fmt::format("TvKey{}", i), fmt::format("word{} word{} word{}", i, i + 1, i + 2));
        }
    }
}

// Saves a store of 1,000 keys after one value changed (file write, fsync, rename, folder fsync).
template <typename Store>
void SaveAfterOneChange(benchmark::State& state) {
    loom::LogCapture quiet;
    loom::ScopedDataFolder folder;
    loom::PreferenceStorage::Shared().Reload();
    Fill<Store>();
    int n = 0;
    for (auto _ : state) {
        // Fill left 0 here and n starts at 1, so the value differs before each save, the first
        // included. That first save also writes all the filled keys.
        Store::SetInt("TvKey0", ++n);
        if (!Store::Save()) state.SkipWithError("save failed");
    }
    loom::PreferenceStorage::Shared().Reload();
}

void BM_SavePlain1000Keys(benchmark::State& state) { SaveAfterOneChange<loom::Preferences>(state); }
void BM_SaveEnciphered1000Keys(benchmark::State& state) { SaveAfterOneChange<loom::SecurePreferences>(state); }

// Every enciphered value changed since the last save, so each is sealed again.
void BM_SaveEnciphered1000KeysAllChanged(benchmark::State& state) {
    loom::LogCapture quiet;
    loom::ScopedDataFolder folder;
    loom::PreferenceStorage::Shared().Reload();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++n;
        // Adding n changes every key on each pass: TvKey5 goes from 6 to 7. The writes are made
        // with timing paused, so only Save is measured.
        for (int i = 0; i < kKeys; ++i) loom::SecurePreferences::SetInt(fmt::format("TvKey{}", i), i + n);
        state.ResumeTiming();
        if (!loom::SecurePreferences::Save()) state.SkipWithError("save failed");
    }
    loom::PreferenceStorage::Shared().Reload();
}

// Reading the file of 1,000 enciphered keys at first use (checksum, parse, authenticate and decipher).
void BM_LoadEnciphered1000Keys(benchmark::State& state) {
    loom::LogCapture quiet;
    loom::ScopedDataFolder folder;
    loom::PreferenceStorage::Shared().Reload();
    Fill<loom::SecurePreferences>();
    // The file must be on disk before the loop, since each Reload there makes the following read
    // load it again.
    loom::SecurePreferences::Save();
    for (auto _ : state) {
        loom::PreferenceStorage::Shared().Reload();
        benchmark::DoNotOptimize(loom::SecurePreferences::GetInt("TvKey0"));
    }
    loom::PreferenceStorage::Shared().Reload();
}

BENCHMARK(BM_SavePlain1000Keys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEnciphered1000Keys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEnciphered1000KeysAllChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEnciphered1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One read of an enciphered int from a loaded store of 1,000 keys.
void BM_GetEncipheredInt(benchmark::State& state) {
    loom::LogCapture quiet;
    loom::ScopedDataFolder folder;
    loom::PreferenceStorage::Shared().Reload();
    Fill<loom::SecurePreferences>();
    for (auto _ : state) benchmark::DoNotOptimize(loom::SecurePreferences::GetInt("TvKey300"));
    loom::PreferenceStorage::Shared().Reload();
}
BENCHMARK(BM_GetEncipheredInt);

}  // namespace
