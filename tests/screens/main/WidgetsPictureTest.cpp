/*
 * Renders the start scene's widgets into a headless 540 by 960 window, saves one picture for the
 * light look and one for the dark, and samples a few pixels of each. The constructor installs the
 * platform, the presentation, a camera and the colour manager; Build then creates the widgets and
 * starts their animations. The test lets these finish before it saves or samples, then switches
 * the scheme and repeats the same samples with the palette's light and dark colours swapped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/colors/ColorSchemeChanger.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/main/TopMenuBarController.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/TestPictures.h"

namespace {

// Alpha is ignored. The default tolerance of 0.05 per channel is roughly 13 steps of 255, which
// leaves room for rounding and blending in the rendered frame.
bool Near(loom::Color a, loom::Color b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class WidgetsPictureTest : public ScreensFixture {
protected:
    WidgetsPictureTest() {
        auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
        // The raw pointer is taken before the move, after which platform no longer holds the
        // object. The engine owns it, so sdl_ is only borrowed.
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        loom::Presentation::EnsureInstalled();
        auto* camera = loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>();
        camera->SetMain(true);
        manager_ = loom::SceneObject::Create("ColorManager")->AddComponent<ColorManager>();
    }

    // The start scene's widgets: the bar in the Daily state, the coins block, the open main button and a
    // video-reward card with its big button.
    void Build() {
        // The balance and the activation flag are set before the widgets are built, so that they
        // start from these values.
        sp_->SetAllCoins(1250);
        sp_->SetMainButtonActivated(true);
        ScreenWidgets::TopBar top = ScreenWidgets::BuildTopBar(Root());
        top.bar->SetDailyState();
        bar_ = top.bar;
        coins_ = top.coins;

        const auto palette = ColorManager::Palette();
        loom::Image* card = loom::Widgets::CreateShape(Root(), "Card", {860, 620}, loom::Theme::Light().surface,
                                                      loom::ShapeKind::RoundedRectangle, loom::Theme::kCornerLarge);
        card->Rect()->SetAnchoredPosition({0, 180});
        loom::Text* title = loom::Widgets::CreateText(&card->Owner(), "Title", "FREE COINS", loom::Theme::kTextTitle,
                                                      {760, 90}, palette.lightColor, loom::TextAnchor::MiddleCenter, true);
        title->Rect()->SetAnchoredPosition({0, 200});
        loom::Image* coin = loom::Widgets::CreateShape(&card->Owner(), "Coin", {150, 150}, loom::Theme::Light().coin,
                                                      loom::ShapeKind::Ellipse);
        coin->Rect()->SetAnchoredPosition({-90, 40});
        loom::Widgets::CreateShape(&coin->Owner(), "Rim", {104, 104}, loom::Color::FromHex(0xE0A526),
                                   loom::ShapeKind::Ellipse, 0, 9);
        loom::Text* amount = loom::Widgets::CreateText(&card->Owner(), "Amount", "25", loom::Theme::kTextDisplay,
                                                       {200, 130}, palette.lightColor, loom::TextAnchor::MiddleLeft, true);
        amount->Rect()->SetAnchoredPosition({90, 40});
        big_ = ScreenWidgets::BuildBigButton(&card->Owner(), "WATCH VIDEO", 600);
        big_->GetComponent<loom::RectTransform>();
        big_->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, -170});
        // Only the two texts are handed to the scheme changer; the card's surface is not, which is
        // why the test sets the dark surface itself. The lists are filled before UpdateAllColor so
        // that it reaches both texts.
        auto* cardColors = card->Owner().AddComponent<LocalObjectsColorSchemeChanger>();
        cardColors->_textsToBeBlack.push_back(title);
        cardColors->_textsToBeBlack.push_back(amount);
        cardColors->UpdateAllColor();
        big_->OpenWithAnimation();

        main_ = ScreenWidgets::BuildMainButton(Root());
        main_->ActivateButton(false);
        main_->SetText("LEVEL 12");
        card_ = card;
    }

    void Save(const char* name) {
        std::filesystem::path out = testsupport::PicturePath(name);
                // A failed ASSERT returns from this helper only; the calling test is marked as
                // failed but goes on.
                ASSERT_TRUE(sdl_->SaveFrame(out));
    }

    loom::Color PixelAtCentre(loom::SceneObject* o, float dx = 0, float dy = 0) {
        loom::Rect r = o->TransformAs<loom::RectTransform>()->WorldBounds();
        loom::Vec2 c = r.Center();
        // World y grows upwards and picture rows grow downwards, so the centre is flipped first
        // and a positive dy then moves down. In a window 960 high, a centre at y 700 with dy 18
        // reads row 960 - 700 + 18 = 278.
        return sdl_->Device().PixelAt(static_cast<int>(c.x + dx), static_cast<int>(loom::Screen::Height() - c.y + dy));
    }

    loom::SdlPlatform* sdl_ = nullptr;
    ColorManager* manager_ = nullptr;
    TopMenuBarController* bar_ = nullptr;
    CoinsBlockUIController* coins_ = nullptr;
    MainButtonController* main_ = nullptr;
    BigButtonAnimationController* big_ = nullptr;
    loom::Image* card_ = nullptr;
};

TEST_F(WidgetsPictureTest, TopBarCoinsAndMainButtonInBothLooks) {
    Build();
    Run(2.5);
    EXPECT_TRUE(bar_->CoinsOnScreen());
    EXPECT_TRUE(main_->MainButtonOnScreen());
    EXPECT_EQ(coins_->coinsText->GetText(), "1250");
    Save("screens-widgets-light.png");
    const auto palette = ColorManager::Palette();
    // Three pixels from the left edge, halfway down, lies beside the card and shows the
    // background.
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(3, 480), palette.lightColor));
    EXPECT_TRUE(Near(PixelAtCentre(&bar_->_menuButton->Owner(), 12, 18), palette.darkColor));
    // The caption sits at the button's centre, so the sample is taken 60 pixels lower, on the body
    // itself.
    EXPECT_TRUE(Near(PixelAtCentre(main_->_mainButtonBody->Owner().Parent(), 0, 60), palette.darkColor));

    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    card_->SetColor(loom::Theme::Dark().surface);
    // The reward starts at the big button's position and raises the shown total from 1250 to 1275.
    // The 3.5 s that follow let the count finish before the text is read.
    coins_->AnimateAndReward(25, big_->GetTransform().Position(), 5, nullptr, false, 0.5f);
    Run(3.5);
    EXPECT_EQ(coins_->coinsText->GetText(), "1275");
    Save("screens-widgets-dark.png");
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(3, 480), palette.darkColor));
    EXPECT_TRUE(Near(PixelAtCentre(&bar_->_menuButton->Owner(), 12, 18), palette.lightColor));
    EXPECT_TRUE(Near(PixelAtCentre(main_->_mainButtonBody->Owner().Parent(), 0, 60), palette.lightColor));
}

}  // namespace
