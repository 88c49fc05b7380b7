#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/WordsViewController.h"
#include "tests/support/FixedLookAndClock.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The hint views driven through frames, the pointer and their own animations, with a state object
// that holds the player's coins and special hints.
class HintViews : public ::testing::Test {
protected:
    HintViews() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        loom::Presentation::EnsureInstalled();
        loom::Screen::SetSize(kWidth, kHeight);
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
        auto* camera = loom::SceneObject::Create("Main Camera")->AddComponent<loom::Camera>();
        camera->SetMain(true);
        camera->SetOrthographicSize(8);
        camera_ = camera;
        grid_ = loom::SceneObject::Create("Grid")->AddComponent<WordsViewController>();
        grid_->GetTransform().SetPosition({0, 3, 0});
    }
    ~HintViews() override {
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    SuperHintPopupController* Picker() {
        loom::SceneObject* object = loom::SceneObject::Create("Picker");
        object->SetActive(false);
        auto* picker = object->AddComponent<SuperHintPopupController>();
        picker->wordsViewController = grid_;
        grid_->_superHintPopup = picker;
        return picker;
    }

    // A tap on a world point, as the player's finger.
    void TapWorld(loom::Vec3 world) {
        const loom::Vec3 s = camera_->WorldToScreenPoint(world);
        driver_.Tap({s.x, static_cast<float>(kHeight) - s.y});
    }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    StatePersister* sp_ = nullptr;
    loom::Camera* camera_ = nullptr;
    WordsViewController* grid_ = nullptr;
};

TEST_F(HintViews, PickerLiftsCellsTakesPressesAndPaysWithSpecialHintsFirst) {
    sp_->SetAllCoins(500);
    sp_->SetSpecialHints(2);
    SuperHintPopupController* picker = Picker();
    int confirmed = 0;
    picker->onConfirm.Add([&confirmed] { ++confirmed; });
    grid_->InitWithCrossword({"TEA", "EAT"}, {{33, 34, 35}, {34, 44, 54}}, {});
    grid_->OpenWord(0);  // T, E and A open: only the A and the T of EAT are left
    driver_.RunFrames(2);

    picker->Owner().SetActive(true);
    driver_.RunSeconds(0.4);
    ASSERT_EQ(picker->EmptyFrames().size(), 2u);
    EmptyFrameUIController* a = grid_->CrossFrame(44);
    EmptyFrameUIController* t = grid_->CrossFrame(54);
    EXPECT_TRUE(SuperHintPopupController::Showing());
    EXPECT_GT(a->FrameSortingLayer(), SuperHintPopupController::kDimLayer);
    EXPECT_LT(grid_->CrossFrame(33)->FrameSortingLayer(), SuperHintPopupController::kDimLayer);
    EXPECT_NEAR(picker->Dim()->GetColor().a, SuperHintPopupController::kDimAlpha, 0.01f);
    EXPECT_FALSE(picker->ConfirmShown());

    // A press on an opened cell does nothing; on an offered one it checks it.
    TapWorld(grid_->GetCharPositionCrossword(33));
    EXPECT_FALSE(grid_->CrossFrame(33)->CheckedForHint());
    EXPECT_TRUE(picker->Owner().ActiveSelf());  // an opened cell under the dim takes no press either
    TapWorld(a->GetTransform().Position());
    EXPECT_TRUE(a->CheckedForHint());
    driver_.RunSeconds(0.4);
    EXPECT_TRUE(picker->ConfirmShown());
    EXPECT_EQ(picker->CurrentSpecialHintsNumber(), 1);
    EXPECT_EQ(picker->CurrentCoinsNumber(), 500);
    EXPECT_TRUE(picker->NumberPanelShown());
    EXPECT_EQ(picker->SpecialHintsLabel()->GetText(), "1");

    // A press on the confirm button goes to the play screen.
    TapWorld(picker->ConfirmObject()->GetTransform().Position());
    EXPECT_EQ(confirmed, 1);

    // Unchecking the last cell closes the confirm button.
    TapWorld(a->GetTransform().Position());
    EXPECT_FALSE(a->CheckedForHint());
    driver_.RunSeconds(0.4);
    EXPECT_FALSE(picker->ConfirmShown());
    EXPECT_FALSE(picker->ConfirmObject()->ActiveSelf());

    // A press on the dim does nothing; the close button closes the picker through its disappear animation.
    TapWorld({3.5f, -6, 0});
    EXPECT_FALSE(picker->IsClosing());
    TapWorld(picker->CloseObject()->GetTransform().Position());
    EXPECT_TRUE(picker->IsClosing());
    EXPECT_TRUE(picker->Owner().ActiveSelf());
    driver_.RunSeconds(0.4);
    EXPECT_FALSE(picker->Owner().ActiveSelf());
    EXPECT_FALSE(SuperHintPopupController::Showing());
    EXPECT_FALSE(t->Pressable());
    EXPECT_LT(t->FrameSortingLayer(), SuperHintPopupController::kDimLayer);
    EXPECT_EQ(picker->CoinsLabel()->GetText(), "500");
}

