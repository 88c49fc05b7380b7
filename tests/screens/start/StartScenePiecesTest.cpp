#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "screens/start/StartLogoTiles.h"
#include "tests/screens/start/StartSceneFixture.h"

namespace {

class StartScenePieces : public StartSceneFixture {};

TEST_F(StartScenePieces, LogoPopsInOnceTheFirstPageShowsAndThreeTapsToggleTheDebugPanel) {
    ReturningPlayer();
    StartSceneButtonManager* manager = Build();
    loom::SceneObject* logo = Find("Pages/HomeView/Content/Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(manager->_logo.Get(), logo);
    Run(0.5);
    EXPECT_FALSE(logo->ActiveSelf());  // the start routine has not shown its first page yet
    ASSERT_TRUE(RunUntilStarted());
    Run(1.0);
    EXPECT_TRUE(logo->ActiveInHierarchy());
    auto* script = logo->GetComponent<StartLogoTiles>();
    EXPECT_TRUE(script->Played());
    loom::SceneObject* tiles = Find("Pages/HomeView/Content/Logo/LogoLight");
    ASSERT_NE(tiles, nullptr);
    for (std::size_t i = 0; i < tiles->ChildCount(); ++i) EXPECT_NEAR(tiles->Child(i)->GetTransform().LocalScale().x, 1, 1e-3) << i;

    // The debug panel exists in debug builds only; three quick taps show it, three more hide it, two
    // taps and a pause do nothing.
    loom::PointerEventData tap;
    const auto taps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            script->OnPointerClick(tap);
            Run(0.1);
        }
    };
    taps(3);
    if (!loom::Log::IsDebugBuild()) {
        EXPECT_FALSE(manager->_debugPanel);
        return;
    }
    ASSERT_TRUE(manager->_debugPanel);
    EXPECT_TRUE(manager->_debugPanel->ActiveSelf());
    taps(3);
    EXPECT_FALSE(manager->_debugPanel->ActiveSelf());
    taps(2);
    Run(1.0);
    taps(1);
    EXPECT_FALSE(manager->_debugPanel->ActiveSelf());
}

TEST_F(StartScenePieces, SettingsButtonShowsOnlyWithASettingsPopup) {
    ReturningPlayer();
    StartSceneButtonManager* manager = Build();
    ASSERT_TRUE(manager->_settingsButton);
    ASSERT_TRUE(manager->_settings);
    Run(0.2);
    ASSERT_TRUE(manager->_settingsButton->ActiveSelf());
    manager->_settingsButton->GetComponent<loom::Button>()->Press();
    EXPECT_TRUE(manager->_settings->ActiveSelf());

    // A scene without the popup keeps the button hidden rather than doing nothing.
    loom::Destroy(scene_.canvas);
    if (loom::SceneObject* camera = loom::SceneObject::Find("Main Camera")) loom::Destroy(camera);
    Run(0.1);
    manager = Build();
    manager->_settings.Reset();
    Run(0.2);
    EXPECT_FALSE(manager->_settingsButton->ActiveSelf());
}

}  // namespace
