#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using namespace loom;

// Screen placement for a headless frame: local units are pixels, y up from the bottom edge.
Mat2x3 Screen(int height) { return {1, 0, 0, -1, 0, static_cast<float>(height)}; }

TEST(ShapeRasterizer, DiscHasFullCentreSoftEdgeAndEmptyCorners) {
    AlphaImage c = ShapeRasterizer::Circle(40, 0);
    EXPECT_EQ(c.AlphaAt(20, 20), 255);
    EXPECT_EQ(c.AlphaAt(0, 0), 0);
    int partial = 0;
    for (int x = 0; x < 40; ++x) partial += c.AlphaAt(x, 20) > 0 && c.AlphaAt(x, 20) < 255;
    EXPECT_GE(partial, 1);  // antialiased edge
    AlphaImage ring = ShapeRasterizer::Circle(40, 4);
    EXPECT_EQ(ring.AlphaAt(20, 20), 0);
    EXPECT_GT(ring.AlphaAt(20, 1), 200);
}

TEST(RenderDevice, HeadlessDrawsShapesFillsAndSavesPictures) {
    auto dev = RenderDevice::CreateHeadless(200, 100);
    DrawList list;
    dev->Clear(Color::FromHex(0x202020));
    dev->AddShape(list, ShapeKind::Ellipse, Screen(100), {10, 10, 80, 80}, 0, 0, Color::FromHex(0xff0000));
    list.SetSortKey(0, 1);
    dev->AddShape(list, ShapeKind::RoundedRectangle, Screen(100), {110, 10, 80, 80}, 20, 0, Color::FromHex(0x00ff00),
                  FillSpec{FillMethod::Horizontal, 0.5f});
    // Drawn first by layer although added last.
    list.SetSortKey(-1, 0);
    dev->AddShape(list, ShapeKind::Rectangle, Screen(100), {0, 0, 200, 100}, 0, 0, Color::FromHex(0x0000ff));
    dev->Submit(list);
    dev->Present();
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    EXPECT_TRUE(near(dev->PixelAt(50, 50), Color::FromHex(0xff0000)));
    EXPECT_TRUE(near(dev->PixelAt(12, 12), Color::FromHex(0x0000ff)));   // outside the disc
    EXPECT_TRUE(near(dev->PixelAt(130, 50), Color::FromHex(0x00ff00)));  // filled half
    EXPECT_TRUE(near(dev->PixelAt(170, 50), Color::FromHex(0x0000ff)));  // unfilled half
    EXPECT_TRUE(near(dev->PixelAt(111, 11), Color::FromHex(0x0000ff)));  // rounded corner

    auto dir = std::filesystem::temp_directory_path() / ("loom_render_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(dev->SavePng(dir / "frame.png"));
    ASSERT_TRUE(dev->SaveJpeg(dir / "frame.jpg"));
    SDL_Surface* png = IMG_Load((dir / "frame.png").string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 200);
    EXPECT_EQ(png->h, 100);
    SDL_FreeSurface(png);
    EXPECT_GT(std::filesystem::file_size(dir / "frame.jpg"), 100u);
    std::filesystem::remove_all(dir);
}

// A picture's coverage answers by region: wholly opaque, wholly clear or mixed, the same when a region
// is asked again and whichever region was asked before.
TEST(RenderDevice, PictureCoverageAnswersEachRegionAlikeWhenAskedAgain) {
    auto dev = RenderDevice::CreateHeadless(16, 16);
    AlphaImage image;
    image.width = image.height = 40;
    image.pixels.assign(1600, 0xffffffffu);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x) image.pixels[static_cast<std::size_t>(y * 40 + x)] = 0x00ffffffu;
    image.pixels[0] = 0xff102030u;  // one opaque pixel that is not white
    TexturePtr texture = dev->CreateTexture(image);
    ASSERT_TRUE(texture && texture->HasCoverage());
    bool white = false;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(texture->UniformAlpha(1, 1, 20, 40, white), 255) << round;
        EXPECT_TRUE(white) << round;
        EXPECT_EQ(texture->UniformAlpha(20, 0, 40, 40, white), 0) << round;
        EXPECT_EQ(texture->UniformAlpha(10, 0, 30, 40, white), -1) << round;
        EXPECT_EQ(texture->UniformAlpha(0, 0, 20, 40, white), 255) << round;
        EXPECT_FALSE(white) << round;
    }
    EXPECT_EQ(texture->UniformAlpha(0, 0, 41, 40, white), -1);  // outside the picture
    EXPECT_EQ(texture->ClearCornerReach(), 0);  // opaque from its top left corner
}

