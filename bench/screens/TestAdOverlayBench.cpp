// One headless frame of the play scene at level 1 with the test ad network's full-screen view open
// over it (kind, placement, countdown, close button), software renderer 540 x 960: the cost the
// overlay adds to a play-scene frame.
#include <benchmark/benchmark.h>
#include "tests/screens/GameBootSetup.h"

#include <filesystem>
#include <memory>
#include <thread>

#include "ads/editor/AdModuleSettings.h"
#include "ads/editor/AdvertisingEditorCanvas.h"
#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/SceneManager.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/scenes/GameScenes.h"

// From the boot scene into play at level 1 (PlaySceneBench.cpp).
bool StartPlayScene(loom::TestDriver& driver);

namespace {

void BM_TestAdOverlayFrame(benchmark::State& state) {
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    gameboot::Prepare(gameboot::Look::Stored);
    {
        loom::TestDriver driver;
        driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
        Modules::General::GUIDMapper::RuntimeInitialize();
        loom::SceneManager::LoadScene("Boot");
        const bool started = StartPlayScene(driver);
        if (!started) state.SkipWithError("the play scene did not start");
        driver.RunSeconds(3);
        Modules::Advertising::VideoSettings video;
        video.fullScreenAdDuration = 1e6f;  // the countdown runs through the whole bench
        Modules::Advertising::AdvertisingEditorCanvas::Instance()->ShowRewardedVideo(
            "Bench", video, Modules::Advertising::RewardedVideoSettings{}, nullptr);
        driver.RunFrames(2);
        for (auto _ : state) driver.RunFrames(1);
        state.SetLabel("software renderer, 540 x 960, full-screen test ad open");
        driver.GetEngine().Shutdown();
    }
    Toolbox::ResetForTesting();
    loom::Paths::ResetAssetsFolder();
}

}  // namespace

// Run on its own (`--benchmark_filter=BM_TestAdOverlayFrame`): the service layer starts once per process.
BENCHMARK(BM_TestAdOverlayFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
