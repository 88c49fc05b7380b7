#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/WordsDBManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/SceneSwitcherController.h"
#include "tests/support/FixedLookAndClock.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

// A state object, a switcher with its cover and bar on a persistent object, and two empty scenes.
class SceneSwitcherTest : public ::testing::Test {
protected:
    SceneSwitcherTest() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        // The tween systems are taken for this engine before its first frame (an earlier test's
        // engine at the same address could otherwise be taken for this one).
        loom::Presentation::EnsureInstalled();
        loom::SceneManager::Register("StartScene", [](loom::Scene&) { loom::SceneObject::Create("StartRoot"); });
        loom::SceneManager::Register("MainScene", [](loom::Scene&) { loom::SceneObject::Create("MainRoot"); });
        auto* persistent = loom::SceneObject::Create("Persistent");
        loom::DontDestroyOnLoad(persistent);
        sp_ = persistent->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        Toolbox::Instance()->statePersister = sp_;
        auto* switcherObject = loom::SceneObject::Create("SceneSwitcher");
        cover_ = loom::SceneObject::Create("Cover", switcherObject)->AddComponent<loom::Image>();
        bar_ = loom::SceneObject::Create("Bar", switcherObject)->AddComponent<loom::Image>();
        message_ = loom::SceneObject::Create("Message", switcherObject)->AddComponent<loom::Text>();
        switcher_ = switcherObject->AddComponent<SceneSwitcherController>();
        switcher_->SetMainImage(cover_);
        switcher_->SetProgressBar(bar_);
        switcher_->SetMessageText(message_);
    }
    ~SceneSwitcherTest() override {
        loom::Time::SetTimeScale(1);
        driver_.GetEngine().Shutdown();
        loom::SceneManager::Unregister("StartScene");
        loom::SceneManager::Unregister("MainScene");
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    void RaiseAllFlags() {
        sp_->Session().startLevelsLoaded = sp_->Session().startWordsLoaded = sp_->Session().startCrosswordsLoaded = sp_->Session().startOvServicesLoaded = true;
        sp_->Session().startWordsLoadProgress = 0.9f;
    }
    std::string ActiveName() { return loom::SceneManager::ActiveScene().Name(); }
    bool BarShown() const { return bar_->Owner().ActiveSelf(); }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    StatePersister* sp_ = nullptr;
    SceneSwitcherController* switcher_ = nullptr;
    loom::Image* cover_ = nullptr;
    loom::Image* bar_ = nullptr;
    loom::Text* message_ = nullptr;
};

TEST_F(SceneSwitcherTest, ItsSlotSitsOnTheToolboxObjectAndReadsEmptyOnceDestroyed) {
    ScreensToolbox* slots = ScreensToolbox::Find();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(&slots->Owner(), &Toolbox::Instance()->Owner());
    EXPECT_EQ(ScreensToolbox::Instance(), slots);
    EXPECT_EQ(ScreensToolbox::Missions(), nullptr);  // no missions manager here
    loom::Destroy(&switcher_->Owner());
    driver_.RunFrames(1);
    EXPECT_EQ(ScreensToolbox::Switcher(), nullptr);
    EXPECT_EQ(Toolbox::Instance()->GetComponents<ScreensToolbox>().size(), 1u);  // reads added nothing
}

TEST_F(SceneSwitcherTest, RegistersItselfAndSurvivesSceneLoads) {
    EXPECT_EQ(ScreensToolbox::Switcher(), switcher_);
    EXPECT_FALSE(switcher_->SceneHided());
    RaiseAllFlags();
    switcher_->SwitchScene("StartScene", true);
    ASSERT_TRUE(driver_.RunUntil([&] { return !switcher_->IsSwitching(); }, 600));
    EXPECT_EQ(ActiveName(), "StartScene");
    EXPECT_EQ(ScreensToolbox::Switcher(), switcher_);
    EXPECT_TRUE(switcher_->SceneHided());  // the cover stays until the new scene shows it
    EXPECT_FLOAT_EQ(cover_->GetColor().a, 1.0f);
    EXPECT_FALSE(BarShown());
}

// The boot switch holds while any one of the four flags is down, even with the scene loaded and
// the words at their last progress step; the bar never passes 0.72 meanwhile.
TEST_F(SceneSwitcherTest, BootSwitchHoldsWhileAnyFlagIsDown) {
    for (int down = 0; down < 4; ++down) {
        SCOPED_TRACE(down);
        bool* flags[] = {&sp_->Session().startLevelsLoaded, &sp_->Session().startWordsLoaded, &sp_->Session().startCrosswordsLoaded, &sp_->Session().startOvServicesLoaded};
        RaiseAllFlags();
        *flags[down] = false;
        switcher_->SwitchScene("StartScene", true);
        float highest = 0;
        for (int frame = 0; frame < 300; ++frame) {
            driver_.RunFrames(1);
            highest = std::max(highest, bar_->FillAmount());
            ASSERT_NE(ActiveName(), "StartScene") << "activated at frame " << frame;
        }
        EXPECT_LE(highest, 0.72f + 1e-6f);
        EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.8f * 0.9f);
        EXPECT_TRUE(BarShown());
        EXPECT_FALSE(switcher_->SceneHided());  // nothing is hidden while the flags are down

        *flags[down] = true;
        ASSERT_TRUE(driver_.RunUntil([&] { return ActiveName() == "StartScene"; }, 120))
            << "hided " << switcher_->SceneHided() << " switching " << switcher_->IsSwitching() << " fill " << bar_->FillAmount()
            << " alpha " << cover_->GetColor().a;
        ASSERT_TRUE(driver_.RunUntil([&] { return !switcher_->IsSwitching(); }, 600));
        loom::SceneManager::LoadScene("MainScene");  // back to a scene other than the start scene
        switcher_->ShowScene(0);
        driver_.RunFrames(2);
    }
}

