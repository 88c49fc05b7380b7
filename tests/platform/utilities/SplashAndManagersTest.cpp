/*
 * Checks splash sizing, PNG header reading and slot names, then the callback registries of the
 * native managers. The sizing works on the process-wide screen size, so that test saves it and
 * sets it back at the end. The managers hand out or accept callbacks first and run them when the
 * native side calls in by name or by event.
 */
#include <gtest/gtest.h>

#include "core/system/Exceptions.h"
#include "engine/ui/Screen.h"
#include "platform/qbkit/QbNativeManagers.h"
#include "platform/qbkit/QbSystemPopupManager.h"
#include "platform/utilities/SplashHelper.h"

namespace {

using namespace Modules::General;
using namespace Modules::General::Utilities;

TEST(SplashHelperTest, SizeByTypeOnTheCurrentScreen) {
    const int width = loom::Screen::Width(), height = loom::Screen::Height();
    loom::Screen::SetSize(1080, 1920);
    struct Case {
        loom::Vec2 texture;
        int type;
        loom::Vec2 expected;
    };
    // Type 0 only shrinks to fit, type 1 also enlarges to fit, and type 2 covers the screen. For
    // 2160x1920 the ratios are 0.5 and 1: fitting takes 0.5 and gives 1080x960, covering takes 1.
    // For 540x480 they are 2 and 4, so covering takes 4 and gives 2160x1920.
    const Case cases[] = {
        {{540, 960}, 0, {540, 960}},   {{2160, 1920}, 0, {1080, 960}}, {{2160, 1920}, 1, {1080, 960}},
        {{2160, 1920}, 2, {2160, 1920}}, {{540, 960}, 1, {1080, 1920}}, {{540, 480}, 2, {2160, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const loom::Vec2 size = SplashHelperUtility::CalculateSplashSize(c.texture, c.type);
        EXPECT_FLOAT_EQ(size.x, c.expected.x);
        EXPECT_FLOAT_EQ(size.y, c.expected.y);
    }
    try {
        SplashHelperUtility::CalculateSplashSize({1, 1}, 3);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Splash type with value 3 not implemented!");
    }
    loom::Screen::SetSize(width, height);
}

TEST(SplashHelperTest, PngSizeComesFromTheHeaderAndSlotsReadAsText) {
    // The length is passed because the data contains zero bytes. The 24 bytes are the signature
    // (8), chunk length (4), "IHDR" (4), width and height (4 each, high byte first): 0x0438 is
    // 1080 and 0x0780 is 1920.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x04\x38\0\0\x07\x80", 24);
    auto texture = SplashHelperAndroid::FromPng(png);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 1080);
    EXPECT_EQ(texture->height, 1920);
    EXPECT_EQ(SplashHelperAndroid::FromPng("GIF89a, not a png at all"), nullptr);
    // Twenty bytes end right after the width, so there is no height to read.
    EXPECT_EQ(SplashHelperAndroid::FromPng(png.substr(0, 20)), nullptr);

    EXPECT_EQ(PlatformSplash("p", "Phone", 1080, 1920, 0, PlatformSplashOrientation::Portrait).ToString(), "Phone (1080x1920, Portrait)");
    // A blank name and a missing size are left out, as is the Universal orientation in the next
    // two cases.
    EXPECT_EQ(PlatformSplash("p", "  ", 0, PlatformSplashOrientation::Landscape).ToString(), "(Landscape)");
    EXPECT_EQ(PlatformSplash("p", "Tablet", 0, PlatformSplashOrientation::Universal).ToString(), "Tablet ");
    EXPECT_EQ(PlatformSplash("p", "", 800, 600, 0, PlatformSplashOrientation::Universal).ToString(), "(800x600)");
}

TEST(QbNativeManagersTest, PopupCallbacksRunOnceAndMemoryWarningsReachRegisteredCallbacks) {
    int runs = 0;
    EXPECT_EQ(QbSystemPopupManager::CheckCallback(nullptr), "");
    const std::string name = QbSystemPopupManager::CheckCallback([&] { ++runs; });
    // The name has the length and first hyphen of a GUID in text form, and it is the key under
    // which the callback waits.
    EXPECT_EQ(name.size(), 36u);
    EXPECT_EQ(name[8], '-');
    EXPECT_NE(QbSystemPopupManager::CheckCallback([] {}), name);
    QbSystemPopupManager::PopUpManagerCallback(name);
    // The first call used the callback up, so the repeated name and the empty one run nothing.
    QbSystemPopupManager::PopUpManagerCallback(name);
    QbSystemPopupManager::PopUpManagerCallback("");
    EXPECT_EQ(runs, 1);

    QbMemoryWarningManager::QbMemoryManagerDelegate warning([&] { ++runs; });
    QbMemoryWarningManager::RegisterMemoryWarning(warning);
    QbMemoryWarningManager::MemoryWarningCallback();
    QbMemoryWarningManager::UnregisterMemoryWarning(warning);
    QbMemoryWarningManager::MemoryWarningCallback();
    // One run from the popup and one from the first warning; the second warning comes after the
    // removal and adds none.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(QbMemoryWarningManager::IsInitialized());
    EXPECT_FALSE(QbRatePopupManager::IsAvalaiblePopUp());
    EXPECT_EQ(QbSwipeHandlerManager::PopHistory(), "");
}

}  // namespace
