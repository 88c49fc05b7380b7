/*
 * Switches the colour setting through the fixture's `sp_` and checks which objects follow at once:
 * the texts and images of local appliers, the manager's shared materials, the main camera and a
 * popup coloured on activation. The setter is the only trigger, since no frames are run between a
 * change and its checks. The automatic setting is checked separately, with the engine's wall clock
 * replaced by a fixed local hour. Expected colours come from the palette or from fields of the
 * component under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/colors/ColorSchemeChanger.h"
#include "tests/screens/ScreensFixture.h"
#include "engine/runtime/Engine.h"

namespace {

using Setting = TvConstants::ColorSchemeSetting;

class ColorSchemeTest : public ScreensFixture {
protected:
    // Hands back the text and the image through the two reference parameters. "Black" and "White"
    // describe the light look: in the dark one the text takes the light colour and the image the
    // dark one.
    LocalObjectsColorSchemeChanger* Applier(const char* name, loom::Text*& black, loom::Image*& white) {
        loom::SceneObject* o = loom::Widgets::CreateElement(Root(), name);
        black = loom::Widgets::CreateText(o, "Black", "A", 40, {100, 50}, loom::Color::White());
        white = loom::Widgets::CreateShape(o, "White", {100, 50}, loom::Color::White());
        auto* applier = o->AddComponent<LocalObjectsColorSchemeChanger>();
        applier->_textsToBeBlack.push_back(black);
        applier->_imagesToBeWhite.push_back(white);
        // The lists are filled only after the component has been added, so both graphics, created
        // white, need this explicit pass to get their colours.
        applier->UpdateAllColor();
        return applier;
    }

    // A local time of day today, as the state's clock.
    void SetLocalHour(int hour) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        local.tm_hour = hour;
        local.tm_min = 0;
        local.tm_sec = 0;
        // -1 lets mktime work out whether daylight saving applies at the new hour. Keeping the
        // flag of the present moment could move the result by an hour on the day of a clock
        // change, turning 9:00 into 8:00 or 10:00.
        local.tm_isdst = -1;
        const auto at = std::chrono::system_clock::from_time_t(std::mktime(&local));
        // The time point is captured by value, so the clock stands still at that hour until it is
        // set again.
        loom::Engine::Current().SetWallClock([at] { return at; });
    }
};

TEST_F(ColorSchemeTest, SchemeEventRecoloursOnlyTheActiveAppliers) {
    const auto palette = ColorManager::Palette();
    loom::Text *activeText = nullptr, *idleText = nullptr;
    loom::Image *activeImage = nullptr, *idleImage = nullptr;
    Applier("Active", activeText, activeImage);
    LocalObjectsColorSchemeChanger* idle = Applier("Idle", idleText, idleImage);
    EXPECT_EQ(activeText->GetColor(), palette.darkColor);
    EXPECT_EQ(activeImage->GetColor(), palette.lightColor);
    idle->Owner().SetActive(false);

    // The idle applier's object is inactive when this change is announced, so its text keeps the
    // dark colour of the light look while the active text turns light.
    sp_->SetColorChemeSetting(Setting::Dark);
    EXPECT_EQ(activeText->GetColor(), palette.lightColor);
    EXPECT_EQ(activeImage->GetColor(), palette.darkColor);
    EXPECT_EQ(idleText->GetColor(), palette.darkColor);  // missed the change
    idle->Owner().SetActive(true);
    EXPECT_EQ(idleText->GetColor(), palette.darkColor);  // becoming active again does not recolour
    sp_->SetColorChemeSetting(Setting::Light);
    EXPECT_EQ(idleText->GetColor(), palette.darkColor);
    EXPECT_EQ(idleImage->GetColor(), palette.lightColor);
    EXPECT_EQ(activeText->GetColor(), palette.darkColor);
}

TEST_F(ColorSchemeTest, AutoShowsTheLightLookFromNineToTwentyOneLocalTime) {
    sp_->SetColorChemeSetting(Setting::Auto);
    const struct {
        int hour;
        Setting shown;
    } cases[] = {{8, Setting::Dark}, {9, Setting::Light}, {14, Setting::Light}, {20, Setting::Light},
                 {21, Setting::Dark}, {0, Setting::Dark}};
    for (const auto& c : cases) {
        SetLocalHour(c.hour);
        EXPECT_EQ(ColorManager::CurrentScheme(sp_), c.shown) << c.hour;
    }
}

TEST_F(ColorSchemeTest, ManagerRecoloursSharedMaterialsAndTheMainCamera) {
    auto* camera = loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>();
    camera->SetMain(true);
    auto* manager = loom::SceneObject::Create("ColorManager")->AddComponent<ColorManager>();
    auto normal = loom::Material::Create("Normal text");
    auto inverse = loom::Material::Create("Inverse text");
    manager->normalMaterials.push_back(normal);
    manager->inverseMaterials.push_back(inverse);
    manager->duoUIMaterial = loom::Material::Create("Duo");
    // Adding the component is enough to make it the shared instance.
    EXPECT_EQ(ColorManager::instance.Get(), manager);

    sp_->SetColorChemeSetting(Setting::Dark);
    EXPECT_FALSE(manager->LightApplied());
    // Text and background swap: normal text turns light on a dark camera background, while inverse
    // text and the duo material's `_WhiteColor` take the dark colour.
    EXPECT_EQ(normal->GetColor("_FaceColor"), manager->lightColor);
    EXPECT_EQ(inverse->GetColor("_FaceColor"), manager->darkColor);
    EXPECT_EQ(manager->duoUIMaterial->GetColor("_WhiteColor"), manager->darkColor);
    EXPECT_EQ(camera->BackgroundColor(), manager->darkColor);
    EXPECT_TRUE(loom::Theme::IsDark());

    sp_->SetColorChemeSetting(Setting::Light);
    EXPECT_EQ(normal->GetColor("_FaceColor"), manager->darkColor);
    EXPECT_EQ(camera->BackgroundColor(), manager->lightColor);
}

TEST_F(ColorSchemeTest, ActivationChangerColoursOnEachActivationOnly) {
    loom::Image* img = loom::Widgets::CreateShape(Root(), "Popup", {100, 100}, loom::Color::White());
    auto* changer = img->Owner().AddComponent<ActivationColorChanger>();
    // Two colours that differ from each other and from the initial white, so each check shows
    // which one was applied.
    changer->_lightColor = loom::Color::FromHex(0x112233);
    changer->_darkColor = loom::Color::FromHex(0x445566);
    // The colours were assigned after the component was added, so the object is switched off and
    // on to have them applied.
    img->Owner().SetActive(false);
    img->Owner().SetActive(true);
    EXPECT_EQ(img->GetColor(), changer->_lightColor);
    // The popup stays active during this change and keeps its light colour; the scheme is picked
    // up at the next activation below.
    sp_->SetColorChemeSetting(Setting::Dark);
    EXPECT_EQ(img->GetColor(), changer->_lightColor);
    img->Owner().SetActive(false);
    img->Owner().SetActive(true);
    EXPECT_EQ(img->GetColor(), changer->_darkColor);
}

}  // namespace