TEST_F(SceneSwitcherTest, BootBarFollowsTheWordProgress) {
    RaiseAllFlags();
    sp_->Session().startOvServicesLoaded = false;
    switcher_->SwitchScene("StartScene", true);
    for (float progress : {0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f}) {
        sp_->Session().startWordsLoadProgress = progress;
        driver_.RunFrames(1);
        EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.8f * progress);
    }
}

// The final fill runs 0.72 -> 1 over 1.0 s of real time (the time scale does not matter), shows
// exactly 1 for one frame, then the bar goes.
TEST_F(SceneSwitcherTest, FinalFillTakesOneSecondOfRealTimeAndShowsOneForOneFrame) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        loom::Time::SetTimeScale(timeScale);
        switcher_->HideScene(0);
        switcher_->SwitchScene("MainScene", false);
        double fillStart = -1, fullAt = -1;
        int framesAtOne = 0;
        float last = 0;
        for (int frame = 0; frame < 200 && switcher_->IsSwitching(); ++frame) {
            driver_.RunFrames(1);
            const float fill = bar_->FillAmount();
            if (!BarShown()) break;
            EXPECT_GE(fill, last);
            last = fill;
            if (fill >= 0.72f && fillStart < 0) fillStart = loom::Time::RealtimeSinceStartup();
            if (fill == 1.0f) {
                if (fullAt < 0) fullAt = loom::Time::RealtimeSinceStartup();
                ++framesAtOne;
            }
        }
        EXPECT_FALSE(switcher_->IsSwitching());
        EXPECT_FALSE(BarShown());
        EXPECT_EQ(framesAtOne, 1);
        EXPECT_NEAR(fullAt - fillStart, 1.0, 1.5 / 60.0);
        EXPECT_EQ(ActiveName(), "MainScene");
        loom::SceneManager::LoadScene("StartScene");
        driver_.RunFrames(1);
    }
}

TEST_F(SceneSwitcherTest, LaterSwitchWhoseLoadIsAt09AllowsActivationAtOnce) {
    loom::SceneManager::SetLoadFrames(1);
    switcher_->HideScene(0);
    driver_.RunFrames(2);
    switcher_->SwitchScene("MainScene", false);
    // The load stands at 0 here; one frame brings it to 0.9, and that step allows activation.
    driver_.RunFrames(2);
    EXPECT_EQ(ActiveName(), "MainScene");
    loom::SceneManager::SetLoadFrames(2);
}

// Starting a hide while a show fades stops the show: its callback and its event never come; the same
// the other way round.
TEST_F(SceneSwitcherTest, StartedFadeCancelsTheRunningOne) {
    int shownEvents = 0, hiddenEvents = 0;
    switcher_->onSceneShowComplete.Add([&] { ++shownEvents; });
    switcher_->onSceneHideComplete.Add([&] { ++hiddenEvents; });
    bool firstHide = false, show = false, hide = false;

    switcher_->HideScene(0.2f, [&] { firstHide = true; });
    driver_.RunSeconds(0.3);
    ASSERT_TRUE(firstHide);
    EXPECT_EQ(hiddenEvents, 1);

    switcher_->ShowScene(0.5f, [&] { show = true; });
    driver_.RunSeconds(0.2);
    EXPECT_FALSE(switcher_->SceneHided());
    switcher_->HideScene(0.5f, [&] { hide = true; });
    EXPECT_TRUE(switcher_->SceneHided());
    driver_.RunSeconds(1.0);
    EXPECT_FALSE(show);
    EXPECT_EQ(shownEvents, 0);
    EXPECT_TRUE(hide);
    EXPECT_EQ(hiddenEvents, 2);
    EXPECT_TRUE(cover_->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(cover_->GetColor().a, 1.0f);

    hide = false;
    switcher_->HideScene(0.5f, [&] { hide = true; });
    driver_.RunSeconds(0.2);
    switcher_->ShowScene(0.5f, [&] { show = true; });
    driver_.RunSeconds(1.0);
    EXPECT_FALSE(hide);
    EXPECT_EQ(hiddenEvents, 2);
    EXPECT_TRUE(show);
    EXPECT_EQ(shownEvents, 1);
    EXPECT_FALSE(cover_->Owner().ActiveSelf());  // a finished show deactivates the cover
    EXPECT_FLOAT_EQ(cover_->GetColor().a, 0.0f);
}

// A word database whose assets are missing ends its load without its flag: the loading screen says
// so in place of a bar that never ends, and the start scene is not entered.
TEST_F(SceneSwitcherTest, FailedContentShowsAMessageInPlaceOfTheBar) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-boot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    loom::Paths::SetAssetsFolder(pattern);
    RaiseAllFlags();
    sp_->Session().startWordsLoaded = false;
    sp_->Session().startWordsLoadProgress = 0;
    auto* words = loom::SceneObject::Create("WordsDB")->AddComponent<WordsDBManager>();
    Toolbox::Instance()->wordsDBManager = words;
    switcher_->SwitchScene("StartScene", true);
    driver_.RunFrames(30);
    EXPECT_NE(ActiveName(), "StartScene");
    EXPECT_TRUE(message_->Owner().ActiveSelf());
    EXPECT_NE(message_->GetText().find("words"), std::string::npos);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "could not be loaded"), 1u);
    loom::Paths::ResetAssetsFolder();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

}  // namespace
