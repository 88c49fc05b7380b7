/*
 * Moves two kinds of popup through their life by running the clock and checking them at chosen
 * moments. The toast shows a text, holds it, fades and hides itself; a new message or HideNow must
 * cancel the fade in progress. The base popup closes in two steps: the press triggers an
 * animation, and the animation's end event completes the closing.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Builds a hidden toast for each test. ToastActive looks at the picture's object, while Shown is
// the toast's own answer; after hiding, the two must agree.
class ShowMessagePopupTest : public ScreensFixture {
protected:
    ShowMessagePopupTest() { toast_ = ShowMessagePopupController::Build(Root(), -400); }
    bool ToastActive() { return toast_->_image->Owner().ActiveSelf(); }
    ShowMessagePopupController* toast_ = nullptr;
};

// Counted from the message, the toast is fully opaque at 0.9 s, about half faded at 1.5 s and
// hidden by 2.1 s. Picture and text have to fade together.
TEST_F(ShowMessagePopupTest, ShowsHoldsFadesAndHides) {
    EXPECT_FALSE(ToastActive());
    toast_->ShowMessage("Look for longer words");
    EXPECT_TRUE(ToastActive());
    EXPECT_EQ(toast_->_text->GetText(), "Look for longer words");
    Run(0.9);
    EXPECT_FLOAT_EQ(toast_->_image->Alpha(), 1);
    Run(0.6);  // half way through the fade
    EXPECT_NEAR(toast_->_image->Alpha(), 0.5f, 0.1f);
    EXPECT_NEAR(toast_->_text->Alpha(), 0.5f, 0.1f);
    Run(0.6);
    EXPECT_FALSE(toast_->Shown());
    EXPECT_FALSE(ToastActive());
}

TEST_F(ShowMessagePopupTest, SecondMessageRestartsTheFadeFromFullOpacity) {
    toast_->ShowMessage("first");
    // Stops in the middle of the first fade, so the second message has something to interrupt.
    Run(1.5);
    toast_->ShowMessage("second");
    EXPECT_FLOAT_EQ(toast_->_image->Alpha(), 1);
    EXPECT_EQ(toast_->_text->GetText(), "second");
    // This is 2.4 s after the first message, when its fade would have finished, but only 0.9 s
    // into the second.
    Run(0.9);
    EXPECT_FLOAT_EQ(toast_->_text->Alpha(), 1);  // the first fade's end no longer hides it
    EXPECT_TRUE(ToastActive());
    Run(1.3);
    EXPECT_FALSE(ToastActive());
    EXPECT_EQ(toast_->ShowCount(), 2);
}

TEST_F(ShowMessagePopupTest, HideNowHidesAShowingToastAndIgnoresAHiddenOne) {
    // Hiding a hidden toast is allowed and doesn't count as a showing.
    toast_->HideNow();
    EXPECT_FALSE(ToastActive());
    EXPECT_EQ(toast_->ShowCount(), 0);
    toast_->ShowMessage("hint");
    // The fade has begun by now, so HideNow has to stop it as well as hide the picture.
    Run(1.2);
    toast_->HideNow();
    EXPECT_FALSE(toast_->Shown());
    EXPECT_FALSE(ToastActive());
    Run(1.5);  // the stopped fade does nothing later
    EXPECT_FALSE(ToastActive());
    // A toast hidden early must remain usable for the next message.
    toast_->ShowMessage("again");
    Run(0.5);
    EXPECT_TRUE(ToastActive());
}

// A close button press on a base popup whose "Disappear" animation reports its end.
TEST_F(ShowMessagePopupTest, BasePopupClosesOnceThroughItsDisappearAnimation) {
    loom::SceneObject* object = loom::Widgets::CreateElement(Root(), "Popup", {600, 400});
    // Inactive while it is put together, so nothing runs before the animator and the popup are
    // connected.
    object->SetActive(false);
    auto* animator = object->AddComponent<loom::Animator>();
    auto clip = loom::AnimationClip::Create("disappear", 0.3f);
    // The event sits at the very end of the 0.3 s clip, so it is raised once the shrinking from 1
    // to 0.9 is complete.
    clip->Key("scale", 0, 1).Key("scale", 0.3f, 0.9f).Event(0.3f, "end");
    animator->Player().AddClip(clip);
    animator->AddState("Shown");
    animator->AddState("Disappear", "disappear");
    // "Disappear" is here both the target state and the name of the trigger that leads to it. The
    // names must match exactly, or the closing animation never starts.
    animator->AddTransition({"Shown", "Disappear", {{loom::Animator::Condition::Kind::Trigger, "Disappear"}}});
    auto* popup = object->AddComponent<PopupController>();
    popup->animator = animator;
    int closed = 0;
    // Passes the clip's end on to the popup. The counter rises only if that call really left the
    // popup inactive, so it counts completed closings and not events.
    animator->EventRaised().Add([popup, &closed](const std::string& name) {
        if (name != "end") return;
        popup->CloseAnimationCompleted();
        if (!popup->Owner().ActiveSelf()) ++closed;
    });
    object->SetActive(true);
    Run(0.1);
    // Two presses in a row, before any frame runs: the second must not lead to another closing.
    popup->CloseButtonPressed();
    popup->CloseButtonPressed();
    // Twice the length of the clip, which leaves time for an unwanted second run to show itself.
    Run(0.6);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(closed, 1);
}

}  // namespace
