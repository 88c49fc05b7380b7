/*
 * Checks which local notifications are planned, with which text and delay, and how they reach the
 * platform layer. NotificationSchedule::Build turns the game clock's timestamps and a list of
 * kitchens into planned entries; the state's SetLocalNotifications posts them once the player was
 * asked and agreed. Both work from one wall clock, which the fixture drives through now_. The
 * clock must be ready before timestamps are set, and the services hold static state that is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/os/Notifications.h"
#include "engine/os/Os.h"
#include "game/services/APLNotifications.h"
#include "game/services/Localization.h"
#include "game/services/TimeManager.h"
#include "game/state/NotificationSchedule.h"
#include "tests/game/state/StateFixture.h"
#include "engine/runtime/Engine.h"

namespace {

using Zv::TimeManager;
using L = TvConstants::Languages;

// Builds on the state fixture and adds a ready game clock, a desktop that answers "allowed" to
// permission requests, and helpers that place events in the past. A test moves time by assigning
// now_.
class GameNotifications : public StateFixture {
protected:
    GameNotifications() {
        loom::Notifications::Reload();
        loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
        Localization::ResetForTesting();
        TimeManager::ResetForTesting();
        APLNotifications::ResetForTesting();
        APLNotifications::ResetInitializedForTesting();
        // Taken after the reset, so the pointer refers to the instance the rest of the test uses.
        clock_ = TimeManager::Instance();
        // The function reads now_ at each call, so a new value counts at once without installing
        // the clock again.
        loom::Engine::Current().SetWallClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
        // Makes the clock ready without a network exchange. Until then timestamp resets would only
        // be queued, and the helpers below need them stored immediately.
        clock_->InitTimeManagerWithServerTimeValue(-1, -1);
        loom::Log::SetDebugBuild(false);  // the shipped build's return times
    }
    ~GameNotifications() override {
        NotificationSchedule::SetKitchenSource(nullptr);
        TimeManager::ResetForTesting();
        APLNotifications::ResetForTesting();
        APLNotifications::ResetInitializedForTesting();
        Localization::ResetForTesting();
        loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
        loom::Notifications::Reload();
        loom::Log::SetDebugBuild(debugBuild_);
    }

    // A kitchen that started cooking `ago` seconds before now.
    KitchenFact Cooking(const std::string& id, int timeToProduce, int ago, bool opened = true) {
        // The reset stamps the current time, so now_ is wound back for that one call and then
        // restored. Cooking("pie", 1000, 960) leaves a timer 960 seconds old, with 40 seconds to
        // go.
        const int saved = now_;
        now_ -= ago;
        // The schedule finds the timer by this key, so the suffix has to match the one it builds
        // from the kitchen's id.
        clock_->ResetTimeStampForKey(id + "KitchenCookStartedTimer");
        now_ = saved;
        std::string english = id;
        english.append(" soup");
        std::string turkish = "iç ";
        turkish.append(id);
        return KitchenFact{id, {{"en", english}, {"tr", turkish}}, timeToProduce, opened};
    }
    std::vector<PlannedNotification> Build(const std::optional<std::vector<KitchenFact>>& kitchens,
                                           L language = L::en, bool debug = false) {
        // The language is given twice: the state's language decides what the expectations read
        // through GetTranslation, the argument decides what Build writes.
        Sp().ChangeLanguageTo(language);
        return NotificationSchedule::Build(*clock_, kitchens, language, debug);
    }

    int now_ = 1'700'000'000;
    TimeManager* clock_ = nullptr;
    // Member initializers run before the constructor's body, so this holds the setting from before
    // it is switched off, and the destructor can restore it.
    bool debugBuild_ = loom::Log::IsDebugBuild();
};

TEST_F(GameNotifications, ReturnTextsAlwaysAndDebugTimes) {
    auto planned = Build(std::nullopt);
    // Without kitchens and without a daily timestamp only the two return texts remain. A timestamp
    // never set reads as long past, so no daily reminder is due.
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned[0].text, Localization::GetTranslation("Return1Notify"));
    // Three days of 86400 seconds; the second text follows after ten.
    EXPECT_EQ(planned[0].fireAfterSeconds, 259200);
    EXPECT_EQ(planned[1].text, Localization::GetTranslation("Return2Notify"));
    EXPECT_EQ(planned[1].fireAfterSeconds, 864000);
    planned = Build(std::nullopt, L::en, true);
    // With the debug flag the same two texts come after two and five minutes.
    EXPECT_EQ(planned[0].fireAfterSeconds, 120);
    EXPECT_EQ(planned[1].fireAfterSeconds, 300);
}

TEST_F(GameNotifications, TheKitchenClosestToDoneIsAnnouncedInUpperCase) {
    // Pasta has 100 seconds left, pie 40 and stew 5. Stew is nearest but not opened, so pie is
    // announced, in 40 seconds.
    std::vector<KitchenFact> kitchens{Cooking("pasta", 1000, 900), Cooking("pie", 1000, 960),
                                      Cooking("stew", 1000, 995, /*opened=*/false)};
    kitchens.push_back({"raw", {{"en", "raw"}}, 1000, true});  // opened, not cooking
    const auto planned = Build(kitchens, L::tr);
    // One kitchen text, placed first, and the two return texts.
    ASSERT_EQ(planned.size(), 3u);
    EXPECT_EQ(planned[0].fireAfterSeconds, 40);
    EXPECT_NE(planned[0].text.find("İÇ PİE"), std::string::npos) << planned[0].text;
    EXPECT_EQ(planned[0].text.find("{[DISH]}"), std::string::npos);
}

