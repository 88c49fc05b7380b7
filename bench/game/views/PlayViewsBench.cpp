#include <benchmark/benchmark.h>

#include "bench/game/HeadlessScreen.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/pool/ObjectPool.h"
#include "engine/render/Presentation.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/GooLineController.h"
#include "game/views/PlayViewsPreview.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/WordsViewController.h"

namespace {

// A crossword that fills the whole 10 by 10 grid: ten words across, one down each side.
void FullGrid(std::vector<std::string>& words, std::vector<std::vector<int>>& positions, std::vector<int>& coins) {
    const char* across[] = {"STREAMS", "HEARTHS", "MASTERS", "THREATS", "STARTER",
                            "HAMSTER", "TEAMSTER", "RESTART", "SMARTEST", "HEATERS"};
    for (int row = 0; row < 10; ++row) {
        const std::string word = across[row];
        std::vector<int> cells;
        const int start = row % 2 == 0 ? 0 : 10 - static_cast<int>(word.size());
        for (int k = 0; k < static_cast<int>(word.size()); ++k) cells.push_back(row * 10 + start + k);
        words.push_back(word);
        positions.push_back(cells);
    }
    words.push_back("SHMTSHTRSH");
    positions.push_back({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    words.push_back("SSSSRRTTTS");
    positions.push_back({9, 19, 29, 39, 49, 59, 69, 79, 89, 99});
    coins = {34, 57, 72};
}

// One frame of the play screen with a 7-letter circle, a full grid (half of its words open) and a
// trail in progress over four letters, its current segment redrawn towards the finger every frame as
// the play screen does: updates, tweens and drawing by the software renderer into 540 x 960.
void BM_PlayScreenFrame(benchmark::State& state) {
    {
        HeadlessScreen screen;
        loom::TestDriver& driver = screen.driver;
        PlayViewsPreview preview(false);
        std::vector<std::string> words;
        std::vector<std::vector<int>> positions;
        std::vector<int> coins;
        FullGrid(words, positions, coins);
        preview.ShowCrossword(words, positions, coins);
        for (int w = 0; w < static_cast<int>(words.size()); w += 2) preview.words->OpenWord(w);
        preview.PlaceBones(U"STREAMH");
        driver.RunFrames(120);
        const loom::Vec3 finger = preview.bones[6]->GetTransform().Position();
        preview.DrawTrail({0, 1, 2, 3}, finger);
        GooLineController* current = preview.lines.back();
        int frame = 0;
        for (auto _ : state) {
            const float t = static_cast<float>(frame++ % 60) / 60.0f;
            current->DrawLine(finger + loom::Vec3{t, -t, 0}, 1.1f, 0.9f, -1);
            driver.RunFrames(1);
        }
        state.counters["dots"] = static_cast<double>(preview.pool->ActiveCount());
    }
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);

// One frame of the play screen with the super-hint picker open over a full grid (the dim, the lifted
// cells of the unopened half, two of them checked, the confirm button) and the hint pencil drawing.
void BM_PlayScreenFrameWithSuperHintPicker(benchmark::State& state) {
    {
        HeadlessScreen screen;
        loom::TestDriver& driver = screen.driver;
        PlayViewsPreview preview(false);
        loom::SceneObject* pickerObject = loom::SceneObject::Create("Picker", preview.root);
        pickerObject->GetTransform().SetPosition({0, PlayViewsPreview::kStackY, 0});
        pickerObject->SetActive(false);
        auto* picker = pickerObject->AddComponent<SuperHintPopupController>();
        picker->wordsViewController = preview.words;
        preview.words->_superHintPopup = picker;
        std::vector<std::string> words;
        std::vector<std::vector<int>> positions;
        std::vector<int> coins;
        FullGrid(words, positions, coins);
        preview.ShowCrossword(words, positions, coins);
        for (int w = 0; w < static_cast<int>(words.size()); w += 2) preview.words->OpenWord(w);
        preview.PlaceBones(U"STREAMH");
        auto* pencil = loom::SceneObject::Create("Pencil", preview.root)->AddComponent<UIPensilHint>();
        driver.RunFrames(60);
        pickerObject->SetActive(true);
        picker->EmptyFrames()[0]->SetCheckedForHint(true);
        picker->EmptyFrames()[1]->SetCheckedForHint(true);
        picker->SelectionChanged();
        driver.RunFrames(30);
        for (auto _ : state) {
            if (pencil->State() == UIPensilHint::HintState::Wait)
                pencil->ApplyPensilHint(preview.words->GetCharPositionCrossword(15), nullptr);
            driver.RunFrames(1);
        }
        state.counters["lifted"] = static_cast<double>(picker->EmptyFrames().size());
    }
}
BENCHMARK(BM_PlayScreenFrameWithSuperHintPicker)->Unit(benchmark::kMillisecond);

}  // namespace
