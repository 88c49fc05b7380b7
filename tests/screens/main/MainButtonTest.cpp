/*
 * Drives a main button controller through activation, opening, closing, recolouring and pressing,
 * on a fixture that assembles the button by hand. The fixture subscribes to the clip player's
 * completion event, so a test can count how often an animation really ended as well as read the
 * resulting scale, caption and colours. Time moves only through Run, so a call that starts an
 * animation must be followed by enough seconds before its end state is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/views/buttons/UIButton.h"
#include "screens/main/MainButtonController.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using State = MainButtonController::State;

class MainButtonTest : public ScreensFixture {
protected:
    MainButtonTest() {
        loom::Image* body = loom::Widgets::CreateShape(Root(), "MainButton", {300, 300}, loom::Color::White(),
                                                      loom::ShapeKind::Ellipse);
        loom::Text* caption = loom::Widgets::CreateText(&body->Owner(), "Caption", "", 60, {300, 100}, loom::Color::White());
        auto* pressable = body->Owner().AddComponent<UIButton>();
        button_ = body->Owner().AddComponent<MainButtonController>();
        button_->_mainButtonBody = body;
        button_->_buttonText = caption;
        button_->_button = pressable;
        // _mainButton is not assigned here, so the controller must already have it once it has
        // been added.
        button_->_mainButton->Completed().Add([this](const std::string& clip) { ended_.push_back(clip); });
    }

    float Scale() const { return button_->_mainButtonRT->LocalScale().x; }
    int Ended(const std::string& clip) const {
        int n = 0;
        // The comparison yields 0 or 1, so adding it counts the matches.
        for (const auto& c : ended_) n += c == clip;
        return n;
    }

    MainButtonController* button_ = nullptr;
    std::vector<std::string> ended_;
};

TEST_F(MainButtonTest, NeverOpensBeforeItWasActivated) {
    button_->MainButtonOpen();
    Run(2);
    EXPECT_FALSE(button_->MainButtonOnScreen());
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_EQ(Ended(MainButtonController::OPEN_BUTTON_ANIMATION), 0);

    button_->ActivateButton(true);
    EXPECT_TRUE(sp_->MainButtonActivated());
    EXPECT_EQ(button_->ButtonState(), State::Daily);
    EXPECT_EQ(button_->viewState, TvConstants::StartSceneViewState::Daily);
    Run(2);
    EXPECT_TRUE(button_->MainButtonOnScreen());
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(button_->_buttonText->Alpha(), 1);
}

TEST_F(MainButtonTest, OpeningTwiceOpensOnceAndClosingAClosedButtonDoesNothing) {
    // Setting the stored flag directly permits opening without going through ActivateButton, which
    // would also choose a state.
    sp_->SetMainButtonActivated(true);
    button_->MainButtonClose();
    Run(1);
    EXPECT_EQ(Ended(MainButtonController::CLOSE_BUTTON_ANIMATION), 0);

    button_->SetHomeState();
    button_->MainButtonOpen();
    // 0.05 s leaves the first opening unfinished, so the second call lands in the middle of it; a
    // restart or a queued clip could show up as a wrong count of ended clips.
    Run(0.05);
    button_->MainButtonOpen();
    Run(2);
    EXPECT_EQ(Ended(MainButtonController::OPEN_BUTTON_ANIMATION), 1);

    button_->SetText("Level 7");
    button_->MainButtonClose();
    Run(2);
    EXPECT_FALSE(button_->MainButtonOnScreen());
    EXPECT_EQ(Ended(MainButtonController::CLOSE_BUTTON_ANIMATION), 1);
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_EQ(button_->Text(), "");  // a closed button has an empty caption
    button_->MainButtonOpen();
    Run(2);
    EXPECT_EQ(button_->Text(), "");
}

TEST_F(MainButtonTest, SchemeSwapsBodyAndCaptionAndCookingTakesTheDisabledColour) {
    const auto palette = ColorManager::Palette();
    button_->SetHomeState();
    button_->MainButtonResetColor();
    // WithAlpha(1) keeps the current fade out of the comparison, which is about the palette entry.
    EXPECT_EQ(button_->_mainButtonBody->GetColor().WithAlpha(1), palette.darkColor);
    EXPECT_EQ(button_->_buttonText->GetColor().WithAlpha(1), palette.lightColor);

    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);  // the event recolours
    EXPECT_EQ(button_->_mainButtonBody->GetColor().WithAlpha(1), palette.lightColor);
    EXPECT_EQ(button_->_buttonText->GetColor().WithAlpha(1), palette.darkColor);

    button_->SetCookingState();
    EXPECT_EQ(button_->viewState, TvConstants::StartSceneViewState::Kitchen);
    EXPECT_TRUE(button_->IsKitchenState());
    button_->MainButtonResetColor();
    EXPECT_EQ(button_->_mainButtonBody->GetColor().WithAlpha(1), palette.disabledColor);
    EXPECT_FLOAT_EQ(button_->_buttonText->Alpha(), 0);  // dark look: the countdown caption is hidden
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Light);
    EXPECT_EQ(button_->_mainButtonBody->GetColor().WithAlpha(1), palette.disabledColor);
}

TEST_F(MainButtonTest, PressBroadcastsTheState) {
    std::vector<State> heard;
    // The delegate is kept in a variable because Remove needs the one that was added. buttonEvents
    // is static and outlives the test while the handler refers to the local heard, so it is
    // removed before the ASSERT, which could return early.
    auto handler = Modules::General::Delegate<void(State)>([&](State s) { heard.push_back(s); });
    MainButtonController::buttonEvents.Add(handler);
    button_->SetClaimState();
    button_->ButtonPressed();
    MainButtonController::buttonEvents.Remove(handler);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], State::Claim);
}

}  // namespace