TEST_F(GameNotifications, KitchenAndDailyThresholds) {
    struct Case {
        int left;
        bool announced;
    };
    // A kitchen is announced only with more than 30 seconds left: 31 passes, 30 does not, and 0
    // means it is already done.
    for (const Case& c : {Case{30, false}, Case{31, true}, Case{0, false}}) {
        // The id comes from the case's number, so each case has a timer of its own.
        const auto planned = Build(std::vector<KitchenFact>{Cooking(std::to_string(c.left), 600, 600 - c.left)});
        EXPECT_EQ(planned.size(), c.announced ? 3u : 2u) << c.left;
    }

    struct Daily {
        int elapsed;
        int fireAfter;  // 0: none
    };
    // The daily reminder comes 82800 seconds (23 hours) after the last solved quest, and again
    // only if more than 30 seconds remain. 36000 elapsed leaves 46800, 82769 leaves 31, while
    // 82770 leaves 30 and plans nothing.
    for (const Daily& d : {Daily{36000, 46800}, Daily{82769, 31}, Daily{82770, 0}, Daily{82780, 0}}) {
        const int saved = now_;
        now_ -= d.elapsed;
        clock_->ResetTimeStampForKey("TMDailyQuestSolvedLastTime");
        now_ = saved;
        const auto planned = Build(std::nullopt);
        if (d.fireAfter == 0) {
            EXPECT_EQ(planned.size(), 2u) << d.elapsed;
        } else {
            ASSERT_EQ(planned.size(), 3u) << d.elapsed;
            EXPECT_EQ(planned[0].text, Localization::GetTranslation("StartDailyNotify"));
            EXPECT_EQ(planned[0].fireAfterSeconds, d.fireAfter);
        }
    }
}

