#pragma once

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

// A state object over an empty preference storage in a temporary data folder.
class StateFixture : public ::testing::Test {
protected:
    StateFixture() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
    }
    ~StateFixture() override {
        engine_.Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    StatePersister& Sp() { return *sp_; }

    // Drops everything that was not saved and reads the file again, as a restart would.
    static void Restart() { loom::PreferenceStorage::Shared().Reload(); }

    static std::size_t StoredCount() {
        return loom::PreferenceStorage::Shared().PlainCount() + loom::PreferenceStorage::Shared().SecureCount();
    }

    loom::LogCapture log_;  // keeps the store's start-up lines out of the test output
    loom::ScopedDataFolder folder_;
    loom::Engine engine_;
    StatePersister* sp_ = nullptr;
};

// Counts the raises of a static event while alive.
class RaiseCounter {
public:
    explicit RaiseCounter(StatePersister::ChangeEvent& event) : RaiseCounter(event, [] {}) {}
    template <class Fn>
    RaiseCounter(StatePersister::ChangeEvent& event, Fn onRaise)
        : event_(event), handler_([this, onRaise] {
              ++count_;
              onRaise();
          }) {
        event_ += handler_;
    }
    ~RaiseCounter() { event_ -= handler_; }
    RaiseCounter(const RaiseCounter&) = delete;
    RaiseCounter& operator=(const RaiseCounter&) = delete;

    int Count() const { return count_; }

private:
    StatePersister::ChangeEvent& event_;
    Modules::General::Action handler_;
    int count_ = 0;
};
