/*
 * Exercises the side menu from opening to hiding, its stripe, its colours and its entries, on a
 * menu made by the real builder. Entries are pressed through the button components found by path,
 * so the builder's wiring is tested together with the controller. The process launcher is replaced
 * for the life of the fixture, which turns a mail request into a recorded string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/os/Os.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "game/views/ColorManager.h"
#include "screens/help/HelpPopupController.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Stricter than one step of an 8-bit channel (1/255 is about 0.004), so neighbouring colours count
// as different; alpha is ignored.
bool Same(loom::Color a, loom::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class MenuControllerTest : public ScreensFixture {
protected:
    MenuControllerTest() {
        // Installed before the menu is built. It keeps the last argument, or an empty string for
        // an empty command, and reports success so that the caller carries on as after a real
        // launch.
        loom::Os::SetProcessLauncherForTests([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv.empty() ? std::string() : argv.back());
            return true;
        });
        menu_ = MenuBuilder::Build(Root(), canvas_);
    }
    // The launcher is set for the whole process and captures this fixture, so it must be taken out
    // before the fixture goes.
    ~MenuControllerTest() override { loom::Os::SetProcessLauncherForTests(nullptr); }

    void Open() {
        menu_->Owner().SetActive(true);
        Run(0.8);  // slid in, the stripe stretched
    }
    // Presses one of the menu's buttons as the player would.
    void Press(const char* path) {
        loom::Transform* t = menu_->GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->Owner().GetComponent<loom::Button>()->Press();
    }
    std::vector<HelpPopupController*> HelpPopups() { return loom::SceneObject::FindComponents<HelpPopupController>(); }

    MenuController* menu_ = nullptr;
    std::vector<std::string> launched_;
};

TEST_F(MenuControllerTest, OpensOnActivationAndDeactivatesAtTheEndOfItsHide) {
    for (int round = 0; round < 2; ++round) {  // a second opening starts over
        SCOPED_TRACE(round);
        Open();
        EXPECT_TRUE(menu_->Owner().ActiveSelf());
        EXPECT_EQ(menu_->animator->CurrentState(), "Show");
        Press("Background/Back");
        // The second press must neither restart nor prolong the hide: the menu is still active 0.1
        // s after the presses and inactive by 0.6 s.
        menu_->BackButtonPressed();  // pressed again while it slides out
        EXPECT_TRUE(menu_->Hiding());
        Run(0.1);
        EXPECT_TRUE(menu_->Owner().ActiveSelf());
        Run(0.5);
        EXPECT_FALSE(menu_->Owner().ActiveSelf());
    }
}

TEST_F(MenuControllerTest, StripeSpansTheCanvasHeight) {
    Open();
    const float height = canvas_->SizeInUnits().y;
    loom::Vec3 scale = menu_->bounceSprite->LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 2.2f);
    // The stripe's height scale is the canvas height divided by 1000: a canvas 1920 units high
    // would give 1.92. The width scale is fixed.
    EXPECT_NEAR(scale.y, height / 1000.0f, 1e-4f);
}

TEST_F(MenuControllerTest, BackgroundFollowsTheColourSchemeWhileOpen) {
    Open();
    const auto palette = ColorManager::Palette();
    EXPECT_TRUE(Same(menu_->_menuBackground->GetColor(), palette.lightColor));
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    EXPECT_TRUE(Same(menu_->_menuBackground->GetColor(), palette.darkColor));
    // Deactivated directly, without the hide animation. The scheme change is then missed, and the
    // next activation has to read the current scheme afresh.
    menu_->Owner().SetActive(false);
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Light);  // closed: not followed
    EXPECT_TRUE(Same(menu_->_menuBackground->GetColor(), palette.darkColor));
    Open();
    EXPECT_TRUE(Same(menu_->_menuBackground->GetColor(), palette.lightColor));
}

TEST_F(MenuControllerTest, EntriesOpenHelpOnPageZeroRaiseSettingsAndWriteToSupport) {
    int settings = 0;
    menu_->onShowSettings.Add([&settings] { ++settings; });

    Open();
    Press("Background/HowTos");
    std::vector<HelpPopupController*> help = HelpPopups();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]->CurrentHelpIndex(), 0);
    EXPECT_EQ(help[0]->Owner().Parent(), menu_->Owner().Parent());  // a sibling: it stays when the menu goes
    Run(0.6);
    EXPECT_FALSE(menu_->Owner().ActiveSelf());
    EXPECT_TRUE(help[0]->Owner().ActiveSelf());

    Open();
    Press("Background/Settings");
    // The event is raised by the press itself, before the menu has finished sliding out.
    EXPECT_EQ(settings, 1);
    Run(0.6);
    EXPECT_FALSE(menu_->Owner().ActiveSelf());

    Open();
    Press("Background/ContactUs");
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_EQ(launched_[0], "mailto:" + std::string(StatePersister::SupportEmail()));
    EXPECT_TRUE(menu_->Owner().ActiveSelf());  // the menu stays open behind the composer
}

}  // namespace
