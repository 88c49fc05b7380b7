#include "engine/gallery/Gallery.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/TestDriver.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// One frame of the gallery with extra elements and running tweens, drawn by the software renderer into
// a 540 x 960 surface: pointer routing, updates, tweens, layout and drawing.
void BM_GalleryFrameSoftware(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    loom::TestDriver driver;
    driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
    loom::Presentation::Install(driver.GetEngine());
    loom::Gallery::Build();
    loom::Gallery::AddStress(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    driver.RunFrames(5);
    for (auto _ : state) driver.RunFrames(1);
    state.counters["tweens"] = loom::TweenManager::Shared().ActiveCount();
}
BENCHMARK(BM_GalleryFrameSoftware)->Args({500, 200})->Args({0, 0})->Unit(benchmark::kMillisecond);

// Tween updates alone: 200 running tweens.
void BM_TweenUpdate200(benchmark::State& state) {
    loom::TweenManager::Shared().Clear();
    std::vector<float> values(200);
    for (auto& v : values)
        loom::Tweens::To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, 1.0f)
            .SetEase(loom::Ease::OutBack)
            .SetLoops(-1, loom::LoopType::Yoyo);
    for (auto _ : state) loom::TweenManager::Shared().Update(1.0f / 60, 1.0f / 60);
    loom::TweenManager::Shared().Clear();
}
BENCHMARK(BM_TweenUpdate200)->Unit(benchmark::kMicrosecond);

}  // namespace
