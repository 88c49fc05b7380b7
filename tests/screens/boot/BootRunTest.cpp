/*
 * Runs the whole game from its boot scene to the start scene, then on to the main scene through
 * the play button, drawing into a headless surface. The fixture prepares the content, gives the
 * engine its platform and registers the service settings before the scene loads. The test then
 * polls for states under a frame limit, so a stalled boot ends as a failure and not as a hang.
 * Captured log lines and saved frames serve as further evidence that the boot went well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/runtime/Input.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/services/GameServiceSettings.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "engine/prefs/SecurePreferences.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartSceneButtonManager.h"
#include "screens/boot/ScreensToolbox.h"
#include "tests/screens/GameBootSetup.h"

namespace {

// The game from its boot scene with the packaged content, headless and drawn into a surface.
class BootRunTest : public ::testing::Test {
protected:
    BootRunTest() {
        gameboot::Prepare();  // the light look, as the boot scene's state object reads it
        auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
        // The pointer is taken before the move below, which leaves the local one empty. The engine
        // owns the platform from then on; sdl_ just borrows it for saving frames and must not be
        // used after the engine has let it go.
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        Modules::General::GUIDMapper::RuntimeInitialize();
        // The game's service settings, as the launcher registers them (the analytics back-ends among them).
        StatePersister::registerServiceSettings = &GameServiceSettings::Register;
    }
    // The hooks are static and would otherwise carry over into later tests. The engine shuts down
    // before the toolbox, preferences and assets folder are reset, so nothing is still running on
    // them.
    ~BootRunTest() override {
        StatePersister::registerServiceSettings = nullptr;
        StatePersister::initializeAdsFacade = nullptr;
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
        loom::Paths::ResetAssetsFolder();
    }

    SceneSwitcherController* Switcher() { return ScreensToolbox::Switcher(); }
    // The active scene's name is not enough, since the cover can still lie over a scene that is
    // already active. The switch must have ended and the cover's object must be inactive. A
    // missing switcher gives false, so this can be polled from the first frame.
    bool StartSceneShown() {
        SceneSwitcherController* s = Switcher();
        return loom::SceneManager::ActiveScene().Name() == "StartScene" && s && !s->IsSwitching() &&
               !s->MainImage()->Owner().ActiveSelf();
    }
    // Frames until pred() holds; the crossword database parses on its loader thread, which each
    // frame gives a chance to run.
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames) {
        return gameboot::RunUntil(driver_, pred, maxFrames);
    }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    loom::SdlPlatform* sdl_ = nullptr;
};

TEST_F(BootRunTest, BootReachesTheStartSceneWithinFiveSecondsOfGameTime) {
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    EXPECT_FALSE(loom::Input::MultiTouchEnabled());
    driver_.RunFrames(3);
    SceneSwitcherController* switcher = Switcher();
    ASSERT_NE(switcher, nullptr);
    // Three frames in, the switch must still be running; the picture saved below then shows the
    // loading screen.
    EXPECT_TRUE(switcher->IsSwitching());
    EXPECT_EQ(NextSceneLoader::ServicesStartCount(), 1);
    const std::filesystem::path dir = folder_.Path();
    EXPECT_TRUE(sdl_->SaveFrame(dir / "loading.png"));

    // The five seconds are counted from here, after the first three frames, on the unscaled clock
    // so that a changed time scale cannot distort them. The limit of 300 frames is the same five
    // seconds at 60 frames a second.
    const double start = loom::Time::UnscaledTime();
    ASSERT_TRUE(RunUntil([&] { return StartSceneShown(); }, 5 * 60));
    EXPECT_LT(loom::Time::UnscaledTime() - start, 5.0);
    EXPECT_TRUE(Toolbox::Instance()->statePersister->Session().startWordsLoaded);
    // Still one: reaching the start scene must not start the services again.
    EXPECT_EQ(NextSceneLoader::ServicesStartCount(), 1);
    for (const auto& line : log_.Lines()) {
        if (line.text.find("GUIDMapper") == std::string::npos) {
            // EXPECT lets the loop go on, so one run reports each offending line.
            EXPECT_NE(line.level, loom::LogLevel::Error) << line.text;
        }
    }
    const std::filesystem::path png = dir / "start.png";
    ASSERT_TRUE(sdl_->SaveFrame(png));
    // A rough size check; the picture's content is not compared.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // Kept for a look when asked for.
    if (const char* keep = std::getenv("TAVOLIN_BOOT_FRAMES")) {
        // The folder named by the variable must exist, because copy_file throws when it cannot
        // write. Overwriting lets repeated runs use the same folder.
        std::filesystem::copy_file(dir / "loading.png", std::filesystem::path(keep) / "boot-loading.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "boot-start.png", std::filesystem::copy_options::overwrite_existing);
    }

    // Play and back go through the switcher's cover.
    auto* manager = loom::SceneObject::FindComponent<StartSceneButtonManager>();
    ASSERT_NE(manager, nullptr);
    manager->PlayButtonPressed();
    // The main scene can be active while the cover is still fading, so both conditions are
    // awaited.
    ASSERT_TRUE(RunUntil([&] { return loom::SceneManager::ActiveScene().Name() == "MainScene" && !switcher->IsSwitching(); }, 300));
    // The same pointer shows that the switcher outlived the scene change and was not created anew.
    EXPECT_EQ(Switcher(), switcher);
}

}  // namespace