// The clear corners of a picture reach as far as its nearest pixel that shows anything, from any corner.
TEST(RenderDevice, ClearCornersReachTheNearestVisiblePixel) {
    auto dev = RenderDevice::CreateHeadless(16, 16);
    const int size = 100;
    TexturePtr disc = dev->CreateTexture(ShapeRasterizer::Circle(size, 0));
    ASSERT_TRUE(disc && disc->HasCoverage());
    // A disc touches the line x + y = r (2 - sqrt 2) from each corner of its square.
    EXPECT_NEAR(disc->ClearCornerReach(), size / 2.0 * (2 - std::sqrt(2.0)), 2.0);
    AlphaImage image;
    image.width = 30;
    image.height = 20;
    image.pixels.assign(600, 0x00ffffffu);
    image.pixels[static_cast<std::size_t>(17 * 30 + 25)] = 0x01ffffffu;  // 4 from the right, 2 from the bottom
    EXPECT_EQ(dev->CreateTexture(image)->ClearCornerReach(), 4 + 2);
}

// Nine-sliced panels are drawn piece by piece (fills for their plain middles, copies for their edges):
// placed on fractions of a pixel, the pieces still meet without a seam, a ring's middle stays clear,
// and a see-through tint blends over what is below.
TEST(RenderDevice, SlicedPanelsMeetWithoutSeamsAtAnyPlacement) {
    auto dev = RenderDevice::CreateHeadless(300, 120);
    const Color background = Color::FromHex(0x202020);
    const Color tint = Color::FromHex(0x30a050);
    for (float offset : {0.0f, 0.25f, 0.5f, 0.73f}) {
        DrawList list;
        dev->Clear(background);
        dev->AddShape(list, ShapeKind::RoundedRectangle, Screen(120), {10.0f + offset, 10.0f + offset, 130.3f, 100.6f}, 18, 0, tint);
        dev->AddShape(list, ShapeKind::RoundedRectangle, Screen(120), {160.0f + offset, 10.0f + offset, 130, 100}, 18, 6, tint);
        Color halfWhite = Color::White();
        halfWhite.a = 0.5f;
        list.SetSortKey(0, 1);
        dev->AddShape(list, ShapeKind::RoundedRectangle, Screen(120), {40.0f + offset, 40.0f + offset, 60, 40}, 8, 0, halfWhite);
        dev->Submit(list);
        SurfacePtr frame = dev->Capture();
        ASSERT_TRUE(frame);
        auto pixel = [&](int x, int y) {
            const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
            return reinterpret_cast<const Uint32*>(row)[x] & 0xffffffu;
        };
        const Uint32 tinted = 0x30a050, clear = 0x202020;
        // The filled panel from side to side and from top to bottom, away from its corners and the
        // half-white card: across the joins of its middle and its edges.
        const auto card = [](int x, int y) { return x >= 38 && x <= 102 && y >= 38 && y <= 82; };
        for (int y = 31; y < 92; ++y)
            for (int x = 12; x < 139; ++x)
                if (!card(x, y)) {
                    ASSERT_EQ(pixel(x, y), tinted) << "offset " << offset << " at " << x << "," << y;
                }
        for (int x = 31; x < 121; ++x)
            for (int y = 12; y < 109; ++y)
                if (!card(x, y)) {
                    ASSERT_EQ(pixel(x, y), tinted) << "offset " << offset << " at " << x << "," << y;
                }
        // The ring: its middle shows the background, its sides are tinted.
        for (int y = 20; y < 100; ++y)
            for (int x = 180; x < 271; ++x) ASSERT_EQ(pixel(x, y), clear) << "offset " << offset << " at " << x << "," << y;
        EXPECT_EQ(pixel(163, 60), tinted) << offset;
        EXPECT_EQ(pixel(287, 60), tinted) << offset;
        // The half-white card over the green: halfway between the two in each channel.
        const Uint32 mixed = pixel(70, 60);
        EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xff), (0x30 + 0xff) / 2, 2) << offset;
        EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xff), (0xa0 + 0xff) / 2, 2) << offset;
        EXPECT_NEAR(static_cast<int>(mixed & 0xff), (0x50 + 0xff) / 2, 2) << offset;
    }
}

