#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/services/Localization.h"
#include "game/services/TimeManager.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartSceneBuilder.h"
#include "screens/start/StartSceneButtonManager.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/TestPictures.h"
#include "engine/runtime/Engine.h"

// A fresh data folder made before the state object reads its store (the clock's stamps are saved).
struct FreshDataFolder {
    loom::ScopedDataFolder dataFolder_;
};

// The start scene built headless (drawn into a surface) with the packaged texts, on a state object
// whose clock the test sets.
class StartSceneFixture : private FreshDataFolder, public ScreensFixture {
protected:
    using Clock = std::chrono::system_clock;
    using Page = TvConstants::StartSceneViewState;

    StartSceneFixture() {
        auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        loom::Presentation::EnsureInstalled();
        loom::Paths::SetAssetsFolder(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets");
        Localization::ResetForTesting();
        loom::DontDestroyOnLoad(&sp_->Owner());
        canvas_->Owner().SetActive(false);  // the fixture's own canvas is not used here
        now_ = LocalTime(2026, 6, 14, 16, 54, 51);  // 25509 s before midnight
        loom::Engine::Current().SetWallClock([this] { return now_; });
        Zv::TimeManager::ResetForTesting();  // the previous test's engine destroyed its clock
        if (Zv::TimeManager* clock = Zv::TimeManager::Instance()) clock->Initialize();
        GameScenes::Register();
        GameScenes::EnsurePersistentObjects();  // the scene switcher, its cover not shown
        driver_.RunFrames(1);                   // the state object's first frame (first start, clock)
    }

    ~StartSceneFixture() override {
        Zv::TimeManager::ResetForTesting();
        Localization::ResetForTesting();
    }

    static Clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        return Clock::from_time_t(std::mktime(&t));
    }

    // A returning player past the tutorial, whose bonus was claimed today (so no bonus popup opens).
    void ReturningPlayer() {
        sp_->SetTutorialFinished(true);
        sp_->SetCurrentLevel(7);
        sp_->SetFirstStartDay(StatePersister::LocalDayOfYear(now_) - 20);
        sp_->SetDailyBonusLastDayClaimed(StatePersister::LocalDayOfYear(now_));
        sp_->SetMainButtonActivated(true);
    }
    // The daily bonus not claimed yet today (last claimed yesterday): its popup is due.
    void DailyBonusDue() { sp_->SetDailyBonusLastDayClaimed(StatePersister::LocalDayOfYear(now_) - 1); }
    // Today's daily puzzle: day `day` (0-based), solved or open.
    void DailyDay(int day, bool solved) {
        sp_->CheckAndUpdateDailyPuzzleDayCounter();  // stores today as the day of the last check
        sp_->SetCurrentDailyPuzzleDayNumber(day);
        sp_->SetLastPassedDailyPuzzleNumber(solved ? day : day - 1);
    }

    StartSceneButtonManager* Build() {
        scene_ = StartSceneBuilder::Build();
        return scene_.manager;
    }
    bool RunUntilStarted(double maxSeconds = 6) {
        const int frames = static_cast<int>(maxSeconds * 60);
        return driver_.RunUntil([this] { return scene_.manager && scene_.manager->StartRoutineFinished(); }, frames);
    }

    loom::SceneObject* Find(const std::string& path) {
        loom::SceneObject* node = scene_.content ? scene_.content : scene_.canvas;
        std::size_t start = 0;
        while (node && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            loom::SceneObject* next = nullptr;
            for (std::size_t i = 0; i < node->ChildCount() && !next; ++i)
                if (node->Child(i)->Name() == name) next = node->Child(i);
            node = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return node;
    }

    // The drawn colour at the centre of an element, offset by (dx, dy) screen pixels (y up).
    loom::Color PixelAt(loom::SceneObject* o, float dx = 0, float dy = 0) {
        const loom::Vec2 c = o->TransformAs<loom::RectTransform>()->WorldBounds().Center();
        return sdl_->Device().PixelAt(static_cast<int>(c.x + dx), static_cast<int>(static_cast<float>(loom::Screen::Height()) - c.y - dy));
    }
    static bool Near(loom::Color a, loom::Color b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
    void Save(const std::string& name) {
        const std::filesystem::path out = testsupport::PicturePath(name);
        ASSERT_TRUE(sdl_->SaveFrame(out));
    }

    loom::SdlPlatform* sdl_ = nullptr;
    Clock::time_point now_;
    StartSceneBuilder::StartScene scene_;
};
