/*
 * Renders the daily bonus popup, the side menu and a help page without a window, saves each frame
 * as a picture and compares a few pixels with the palette. Pixels are found from the position of a
 * named widget plus a small offset, so the offsets depend on the layout and on the 540 by 960
 * frame. Two of the tests change the colour scheme while the screen is open and expect the light
 * and dark colours to trade places.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/os/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/bonus/DailyBonusPopupBuilder.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "game/views/ColorManager.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/bonus/FakeAdvertising.h"
#include "tests/support/TestPictures.h"

namespace {

// Each channel must differ by less than the tolerance, by default about 15 steps of 255; alpha is
// not compared.
bool Near(loom::Color a, loom::Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}
// The weights add up to 1, so a grey keeps its own value. Used to tell a dimmed pixel from a full
// one by ratio.
float Luma(loom::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Headless frames of the daily bonus popup and the side menu, saved under build/ and checked at a few
// pixels in both looks.
class PopupPicturesTest : public ScreensFixture {
protected:
    PopupPicturesTest() {
        auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
        // Taken before the move below hands the platform to the engine; from then on this pointer
        // only borrows it.
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        loom::Presentation::EnsureInstalled();
        loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>()->SetMain(true);
        loom::SceneObject::Create("ColorManager")->AddComponent<ColorManager>();
        sp_->SetAllCoins(1250);
        ScreenWidgets::BuildTopBar(Root());
    }

    void Save(const char* name) {
        std::filesystem::path out = testsupport::PicturePath(name);
                // A failed save ends this method only; the pixel checks of the test still run.
                ASSERT_TRUE(sdl_->SaveFrame(out));
    }
    loom::Color At(loom::Graphic* g, float dx = 0, float dy = 0) {
        loom::Vec2 c = g->Rect()->WorldBounds().Center();
        // Widgets measure y upwards and the frame's rows count from the top, so y is flipped. A
        // centre at 300 with dy = -262 reads row 960 - 300 + 262 = 922, below the centre.
        return sdl_->Device().PixelAt(static_cast<int>(c.x + dx), static_cast<int>(loom::Screen::Height() - c.y - dy));
    }
    // Gives null both for a wrong path and for an object without an image, so the tests assert the
    // results before using them.
    loom::Image* Find(loom::SceneObject* root, const char* path) {
        loom::Transform* t = root->GetTransform().Find(path);
        return t ? t->Owner().GetComponent<loom::Image>() : nullptr;
    }

    loom::SdlPlatform* sdl_ = nullptr;
};

TEST_F(PopupPicturesTest, DailyBonusOfferInBothLooks) {
    loom::Random::Seed(11);
    Zv::ApplovinAdsManager::ResetForTesting();
    auto ads = std::make_shared<FakeAdvertising>();
    Zv::ApplovinAdsManager::SetAdvertisingManagerResolver([ads] { return ads; });
    Zv::ApplovinAdsManager::Instance()->Initialize();
    DailyBonusPopupController* popup = DailyBonusPopupBuilder::Build(Root());
    popup->Owner().SetActive(true);
    Run(0.6);
    popup->ButtonPressed();
    // Stops on the first frame after the roll, while the offer's bar still has its time ahead of
    // it.
    for (int i = 0; i < 600 && popup->State() == DailyBonusPopupController::ButtonState::Start; ++i) Run(1.0 / 60.0);
    ASSERT_EQ(popup->State(), DailyBonusPopupController::ButtonState::x2);
    Run(1.2);  // the offer bar part way down
    // Copied once and used for both looks: the two colours stay the same and only their roles
    // change.
    const auto palette = ColorManager::Palette();
    loom::SceneObject* root = &popup->Owner();
    loom::Image* panel = Find(root, "Panel");
    loom::Image* card = Find(root, "Panel/Cards/Card2");
    loom::Image* bar = popup->_barImage.Get();
    ASSERT_TRUE(panel && card && bar);

    Save("daily-bonus-light.png");
    EXPECT_TRUE(Near(At(panel, 0, -262), palette.lightColor));  // the card's face, below the big button
    EXPECT_TRUE(Near(At(card, -40, -60), palette.darkColor));    // a digit card's body
    EXPECT_TRUE(Near(At(bar, -140, 0), loom::Theme::Light().coin));  // the left of the shrinking bar
    // A raw pixel near the bottom left corner, counted from the top left, away from the popup's
    // panel.
    EXPECT_LT(Luma(sdl_->Device().PixelAt(4, 950)), 0.6f * Luma(palette.lightColor));  // the dimmed screen

    // The popup stays open during the switch, so this also checks that widgets already on screen
    // are recoloured.
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    Run(0.1);
    Save("daily-bonus-dark.png");
    EXPECT_TRUE(Near(At(panel, 0, -262), palette.darkColor));
    EXPECT_TRUE(Near(At(card, -40, -60), palette.lightColor));
    // The resolver holds a share of the fake manager and would otherwise carry it into later
    // tests.
    Zv::ApplovinAdsManager::SetAdvertisingManagerResolver(nullptr);
}

TEST_F(PopupPicturesTest, SideMenuInBothLooks) {
    MenuController* menu = MenuBuilder::Build(Root(), canvas_);
    menu->Owner().SetActive(true);
    Run(0.8);
    const auto palette = ColorManager::Palette();
    loom::SceneObject* root = &menu->Owner();
    loom::Image* background = Find(root, "Background");
    loom::Image* back = Find(root, "Background/Back");
    loom::Image* icon = Find(root, "Background/HowTos/Icon");
    ASSERT_TRUE(background && back && icon);

    Save("side-menu-light.png");
    EXPECT_TRUE(Near(At(background, 0, -400), palette.lightColor));
    EXPECT_TRUE(Near(At(back, -20, 0), palette.darkColor));
    EXPECT_TRUE(Near(At(icon, 0, -18), palette.darkColor));
    // The menu leaves the right edge of the 540 pixel wide frame free, so this pixel shows the
    // screen behind it.
    EXPECT_LT(Luma(sdl_->Device().PixelAt(530, 950)), 0.7f * Luma(palette.lightColor));  // dimmed beside the panel

    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    Run(0.1);
    Save("side-menu-dark.png");
    EXPECT_TRUE(Near(At(background, 0, -400), palette.darkColor));
    EXPECT_TRUE(Near(At(back, -20, 0), palette.lightColor));
}

TEST_F(PopupPicturesTest, HelpPageSlidesInOverTheDimmedScreen) {
    HelpPopupController* help = HelpPopupBuilder::Open(Root(), canvas_, 0);
    Run(0.8);
    const auto palette = ColorManager::Palette();
    loom::SceneObject* root = &help->Owner();
    loom::Image* panel = Find(root, "Panel");
    loom::Image* bone = Find(root, "Panel/Pictures/Page0/Bone");
    ASSERT_TRUE(panel && bone);
    Save("help-page-light.png");
    EXPECT_TRUE(Near(At(panel, 0, -340), palette.lightColor));
    EXPECT_TRUE(Near(At(bone, 0, 20), palette.darkColor));  // a letter of the first page's circle, on screen
    help->RightButtonPressed();
    Run(0.5);
    Save("help-page-2-light.png");
    // The position is worked out again from the bone's present place, so the check follows it to
    // where it slid and expects its colour not to be drawn there.
    EXPECT_FALSE(Near(At(bone, 0, 20), palette.darkColor));  // slid away
}

}  // namespace
