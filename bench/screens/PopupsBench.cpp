// One frame of the start screen's daily bonus popup while its three cards roll, and one of the side
// menu sliding in, drawn by the software renderer at 540 x 960.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/bonus/CardDailyScript.h"
#include "screens/bonus/DailyBonusPopupBuilder.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "game/views/ColorManager.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"

namespace {

// The engine, canvas and top bar that both benchmarks build their view on. Members are constructed
// in order before the constructor's body runs, so the scoped data folder already exists when the
// preferences are reloaded.
struct Screen {
    loom::LogCapture log;
    loom::ScopedDataFolder folder;
    loom::TestDriver driver;
    loom::Canvas* canvas = nullptr;

    Screen() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        driver.GetEngine().SetPlatform(loom::SdlPlatform::CreateHeadless(540, 960));
        loom::Presentation::EnsureInstalled();
        loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>()->SetMain(true);
        loom::SceneObject::Create("ColorManager")->AddComponent<ColorManager>();
        canvas = loom::Widgets::CreateCanvas("Canvas");
        ScreenWidgets::BuildTopBar(&canvas->Owner());
    }
    // This body runs before the members are destroyed, so the engine shuts down and the Toolbox is
    // reset while the driver, the data folder and the log capture still exist.
    ~Screen() {
        driver.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
    }
};

// Times single frames of the popup. Building it, activating it and the first 0.6 s stay outside
// the loop and so outside the timing.
void BM_DailyBonusRollingFrame(benchmark::State& state) {
    Screen screen;
    DailyBonusPopupController* popup = DailyBonusPopupBuilder::Build(&screen.canvas->Owner());
    popup->Owner().SetActive(true);
    screen.driver.RunSeconds(0.6);
    for (auto _ : state) {
        // A roll ends after a while but the loop may need many more frames, so the cards are sent
        // off again once card3 has stopped. The check comes before the frame, and the restart is
        // kept out of the timing.
        if (!popup->card3->Rolling()) {
            state.PauseTiming();
            popup->AnimateCardsTo(37);
            state.ResumeTiming();
        }
        screen.driver.RunFrames(1);
    }
}

// The menu is activated once and not restarted, so the timed frames are the ones that follow the
// first 0.8 s.
void BM_SideMenuFrame(benchmark::State& state) {
    Screen screen;
    MenuController* menu = MenuBuilder::Build(&screen.canvas->Owner(), screen.canvas);
    menu->Owner().SetActive(true);
    screen.driver.RunSeconds(0.8);
    for (auto _ : state) screen.driver.RunFrames(1);
}

}  // namespace

// No iteration count is fixed here, so the library chooses it and may call the function several
// times. Each call builds and tears down a Screen of its own.
BENCHMARK(BM_DailyBonusRollingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideMenuFrame)->Unit(benchmark::kMillisecond);
