/*
 * Drives the animated buttons through opening, closing, colour changes and presses, and reads back
 * the alpha, scale, position and colour they leave. Elements are built under the fixture's root,
 * and pointer events go straight to the handlers, so no hit testing is involved. Run advances the
 * time, and the checks sit shortly before or after the moment a change is due. Opening and closing
 * times are asked from the button, while the press tests use fixed times that depend on the
 * animations' present lengths.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/BtnScaleScript.h"
#include "game/views/buttons/UIButton.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class BigButtonTest : public ScreensFixture {
protected:
    // The body's image, the press handling and the animation controller share one object, with the
    // caption as its child. Activating the object last lets the controller wake with its three
    // references in place.
    BigButtonTest() {
        loom::Image* body = loom::Widgets::CreateShape(Root(), "Big", {500, 160}, loom::Color::White());
        body->Owner().SetActive(false);  // references are set before the button wakes
        caption_ = loom::Widgets::CreateText(&body->Owner(), "Caption", "OK", 60, {500, 160}, loom::Color::White());
        pressable_ = body->Owner().AddComponent<UIButton>();
        big_ = body->Owner().AddComponent<BigButtonAnimationController>();
        big_->_buttonBody = body;
        big_->_buttonText = caption_;
        big_->_button = pressable_;
        body->Owner().SetActive(true);
    }

    loom::Text* caption_ = nullptr;
    UIButton* pressable_ = nullptr;
    BigButtonAnimationController* big_ = nullptr;
};

TEST_F(BigButtonTest, CaptionsStayHiddenUntilHalfTheOpening) {
    // The button wakes closed, with its caption invisible before any call.
    EXPECT_FLOAT_EQ(caption_->Alpha(), 0);
    const float open = big_->OpenDuration();
    ASSERT_GT(open, 0);
    big_->OpenWithAnimation();
    // Stops 0.02 s short of the half, where the caption must still be hidden. The next run brings
    // the total to the full duration plus 0.08 s, past the end of the opening.
    Run(open / 2 - 0.02);
    EXPECT_FLOAT_EQ(caption_->Alpha(), 0);
    EXPECT_FALSE(big_->opened);
    Run(open / 2 + 0.1);
    EXPECT_FLOAT_EQ(caption_->Alpha(), 1);
    EXPECT_TRUE(big_->opened);
    EXPECT_TRUE(pressable_->Interactable());
}

TEST_F(BigButtonTest, SecondOpenOrCloseWhileOneRunsIsNotRestartedButStillCallsBack) {
    int first = 0, second = 0;
    big_->OpenWithAnimation([&] { ++first; });
    Run(0.1);
    // A caller that comes late joins the running opening, and its callback is kept beside the
    // first one.
    big_->OpenWithAnimation([&] { ++second; });
    EXPECT_TRUE(big_->Opening());
    Run(big_->OpenDuration());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    int closeA = 0, closeB = 0;
    big_->CloseWithAnimation([&] { ++closeA; });
    // Both flags drop within the call, before any frame, so a closing button takes no more
    // presses.
    EXPECT_FALSE(big_->opened);
    EXPECT_FALSE(pressable_->Interactable());
    Run(0.1);
    big_->CloseWithAnimation([&] { ++closeB; });
    Run(big_->CloseDuration() + 0.1);
    EXPECT_EQ(closeA, 1);
    EXPECT_EQ(closeB, 1);
    EXPECT_FALSE(big_->Closing());
    EXPECT_NEAR(big_->_buttonBody->Alpha(), 0, 1e-4f);
    EXPECT_NEAR(caption_->Alpha(), 0, 1e-4f);
    // One more second gives a repeated callback time to show up; the sum of four proves that each
    // came once.
    Run(1);
    EXPECT_EQ(first + second + closeA + closeB, 4);
}

TEST_F(BigButtonTest, ColoursFollowTheSchemeUnlessFixedAndDisabledTakesTheDisabledColour) {
    const auto palette = ColorManager::Palette();
    // The button has not been opened here, so its alpha is not that of the palette. WithAlpha(1)
    // on the button's colour leaves just the hue to compare.
    EXPECT_EQ(big_->_buttonBody->GetColor().WithAlpha(1), palette.darkColor);
    EXPECT_EQ(caption_->GetColor().WithAlpha(1), palette.lightColor);
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    // No frame runs after the scheme changes, so the button must recolour within the call. Body
    // and caption swap their colours.
    EXPECT_EQ(big_->_buttonBody->GetColor().WithAlpha(1), palette.lightColor);
    EXPECT_EQ(caption_->GetColor().WithAlpha(1), palette.darkColor);
    big_->SetDisabled(true);
    EXPECT_EQ(big_->_buttonBody->GetColor().WithAlpha(1), palette.disabledColor);
    big_->SetDisabled(false);
    // Enabling again takes the colour of the scheme now in force, not the one the button started
    // with.
    EXPECT_EQ(big_->_buttonBody->GetColor().WithAlpha(1), palette.lightColor);
    // Fixed while the body is light, so the following change of scheme must leave it light.
    big_->_fixedColor = true;
    sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Light);
    EXPECT_EQ(big_->_buttonBody->GetColor().WithAlpha(1), palette.lightColor);
}

class PressTest : public ScreensFixture {};

TEST_F(PressTest, DisabledButtonShakesInsteadOfSqueezing) {
    loom::Image* img = loom::Widgets::CreateShape(Root(), "Btn", {300, 120}, loom::Color::White());
    // The offset of 20 is the rest position that the shake has to leave and come back to.
    loom::SceneObject* part = loom::Widgets::CreateElement(&img->Owner(), "Part", {100, 100}, {20, 0});
    auto* button = img->Owner().AddComponent<UIButton>();
    button->objectsToScale.push_back(part->TransformAs<loom::RectTransform>());
    loom::PointerEventData e;

    button->OnPointerDown(e);
    Run(0.2);
    // The part is in the scale list, so it is measured in place of the button's own object.
    EXPECT_NEAR(part->GetTransform().LocalScale().x, 0.9f, 1e-3f);
    EXPECT_TRUE(button->ButtonPressed());
    button->OnPointerUp(e);
    Run(0.6);
    EXPECT_NEAR(part->GetTransform().LocalScale().x, 1, 1e-3f);

    button->animIfDisabled = true;
    button->Variables();
    button->SetInteractable(false);
    button->OnPointerDown(e);
    Run(0.1);
    EXPECT_NEAR(part->GetTransform().LocalScale().x, 1, 1e-3f);
    EXPECT_FALSE(button->ButtonPressed());
    // Read 0.1 s into the shake, when the part must be off its rest position; by 1.3 s it must be
    // back at 20 with no drift.
    EXPECT_NE(part->TransformAs<loom::RectTransform>()->AnchoredPosition().x, 20);
    Run(1.2);
    EXPECT_NEAR(part->TransformAs<loom::RectTransform>()->AnchoredPosition().x, 20, 1e-3f);
}

TEST_F(PressTest, HeartbeatStopsOnPressAndRestartsAfterTheReleaseSpring) {
    loom::Image* img = loom::Widgets::CreateShape(Root(), "Btn", {300, 120}, loom::Color::White());
    auto* script = img->Owner().AddComponent<BtnScaleScript>();
    // Press scaling and heartbeat act on the same transform here, so the pulse has to pause while
    // a press or its release spring is setting the scale.
    script->_objectsToScale.push_back(&img->GetTransform());
    script->_objectToAnimate = &img->GetTransform();
    script->_animatePulse = true;
    // The script woke when it was added to an active object, before its fields were set. Switching
    // the object off and on lets it start the pulse with them.
    img->Owner().SetActive(false);
    img->Owner().SetActive(true);
    EXPECT_TRUE(script->Pulsing());
    loom::PointerEventData e;
    script->OnPointerDown(e);
    EXPECT_FALSE(script->Pulsing());
    Run(0.2);
    script->OnPointerUp(e);
    Run(0.2);
    EXPECT_FALSE(script->Pulsing());  // the spring still runs
    // Half a second after the release the spring is over and the heartbeat is back without another
    // call.
    Run(0.3);
    EXPECT_TRUE(script->Pulsing());
}

}  // namespace
