#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/views/ColorManager.h"
#include "screens/daily/DailyViewController.h"
#include "screens/main/MainButtonController.h"
#include "tests/screens/start/StartSceneFixture.h"

namespace {

// Headless pictures of the four pages of the start scene in the light and the dark look, saved as PNG
// under build/pictures and checked at a few pixels: the page background, the tab highlight, the main
// button's body, the logo's tiles and today's daily cell.
class StartScenePicture : public StartSceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool Dark() const { return GetParam(); }
    std::string Name(const char* page) const { return std::string("start-") + page + (Dark() ? "-dark.png" : "-light.png"); }
};

TEST_P(StartScenePicture, EveryPageDrawsInTheLook) {
    if (Dark()) sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    ReturningPlayer();
    sp_->SetAllCoins(1250);
    DailyDay(0, false);
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(RunUntilStarted());
    Run(1.5);

    const auto palette = ColorManager::Palette();
    const loom::Color background = Dark() ? palette.darkColor : palette.lightColor;
    const loom::Color foreground = Dark() ? palette.lightColor : palette.darkColor;
    loom::SceneObject* highlight = &manager->_bottomPanel->Owner();
    loom::SceneObject* mainButton = loom::SceneObject::Find("MainButton");
    ASSERT_NE(mainButton, nullptr);

    // Home.
    Save(Name("home"));
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(4, 470), background));
    EXPECT_TRUE(Near(PixelAt(highlight, -40, 0), foreground));
    EXPECT_TRUE(Near(PixelAt(mainButton, 0, 55), foreground));
    loom::SceneObject* logo = Find(Dark() ? "Pages/HomeView/Content/Logo/LogoDark" : "Pages/HomeView/Content/Logo/LogoLight");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->ActiveInHierarchy());
    EXPECT_TRUE(Near(PixelAt(logo->Child(0), -22, -22), foreground));  // a tile's corner, off its letter

    // Daily: today's cell is the playable one, drawn in the foreground colour.
    manager->DailyButtonPressed();
    Run(1.0);
    Save(Name("daily"));
    DailyViewController* daily = manager->_dailyViewController.Get();
    EXPECT_TRUE(Near(PixelAt(&daily->_dailyTableElementControllers[0]->_bg->Owner(), 30, -34), foreground));
    EXPECT_TRUE(Near(PixelAt(&daily->_dailyTableElementControllers[1]->_bg->Owner(), 30, -34), background));
    EXPECT_TRUE(Near(PixelAt(highlight, -40, 0), foreground));
    EXPECT_NEAR(highlight->GetTransform().Position().x, manager->_bottomPanelText[0]->GetTransform().Position().x, 1);

    // Missions, then the kitchen.
    manager->MissionsButtonPressed();
    Run(1.0);
    Save(Name("missions"));
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(4, 470), background));
    manager->KitchenButtonPressed();
    Run(1.0);
    Save(Name("kitchen"));
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(4, 470), background));
    EXPECT_NEAR(highlight->GetTransform().Position().x, manager->_bottomPanelText[3]->GetTransform().Position().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Looks, StartScenePicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
