#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Theme.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/EmptyFrameUIController.h"
#include "game/views/PlayViewsPreview.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/ViewColors.h"
#include "game/views/WordsViewController.h"
#include "tests/support/TestPictures.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

float Distance(loom::Color a, loom::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

loom::Color Blend(loom::Color under, loom::Color over, float alpha) {
    return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
            under.b + (over.b - under.b) * alpha, 1};
}

// Headless pictures of the play screen's views in both colour schemes, saved as PNG and checked at a
// few known pixels: the fill of a letter cell, the colour of its letter, a bone's body.
class PlayViewsPicture : public ::testing::TestWithParam<bool> {
protected:
    PlayViewsPicture() {
        Toolbox::ResetForTesting();
        loom::Screen::SetSize(kWidth, kHeight);
        device_ = loom::RenderDevice::CreateHeadless(kWidth, kHeight);
        preview_ = std::make_unique<PlayViewsPreview>(GetParam());
    }
    ~PlayViewsPicture() override {
        preview_.reset();
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        loom::Theme::SetDark(false);
    }

    bool Dark() const { return GetParam(); }
    loom::Color Background() const { return Dark() ? ViewColors::DarkColor() : ViewColors::LightColor(); }
    loom::Color Foreground() const { return Dark() ? ViewColors::LightColor() : ViewColors::DarkColor(); }

    void Render(const std::string& name) {
        renderer_.Render(*device_);
        ASSERT_TRUE(device_->SavePng(testsupport::PicturePath(name + (Dark() ? "-dark.png" : "-light.png"))));
    }

    // The drawn colour at a world point.
    loom::Color At(loom::Vec3 world) const {
        const loom::Vec3 s = preview_->camera->WorldToScreenPoint(world);
        return device_->PixelAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }

    // The colour nearest `wanted` within a square of `half` world units around a point (a letter's strokes).
    float NearestIn(loom::Vec3 centre, float half, loom::Color wanted) const {
        float best = 1e9f;
        const float step = 1.0f / preview_->camera->PixelsPerUnit();
        for (float dx = -half; dx <= half; dx += step)
            for (float dy = -half; dy <= half; dy += step)
                best = std::min(best, Distance(At({centre.x + dx, centre.y + dy, 0}), wanted));
        return best;
    }

    void ExpectCellLooksRight(EmptyFrameUIController* cell, bool withLetter) {
        ASSERT_NE(cell, nullptr);
        const loom::Vec3 c = cell->GetTransform().Position();
        const float scale = preview_->words->ContainerScale();
        const float cell_ = EmptyFrameUIController::kCellSize * scale;
        // The faint fill in a corner of the cell (inside its border), away from the letter.
        const loom::Color fill = At({c.x + cell_ * 0.3f, c.y - cell_ * 0.33f, 0});
        EXPECT_LT(Distance(fill, Blend(Background(), Foreground(), 0.2f)), 0.05f) << "cell " << cell->selfIndex;
        const float letter = NearestIn(c, cell_ * 0.2f, Foreground());
        if (withLetter) EXPECT_LT(letter, 0.08f) << "letter of cell " << cell->selfIndex;
        else EXPECT_GT(letter, 0.3f) << "cell " << cell->selfIndex << " shows a letter";
    }

    loom::TestDriver driver_;
    std::unique_ptr<loom::RenderDevice> device_;
    loom::SceneRenderer renderer_;
    std::unique_ptr<PlayViewsPreview> preview_;
};

TEST_P(PlayViewsPicture, CrosswordLevelWithTrail) {
    // A 7 by 6 block: HEARTS across, EARTH down from its E, STREAM, and more.
    const std::vector<std::string> words{"HEARTS", "EARTH", "STREAM", "RATE", "HEAT", "TEAR"};
    const std::vector<std::vector<int>> positions{
        {22, 23, 24, 25, 26, 27}, {23, 33, 43, 53, 63}, {27, 37, 47, 57, 67, 77}, {25, 35, 45, 55},
        {60, 61, 62, 63}, {74, 75, 76, 77}};
    preview_->ShowCrossword(words, positions, {45, 61});
    preview_->PlaceBones(U"STREAMH");
    preview_->words->OpenWord(0);
    preview_->words->OpenWord(2);
    driver_.RunSeconds(1.5);
    preview_->DrawTrail({5, 3, 2}, preview_->bones[1]->GetTransform().Position() + loom::Vec3{0.4f, 0.6f, 0});
    driver_.RunFrames(2);
    Render("crossword");

    WordsViewController* view = preview_->words;
    EXPECT_TRUE(view->CrossFrame(22)->opened);
    ExpectCellLooksRight(view->CrossFrame(22), true);   // H of HEARTS
    ExpectCellLooksRight(view->CrossFrame(47), true);   // R of STREAM
    ExpectCellLooksRight(view->CrossFrame(33), false);  // A of EARTH, not found yet
    // An unused grid cell shows the page's background.
    EXPECT_LT(Distance(At(view->GetCharPositionCrossword(20)), Background()), 0.02f);
    EXPECT_FALSE(view->CrossFrame(20)->Visible());
    // The coin on an unopened cell.
    EXPECT_LT(Distance(At(view->GetCharPositionCrossword(61)), ViewColors::CoinColor()), 0.05f);
    // The block sits within the view, the grid's used box centred on the view's origin.
    const loom::Vec3 centre = (view->GetCharPositionCrossword(60) + view->GetCharPositionCrossword(27)) * 0.5f;
    EXPECT_NEAR(centre.x, 0, 0.02f);
    EXPECT_NEAR((view->GetCharPositionCrossword(27).y + view->GetCharPositionCrossword(77).y) / 2,
                PlayViewsPreview::kGridCentreY, 0.02f);
    // A consonant bone's body beside its letter, and a vowel's.
    const loom::Vec3 s = preview_->bones[0]->GetTransform().Position();
    const float r = BoneController::kBodySize / 2 * PlayViewsPreview::kCircleScale;
    EXPECT_LT(Distance(At({s.x + r * 0.75f, s.y, 0}), preview_->bones[0]->GetColor()), 0.05f);
    EXPECT_LT(Distance(preview_->bones[0]->GetColor(), Foreground()), 0.01f);
    const loom::Vec3 e = preview_->bones[3]->GetTransform().Position();
    EXPECT_LT(Distance(At({e.x + r * 0.75f, e.y, 0}), ViewColors::GlasnColor()), 0.05f);
    // The selected letters above the circle.
    EXPECT_EQ(preview_->stack->Text(), "MER");
}

