/*
 * Runs the update check end to end: it fetches a store page from the loopback server, finds the
 * version in it, decides, and either answers or shows a popup on the desktop bridge. Start builds
 * a new checker and keeps its answer, and Settle steps the manual clock through the request's
 * polls until an answer or a new popup appears. An answer of true lets the start-up go on, while a
 * popup holds it until the player chooses. The fixture replaces global settings, the version, the
 * launcher, the bridge and the time source, and restores them after each test.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/startup/PlayerAnswerWait.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/Os.h"
#include "engine/prefs/Preferences.h"
#include "platform/http/TaskExtensions.h"
#include "platform/inappupdate/InAppUpdateChecker.h"
#include "platform/inappupdate/TargetSettings.h"
#include "platform/qbkit/NativeBridge.h"
#include "tests/platform/http/HttpTestFixture.h"

namespace {

using namespace Modules::General;
using InAppUpdate::InAppUpdateAbTestData;
using InAppUpdate::InAppUpdateChecker;

// Noon, 10 March 2026, as a local time.
const DateTime kNow = DateTime::FromCivil(2026, 3, 10, 12, 0, 0, DateTimeKind::Local);

// Puts the version between three opening and two closing brackets, the form the store version
// search accepts: 1.3.0 becomes [[["1.3.0"]].
std::string Page(const std::string& version) {
    return "<html><script>AF_init({data:[[[\"" + version + "\"]],null,[2]]})</script></html>";
}

class InAppUpdateCheckerTest : public HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        // The folder member is constructed before SetUp runs, so the preferences are reloaded with
        // it in place.
        loom::Preferences::Reload();
        NativeBridge::SetCurrent(bridge);
        Http::SetInternetReachabilitySource(flag);
        PlayerAnswerWait::ResetForTesting();
        // The settings are copied whole, because tests change the host again and TearDown assigns
        // all of them back.
        savedHost = InAppUpdateChecker::CurrentSettings();
        InAppUpdateChecker::CurrentSettings().storeHost = server.BaseUrl();
        InAppUpdateChecker::SetNowForTesting([] { return kNow; });
        savedVersion = loom::Os::ApplicationVersion();
        // Every comparison in these tests starts from an installed version of 1.2.0.
        loom::Os::SetApplicationInfo(loom::Os::ProductName(), "1.2.0");
        // Records the last argument, which is the address to open, and reports success, so no
        // browser starts.
        loom::Os::SetProcessLauncherForTests([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        // The checker goes first, while the bridge, the clock and the settings it works with are
        // still in place. The base TearDown, which unsets the clock, comes last for the same
        // reason.
        checker.reset();
        loom::Os::SetProcessLauncherForTests({});
        loom::Os::SetApplicationInfo(loom::Os::ProductName(), savedVersion);
        InAppUpdateChecker::SetNowForTesting({});
        InAppUpdateChecker::CurrentSettings() = savedHost;
        PlayerAnswerWait::ResetForTesting();
        Http::SetInternetReachabilitySource(nullptr);
        NativeBridge::SetCurrent(nullptr);
        HttpFixture::TearDown();
    }

    // Starts a check with these rules; the answer lands in `answer`.
    void Start(const std::string& forced, bool soft) {
        auto data = std::make_shared<InAppUpdateAbTestData>();
        data->SetForcedUpdateVersion(forced);
        data->SetIsSoftUpdateEnabled(soft);
        checker = std::make_shared<InAppUpdateChecker>(data);
        // Cleared before the check begins, because the callback can run inside CheckForUpdates, as
        // it does when offline.
        answer.reset();
        checker->CheckForUpdates([this](bool ok) { answer = ok; });
    }
    // Lets the request's 250 ms looks pass until the check answered or showed its popup.
    void Settle() {
        // Only popups beyond popupsBefore count, so one left by an earlier case does not end this
        // wait.
        auto settled = [&] { return answer.has_value() || bridge->Popups().size() > popupsBefore; };
        // Sixty looks of 250 ms are 15 seconds on the manual clock, the time after which a stalled
        // request is given up.
        for (int look = 0; look < 60 && !settled(); ++look) {
            loom::testing::PumpUntil([&] { return settled() || clock.Pending() > 0; });
            clock.AdvanceMilliseconds(InAppUpdateChecker::kStoreRequestPollMs);
            // The look just released may need the main thread queue to finish its work, so it gets
            // a short real time before the next step.
            loom::testing::PumpUntil(settled, std::chrono::milliseconds(20));
        }
        popupsBefore = bridge->Popups().size();
    }

    loom::ScopedDataFolder folder;
    std::shared_ptr<DesktopNativeBridge> bridge = std::make_shared<DesktopNativeBridge>();
    std::shared_ptr<ReachabilityFlag> flag = std::make_shared<ReachabilityFlag>();
    std::shared_ptr<InAppUpdateChecker> checker;
    std::optional<bool> answer;
    // The number of popups already seen by an earlier Settle.
    std::size_t popupsBefore = 0;
    std::vector<std::string> opened;
    InAppUpdateChecker::Settings savedHost;
    std::string savedVersion;
};

// Each case ends in exactly one of two ways: an answer of true, or a popup with no answer yet.
// With 1.2.0 installed, a forced 1.3.0 needs a store page that offers at least 1.3.0; with the
// store at 1.2.5 it falls through to the soft rules, which show a popup only if they are enabled.
TEST_F(InAppUpdateCheckerTest, DecidesFromTheStorePageAndTheRules) {
    struct Case {
        std::string page;
        std::string forced;
        bool soft;
        bool popup;
        bool forcedPopup;
    };
    const Case cases[] = {
        {Page("1.3.0"), "1.3.0", false, true, true},     // app < forced <= store
        {Page("1.2.5"), "1.3.0", false, false, false},   // the store has no 1.3.0 yet
        {Page("1.2.5"), "1.3.0", true, true, false},     // soft rules then apply
        {Page("1.2.0"), "", true, false, false},         // the store is not newer
        {Page("2.10.300"), "", true, true, false},       // three digits a component
        {Page("2.10.3000"), "", true, false, false},     // four: no store version
        {Page("1.3.0"), "not-a-version", false, false, false},
        {"no version in here", "1.3.0", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + " forced " + c.forced);
        // A soft popup stores its date. As the time is fixed at kNow, a date left by one case
        // would put the next soft case inside the seven days.
        CustomPlayerPrefs::DeleteKey(InAppUpdateChecker::LastSoftUpdateDateKey);
        server.Respond(InAppUpdateChecker::AppDetailsPath, 200, c.page);
        Start(c.forced, c.soft);
        Settle();
        EXPECT_EQ(answer.has_value(), !c.popup);
        if (!c.popup) {
            EXPECT_TRUE(*answer);
            continue;
        }
        EXPECT_TRUE(PlayerAnswerWait::IsWaiting());
        EXPECT_TRUE(checker->IsAwaitingPlayer());
        EXPECT_EQ(checker->IsForcedUpdate(), c.forcedPopup);
        ASSERT_FALSE(bridge->Popups().empty());
        const NativePopup popup = bridge->Popups().back();
        EXPECT_EQ(popup.title, "Update your app");
        EXPECT_EQ(popup.message, "Please update your app to enjoy latest features!");
        EXPECT_FALSE(popup.isCancelable);
        EXPECT_EQ(popup.labels[0], std::optional<std::string>("Update now"));
        // The third label is the way out of a soft update. A forced one leaves it empty, so only
        // "Update now" remains.
        EXPECT_EQ(popup.labels[2], c.forcedPopup ? std::nullopt : std::optional<std::string>("Remind later"));
        // Destroying a checker that still awaits the player must also end the shared wait, or the
        // start-up would stay held.
        checker.reset();
        EXPECT_FALSE(PlayerAnswerWait::IsWaiting());
    }
    // The fetched page carries a language parameter, which the page opened for the player does not
    // have.
    EXPECT_EQ(server.Requests().back().target, "/store/apps/details?id=com.tavolin.wordpuzzle&hl=en");
}

TEST_F(InAppUpdateCheckerTest, AForcedUpdateNeverAnswersAndUpdateNowOpensTheStoreAndShowsThePopupAgain) {
    server.Respond(InAppUpdateChecker::AppDetailsPath, 200, Page("1.3.0"));
    Start("1.3.0", false);
    Settle();
    ASSERT_EQ(bridge->Popups().size(), 1u);
    // Proxies and labels share their index. The call opens the store and shows the second popup
    // before it returns, so nothing is pumped here.
    bridge->Popups()[0].proxies[0]();  // "Update now"
    EXPECT_EQ(opened, std::vector<std::string>{server.BaseUrl() + "/store/apps/details?id=com.tavolin.wordpuzzle"});
    ASSERT_EQ(bridge->Popups().size(), 2u);
    EXPECT_FALSE(bridge->Popups()[1].labels[2].has_value());
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(PlayerAnswerWait::IsWaiting());
    // Only a soft update stores the date, so a forced one does not start the cooldown.
    EXPECT_FALSE(CustomPlayerPrefs::HasKey(InAppUpdateChecker::LastSoftUpdateDateKey));
}

// The cooldown counts full days: after 6 days 23 hours (167 hours) the check answers true without
// a popup, and at exactly 168 hours the popup is back.
TEST_F(InAppUpdateCheckerTest, ASoftUpdateWaitsSevenWholeDaysAndRemindLaterLetsTheStartUpGoOn) {
    server.Respond(InAppUpdateChecker::AppDetailsPath, 200, Page("1.3.0"));
    const std::int64_t hour = DateTime::TicksPerSecond * 3600;
    for (std::int64_t ago : {6 * 24 * hour + 23 * hour, 7 * 24 * hour}) {
        SCOPED_TRACE(ago / hour);
        CustomPlayerPrefs::SetDateTime(InAppUpdateChecker::LastSoftUpdateDateKey,
                                       DateTime(kNow.ticks - ago, DateTimeKind::Local));
        Start("", true);
        Settle();
        if (ago < 7 * 24 * hour) {
            EXPECT_EQ(answer, std::optional<bool>(true));
            continue;
        }
        ASSERT_FALSE(answer.has_value());
        // The date is stored when the popup is shown, before the player has pressed anything.
        EXPECT_EQ(CustomPlayerPrefs::GetDateTime(InAppUpdateChecker::LastSoftUpdateDateKey).ticks, kNow.ticks);
        EXPECT_TRUE(PlayerAnswerWait::IsWaiting());
        bridge->Popups().back().proxies[2]();  // "Remind later"
        EXPECT_EQ(answer, std::optional<bool>(true));
        EXPECT_FALSE(PlayerAnswerWait::IsWaiting());
        EXPECT_FALSE(checker->IsAwaitingPlayer());
    }
}

// The answers are read straight after Start, with no pumping: these checks finish inside the call
// and never reach the server.
TEST_F(InAppUpdateCheckerTest, NoRequestOfflineOrWithoutAStoreHost) {
    server.Respond(InAppUpdateChecker::AppDetailsPath, 200, Page("1.3.0"));
    flag->up = false;
    Start("1.3.0", true);
    EXPECT_EQ(answer, std::optional<bool>(true));
    flag->up = true;
    for (const std::string host : {"", "http://example.invalid"}) {
        InAppUpdateChecker::CurrentSettings().storeHost = host;
        Start("1.3.0", true);
        EXPECT_EQ(answer, std::optional<bool>(true)) << host;
    }
    EXPECT_EQ(server.Requests().size(), 0u);
    EXPECT_TRUE(bridge->Popups().empty());
}

TEST_F(InAppUpdateCheckerTest, AStalledStorePageAnswersTrueAtFifteenSeconds) {
    server.Stall(InAppUpdateChecker::AppDetailsPath);
    Start("1.3.0", true);
    // The request has to be on its way before the clock moves, so that all sixty steps count
    // against it.
    ASSERT_TRUE(server.WaitForCount(InAppUpdateChecker::AppDetailsPath, 1));
    // 59 steps of 250 ms make 14750 ms, still without an answer; the step after the loop reaches
    // 15000. Draining between steps lets the poll set up its next wait.
    for (int step = 0; step < 59; ++step) {
        clock.AdvanceMilliseconds(InAppUpdateChecker::kStoreRequestPollMs);
        loom::MainThreadQueue::Shared().Drain();
    }
    EXPECT_FALSE(answer.has_value());
    clock.AdvanceMilliseconds(InAppUpdateChecker::kStoreRequestPollMs);
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_TRUE(bridge->Popups().empty());
}

TEST_F(InAppUpdateCheckerTest, TheShippedTargetNamesTheGameAndFollowsTheApplicationVersion) {
    EXPECT_EQ(TargetSettings::ApplicationIdentifier(), "com.tavolin.wordpuzzle");
    // SetUp has changed the application version, so a version name fixed in the settings would not
    // match.
    EXPECT_EQ(TargetSettings::VersionName(), loom::Os::ApplicationVersion());
}

}  // namespace
