#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "platform/host/NativePopupOverlay.h"
#include "platform/qbkit/JniNativeBridge.h"
#include "platform/qbkit/QbActivity.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;

class PopupOverlayTest : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        NativeBridge::SetCurrent(std::make_shared<JniNativeBridge>());
        NativePopupOverlay::Install();
    }
    void TearDown() override {
        NativePopupOverlay::Uninstall();
        NativeBridge::SetCurrent(nullptr);
        JniTest::TearDown();
    }
    // The Action keeps the label as a bare pointer and runs later on another thread, so the text
    // must outlive the popup; the string literals used here do. Each press is noted as label, "@"
    // and thread name, which lets one comparison check both the button and the thread.
    QbAndroidButtonOnPopup Button(const char* label, int index) {
        return QbAndroidButtonOnPopup{label, Action([this, label] {
                                          std::lock_guard lock(mutex);
                                          pressed.push_back(std::string(label) + "@" + CurrentJavaThreadName());
                                      }),
                                      index};
    }
    // Draining comes before the lock: the callbacks take the same mutex to add their entry, so
    // waiting for them while holding it could block for good.
    std::vector<std::string> Pressed() {
        Control().CallStatic("drain");
        std::lock_guard lock(mutex);
        return pressed;
    }
    // A failed ASSERT in a helper leaves only the helper, so after a null button the test itself
    // goes on without the tap.
    void TapButton(loom::Button* button) {
        ASSERT_NE(button, nullptr);
        driver.Tap(loom::Screen::FromTopLeft(button->Owner().TransformAs<loom::RectTransform>()->WorldBounds().Center()));
    }
    static float CentreX(loom::Button* button) { return button->Owner().TransformAs<loom::RectTransform>()->WorldBounds().Center().x; }

    loom::TestDriver driver;
    std::mutex mutex;
    std::vector<std::string> pressed;
};

TEST_F(PopupOverlayTest, APopupIsDrawnOverTheGameAndAPressReachesItsCallbackOnThePluginThread) {
    // A button of the game under the popup, which the cover must keep from being pressed.
    loom::Canvas* game = loom::Widgets::CreateCanvas("Game");
    // The last tap of the test, at (5, 5), does hit this button. Its count of zero while the popup
    // is up is therefore due to the cover and not to a tap that misses.
    loom::Button* below = loom::Widgets::CreateButton(&game->Owner(), "Below", "Play", {1080, 1920});
    int belowClicks = 0;
    below->OnClick().Add([&] { ++belowClicks; });

    // The index, not the place in the list, chooses the slot: the buttons come in the order 2, 0,
    // and slot 1 stays empty.
    QbActivity::ShowPopup("Update your app", "Please update your app to enjoy latest features!", false,
                          {Button("Remind later", 2), Button("Update now", 0)}, true);
    EXPECT_EQ(NativePopupOverlay::Current(), nullptr);  // drawn at the next frame, on the main thread
    driver.RunFrames(1);
    NativePopupOverlay* overlay = NativePopupOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->IsShown());
    EXPECT_EQ(overlay->TitleText()->GetText(), "Update your app");
    EXPECT_EQ(overlay->MessageText()->GetText(), "Please update your app to enjoy latest features!");
    ASSERT_NE(overlay->SlotButton(0), nullptr);
    EXPECT_EQ(overlay->SlotButton(1), nullptr);
    ASSERT_NE(overlay->SlotButton(2), nullptr);
    EXPECT_EQ(loom::Widgets::ButtonLabel(overlay->SlotButton(0))->GetText(), "Update now");
    EXPECT_LT(CentreX(overlay->SlotButton(2)), CentreX(overlay->SlotButton(0)));  // neutral left, positive right
    EXPECT_GT(overlay->Owner().GetComponent<loom::Canvas>()->SortingOrder(), game->SortingOrder());

    // The cover takes a press beside the card; the positive button answers on the plug-in's thread.
    driver.Tap(loom::Screen::FromTopLeft({5, 5}));
    EXPECT_TRUE(overlay->IsShown());
    TapButton(overlay->SlotButton(0));
    // The overlay hides during the tap itself, before Pressed waits for the callback on the other
    // thread.
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_EQ(Pressed(), std::vector<std::string>{"Update now@plug-in"});
    EXPECT_EQ(belowClicks, 0);

    // Closed, the game takes presses again.
    driver.Tap(loom::Screen::FromTopLeft({5, 5}));
    EXPECT_EQ(belowClicks, 1);
}

// Both popups are requested before a frame runs, so the first is never drawn.
TEST_F(PopupOverlayTest, ALaterPopupReplacesTheShownOneAndAStalePressIsIgnored) {
    QbActivity::ShowPopup("First", "one", false, {Button("One", 0)}, false);
    QbActivity::ShowPopup("Error", "Sorry, this game is unavailable in your country", false, {}, false);
    driver.RunFrames(1);
    NativePopupOverlay* overlay = NativePopupOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->TitleText()->GetText(), "Error");
    // The number counts requests, not drawings: the undrawn first popup was 1, so this one is 2.
    EXPECT_EQ(overlay->ShownNumber(), 2);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(overlay->SlotButton(slot), nullptr);
    overlay->Press(0);  // no button there: stays up
    EXPECT_TRUE(overlay->IsShown());

    // A press meant for the first popup finds the second at the activity and does nothing.
    JavaClass::ForName("com.qbkit.QbActivity.QbActivity").CallStatic("postPopupButton", 1, 0);
    // The first popup had a button with index 0, so a stale press that was accepted would show up
    // here as "One@plug-in".
    EXPECT_TRUE(Pressed().empty());

    QbActivity::ShowPopup("Third", "three", false, {Button("Three", 1)}, false);
    driver.RunFrames(1);
    EXPECT_EQ(NativePopupOverlay::Current(), overlay);  // one overlay, shown again
    EXPECT_EQ(overlay->TitleText()->GetText(), "Third");
    TapButton(overlay->SlotButton(1));
    EXPECT_EQ(Pressed(), std::vector<std::string>{"Three@plug-in"});
}

TEST_F(PopupOverlayTest, WithoutTheOverlayThePopupIsOnlyKeptOnTheJavaSide) {
    // TearDown uninstalls once more, so Uninstall has to accept being called with no overlay
    // installed.
    NativePopupOverlay::Uninstall();
    QbActivity::ShowPopup("Kept", "only", false, {Button("Ok", 0)}, false);
    driver.RunFrames(1);
    EXPECT_EQ(NativePopupOverlay::Current(), nullptr);
    EXPECT_EQ(JavaClass::ForName("com.qbkit.QbActivity.QbActivity").CallStatic<std::int32_t>("popupCount"), 1);
}

}  // namespace