TEST_P(PlayViewsPicture, DailyLevelPacksItsWordsIntoLines) {
    const std::vector<std::string> words{"TEA", "EAT", "RATE", "TREAT", "HEARTS"};
    preview_->ShowDaily(words, {{4, {1, 3}}});
    preview_->PlaceBones(U"HEARTS");
    preview_->words->OpenWord(1);
    preview_->words->OpenWord(3);
    driver_.RunSeconds(1.5);
    Render("daily");

    WordsViewController* view = preview_->words;
    ASSERT_GE(view->Lines().size(), 3u);
    ExpectCellLooksRight(view->DailyFrame(1, 0), true);
    ExpectCellLooksRight(view->DailyFrame(3, 4), true);
    ExpectCellLooksRight(view->DailyFrame(0, 2), false);
    EXPECT_LT(Distance(At(view->GetCharPositionRegular(4, 1)), ViewColors::CoinColor()), 0.05f);
    // Lines read top to bottom in display order.
    const std::vector<int>& order = view->WordsOrder();
    for (std::size_t k = 1; k < order.size(); ++k)
        EXPECT_GE(view->GetCharPositionRegular(order[k - 1], 0).y + 0.01f, view->GetCharPositionRegular(order[k], 0).y);
    // Every cell stays on the screen.
    for (int w = 0; w < 5; ++w) {
        const loom::Vec3 first = view->GetCharPositionRegular(w, 0);
        const loom::Vec3 last = view->GetCharPositionRegular(w, static_cast<int>(words[static_cast<std::size_t>(w)].size()) - 1);
        EXPECT_GT(first.x, -4.5f);
        EXPECT_LT(last.x, 4.5f);
    }
}

TEST_P(PlayViewsPicture, SuperHintPickerLiftsItsCellsAboveTheDim) {
    const std::vector<std::string> words{"HEARTS", "EARTH", "STREAM", "RATE"};
    const std::vector<std::vector<int>> positions{
        {22, 23, 24, 25, 26, 27}, {23, 33, 43, 53, 63}, {27, 37, 47, 57, 67, 77}, {25, 35, 45, 55}};
    loom::SceneObject* pickerObject = loom::SceneObject::Create("Picker", preview_->root);
    pickerObject->GetTransform().SetPosition({0, PlayViewsPreview::kStackY, 0});
    pickerObject->SetActive(false);
    auto* picker = pickerObject->AddComponent<SuperHintPopupController>();
    picker->wordsViewController = preview_->words;
    preview_->words->_superHintPopup = picker;
    preview_->ShowCrossword(words, positions, {});
    preview_->PlaceBones(U"STREAMH");
    preview_->words->OpenWord(0);
    auto* pencil = loom::SceneObject::Create("Pencil", preview_->root)->AddComponent<UIPensilHint>();
    driver_.RunSeconds(1.2);
    pickerObject->SetActive(true);
    WordsViewController* view = preview_->words;
    view->CrossFrame(43)->SetCheckedForHint(true);
    view->CrossFrame(57)->SetCheckedForHint(true);
    picker->SelectionChanged();
    pencil->ApplyPensilHint(view->GetCharPositionCrossword(35), nullptr);
    driver_.RunSeconds(0.6);  // the dim is in, the confirm button open, the pencil drawing
    Render("superhint");

    ASSERT_TRUE(picker->ConfirmShown());
    ASSERT_EQ(pencil->State(), UIPensilHint::HintState::Drawing);
    const float dim = SuperHintPopupController::kDimAlpha;
    // Away from everything the page lies under the dim (the foreground colour over the page).
    EXPECT_LT(Distance(At({-4.2f, -1.5f, 0}), Blend(Background(), Foreground(), dim)), 0.05f);
    // A checked cell's border takes the page colour; an unchecked offered cell keeps its faint fill
    // above the dim, while an opened cell lies under it.
    const float scale = view->ContainerScale();
    const float half = EmptyFrameUIController::kCellSize * 0.92f / 2 * scale;
    const loom::Vec3 checked = view->GetCharPositionCrossword(43);
    EXPECT_LT(NearestIn({checked.x - half + 0.02f, checked.y, 0}, 0.03f, Background()), 0.08f);
    const loom::Vec3 open = view->GetCharPositionCrossword(22);
    const loom::Color underDim = At({open.x + half * 0.6f, open.y - half * 0.7f, 0});
    EXPECT_LT(Distance(underDim, Blend(Blend(Background(), Foreground(), 0.2f), Foreground(), dim)), 0.06f);
    // The confirm button in the vowel colour.
    const loom::Vec3 confirm = picker->ConfirmObject()->GetTransform().Position();
    EXPECT_LT(Distance(At({confirm.x + 0.9f, confirm.y, 0}), ViewColors::GlasnColor()), 0.05f);
    // The pencil's body over the cell it draws on.
    EXPECT_GT(pencil->PencilAlpha(), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Schemes, PlayViewsPicture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
