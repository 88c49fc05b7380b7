#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "tests/support/FixedLookAndClock.h"

// A headless engine with a state object in a temporary data folder of its own (preferences, key and
// notifications included), an empty assets folder and a canvas for widgets.
class ScreensFixture : public ::testing::Test {
protected:
    explicit ScreensFixture(double step = 1.0 / 60.0, loom::EngineConfig config = {}) : driver_(step, config) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-screens-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        folder_ = pattern;
        loom::Paths::SetAssetsFolder(folder_);
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        sp_->SetMainButtonActivated(false);  // the plain store outlives a test
        canvas_ = loom::Widgets::CreateCanvas("Canvas");
    }

    ~ScreensFixture() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        ColorManager::instance.Reset();
        loom::Theme::SetDark(false);
        loom::PreferenceStorage::Shared().Reload();
        loom::Paths::ResetAssetsFolder();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    loom::SceneObject* Root() { return &canvas_->Owner(); }
    void Run(double seconds) { driver_.RunSeconds(seconds); }

    loom::ScopedDataFolder data_;  // first made, last gone: everything the test saves lands here
    loom::TestDriver driver_;
    std::filesystem::path folder_;
    StatePersister* sp_ = nullptr;
    loom::Canvas* canvas_ = nullptr;
};
