/*
 * Opens the Missions page in a headless start scene and checks it from outside: the words and bars
 * each row shows, what a claim pays, how the next mission slides in, and the colours on screen. A
 * test first writes the player's state through sp_, then calls Open, then reads the rows or
 * presses a claim button and runs simulated time so that animations can finish. The
 * MissionsManager holds the current missions, and the page's rows are compared against it. Two
 * plain tests at the end of the text checks cover the description fallback and the coin arithmetic
 * without building a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/views/ColorManager.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/missions/MissionController.h"
#include "screens/missions/MissionsManager.h"
#include "screens/missions/MissionsViewController.h"
#include "tests/screens/start/StartSceneFixture.h"
#include "tests/support/ScopedAssetsFolder.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

using Mission = MissionsDB::MissionStruct;
using TaskType = MissionsDB::MissionTaskType;

// The Missions page inside the real start scene, headless.
class MissionsPage : public StartSceneFixture {
protected:
    // Player state that the start routine should see has to be set before this call, since the
    // scene is built and started here. EXPECT is used because gtest's ASSERT macros return without
    // a value and so don't compile in a function that returns one.
    StartSceneButtonManager* Open() {
        StartSceneButtonManager* manager = Build();
        EXPECT_TRUE(RunUntilStarted());
        manager->MissionsButtonPressed();
        Run(1.0);
        return manager;
    }
    // Takes a zero-based index while the scene objects are numbered from one, so Row(3) finds
    // "Mission4". Null when the object or its component is missing.
    MissionController* Row(int index) {
        loom::SceneObject* row = Find("Pages/MissionsView/Content/Rows/Mission" + std::to_string(index + 1));
        return row ? row->GetComponent<MissionController>() : nullptr;
    }
    MissionsViewController* PageView() {
        loom::SceneObject* content = Find("Pages/MissionsView/Content");
        return content ? content->GetComponent<MissionsViewController>() : nullptr;
    }
    // The badge itself is the holder's first child, so an empty holder gives null just like a
    // missing one.
    loom::SceneObject* Badge() {
        loom::SceneObject* holder = Find("Tabs/Missions/MissionsBadge");
        return holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
    }
    // The ASSERT leaves this helper alone, not the calling test, so after a failure here the
    // test's later checks still run.
    static void PressClaim(MissionController* row) {
        ASSERT_TRUE(row->ShowsClaimButton());
        row->_claimButton->GetComponent<loom::Button>()->Press();
    }
    MissionsManager* Missions() { return ScreensToolbox::Missions(); }
};

TEST_F(MissionsPage, RowsShowTheCurrentMissionsWithTheirTargetsAndProgress) {
    ReturningPlayer();
    sp_->SetCurrentLevel(11);  // ten levels done: "reach level 10" is claimable
    sp_->SetDaysPlayedARow(3);
    sp_->SetHintsUsed(4);
    Open();

    struct Expected {
        std::string description;
        bool claim;
        std::string progress;
        float fill;
    };
    // The fill is progress divided by target, such as 4/10 = 0.4. For the claimable row the
    // progress text and fill are not compared, because its bar is hidden.
    const std::vector<Expected> expected = {
        {"Days in a row to play: 7", false, "3/7", 3.0f / 7},
        {"Times to fill the extra words box: 1", false, "0/1", 0},
        {"Dishes to cook: 1", false, "0/1", 0},
        {"Reach level 10", true, "", 1},
        {"Hints to use: 10", false, "4/10", 0.4f},
    };
    for (int i = 0; i < 5; ++i) {
        MissionController* row = Row(i);
        // Stops the test before the null row would be dereferenced below.
        ASSERT_NE(row, nullptr) << i;
        const Expected& e = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(row->_description->GetText(), e.description) << i;
        EXPECT_EQ(row->ShowsClaimButton(), e.claim) << i;
        // The bar and the claim button exclude each other: a row shows one or the other.
        EXPECT_EQ(row->_progressBar->ActiveSelf(), !e.claim) << i;
        EXPECT_EQ(row->_rewardText->GetText(), "10") << i;
        if (!e.claim) {
            EXPECT_EQ(row->_progressText->GetText(), e.progress) << i;
            EXPECT_NEAR(row->_movingBar->FillAmount(), e.fill, 1e-4) << i;
        }
    }
    EXPECT_EQ(Row(3)->_claimText->GetText(), "CLAIM");

    // Another language: the words follow, the targets stay.
    sp_->ChangeLanguageTo(TvConstants::Languages::de);
    // No frame runs between the language change and these checks, so the rows have to take the new
    // words within the call itself.
    EXPECT_EQ(Row(0)->_description->GetText(), "Tage in Folge spielen: 7");
    EXPECT_EQ(Row(3)->_description->GetText(), "Erreiche Level 10");
}

TEST_F(MissionsPage, AClaimPaysOnceAndTheNextMissionMovesInWhileTheBadgeFollows) {
    ReturningPlayer();
    sp_->SetCurrentLevel(11);
    sp_->SetAllCoins(100);
    Open();
    ASSERT_NE(Badge(), nullptr);
    EXPECT_TRUE(Badge()->ActiveSelf());  // the check of the start routine found "reach level 10"

    MissionController* row = Row(3);
    PressClaim(row);
    EXPECT_EQ(sp_->AllCoins(), 110);  // credited at once, the coins fly after
    EXPECT_TRUE(row->Moving());
    // A second press while the row is on its way pays nothing.
    row->_claimButton->GetComponent<loom::Button>()->Press();
    // Goes past the button straight to the page, so the guard against paying twice has to hold
    // there too.
    PageView()->ClaimButtonPressed(3);
    EXPECT_EQ(sp_->AllCoins(), 110);
    // Until it is out of view the row still shows the claimed mission.
    EXPECT_EQ(row->_description->GetText(), "Reach level 10");
    // The manager moves on at once while the row lags behind, so the two disagree on purpose
    // during the slide.
    EXPECT_EQ(Missions()->GetCurrentMission(3)->id, "MissionReachLevel_20");

    Run(1.0);
    EXPECT_FALSE(row->Moving());
    EXPECT_EQ(row->_description->GetText(), "Reach level 20");
    // Level 11 means ten levels done, which count towards the new target from the start: 10/20,
    // not 0/20.
    EXPECT_EQ(row->_progressText->GetText(), "10/20");
    EXPECT_FALSE(row->ShowsClaimButton());
    // Compares pointers: the row must hold the manager's own mission object, not an equal copy.
    EXPECT_EQ(row->currentMission, Missions()->GetCurrentMission(3));
    Run(2.1);
    EXPECT_FALSE(Badge()->ActiveSelf());  // nothing left to claim
    // The coins have had over three seconds to fly by now, and their landing must not add to the
    // balance again.
    EXPECT_EQ(sp_->AllCoins(), 110);

    // Progress made elsewhere shows when the page opens again, and the badge follows.
    sp_->SetHintsUsed(10);
    // Ten hints meet the target of the fifth mission. The check is run by hand here, and the badge
    // is then given time to appear.
    Missions()->CheckMissionsForCompletition();
    Run(2.1);
    EXPECT_TRUE(Badge()->ActiveSelf());
    scene_.manager->HomeButtonPressed();
    Run(0.5);
    scene_.manager->MissionsButtonPressed();
    Run(0.5);
    EXPECT_TRUE(Row(4)->ShowsClaimButton());
}

// A streak of 9 is past the target of 7, yet the claim sets it to 0 and does not carry the spare 2
// over. The same mission then returns to its row at 0/7.
TEST_F(MissionsPage, ThePersistentMissionComesBackFromZero) {
    ReturningPlayer();
    sp_->SetDaysPlayedARow(9);
    sp_->SetAllCoins(0);
    Open();
    MissionController* row = Row(0);
    PressClaim(row);
    Run(1.0);
    EXPECT_EQ(sp_->AllCoins(), 10);
    EXPECT_EQ(sp_->DaysPlayedARow(), 0);
    EXPECT_EQ(row->_description->GetText(), "Days in a row to play: 7");
    EXPECT_EQ(row->_progressText->GetText(), "0/7");
    EXPECT_FALSE(row->ShowsClaimButton());
}

TEST_F(MissionsPage, OddMissionsGetASoundDefault) {
    ReturningPlayer();
    Open();
    MissionsManager* mm = Missions();
    ASSERT_NE(mm, nullptr);
    // A table shorter than the page, a target of zero and a text that is no term.
    auto zero = std::make_shared<Mission>("Zero", "Missions/UseHints", TaskType::UseHints, MissionsDB::MissionRewardType::Coin, 0, false);
    auto sentinel = MissionsManager::MakeSentinelMission();
    sentinel->currentProgress = 5;
    // Two missions for five rows leave the last three without one. The list is replaced behind the
    // page's back, so FillMissionControllers has to run before the rows show it.
    mm->currentShowingMissionsList = {zero, sentinel};
    PageView()->FillMissionControllers();
    EXPECT_EQ(Row(0)->_description->GetText(), "Hints to use: 0");
    EXPECT_TRUE(Row(0)->ShowsClaimButton());
    // The sentinel's text is shown as it stands because it matches no term.
    EXPECT_EQ(Row(1)->_description->GetText(), "Use 10000000 hints");
    EXPECT_EQ(Row(1)->_progressText->GetText(), "5/10000000");
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(Row(i)->_description->GetText(), "") << i;
        EXPECT_FALSE(Row(i)->ShowsClaimButton()) << i;
        EXPECT_FALSE(Row(i)->_progressBar->ActiveSelf()) << i;
    }
    // Dividing by a target of zero would give no usable fill, so such a mission counts as full, in
    // line with its claim button above.
    EXPECT_FLOAT_EQ(MissionController::ProgressFill(*zero), 1.0f);
    // A claim on an empty row pays nothing.
    const int coins = sp_->AllCoins();
    // Index 3 is a real row with no mission, while -1 and 9 lie off either end of the five rows.
    PageView()->ClaimButtonPressed(3);
    PageView()->ClaimButtonPressed(-1);
    PageView()->ClaimButtonPressed(9);
    EXPECT_EQ(sp_->AllCoins(), coins);
    Run(0.5);
}

TEST(MissionsPageRules, ATranslationWithoutItsTargetShowsTheEnglishText) {
    testsupport::ScopedAssetsFolder assets("missions-terms");
    assets.Write("Localization/en.json", R"({"Missions/UseHints": "Hints to use: {[HINTS]}"})");
    assets.Write("Localization/de.json", R"({"Missions/UseHints": "Tipps benutzen"})");
    // Drops terms loaded earlier, so that the two small files written above are the ones read.
    Localization::ResetForTesting();
    loom::LogCapture log;
    Localization::UseLanguageForTesting(TvConstants::Languages::de);
    const Mission hints("MissionUseHints_25", "Missions/UseHints", TaskType::UseHints, MissionsDB::MissionRewardType::Coin, 25, false);
    EXPECT_EQ(MissionController::DescriptionText(hints), "Hints to use: 25");
    // The German term has no place for the number, so the English one is used with 25 filled in.
    // Asking twice shows that the warning is logged once, not on every call.
    EXPECT_EQ(MissionController::DescriptionText(hints), "Hints to use: 25");
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "Missions/UseHints"), 1u);
    // Keeps these made-up terms from reaching later tests.
    Localization::ResetForTesting();
}

TEST(MissionsPageRules, RewardsFlyOneCoinForOneUpToTenThenOneForFive) {
    struct Case {
        int reward, factor, flying;
    };
    // The 10 and 11 pair sits on the boundary: 10 coins fly singly, while 11 at five per coin
    // makes 2.2 and sends 2.
    for (const Case& c : std::vector<Case>{{1, 1, 1}, {10, 1, 10}, {11, 5, 2}, {40, 5, 8}}) {
        EXPECT_EQ(MissionsViewController::RewardFactor(c.reward), c.factor) << c.reward;
        EXPECT_EQ(CoinsBlockUIController::FlyingCoinsFor(c.reward, c.factor), c.flying) << c.reward;
    }
}

// The page in both looks in a 9:19.5 phone window and a 3:4 tablet window.
struct PictureCase {
    bool dark;
    int width, height;
};

class MissionsPagePicture : public MissionsPage, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(MissionsPagePicture, DrawsInTheLook) {
    const PictureCase shape = GetParam();
    // The device and the Screen are sized separately and must agree before the scene is built, or
    // layout and pixels would not match.
    sdl_->Device().Resize(shape.width, shape.height);
    loom::Screen::SetSize(shape.width, shape.height);
    // Set before Open so that the scene starts in the dark look.
    if (shape.dark) sp_->SetColorChemeSetting(TvConstants::ColorSchemeSetting::Dark);
    ReturningPlayer();
    sp_->SetCurrentLevel(11);
    sp_->SetHintsUsed(4);
    Open();
    const auto palette = ColorManager::Palette();
    const loom::Color background = shape.dark ? palette.darkColor : palette.lightColor;
    const loom::Color foreground = shape.dark ? palette.lightColor : palette.darkColor;
    // Saved before the colour checks, so a failing look leaves a picture behind.
    Save(fmt::format("missions-{}x{}-{}.png", shape.width, shape.height, shape.dark ? "dark" : "light"));
    EXPECT_TRUE(Near(sdl_->Device().PixelAt(4, shape.height / 2), background));
    // The claim button's body and the filled part of a bar in the foreground colour, the rest of the
    // bar in the background's. Offsets are in canvas units.
    const float scale = Find("Pages")->TransformAs<loom::RectTransform>()->WorldBounds().width / 1080;
    EXPECT_TRUE(Near(PixelAt(Row(3)->_claimButton.Get(), -140 * scale, 0), foreground));
    // Four hints of ten fill 0.4 of the bar, so the fill ends a little left of the middle and the
    // two samples fall on either side of it.
    EXPECT_TRUE(Near(PixelAt(&Row(4)->_movingBar->Owner(), -160 * scale, 0), foreground));
    EXPECT_TRUE(Near(PixelAt(&Row(4)->_movingBar->Owner(), 160 * scale, 0), background));
    // The screen size is static and would otherwise carry over into later tests.
    loom::Screen::SetSize(loom::Screen::kDefaultWidth, loom::Screen::kDefaultHeight);
}

INSTANTIATE_TEST_SUITE_P(LooksAndShapes, MissionsPagePicture,
                         ::testing::Values(PictureCase{false, 540, 1170}, PictureCase{true, 540, 1170}, PictureCase{false, 768, 1024},
                                           PictureCase{true, 768, 1024}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // Gives names such as 540x1170Dark. gtest wants these unique and made
                             // of letters, digits and underscores.
                             return fmt::format("{}x{}{}", info.param.width, info.param.height, info.param.dark ? "Dark" : "Light");
                         });

}  // namespace
