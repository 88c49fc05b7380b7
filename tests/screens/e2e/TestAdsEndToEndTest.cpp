/*
 * Boots the game with its services and a test ad network, then follows one daily bonus from the
 * roll through a rewarded video to the doubled payout. The fixture sets up the platform, the local
 * manifest server and the service settings before the boot scene is loaded, because the start-up
 * reads them. The test then moves the popup from state to state, running frames between presses,
 * and compares the ad notices, the coins and the analytics file with what each step should leave.
 */
#include <gtest/gtest.h>
#include "tests/screens/GameBootSetup.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/editor/AdvertisingEditorCanvas.h"
#include "ads/editor/EditorAdvertisingServiceImplementor.h"
#include "core/contracts/privacy/IAtTrackingManager.h"
#include "core/contracts/privacy/IPrivacyManager.h"
#include "core/helpers/GUIDMapper.h"
#include "core/startup/Services.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/services/ApplovinAdsManager.h"
#include "game/services/GameServiceSettings.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartSceneButtonManager.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestPictures.h"

namespace {

using Modules::Advertising::AdvertisingEditorCanvas;
using Modules::Advertising::EditorAdvertisingServiceImplementor;
using State = DailyBonusPopupController::ButtonState;

// A file that cannot be opened gives an empty string, so the searches in it fail as ordinary
// expectations.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game booted with the whole start-up queue (the A/B manifest from a loopback server, consent
// outside the GDPR, analytics, the advertising manager) and the test ad network switched on, headless
// at 540 x 960: the daily bonus doubled by a test video closed with the escape key. The service layer
// starts once a process, so this runs in a process of its own (as CTest runs every test).
class TestAdsEndToEndTest : public ::testing::Test {
protected:
    TestAdsEndToEndTest() {
        gameboot::Prepare();
        auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
        // The raw pointer is taken before the platform is moved into the engine, which owns it
        // from then on; it is kept for saving a frame later.
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        Modules::General::GUIDMapper::RuntimeInitialize();
        EditorAdvertisingServiceImplementor::SetEnabledOnThisPlatform(true);
        // A single group holding the full 100 share leaves no other group to land in, so the join
        // event looked for at the end does not hang on chance.
        nlohmann::json manifest = {{"config", {{"Version", "1"}, {"Data", nlohmann::json::object()}}},
                                   {"ab_test", {{"percent", 100}, {"data", {{"A", {{"distributionPercent", 100}}}}}}}};
        server_.Respond("/android/tavolin.json", 200, manifest.dump());
        GameServiceSettings::Install();
        // Has to be set before the boot scene loads, so that the manifest request goes to the
        // loopback server, where it is also counted.
        GameServiceSettings::SetAbEndpoint(server_.BaseUrl());
    }
    // Undoes the process-wide settings by hand, since they would outlive the fixture. The engine
    // is shut down here, while the server and the data folder, which are members, still exist.
    ~TestAdsEndToEndTest() override {
        EditorAdvertisingServiceImplementor::SetEnabledOnThisPlatform(false);
        GameServiceSettings::SetAbEndpoint("");
        StatePersister::registerServiceSettings = nullptr;
        StatePersister::initializeAdsFacade = nullptr;
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
        loom::Paths::ResetAssetsFolder();
    }

    // Tests the condition before each frame, so one that already holds runs no frame. On success
    // it is evaluated once more for the return value, so it must have no side effects.
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            driver_.RunFrames(1);
            // Real time for other threads to get on with their work; a full wait of 60 frames
            // sleeps at least 12 ms.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Also catches a condition that came true on the very last frame.
        return pred();
    }

    // Members are destroyed in reverse order: the driver goes before the server, the data folder
    // and the log capture.
    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::testing::LoopbackHttpServer server_;
    loom::TestDriver driver_;
    loom::SdlPlatform* sdl_ = nullptr;
};

