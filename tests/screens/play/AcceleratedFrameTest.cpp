// The play scene drawn by the renderer a window gets (on SDL's offscreen video driver: the CPU-based
// OpenGL here) looks like the same frame drawn by the software renderer, which makes the test pictures.
#include <gtest/gtest.h>
#include "tests/screens/GameBootSetup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/TvConstants.h"
#include "game/play/MainGameManager.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"
#include "tests/support/TestPictures.h"

namespace {

// The mean shows a shift across the whole picture, the share shows local damage that a mean would
// hide, and the worst value goes into the failure messages.
struct Difference {
    double mean = 0;          // mean of every channel's difference, 0-255
    double overShare = 0;     // share of pixels with a channel more than `limit` apart
    int worst = 0;            // the largest channel difference
};

// Walks the size of `a`, so `b` must be at least as large, and both need 32-bit pixels with the
// same channel order. The top byte of each pixel is left out of the comparison.
Difference Compare(const SDL_Surface& a, const SDL_Surface& b, int limit) {
    Difference d;
    long long sum = 0, over = 0;
    for (int y = 0; y < a.h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast to whole pixels.
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
        for (int x = 0; x < a.w; ++x) {
            // Holds the pixel's largest channel difference, so a pixel counts once however many
            // channels are off. With differences 50, 45 and 10 and a limit of 40, the sum grows by
            // 105 and the count by 1.
            int most = 0;
            for (int shift : {0, 8, 16}) {
                const int delta = std::abs(static_cast<int>((ra[x] >> shift) & 0xff) - static_cast<int>((rb[x] >> shift) & 0xff));
                sum += delta;
                most = std::max(most, delta);
            }
            // Strictly greater: a difference equal to the limit is still accepted.
            over += most > limit;
            d.worst = std::max(d.worst, most);
        }
    }
    const double pixels = static_cast<double>(a.w) * a.h;
    d.mean = static_cast<double>(sum) / (pixels * 3);
    d.overShare = static_cast<double>(over) / pixels;
    return d;
}

TEST(AcceleratedFrame, PlaySceneLooksLikeTheSoftwareFrame) {
    // SDL runs one video driver at a time, so once another test has started a different one, the
    // variable set below would come too late.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "video already started on another driver";
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    constexpr int kWidth = 1080, kHeight = 1920;
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    gameboot::Prepare();
    // A fixed seed keeps random choices the same from run to run.
    loom::Random::Seed(20261227);
    {
        // The inner block destroys the driver and its engine before the shared state is reset at
        // the end.
        loom::TestDriver driver(1.0 / 30.0);
        loom::SdlPlatform::Options options;
        options.width = kWidth;
        options.height = kHeight;
        std::unique_ptr<loom::SdlPlatform> made;
        try {
            made = std::make_unique<loom::SdlPlatform>(options);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window on the offscreen driver: " << e.what();
        }
        // Ownership moves to the engine below, so this plain pointer is kept for later use and is
        // valid while the engine holds the platform.
        loom::SdlPlatform* platform = made.get();
        // Comparing the software renderer with itself would prove nothing.
        if (platform->Device().IsSoftware()) GTEST_SKIP() << "no accelerated renderer on this machine";
        driver.GetEngine().SetPlatform(std::move(made));
        Modules::General::GUIDMapper::RuntimeInitialize();
        loom::SceneManager::LoadScene("Boot");
        auto runUntil = [&](auto pred) { return gameboot::RunUntil(driver, pred, 3000); };
        // Scene loads take frames to complete, so the test waits for the start scene before asking
        // for the next one.
        ASSERT_TRUE(runUntil([] { return loom::SceneManager::ActiveScene().Name() == "StartScene"; }));
        loom::SceneManager::LoadScene("MainScene");
        ASSERT_TRUE(runUntil([] {
            // The session may not exist yet while the scene loads, hence the null check before its
            // flag is read.
            const GameSession* session = GameSession::Current();
            return loom::SceneObject::FindComponent<MainGameManager>() && session && session->gameplayActive;
        }));
        // Three seconds at a thirtieth each is 90 frames.
        driver.RunSeconds(3);  // the letters in place, the bar slid in
        // A window can come out at another size than requested, and Compare relies on equal sizes.
        ASSERT_EQ(platform->Device().Width(), kWidth);
        ASSERT_EQ(platform->Device().Height(), kHeight);

        // The frame the window drew, then the same scene, untouched since, through the software renderer.
        loom::Presentation& presentation = loom::Presentation::Install(driver.GetEngine());
        presentation.Renderer().Invalidate();
        presentation.Renderer().Render(platform->Device());
        const loom::SurfacePtr accelerated = platform->Device().Capture();
        ASSERT_TRUE(accelerated);
        auto software = loom::RenderDevice::CreateHeadless(kWidth, kHeight);
        // A renderer of its own, separate from the one the window's presentation uses.
        loom::SceneRenderer renderer;
        renderer.Render(*software);
        // A plain pointer into the headless device, so `software` has to live until the comparison
        // is done.
        const SDL_Surface* reference = software->Frame();
        ASSERT_TRUE(reference);
        // Both pictures are written before the comparison, so a mismatch can be looked at.
        IMG_SavePNG(accelerated.get(), testsupport::PicturePath("play-scene-accelerated.png").string().c_str());
        ASSERT_TRUE(software->SavePng(testsupport::PicturePath("play-scene-software.png")));

        const Difference d = Compare(*accelerated, *reference, 40);
        // Edges are smoothed a little differently (about 0.1% of the pixels, 0.45 on average here).
        EXPECT_LT(d.mean, 1.0) << "worst " << d.worst;
        // Half a percent of 1080 x 1920 is 10,368 pixels, about five times the usual share.
        EXPECT_LT(d.overShare, 0.005) << "worst " << d.worst;
        driver.GetEngine().Shutdown();
    }
    // These are shared by the whole process, so they are reset for the tests that follow.
    Toolbox::ResetForTesting();
    ColorManager::instance.Reset();
    loom::PreferenceStorage::Shared().Reload();
    loom::Paths::ResetAssetsFolder();
}

}  // namespace
