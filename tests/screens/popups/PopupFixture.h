/*
 * Gives popup tests a running engine, a fresh state object and recording PopupRewardHooks. A popup
 * that pays, shows a video or shares calls these hooks, which note the call in the fixture's
 * members and answer at once, inside the call. The answer flags are read at call time, so a test
 * can change them between two presses.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "game/services/TimeManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/popups/WinPopupController.h"
#include "tests/support/FixedLookAndClock.h"

// A state object and recording reward hooks: credits are counted, the rewarded video answers what
// the test says, the share reports what the test says.
class PopupFixture : public ::testing::Test {
protected:
    struct Credit {
        int amount;
        int divisor;
    };

    PopupFixture() {
        // Members are built before this body runs, so folder_ is already in place when the
        // preferences are read again.
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        Zv::TimeManager::ResetForTesting();
        PopupRewardHooks::Reset();
        loom::Presentation::EnsureInstalled();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        PopupRewardHooks& hooks = PopupRewardHooks::Current();
        hooks.translate = [](const std::string& term) { return term; };  // terms show as themselves
        hooks.reward = [this](int amount, loom::Vec3, int divisor, std::function<void()> done, float) {
            credits_.push_back({amount, divisor});
            sp_->SetAllCoins(sp_->AllCoins() + amount);
            // The coins are already in the state here; with landCoins_ false the popup just never
            // hears that they landed.
            if (done && landCoins_) done();
        };
        hooks.videoAvailable = [this] { return videoAvailable_; };
        hooks.showVideo = [this](std::function<void(bool)> finished) {
            ++videosShown_;
            if (videoRewards_) finished(true);
            else finished(false);
        };
        hooks.share = [this](const std::string& text, std::function<void(bool)> finished) {
            shared_.push_back(text);
            finished(shareSucceeds_);
        };
    }

    ~PopupFixture() override {
        driver_.GetEngine().Shutdown();
        // The hooks capture this fixture, so they must be gone before it is; the engine shuts down
        // first, while they are still set.
        PopupRewardHooks::Reset();
        Zv::TimeManager::ResetForTesting();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    int Paid() const {
        int sum = 0;
        for (const Credit& c : credits_) sum += c.amount;
        return sum;
    }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    StatePersister* sp_ = nullptr;
    std::vector<Credit> credits_;
    std::vector<std::string> shared_;
    bool videoAvailable_ = false;
    bool videoRewards_ = true;
    bool shareSucceeds_ = true;
    bool landCoins_ = true;
    int videosShown_ = 0;
};