TEST_F(TestAdsEndToEndTest, DailyBonusDoubledByATestVideoClosedWithItsHotKey) {
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    ASSERT_TRUE(RunUntil([] { return loom::SceneManager::ActiveScene().Name() == "StartScene"; }, 20 * 60));
    StatePersister* sp = Toolbox::Instance()->statePersister.Get();
    ASSERT_NE(sp, nullptr);
    // The start scene can be up before the services are done, so this is a wait of its own.
    ASSERT_TRUE(RunUntil([&] { return sp->ServicesInitialisationIsComplete(); }, 10 * 60));
    EXPECT_EQ(server_.Count("/android/tavolin.json"), 1u);
    EXPECT_NE(Modules::General::Services::GetService<Modules::General::Abstraction::IPrivacyManager>(), nullptr);
    EXPECT_NE(Modules::General::Services::GetService<Modules::General::Abstraction::IAtTrackingManager>(), nullptr);
    EXPECT_TRUE(loom::Os::UsageAnalyticsEnabled());  // consent outside the GDPR

    Zv::ApplovinAdsManager* facade = Zv::ApplovinAdsManager::Instance();
    ASSERT_NE(facade, nullptr);
    ASSERT_TRUE(RunUntil([&] { return facade->IsRewardedAdAvailable(); }, 5 * 60));  // the first load: 1 s

    std::vector<std::string> notices;
    // Each notice records whether it came on this thread, so a single comparison of the list
    // checks order, number and thread together.
    const auto mainThread = std::this_thread::get_id();
    Modules::General::Event<void()>::Handler started([&] {
        notices.push_back(std::this_thread::get_id() == mainThread ? "started" : "started off the main thread");
    });
    Modules::General::Event<void()>::Handler finished([&] {
        notices.push_back(std::this_thread::get_id() == mainThread ? "finished" : "finished off the main thread");
    });
    Zv::ApplovinAdsManager::OnAdVideoStarted.Add(started);
    Zv::ApplovinAdsManager::OnAdVideoFinished.Add(finished);

    auto* manager = loom::SceneObject::FindComponent<StartSceneButtonManager>();
    ASSERT_NE(manager, nullptr);
    manager->ShowDailyBonus();
    auto* popup = loom::SceneObject::FindComponent<DailyBonusPopupController>();
    ASSERT_NE(popup, nullptr);
    // One button serves every step and its meaning follows the state: in Start it rolls, in x2 it
    // opens the video, in Collect it pays out. Each press therefore waits for its state.
    ASSERT_TRUE(RunUntil([&] { return popup->State() == State::Start; }, 60));
    popup->ButtonPressed();  // roll
    ASSERT_TRUE(RunUntil([&] { return popup->State() == State::x2; }, 10 * 60));
    // Read after the roll and before the video, as the base for both later sums. With a bonus of
    // 50 and 200 coins held, the popup must show 100 and the balance end at 300.
    const int bonus = popup->CurrentCoins();
    const int coinsBefore = sp->AllCoins();
    popup->ButtonPressed();  // the video
    // The canvas may not exist yet; null counts as not showing, and the wait goes on.
    ASSERT_TRUE(RunUntil([] {
        AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Existing();
        return canvas && canvas->IsAdModuleShowing(Modules::General::Abstraction::AdModule::RewardedVideo);
    }, 5 * 60));
    driver_.RunFrames(3);
    // The finish notice must not come while the video is still open.
    EXPECT_EQ(notices, std::vector<std::string>{"started"});
    const std::filesystem::path picture = testsupport::PicturePath("test-ad-overlay.png");
    ASSERT_TRUE(sdl_->SaveFrame(picture));
    // Rules out an empty or stub file; what the picture shows is not checked.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);

    driver_.GetEngine().GetInput().QueueKeyDown(27);  // escape: the hot key that pays
    ASSERT_TRUE(RunUntil([&] { return popup->State() == State::Collect; }, 10 * 60));
    EXPECT_EQ(notices, (std::vector<std::string>{"started", "finished"}));
    EXPECT_TRUE(popup->VideoViewed());
    EXPECT_EQ(popup->CurrentCoins(), bonus * 2);
    // The condition never holds, so this just runs 60 frames, and its result is ignored on
    // purpose.
    RunUntil([] { return false; }, 60);
    popup->ButtonPressed();  // collect
    // No frame is run after the press, so the coins have to be credited within the call itself.
    EXPECT_EQ(sp->AllCoins(), coinsBefore + bonus * 2);
    // The events are static and the handlers refer to locals of this test, so they are taken off
    // once the video is over.
    Zv::ApplovinAdsManager::OnAdVideoStarted.Remove(started);
    Zv::ApplovinAdsManager::OnAdVideoFinished.Remove(finished);

    // What reached the analytics back-ends' sinks.
    RunUntil([] { return false; }, 60);
    // Searched as plain text: each name must occur somewhere, in whatever order or number. A
    // missing file fails once for each event, with its name.
    const std::string firebase = ReadFile(folder_.Path() / "analytics" / "firebase.jsonl");
    for (const char* event : {"session_start", "ab_test_join", "editor_video_show"})
        EXPECT_NE(firebase.find(event), std::string::npos) << event;
}

}  // namespace
