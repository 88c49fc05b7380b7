#pragma once

#include <gtest/gtest.h>
#include "tests/screens/GameBootSetup.h"
#include "tests/screens/play/BoneDrag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/content/TvConstants.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/services/GameServiceSettings.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/ColorManager.h"
#include "screens/colors/MainSceneColorSchemeChanger.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/popups/WinPopupController.h"
#include "screens/scenes/GameScenes.h"
#include "game/views/TutorialLightController.h"
#include "screens/popups/FoundComponentController.h"
#include "tests/support/TestPictures.h"
#include "screens/boot/ScreensToolbox.h"

namespace e2e {

using GameState = TvConstants::GameState;

inline bool Near(loom::Color a, loom::Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// The game from its boot scene with the packaged content, headless and drawn into a surface, driven
// by injected pointer input only, with the helpers the play-through tests share.
class PlayThroughFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    PlayThroughFixture() : driver_(1.0 / 30.0) {
        gameboot::Prepare();
        loom::Random::Seed(20261226);
        auto platform = loom::SdlPlatform::CreateHeadless(kWidth, kHeight);
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        Modules::General::GUIDMapper::RuntimeInitialize();
        PopupRewardHooks::Reset();
        // The game's service settings, as the launcher registers them (the analytics back-ends among them).
        StatePersister::registerServiceSettings = &GameServiceSettings::Register;
    }
    ~PlayThroughFixture() override {
        StatePersister::registerServiceSettings = nullptr;
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        ColorManager::instance.Reset();
        loom::PreferenceStorage::Shared().Reload();
        loom::Paths::ResetAssetsFolder();
    }

    StatePersister* Sp() { return Toolbox::Instance()->statePersister.Get(); }
    SceneSwitcherController* Switcher() { return ScreensToolbox::Switcher(); }
    bool SceneShown(const char* name) {
        SceneSwitcherController* s = Switcher();
        return loom::SceneManager::ActiveScene().Name() == name && s && !s->IsSwitching() && !s->SceneHided() &&
               !s->MainImage()->Owner().ActiveSelf();
    }

    // Frames until pred() holds; the crossword database parses on its loader thread, which each frame
    // gives a chance to run.
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames) {
        return gameboot::RunUntil(driver_, pred, maxFrames);
    }
    void Seconds(double s) { driver_.RunSeconds(s); }

    // Pointer positions count from the top left of the screen.
    static loom::Vec2 OfUi(const loom::SceneObject* o) {
        return loom::Screen::ToTopLeft(o->TransformAs<loom::RectTransform>()->WorldBounds().Center());
    }
    static loom::Vec2 OfWorld(loom::Vec3 p) {
        const loom::Vec3 s = loom::Camera::Main()->WorldToScreenPoint(p);
        return loom::Screen::ToTopLeft({s.x, s.y});
    }
    void Tap(loom::Vec2 at) {
        driver_.PointerDown(at);
        driver_.RunFrames(1);
        driver_.PointerUp(at);
        driver_.RunFrames(1);
    }
    loom::Color Pixel(loom::Vec2 topLeft) const {
        return sdl_->Device().PixelAt(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y));
    }
    void Save(const std::string& name) {
        ASSERT_TRUE(sdl_->SaveFrame(testsupport::PicturePath("play-through-" + name + ".png")));
    }

    // The start scene's play control: the main button once it is on screen, else the plain "Button".
    void PressPlay() {
        if (MainButtonController* main = MainButtonController::InstanceIfExist(); main && main->MainButtonOnScreen()) {
            Tap(OfUi(&main->Owner()));
            return;
        }
        for (loom::Button* b : loom::SceneObject::FindComponents<loom::Button>())
            if (b->Owner().Name() == "Button") {
                Tap(OfUi(&b->Owner()));
                return;
            }
        ADD_FAILURE() << "no play control in the start scene";
    }

    MainGameManager* Game() { return loom::SceneObject::FindComponent<MainGameManager>(); }
    // The player's turn (on level 1 the tutorial's hand may be showing the first word meanwhile).
    bool InTurn() {
        return Sp()->Session().gameState == GameState::WaitingTurn || Sp()->Session().gameState == GameState::AnimatingTutorialHand;
    }
    WinPopupController* Win() { return loom::SceneObject::FindComponent<WinPopupController>(true); }

    // Drags over the bones spelling each word of the level not found yet.
    void SolveLevel() {
        MainGameManager* game = Game();
        ASSERT_NE(game, nullptr);
        const std::vector<std::string> words = game->Level().wordsOnLevel;
        for (const std::string& word : words) {
            if (game->Level().IsSolved(word)) continue;
            if (Sp()->Session().gameState == GameState::TutorialKitchen) return;  // the kitchen tutorial takes over
            ASSERT_TRUE(RunUntil([&] { return InTurn(); }, 300)) << word;
            const std::vector<const BoneController*> bones = bonedrag::BonesSpelling(*game, word);
            ASSERT_EQ(bones.size(), WordText::Decode(word).size()) << "no free bone for a letter of " << word;
            std::vector<loom::Vec2> path;
            for (const BoneController* bone : bones) path.push_back(OfWorld(bone->GetTransform().Position()));
            bonedrag::DragAlong(driver_, path);
            ASSERT_TRUE(RunUntil([&] { return Sp()->Session().gameState != GameState::CheckingTouchResult; }, 300));
            EXPECT_TRUE(game->Level().IsSolved(word)) << word;
            CloseFoundComponentPopup();
        }
    }

    // A found dish component's popup, when one opens, is closed with its OK button.
    void CloseFoundComponentPopup() {
        Seconds(0.3);
        auto* popup = loom::SceneObject::FindComponent<FoundComponentController>();
        if (!popup || !popup->Owner().ActiveInHierarchy()) return;
        ASSERT_TRUE(RunUntil([&] { return popup->_buttonAnimationController && popup->_buttonAnimationController->Owner().ActiveInHierarchy(); }, 120));
        Seconds(1.0);  // the OK button's opening
        Tap(OfUi(&popup->_buttonAnimationController->Owner()));
        ASSERT_TRUE(RunUntil([&] { return !popup->Owner().ActiveInHierarchy(); }, 300));
    }

    // A tab of the start scene by its page name ("Daily", "Missions", "Home", "Kitchen").
    static loom::SceneObject* Tab(const std::string& name) {
        loom::SceneObject* bar = loom::SceneObject::Find("Tabs");
        for (std::size_t i = 0; bar && i < bar->ChildCount(); ++i)
            if (bar->Child(i)->Name() == name) return bar->Child(i);
        return nullptr;
    }
    static bool LightAt(const loom::SceneObject* target, bool big) {
        TutorialLightController* light = Toolbox::Instance()->tutorialLightController.Get();
        if (!light || !light->Shown() || light->Big() != big) return false;
        const loom::Vec3 p = target->GetTransform().Position();
        return std::abs(light->Position().x - p.x) < 1 && std::abs(light->Position().y - p.y) < 1;
    }

    // The service layer starts once a process: a second boot in one process never gets its services,
    // so each run-through needs a process of its own (as CTest gives every test).
    bool FirstBootOfTheProcess() {
        static bool booted = false;
        const bool first = !booted;
        booted = true;
        return first;
    }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    loom::SdlPlatform* sdl_ = nullptr;
};

}  // namespace e2e
