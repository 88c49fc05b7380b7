#pragma once

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/TimeManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "tests/support/FixedLookAndClock.h"

// A headless engine with a state object over an empty store in a temporary data folder, the packaged
// localisation tables, a 1080 x 1920 screen and canvas, and a coins block on it.
class PopupsFixture : public ::testing::Test {
protected:
    PopupsFixture() {
        loom::Random::Seed(7);
        // The frame systems (tweens, pointer routing) belong to this engine from its first frame on.
        loom::Presentation::EnsureInstalled();
        loom::Screen::SetSize(1080, 1920);
        loom::PreferenceStorage::Shared().Reload();
        Localization::ResetForTesting();
        Toolbox::ResetForTesting();
        Zv::TimeManager::ResetForTesting();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        canvas_ = loom::Widgets::CreateCanvas("Canvas");
        loom::SceneObject* block = loom::Widgets::CreateElement(Root(), "CoinsBlock", {300, 100}, {300, 860});
        loom::Image* icon = loom::Widgets::CreateShape(block, "Icon", {80, 80}, loom::Color::White());
        loom::Text* label = loom::Widgets::CreateText(block, "Label", "", 44, {200, 80}, loom::Color::Black());
        coins_ = block->AddComponent<CoinsBlockUIController>();
        coins_->coin = &icon->GetTransform();
        coins_->coinsText = label;
        driver_.RunFrames(1);  // the clock starts on device time
    }
    ~PopupsFixture() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        Zv::TimeManager::ResetForTesting();
        Localization::ResetForTesting();
        CoinsBlockUIController::instance.Reset();
        loom::PreferenceStorage::Shared().Reload();
    }

    loom::SceneObject* Root() { return &canvas_->Owner(); }
    void Run(double seconds) { driver_.RunSeconds(seconds); }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    StatePersister* sp_ = nullptr;
    loom::Canvas* canvas_ = nullptr;
    CoinsBlockUIController* coins_ = nullptr;
};