TEST_F(HintViews, PickerChargesCoinsBeyondTheSpecialHintsAndRefusesWhatItCannotPay) {
    struct Case {
        int coins, specialHints, checks;
        int checkedAfter, hintsLeft, coinsLeft;
        bool coinPanel;
    };
    const Case cases[] = {
        {500, 2, 4, 4, 0, 300, true},  // two paid with special hints, two with 100 coins each
        {500, 3, 3, 3, 0, 500, true},  // as many cells as special hints: the coin panel shows
        {150, 0, 3, 1, 0, 50, true},   // 150 coins pay for one cell only
        {0, 1, 2, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        sp_->SetAllCoins(c.coins);
        sp_->SetSpecialHints(c.specialHints);
        SuperHintPopupController* picker = Picker();
        grid_->InitWithWords({"TEA", "RATES"}, {}, true);
        picker->Owner().SetActive(true);
        driver_.RunFrames(1);
        ASSERT_GE(picker->EmptyFrames().size(), static_cast<std::size_t>(c.checks));
        for (int k = 0; k < c.checks; ++k) picker->EmptyFrames()[static_cast<std::size_t>(k)]->CheckForHint();
        EXPECT_EQ(picker->GetSelectedFramesNumber(), c.checkedAfter) << c.coins << "/" << c.specialHints;
        EXPECT_EQ(picker->CurrentSpecialHintsNumber(), c.hintsLeft);
        EXPECT_EQ(picker->CurrentCoinsNumber(), c.coinsLeft);
        EXPECT_EQ(picker->CoinPanelShown(), c.coinPanel);
        picker->Hide();
        driver_.RunSeconds(0.6);
        EXPECT_FALSE(picker->Owner().ActiveSelf());
        loom::Destroy(&picker->Owner());
        driver_.RunFrames(1);
    }
}

TEST_F(HintViews, PickerOnAnInterfaceElementDimsTheWorldAndLeavesTheControlsToTheInterface) {
    sp_->SetAllCoins(500);
    auto* canvas = loom::Widgets::CreateCanvas("Popups");
    loom::SceneObject* object = loom::Widgets::CreateElement(&canvas->Owner(), "Picker", {1080, 620}, {0, -500});
    object->SetActive(false);
    auto* picker = object->AddComponent<SuperHintPopupController>();
    picker->wordsViewController = grid_;
    grid_->_superHintPopup = picker;
    // The buttons' panel, the super-hint button inside a holder of its own.
    loom::SceneObject* panel = loom::Widgets::CreateElement(&canvas->Owner(), "Panel");
    loom::Widgets::CreateElement(panel, "Hint");
    loom::SceneObject* holder = loom::Widgets::CreateElement(panel, "SuperHolder");
    loom::SceneObject* superButton = loom::Widgets::CreateElement(holder, "SuperHint");
    picker->gameBtnsContainer = panel;
    picker->hitBtnTR = superButton;
    grid_->InitWithCrossword({"TEA"}, {{33, 34, 35}}, {});
    driver_.RunFrames(2);
    object->SetActive(true);
    driver_.RunSeconds(0.4);
    // The other buttons fade and take no presses; the super-hint button stands out of the panel.
    ASSERT_NE(panel->GetComponent<loom::CanvasGroup>(), nullptr);
    EXPECT_FALSE(panel->GetComponent<loom::CanvasGroup>()->Interactable());
    EXPECT_EQ(superButton->Parent(), &canvas->Owner());
    EXPECT_EQ(picker->ConfirmObject(), nullptr);
    EXPECT_EQ(picker->CoinsLabel(), nullptr);
    // The dim covers what the camera shows, whatever the canvas scale above it.
    const loom::Vec3 scale = picker->Dim()->GetTransform().LossyScale();
    EXPECT_NEAR(picker->Dim()->Size().x * scale.x, 16.0f * kWidth / kHeight + 1, 0.01f);
    EXPECT_NEAR(picker->Dim()->Size().y * scale.y, 17.0f, 0.01f);
    EXPECT_NEAR(picker->Dim()->GetTransform().Position().x, 0, 1e-3f);
    // The interface's confirm button may show as soon as a cell is checked.
    TapWorld(grid_->GetCharPositionCrossword(34));
    EXPECT_TRUE(grid_->CrossFrame(34)->CheckedForHint());
    EXPECT_TRUE(picker->ConfirmShown());
    EXPECT_EQ(picker->CurrentCoinsNumber(), 400);
    picker->Hide();
    EXPECT_FALSE(picker->ConfirmShown());
    driver_.RunSeconds(0.4);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(superButton->Parent(), holder);
    EXPECT_TRUE(panel->GetComponent<loom::CanvasGroup>()->Interactable());
    EXPECT_EQ(panel->GetComponent<loom::CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(HintViews, PencilPlaysItsClipsOncePerHintAndOpensTheCell) {
    grid_->InitWithCrossword({"TEA"}, {{33, 34, 35}}, {});
    auto* pencil = loom::SceneObject::Create("Pencil")->AddComponent<UIPensilHint>();
    driver_.RunFrames(1);
    EXPECT_EQ(pencil->PencilAlpha(), 0.0f);

    loom::Vec3 at;
    EmptyFrameUIController* cell = nullptr;
    ASSERT_TRUE(grid_->OpenCharByHintButtonPressedCrossword(at, cell));
    pencil->ApplyPensilHint(at, cell);
    EXPECT_EQ(pencil->State(), UIPensilHint::HintState::Appearing);
    EXPECT_EQ(pencil->GetTransform().Position(), at);
    ASSERT_TRUE(driver_.RunUntil([pencil] { return pencil->State() == UIPensilHint::HintState::Drawing; }, 60));
    EXPECT_NEAR(pencil->PencilAlpha(), 1.0f, 0.01f);

    // A second hint while drawing does not move the pencil.
    pencil->ApplyPensilHint(grid_->GetCharPositionCrossword(35), grid_->CrossFrame(35));
    EXPECT_EQ(pencil->GetTransform().Position(), at);
    ASSERT_TRUE(driver_.RunUntil([pencil] { return pencil->State() == UIPensilHint::HintState::Wait; }, 120));
    EXPECT_EQ(pencil->PencilAlpha(), 0.0f);
    // The cell shows its hint letter (opened 0.5 s after the pencil appeared).
    EXPECT_TRUE(cell->HintText()->Owner().ActiveSelf());
    EXPECT_EQ(cell->HintText()->GetText(), "T");

    // The next hint starts the cycle again at its own cell.
    pencil->ApplyPensilHint(grid_->GetCharPositionCrossword(35), grid_->CrossFrame(35));
    EXPECT_EQ(pencil->State(), UIPensilHint::HintState::Appearing);
    EXPECT_EQ(pencil->GetTransform().Position(), grid_->GetCharPositionCrossword(35));
}

}  // namespace