TEST(RenderDevice, RadialFillKeepsTheSweptSector) {
    auto dev = RenderDevice::CreateHeadless(100, 100);
    DrawList list;
    dev->Clear(Color::Black());
    // A quarter, clockwise from the top: the upper-right quadrant.
    dev->AddShape(list, ShapeKind::Rectangle, Screen(100), {0, 0, 100, 100}, 0, 0, Color::White(),
                  FillSpec{FillMethod::Radial360, 0.25f, 2, true});
    dev->Submit(list);
    EXPECT_GT(dev->PixelAt(75, 25).r, 0.9f);  // upper right (screen y down)
    EXPECT_LT(dev->PixelAt(25, 25).r, 0.1f);
    EXPECT_LT(dev->PixelAt(75, 75).r, 0.1f);
    EXPECT_LT(dev->PixelAt(25, 75).r, 0.1f);
}

TEST(TextRasterizer, CyrillicAndTurkishRenderGlyphs) {
    TextStyle style;
    style.pixelSize = 28;
    for (const char* text : {"Привет, мир", "Işık ğüşöç İĞŞ", "Hello"}) {
        TextLayout layout = TextRasterizer::Layout(text, style);
        TextPicture pic = TextRasterizer::Render(layout, style);
        EXPECT_GT(pic.width, 40) << text;
        EXPECT_GT(pic.GlyphPixels(), 100) << text;
    }
}

TEST(TextRasterizer, WrapsAlignsAndFindsLinks) {
    TextStyle style;
    style.pixelSize = 20;
    style.align = TextAlign::Center;
    const std::string text = "Read the <link=\"policy\">privacy policy</link> and the <link=terms>terms</link> now";
    TextLayout one = TextRasterizer::Layout(text, style);
    ASSERT_EQ(one.lines.size(), 1u);
    ASSERT_EQ(one.links.size(), 2u);
    EXPECT_EQ(one.links[0].id, "policy");
    EXPECT_EQ(one.links[0].text, "privacy policy");
    EXPECT_EQ(one.links[1].id, "terms");
    EXPECT_EQ(one.plainText, "Read the privacy policy and the terms now");
    EXPECT_GT(one.links[1].boxes[0].x, one.links[0].boxes[0].x);

    TextLayout wrapped = TextRasterizer::Layout(text, style, one.width / 2, one.width / 2);
    EXPECT_GE(wrapped.lines.size(), 2u);
    for (const auto& line : wrapped.lines) EXPECT_LE(line.width, one.width / 2 + 1);
    // Centred: every line's left margin equals its right margin within a pixel.
    for (const auto& line : wrapped.lines) {
        float left = line.runs.front().x;
        EXPECT_NEAR(left, (one.width / 2 - line.width) / 2, 1.0f);
    }
    Vec2 size = TextRasterizer::Measure("Hello", style);
    EXPECT_GT(size.x, 20);
    EXPECT_GT(size.y, 15);
}

// A window's frame is read back into a buffer the device keeps: read again only after something was
// drawn, each read showing the latest frame, while a captured copy stays as it was.
TEST(RenderDevice, WindowReadBackFollowsEachDrawnFrame) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "video already started on another driver";
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<RenderDevice> dev;
    try {
        dev = RenderDevice::CreateWindowed("read-back", 64, 48);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window on the offscreen driver: " << e.what();
    }
    auto draw = [&](Color background, Color square) {
        DrawList list;
        dev->Clear(background);
        dev->AddShape(list, ShapeKind::Rectangle, Screen(dev->Height()), {8, 8, 16, 16}, 0, 0, square);
        dev->Submit(list);
        dev->Present();
    };
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    const Color red = Color::FromHex(0xff0000), blue = Color::FromHex(0x0000ff), green = Color::FromHex(0x00ff00);
    draw(red, green);
    const SDL_Surface* first = dev->Frame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, dev->Width());
    EXPECT_TRUE(near(dev->PixelAt(40, 10), red));
    EXPECT_TRUE(near(dev->PixelAt(15, dev->Height() - 15), green));  // y up in local units
    EXPECT_EQ(dev->Frame(), first);  // nothing drawn since: the same buffer, not read again
    SurfacePtr copy = dev->Capture();
    ASSERT_TRUE(copy);

    draw(blue, red);
    const SDL_Surface* second = dev->Frame();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(near(dev->PixelAt(40, 10), blue));
    EXPECT_TRUE(near(dev->PixelAt(15, dev->Height() - 15), red));
    const Uint32 kept = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(copy->pixels) + 10 * copy->pitch)[40];
    EXPECT_EQ(kept & 0xffffffu, 0xff0000u);  // the copy still shows the first frame
}

}  // namespace
