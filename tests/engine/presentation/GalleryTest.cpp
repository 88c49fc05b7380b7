/*
 * Renders the gallery headlessly at 540 x 960, saves the frame as a picture and compares sampled
 * pixels with the theme's palette. Frames must run before anything is saved or sampled. Element
 * centres are found through their transforms and converted to picture coordinates, so the checks
 * follow the layout and hold few fixed positions.
 */
#include "engine/gallery/Gallery.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include "tests/support/TestPictures.h"

namespace {

using namespace loom;

bool Near(Color a, Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// Screen pixel (top-left origin) of an element's centre.
Vec2 CentreOf(SceneObject* o) {
    Rect r = o->TransformAs<RectTransform>()->WorldBounds();
    Vec2 c = r.Center();
    // World bounds count y from the bottom and pixels count from the top, so a centre at y 700 on
    // a 960-pixel screen becomes 260.
    return {c.x, static_cast<float>(Screen::Height()) - c.y};
}

TEST(Gallery, RendersHeadlessToAPictureWithTheProductLook) {
    TestDriver driver;
    auto platform = SdlPlatform::CreateHeadless(540, 960);
    // Taken before the move below, which leaves the owning pointer empty. It stays usable as long
    // as the engine keeps this platform.
    SdlPlatform* sdl = platform.get();
    driver.GetEngine().SetPlatform(std::move(platform));
    Gallery::Register();
    ASSERT_TRUE(SceneManager::LoadScene(Gallery::kSceneName));
    driver.RunFrames(30);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);

    auto* canvas = SceneObject::FindComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Both 540 / 1080 and 960 / 1920 give one half.
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-4f);

    std::filesystem::path out = testsupport::PicturePath("gallery.png");
    ASSERT_TRUE(sdl->SaveFrame(out));
    ASSERT_TRUE(sdl->SaveFrame(out.parent_path() / "gallery.jpg"));
    SDL_Surface* png = IMG_Load(out.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);

    RenderDevice& dev = sdl->Device();
    const Palette& p = Theme::Light();
    EXPECT_TRUE(Near(dev.PixelAt(3, 3), p.background));
    SceneObject* circle = SceneObject::Find("Circle");
    ASSERT_NE(circle, nullptr);
    Vec2 c = CentreOf(circle);
    EXPECT_TRUE(Near(dev.PixelAt(static_cast<int>(c.x), static_cast<int>(c.y)), p.accent));
    SceneObject* ring = SceneObject::Find("Ring");
    Vec2 rc = CentreOf(ring);
    EXPECT_TRUE(Near(dev.PixelAt(static_cast<int>(rc.x), static_cast<int>(rc.y)), p.background));  // hollow
    // The disabled button is tinted, the play button shows the accent colour beside its caption.
    SceneObject* playBtn = SceneObject::Find("Play");
    Vec2 pc = CentreOf(playBtn);
    // Sampling 60 pixels left of and 20 below the centre avoids the caption, whose glyphs would
    // hide the button colour.
    EXPECT_TRUE(Near(dev.PixelAt(static_cast<int>(pc.x) - 60, static_cast<int>(pc.y) + 20), p.accent, 0.08f));
    // Some text was drawn in the foreground colour.
    SceneObject* cyr = SceneObject::Find("Cyrillic");
    Vec2 tc = CentreOf(cyr);
    int dark = 0;
    // Scans one pixel row through the middle of the text. The wide tolerance also accepts glyph
    // edges blended with the background, and more than ten hits are required because the exact
    // glyph shapes are not fixed.
    for (int x = 10; x < 500; ++x)
        if (Near(dev.PixelAt(x, static_cast<int>(tc.y)), p.foreground, 0.15f)) ++dark;
    EXPECT_GT(dark, 10);
}

}  // namespace

namespace {

TEST(Gallery, DarkPaletteRecoloursTheScreen) {
    loom::TestDriver driver;
    auto platform = loom::SdlPlatform::CreateHeadless(540, 960);
    loom::SdlPlatform* sdl = platform.get();
    driver.GetEngine().SetPlatform(std::move(platform));
    // Set before the interface is built and kept on while the frames are drawn.
    loom::Theme::SetDark(true);
    loom::Gallery::Build();
    driver.RunFrames(3);
    // The theme is shared by the whole process, so it is switched back before an assertion can
    // leave the test early. No frame runs after this, so the saved picture still shows the dark
    // palette.
    loom::Theme::SetDark(false);
    std::filesystem::path out = testsupport::PicturePath("gallery-dark.png");
    ASSERT_TRUE(sdl->SaveFrame(out));
    const loom::Palette& p = loom::Theme::Dark();
    EXPECT_TRUE(Near(sdl->Device().PixelAt(3, 3), p.background));
    loom::SceneObject* circle = loom::SceneObject::Find("Circle");
    ASSERT_NE(circle, nullptr);
    loom::Vec2 c = CentreOf(circle);
    EXPECT_TRUE(Near(sdl->Device().PixelAt(static_cast<int>(c.x), static_cast<int>(c.y)), p.accent));
}

}  // namespace
