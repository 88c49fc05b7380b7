#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/ui/RectTransform.h"
#include "game/views/ExcellentPopupController.h"
#include "game/views/TutorialLightController.h"
#include "screens/popups/DiamondRewardPopupController.h"
#include "screens/popups/FoundComponentController.h"
#include "game/views/small/WinPartsPool.h"
#include "tests/screens/popups/PopupsFixture.h"
#include "tests/support/TestPictures.h"

namespace {

// Frames of the popups drawn headless at 540 x 960, saved under build/ for a look.
class PopupsPicture : public PopupsFixture {
protected:
    PopupsPicture() {
        auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
        sdl_ = platform.get();
        driver_.GetEngine().SetPlatform(std::move(platform));
        loom::Presentation::EnsureInstalled();
        loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>()->SetMain(true);
        coins_->Owner().SetActive(false);  // the bare test counter would only clutter the frames
        sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Light);  // not "auto", which follows the hour
    }

    void Save(const char* name) {
        const std::filesystem::path out = testsupport::PicturePath(name);
                ASSERT_TRUE(sdl_->SaveFrame(out));
    }

    // The frame's pixel at an interface world point (y up).
    loom::Color Pixel(loom::Vec2 p) const {
        return sdl_->Device().PixelAt(static_cast<int>(p.x), static_cast<int>(loom::Screen::Height() - p.y));
    }
    static loom::Vec2 Centre(const loom::SceneObject& o) { return o.TransformAs<loom::RectTransform>()->WorldBounds().Center(); }

    loom::SdlPlatform* sdl_ = nullptr;
};

float Brightness(loom::Color c) { return (c.r + c.g + c.b) / 3; }

TEST_F(PopupsPicture, FoundComponentAndDailyRewardCards) {
    FoundComponentController* found = FoundComponentController::Create(Root());
    found->Show("PEAR", 4);
    Run(1.6);
    Save("popups-found-component.png");
    // The card is lit, the cover around it dark; the share offer shows in the positive colour.
    EXPECT_GT(Brightness(Pixel(Centre(*found->_wordText->Owner().Parent()) + loom::Vec2{-180, 0})), 0.8f);
    EXPECT_LT(Brightness(Pixel({4, 4})), 0.5f);
    const loom::Color share = Pixel(Centre(*found->_shareButton) + loom::Vec2{-20, 25});
    EXPECT_GT(share.g, share.r);
    // The dark look recolours the card and its texts, keeping the fades where they are.
    const float barAlpha = found->_shareBar->Alpha();
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    Run(0.1);
    Save("popups-found-component-dark.png");
    EXPECT_LT(Brightness(Pixel(Centre(*found->_wordText->Owner().Parent()) + loom::Vec2{-180, 0})), 0.3f);
    EXPECT_GT(Brightness(found->_wordText->GetColor()), 0.8f);
    EXPECT_FLOAT_EQ(found->_shareBar->Alpha(), barAlpha);
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Light);
    found->Owner().SetActive(false);

    DiamondRewardPopupController::Create(Root(), 150);
    Run(1.0);
    Save("popups-daily-reward.png");
}

TEST_F(PopupsPicture, CheerBannerConfettiAndSpotlight) {
    WinPartsPool::Create(Root(), 40);
    ExcellentPopupController* cheer = ExcellentPopupController::Create(Root());
    cheer->wordIndex = 5;
    cheer->Owner().SetActive(true);
    TutorialLightController* light = TutorialLightController::Create();
    light->ShowAt({100, 820}, false);
    Run(1.2);
    Save("popups-cheer-and-light.png");
    // The banner shows its level's colour beside the text; the light is clear in its hole, dim far away.
    const loom::Vec2 banner = Centre(cheer->_image->Owner());
    const loom::Color side = Pixel(banner + loom::Vec2{cheer->_image->Rect()->WorldBounds().width / 2 - 12, 0});
    EXPECT_GT(side.r, side.b);  // level 5 is orange
    EXPECT_GT(Brightness(Pixel({100, 820})), Brightness(Pixel({400, 200})) + 0.2f);
}

}  // namespace