TEST_F(GameNotifications, OneWallClockMovesTheStateTheGameClockAndTheFireTimes) {
    using std::chrono::system_clock;
    APLNotifications* notifications = APLNotifications::Instance();
    ASSERT_NE(notifications, nullptr);
    const auto at = [](int unix) { return system_clock::time_point(std::chrono::seconds(unix)); };
    // The state, the game clock and the notifications must each give the new time directly after
    // now_ changes, so none of them may keep a copy.
    for (const int unix : {1'700'000'000, 1'700'000'000 + 86'400, 1'800'000'000}) {
        now_ = unix;
        EXPECT_EQ(Sp().Now(), at(unix));
        EXPECT_EQ(clock_->TimeIntervalSince1970(), unix);
        EXPECT_EQ(notifications->Now(), at(unix));
    }
    // The state's local day and the game clock's elapsed time move together.
    now_ = 1'700'000'000;
    const int day = StatePersister::LocalDayOfYear(Sp().Now());
    clock_->ResetTimeStampForKey("TMDailyQuestSolvedLastTime");
    now_ += 86'400;
    // Adding one to the day of the year works because the start lies in mid-November; a start on
    // the last day of a year would wrap around.
    EXPECT_EQ(StatePersister::LocalDayOfYear(Sp().Now()), day + 1);
    EXPECT_EQ(clock_->ElapsedTimeForKey("TMDailyQuestSolvedLastTime"), 86'400);
}

TEST_F(GameNotifications, BeforeTheClockIsReadyTheWholeTimesAreUsed) {
    auto kitchens = std::vector<KitchenFact>{Cooking("soup", 500, 100)};
    // Stored through the ready clock, so a timestamp exists that the unready one below must not
    // use.
    clock_->ResetTimeStampForKey("TMDailyQuestSolvedLastTime");
    auto* fresh = loom::SceneObject::Create("Clock")->AddComponent<TimeManager>();  // not ready
    const auto planned = NotificationSchedule::Build(*fresh, kitchens, L::en, false);
    // The kitchen, the daily reminder and the two return texts.
    ASSERT_EQ(planned.size(), 4u);
    // 100 of the 500 seconds have passed, but an unready clock answers with the whole interval.
    EXPECT_EQ(planned[0].fireAfterSeconds, 500);
    // One more than 82800: an unready clock reports an elapsed time of -1, and 82800 - (-1) is
    // 82801.
    EXPECT_EQ(planned[1].fireAfterSeconds, 82801);
}

TEST_F(GameNotifications, ChannelPermissionAndPosting) {
    APLNotifications* notifications = APLNotifications::Instance();
    ASSERT_NE(notifications, nullptr);
    notifications->Initialize();
    // Repeated on purpose: a second call must not register a second channel.
    notifications->Initialize();
    const auto channels = loom::Notifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "DefaultChannelTavolin");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, loom::NotificationImportance::Default);
    EXPECT_EQ(channels[0].visibility, loom::LockScreenVisibility::Public);
    EXPECT_TRUE(APLNotifications::Initialized());

    // Not asked yet: nothing is posted even when the player allows notifications.
    Sp().SetNotificationsEnabledByUser(true);
    Sp().SetLocalNotifications();
    EXPECT_TRUE(loom::Notifications::Scheduled().empty());

    // Switched off first, so that only the dialog's answer can turn it on again below.
    Sp().SetNotificationsEnabledByUser(false);
    Sp().AskForNotificationsPermission();
    EXPECT_FALSE(Sp().NotificationsEnabledByUser());  // the dialog answers on a later frame
    // The answer arrives through the engine's frames, so a few have to run before it can be read.
    for (int i = 0; i < 3; ++i) engine_.RunFrame();
    EXPECT_TRUE(Sp().NotificationsEnabledByUser());
    EXPECT_TRUE(Sp().NotificationsEnabledInSystem());

    Sp().SetLocalNotifications();
    auto scheduled = loom::Notifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].channelId, "DefaultChannelTavolin");
    EXPECT_EQ(scheduled[0].title, loom::Os::ProductName());
    EXPECT_EQ(scheduled[0].text, Localization::GetTranslation("Return1Notify"));
    // The planned delay becomes an absolute time, counted from the same wall clock that now_
    // drives.
    EXPECT_EQ(scheduled[0].fireTime, std::chrono::system_clock::time_point(std::chrono::seconds(now_ + 259200)));

    Sp().SetNotificationsEnabledByUser(false);  // switched off in the game's settings
    Sp().SetLocalNotifications();
    // Switching off stops new posts but does not withdraw the two already scheduled; that takes
    // the explicit cancel below.
    EXPECT_EQ(loom::Notifications::Scheduled().size(), 2u);
    notifications->CancelAllNotifications();
    EXPECT_TRUE(loom::Notifications::Scheduled().empty());
}

TEST_F(GameNotifications, DeniedDontAskAgainAnswersFalseWithoutADialog) {
    APLNotifications* notifications = APLNotifications::Instance();
    loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::DeniedDontAskAgain);
    bool answered = false;
    notifications->RequestAuthorization([&](bool allowed) {
        answered = true;
        EXPECT_FALSE(allowed);
    });
    // Stops as soon as the callback has run. It captures locals by reference, so it has to be
    // called before the test ends.
    for (int i = 0; i < 3 && !answered; ++i) engine_.RunFrame();
    ASSERT_TRUE(answered);
    // The refusal is kept as the current permission, which is why the next request needs no dialog
    // and no frame.
    ASSERT_EQ(loom::Notifications::Permission(), loom::NotificationPermission::DeniedDontAskAgain);

    // Set to true first, so the false read below can only come from the refused request.
    Sp().SetNotificationsEnabledByUser(true);
    Sp().AskForNotificationsPermission();  // answered at once now
    EXPECT_FALSE(Sp().NotificationsEnabledByUser());
}

}  // namespace
