#include <benchmark/benchmark.h>

#include "bench/game/HeadlessScreen.h"

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/state/Toolbox.h"
#include "game/views/ExcellentPopupController.h"
#include "screens/popups/FoundComponentController.h"
#include "game/views/kit/ComponentPictures.h"
#include "game/views/kit/PopupKit.h"
#include "game/views/small/WinPartsPool.h"

namespace {

// Painting one kitchen component's picture (256 x 256), as the found-component popup does when shown,
// each of the components' drawings in turn.
void BM_PaintComponentPicture(benchmark::State& state) {
    const auto& keys = ComponentPictures::Keys();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComponentPictures::Paint(keys[next]));
        next = (next + 1) % keys.size();
    }
}
BENCHMARK(BM_PaintComponentPicture)->Unit(benchmark::kMillisecond);

// One frame with the popups up: updates, tweens, animators and drawing by the software renderer into
// 540 x 960. The argument picks what is shown: 1 the win confetti (40 pieces falling), 2 a cheer
// banner, 4 the found-component popup (a full-screen cover and a card), 7 all three.
void BM_PopupFrame(benchmark::State& state) {
    {
        HeadlessScreen screen;
        loom::TestDriver& driver = screen.driver;
        loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>()->SetMain(true);
        loom::SceneObject* root = &loom::Widgets::CreateCanvas("Canvas")->Owner();
        const int parts = static_cast<int>(state.range(0));
        if (parts & 1) WinPartsPool::Create(root, 40);
        if (parts & 2) {
            ExcellentPopupController* cheer = ExcellentPopupController::Create(root);
            cheer->_pauseDuration = 1e6f;  // stays up
            cheer->Owner().SetActive(true);
        }
        if (parts & 4) FoundComponentController::Create(root)->Show("PEAR", 4);
        driver.RunFrames(300);
        for (auto _ : state) driver.RunFrames(1);
    }
}
BENCHMARK(BM_PopupFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
