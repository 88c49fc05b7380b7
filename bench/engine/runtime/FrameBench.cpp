#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public loom::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 90.0f * loom::Time::DeltaTime(); }
};

class Idle : public loom::Component {};

// One headless frame with `range(0)` active components that update, spread over 100 objects each.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    loom::TestDriver driver;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 100; ++i) {
        auto* obj = loom::SceneObject::Create("Holder");
        for (int j = 0; j < 100; ++j) obj->AddComponent<Spinner>();
    }
    driver.RunFrames(2);
    for (auto _ : state) driver.RunFrames(1);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same number of components that do not override Update: they leave the passes after one frame.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    loom::TestDriver driver;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 100; ++i) {
        auto* obj = loom::SceneObject::Create("Holder");
        for (int j = 0; j < 100; ++j) obj->AddComponent<Idle>();
    }
    driver.RunFrames(2);
    for (auto _ : state) driver.RunFrames(1);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and destroying an object with one component, per frame.
void BM_CreateDestroyObject(benchmark::State& state) {
    loom::TestDriver driver;
    for (auto _ : state) {
        auto* obj = loom::SceneObject::Create("Temp");
        obj->AddComponent<Spinner>();
        loom::Destroy(obj);
        driver.RunFrames(1);
    }
}
BENCHMARK(BM_CreateDestroyObject)->Unit(benchmark::kMicrosecond);

}  // namespace
