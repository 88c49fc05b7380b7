#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/LevelsDBManager.h"
#include "game/content/WordText.h"
#include "game/content/WordsDBManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/PlayFeedback.h"
#include "game/services/AnalyticsHubEvents.h"
#include "game/services/Localization.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/ExcellentPopupController.h"
#include "game/views/TutorialLightController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "game/views/WordsViewController.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/popups/WinPopupController.h"
#include "tests/screens/play/BoneDrag.h"
#include "tests/screens/GameBootSetup.h"
#include "tests/support/FixedLookAndClock.h"
#include "tests/support/ScopedAssetsFolder.h"

// Counts what the play screen asks of the game's services.
class RecordingFeedback : public PlayFeedback {
public:
    std::map<std::string, int> calls;
    std::vector<std::string> timestamps;
    float hintsPriceFactor = 1;
    float specialHintsPriceFactor = 1;
    std::function<void()> onCoinDrop;

    int Count(const std::string& name) const {
        auto it = calls.find(name);
        return it == calls.end() ? 0 : it->second;
    }

    void PlaySelectionSound() override { ++calls["selection"]; }
    void PlayWordSolvedSound() override { ++calls["solved"]; }
    void PlayWrongWordSound() override { ++calls["wrong"]; }
    void PlayEndLevelSound() override { ++calls["endLevel"]; }
    void PlayCoinDropSound() override {
        ++calls["coinDrop"];
        if (onCoinDrop) onCoinDrop();
    }
    void PlayHintSound() override { ++calls["hintSound"]; }
    void LogHintUsed(std::string_view type, int) override { ++calls["used:" + std::string(type)]; }
    void LogTutorialStepStarted(int step) override { ++calls["step" + std::to_string(step)]; }
    void LogTutorialFinished() override { ++calls["tutorialFinished"]; }
    float HintsPriceFactor() override { return hintsPriceFactor; }
    float SpecialHintsPriceFactor() override { return specialHintsPriceFactor; }
    void LightImpact() override { ++calls["haptic"]; }
    void LogLevelStart(int) override { ++calls["levelStart"]; }
    void LogLevelFinish(int) override { ++calls["levelFinish"]; }
    void LogDailyLevelStart(int) override { ++calls["dailyStart"]; }
    void LogDailyLevelFinish(int) override { ++calls["dailyFinish"]; }
    void ResetTimeStampForKey(std::string_view key) override { timestamps.emplace_back(key); }
    void AskForNotificationsPermission() override { ++calls["askNotifications"]; }
    void StopMusic() override { ++calls["stopMusic"]; }
    void PlayMainGameMusic() override { ++calls["music"]; }
    std::string Translate(std::string_view term) override { return std::string(term); }
};

