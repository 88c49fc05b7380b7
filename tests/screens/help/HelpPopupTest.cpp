/*
 * Opens the help popup through its builder and drives it by calling the controller's press methods
 * directly, then reads its picture positions, alphas, texts, buttons and dots. The fixture's Run
 * lets game time pass, so a check placed before it sees what a press does at once and a check
 * after it sees where the animation ends. Paging in both directions, the two end pages, start
 * pages out of range and the light and dark looks are covered.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/help/HelpPageDots.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/help/HelpPopupController.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Compares within 0.001 per channel, finer than one step of an 8-bit colour (1/255, about 0.004).
// Alpha is left out, so two colours that differ in opacity alone count as the same.
bool Same(loom::Color a, loom::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class HelpPopupTest : public ScreensFixture {
protected:
    HelpPopupController* Open(int index) {
        HelpPopupController* help = HelpPopupBuilder::Open(Root(), canvas_, index);
        Run(0.8);  // appeared, the next button open
        return help;
    }
    static float X(HelpPopupController* help, int page) {
        return help->_picObjectsRT[static_cast<std::size_t>(page)]->AnchoredPosition().x;
    }
    // Reads the alpha of the page's own CanvasGroup, so each page's picture object has to carry
    // one.
    static float Shown(HelpPopupController* help, int page) {
        return help->_picObjects[static_cast<std::size_t>(page)]->GetComponent<loom::CanvasGroup>()->Alpha();
    }
    static std::string Caption(HelpPopupController* help) { return help->_nextButtonText->GetText(); }
};

TEST_F(HelpPopupTest, PagesForwardAndBackWithArrowsAndNext) {
    HelpPopupController* help = Open(3);
    ASSERT_EQ(help->PageCount(), HelpPopupBuilder::kPages);
    const float w = help->ScreenWidth();
    // The trigger's number is the page index plus one: page 3 gives "4", and a popup that has just
    // opened uses the "Left" form.
    EXPECT_EQ(help->LastTrigger(), "4Left");
    EXPECT_FLOAT_EQ(X(help, 3), 0);
    EXPECT_FLOAT_EQ(X(help, 4), -w);
    EXPECT_EQ(help->_text->GetText(), "HelpTexts/Text3");
    EXPECT_EQ(help->_dotsObjectController->CurrentPage(), 3);

    struct Step {
        void (HelpPopupController::*press)();
        int page;
        const char* trigger;
        // The side on which the page just left comes to rest: -1 is one screen width to the left
        // after paging forward, +1 one to the right after paging back.
        float previousPictureX;  // in screen widths
    };
    // The order matters: page 4 is left in the second step and entered again in the third, which
    // proves that its faded picture gets its full alpha back.
    const Step steps[] = {
        {&HelpPopupController::RightButtonPressed, 4, "5Right", -1},
        {&HelpPopupController::NextButtonPressed, 5, "6Right", -1},
        {&HelpPopupController::LeftButtonPressed, 4, "5Left", +1},
    };
    int previous = 3;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.trigger);
        (help->*s.press)();
        EXPECT_EQ(help->CurrentHelpIndex(), s.page);
        EXPECT_EQ(help->LastTrigger(), s.trigger);
        // Checked before any time passes: the new page's picture must be at x = 0 as soon as the
        // press returns.
        EXPECT_FLOAT_EQ(X(help, s.page), 0);
        Run(0.5);
        EXPECT_FLOAT_EQ(X(help, previous), s.previousPictureX * w);
        EXPECT_FLOAT_EQ(Shown(help, previous), 0);  // faded as it left
        EXPECT_FLOAT_EQ(Shown(help, s.page), 1);    // in full view, also when it had left before
        EXPECT_EQ(help->_dotsObjectController->CurrentPage(), s.page);
        EXPECT_EQ(help->_text->GetText(), "HelpTexts/Text" + std::to_string(s.page));
        EXPECT_EQ(Caption(help), "UI/Next");
        previous = s.page;
    }
}

TEST_F(HelpPopupTest, FirstPageArrowIsDisabledAndDoesNothing) {
    HelpPopupController* help = Open(0);
    EXPECT_FALSE(help->_leftButton->Interactable());
    EXPECT_TRUE(Same(help->_leftButtonImg->GetColor(), help->disabledColor));
    EXPECT_TRUE(help->_rightButton->Interactable());
    EXPECT_TRUE(Same(help->_rightButtonImg->GetColor(), loom::Color::White()));
    // The direct call goes past the button's Interactable flag, so the controller itself has to
    // refuse to page below 0.
    help->LeftButtonPressed();
    EXPECT_EQ(help->CurrentHelpIndex(), 0);
    help->RightButtonPressed();
    EXPECT_TRUE(help->_leftButton->Interactable());
    EXPECT_TRUE(Same(help->_leftButtonImg->GetColor(), loom::Color::White()));
}

TEST_F(HelpPopupTest, LastPageSaysGotItAndItsButtonClosesThePopup) {
    HelpPopupController* help = Open(HelpPopupBuilder::kPages - 1);
    EXPECT_EQ(Caption(help), "UI/HelpGotIt");
    EXPECT_FALSE(help->_rightButton->Interactable());
    help->RightButtonPressed();
    EXPECT_EQ(help->CurrentHelpIndex(), HelpPopupBuilder::kPages - 1);
    // The handle turns false once the popup is destroyed, whereas the raw pointer must not be used
    // after the wait below.
    loom::Handle<HelpPopupController> handle(help);
    help->NextButtonPressed();
    EXPECT_TRUE(help->IsClosing());
    Run(0.4);
    EXPECT_FALSE(handle);  // shrunk away and destroyed
}

TEST_F(HelpPopupTest, PageOutsideThePopupOpensTheNearestOne) {
    struct Case {
        int asked, shown;
    };
    // With N pages, -3 opens page 0 and N + 4 opens page N - 1.
    for (const Case c : {Case{-3, 0}, Case{HelpPopupBuilder::kPages + 4, HelpPopupBuilder::kPages - 1}}) {
        SCOPED_TRACE(c.asked);
        HelpPopupController* help = Open(c.asked);
        EXPECT_EQ(help->CurrentHelpIndex(), c.shown);
        EXPECT_FLOAT_EQ(X(help, c.shown), 0);
        // Closes this popup and waits as long as the closing test does, before the next case opens
        // another on the same canvas.
        help->BackButtonPressed();
        Run(0.4);
    }
}

// The scenes' start pages show their own pictures, and the current page's dot stands out from the
// panel in both looks.
TEST_F(HelpPopupTest, StartPagesShowTheirPicturesAndTheCurrentDotShowsInBothLooks) {
    struct Case {
        int page;
        const char* picture;
        TvConstants::ColorSchemeSetting look;
    };
    for (const Case c : {Case{HelpPopupBuilder::kPageDaily, "Calendar", TvConstants::ColorSchemeSetting::Light},
                         Case{HelpPopupBuilder::kPageKitchen, "Pot", TvConstants::ColorSchemeSetting::Dark}}) {
        SCOPED_TRACE(c.picture);
        // Set before Open, so the popup is built under the look being tested.
        sp_->SetColorChemeSetting(c.look);
        HelpPopupController* help = Open(c.page);
        EXPECT_NE(help->_picObjects[static_cast<std::size_t>(c.page)]->GetTransform().Find(c.picture), nullptr);
        EXPECT_EQ(help->_text->GetText(), "HelpTexts/Text" + std::to_string(c.page));
        HelpPageDots* dots = help->_dotsObjectController.Get();
        ASSERT_EQ(dots->Count(), HelpPopupBuilder::kPages);
        EXPECT_EQ(dots->CurrentPage(), c.page);
        const auto* panel = help->Owner().GetTransform().Find("Panel")->Owner().GetComponent<loom::Image>();
        const loom::Color dot = dots->Dot(c.page)->GetColor(), back = panel->GetColor();
        // The channel differences are added up: a grey dot has to differ from a grey panel by more
        // than 0.2 in each channel, as 3 x 0.2 is just 0.6.
        EXPECT_GT(std::abs(dot.r - back.r) + std::abs(dot.g - back.g) + std::abs(dot.b - back.b), 0.6f);
        help->BackButtonPressed();
        Run(0.4);
    }
}

}  // namespace