// The play scene over fixture content: a state object, the three content databases loaded from a
// temporary assets folder, a kitchen, and MainGameManager with minimal views, buttons and popups.
// No camera: screen positions are world positions, so a drag over a bone's position selects it.
//
// Crossword level 1: BAT / ARE / DEN across and BAD / TEN down in a 3 by 3 block, a coin on cell 1.
// Level 2: TEN across and NET down from its N, with the keyword "net".
class PlayFixture : public ::testing::Test {
protected:
    static constexpr std::string_view kWords = "BAT\nARE\nDEN\nBAD\nTEN\nRAT\nTAB\nNET\nEND\nRED\nBREAD";
    static constexpr std::string_view kSquare = R"([{}, {"words":["BAT","ARE","DEN","BAD","TEN"],
              "positions":[[0,1,2],[10,11,12],[20,21,22],[0,10,20],[2,12,22]], "coins":[1]}])";
    static constexpr std::string_view kKeywordLevel =
        R"([{}, {"words":["TEN","NET"], "positions":[[0,1,2],[2,12,22]], "keyword":"net"}])";
    // Levels 1 and 3 to 20 are the block, level 2 the keyword level.
    static std::string Crosswords() {
        std::string text = "[[]," + std::string(kSquare) + "," + std::string(kKeywordLevel);
        for (int i = 3; i <= 20; ++i) text += "," + std::string(kSquare);
        return text + "]";
    }

    PlayFixture() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        AnalyticsHubEvents::ResetForTesting();
        Localization::ResetForTesting();
        PlayFeedback::SetCurrent(&feedback_);
        loom::Random::Seed(20261226);
        // The tween systems are taken for this engine before its first frame: found later, the
        // systems of an earlier test's engine at the same address could be taken for its own.
        loom::Presentation::EnsureInstalled();

        WriteAsset("WordsDB/AllInOne/enWords.txt", kWords);
        WriteAsset("WordsDB/AllInOne/enQuote.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
        WriteAsset("WordsDB/AllInOne/enBonus.txt", "DAB\nNAB");
        WriteAsset("WordsDB/AllInOneSortedWords/enSTRSuitableWordsCache.json", "[[],[],[],[],[],[],[],[]]");
        WriteAsset("Levels/crosswords-en.json", Crosswords());
        WriteAsset("Localization/en.json", R"({"UI/LVL": "Level", "UI/Daily": "Daily puzzle",
            "CheerUp/InlevelCheerUp1": "Good!", "CheerUp/InlevelCheerUp4": "Amazing!"})");
        WriteAsset("Levels/levels.json", R"([{"words":[3,3],"fixedlevel":{"en":["TEN","NET","END"]}},
                                               {"words":[3,3]}])");
    }

    ~PlayFixture() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        AnalyticsHubEvents::ResetForTesting();
        Localization::ResetForTesting();
        PlayFeedback::SetCurrent(nullptr);
        loom::PreferenceStorage::Shared().Reload();
    }

    // Writes an asset file below the assets folder (name with its extension).
    void WriteAsset(std::string_view name, std::string_view text) { assets_.Write(name, text); }

    // The state object and the content, loaded. The play tutorial counts as done unless a test
    // clears tutorialFinished_ first.
    void LoadContent() {
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        if (tutorialFinished_) sp_->SetTutorialFinished(true);
        words_ = loom::SceneObject::Create("WordsDB")->AddComponent<WordsDBManager>();
        crosswords_ = loom::SceneObject::Create("CrosswordsDB")->AddComponent<CrosswordsDBManager>();
        levels_ = loom::SceneObject::Create("LevelsDB")->AddComponent<LevelsDBManager>();
        kitchen_ = loom::SceneObject::Create("Kitchen")->AddComponent<KitchenManager>();
        light_ = loom::SceneObject::Create("TutorialLight")->AddComponent<TutorialLightController>();
        ASSERT_TRUE(RunUntil([this] {
            return sp_->Session().startWordsLoaded && sp_->Session().startCrosswordsLoaded && sp_->Session().startLevelsLoaded &&
                   Toolbox::Instance()->kitchenManager;
        }));
    }

    // The play scene; the controller starts its first level 0.3 s later.
    void CreateScene() {
        scene_ = loom::SceneObject::Create("MainScene");
        grid_ = loom::SceneObject::Create("Grid", scene_)->AddComponent<WordsViewController>();
        grid_->GetTransform().SetPosition({0, 20, 0});  // out of the circle's way
        stack_ = loom::SceneObject::Create("CharsStack", scene_)->AddComponent<CharsStackViewController>();
        buttons_ = loom::SceneObject::Create("Buttons", scene_)->AddComponent<MainSceneButtonManager>();
        message_ = loom::SceneObject::Create("Message", scene_)->AddComponent<ShowMessagePopupController>();
        topBar_ = loom::SceneObject::Create("TopBar", scene_)->AddComponent<TopMenuBarController>();
        win_ = loom::SceneObject::Create("WinPopup", scene_)->AddComponent<WinPopupController>();
        win_->Owner().SetActive(false);
        buttons_->_winPopupController = win_;
        buttons_->_showMessagePopup = message_;
        cheer_ = loom::SceneObject::Create("Excellent", scene_)->AddComponent<ExcellentPopupController>();
        cheer_->Owner().SetActive(false);
        tutorialMessage_ = loom::SceneObject::Create("TutorialMessage", scene_);
        tutorialMessage_->AddComponent<TutorialMessagePopupController>();
        tutorialMessage_->SetActive(false);
        back_ = loom::SceneObject::Create("Back", scene_);
        back_->GetTransform().SetPosition({-4, 9, 0});
        auto* bones = loom::SceneObject::Create("Bones", scene_);

        mgm_ = loom::SceneObject::Create("MainGameManager", scene_)->AddComponent<MainGameManager>();
        mgm_->_wordsViewController = grid_;
        mgm_->_bonesContainer = bones;
        mgm_->_buttonsManager = buttons_;
        mgm_->_charsStackView = stack_;
        mgm_->_excellentPopup = &cheer_->Owner();
        mgm_->_tutorialMessagePopup = tutorialMessage_;
        mgm_->_backButton = back_;
        mgm_->_gooLinesContainer = loom::SceneObject::Create("GooLines", scene_);
    }

    // Content, scene, and frames until the first level's letters are placed.
    void StartPlay() {
        LoadContent();
        CreateScene();
        WaitForTurn();
    }

    // Calls OpenHint and answers what its callback got, once it got it (within two seconds).
    std::optional<bool> Hint() {
        std::optional<bool> result;
        mgm_->OpenHint([&result](bool opened) { result = opened; });
        for (int i = 0; i < 240 && !result; ++i) driver_.RunFrames(1);
        return result;
    }

    bool WaitForTurn() {
        return RunUntil([this] { return sp_->Session().gameState == TvConstants::GameState::WaitingTurn; });
    }

    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames = 100000) {
        return gameboot::RunUntil(driver_, pred, maxFrames);
    }

    // Presses the bones that spell `word` (UTF-8) and lets go: one frame per letter, then the
    // check's frames.
    void Drag(std::string_view word) {
        const std::vector<const BoneController*> bones = bonedrag::BonesSpelling(*mgm_, word);
        ASSERT_EQ(bones.size(), WordText::Decode(word).size()) << "no free bone for a letter of " << word;
        std::vector<loom::Vec2> path;
        for (const BoneController* bone : bones) {
            const loom::Vec3 p = bone->GetTransform().Position();
            path.push_back({p.x, p.y});
        }
        bonedrag::DragAlong(driver_, path);
        driver_.RunFrames(1);
    }

    // Drag, then frames until the check has handed back (or 'seconds' passed).
    void PlayWord(std::string_view word) {
        Drag(word);
        RunUntil([this] { return sp_->Session().gameState != TvConstants::GameState::CheckingTouchResult; }, 600);
    }

    std::vector<std::string> HubEvents() const { return AnalyticsHubEvents::Pending(); }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    testsupport::ScopedAssetsFolder assets_{"play"};
    RecordingFeedback feedback_;
    loom::TestDriver driver_;

    bool tutorialFinished_ = true;
    StatePersister* sp_ = nullptr;
    WordsDBManager* words_ = nullptr;
    CrosswordsDBManager* crosswords_ = nullptr;
    LevelsDBManager* levels_ = nullptr;
    KitchenManager* kitchen_ = nullptr;
    TutorialLightController* light_ = nullptr;

    loom::SceneObject* scene_ = nullptr;
    WordsViewController* grid_ = nullptr;
    CharsStackViewController* stack_ = nullptr;
    MainSceneButtonManager* buttons_ = nullptr;
    ShowMessagePopupController* message_ = nullptr;
    TopMenuBarController* topBar_ = nullptr;
    WinPopupController* win_ = nullptr;
    ExcellentPopupController* cheer_ = nullptr;
    loom::SceneObject* tutorialMessage_ = nullptr;
    loom::SceneObject* back_ = nullptr;
    MainGameManager* mgm_ = nullptr;
};
