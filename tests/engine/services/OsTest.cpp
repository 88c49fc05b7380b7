/*
 * Exercises the operating-system layer through its static functions: opening URLs, locale and
 * device queries, notifications, the share outbox and haptics. Much of that state is process-wide,
 * so tests install a fake launcher, answer or capture function, look at the result, and put the
 * earlier setting back. Anything kept on disk goes into a scratch data folder. The notification
 * tests write or change the stored record, call Reload to forget what is in memory, and query
 * again, so that the answer comes from the file. Permission answers arrive through the main-thread
 * queue and need a Drain before they can be seen.
 */
#include "engine/os/Os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Notifications.h"
#include "engine/os/Paths.h"
#include "engine/os/Share.h"
#include "engine/runtime/MainThreadQueue.h"

namespace fs = std::filesystem;
using loom::LogLevel;
using loom::Os;

namespace {

TEST(Os, UrlOpenerStartsTheHandlerDirectlyForWhitelistedSchemesOnly) {
    std::vector<std::vector<std::string>> launched;
    Os::SetProcessLauncherForTests([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    const std::string accepted[] = {
        "https://example.org/page?a=1&b=2",
        "HTTP://Example.org",
        "mailto:support@example.org?subject=Hello%20there",
        "https://example.org/$(touch /tmp/x);`id`|cat '\"",
        "https://example.org/with space",
    };
    for (const auto& url : accepted) {
        launched.clear();
        EXPECT_TRUE(Os::OpenUrl(url)) << url;
        ASSERT_EQ(launched.size(), 1u) << url;
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    }

    // The last accepted URL left one entry behind, which would spoil the emptiness check below.
    launched.clear();
    loom::LogCapture capture;
    // An allowed scheme is not enough: "https:" and "https:/x" lack the double slash and "mailto:"
    // has no recipient. A line break or a leading dash also rules a URL out. Each refusal logs one
    // warning, hence the count equal to the array size.
    const std::string refused[] = {
        "javascript:alert(1)", "file:///etc/passwd", "ftp://example.org", "", "https:", "https:/x",
        "mailto:", "-https://example.org", "https://example.org/\nrm -rf ~", "sh -c 'xdg-open https://x'",
        "market://details?id=x",
    };
    for (const auto& url : refused) EXPECT_FALSE(Os::OpenUrl(url)) << url;
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "refused"), std::size(refused));
    // The launcher holds a reference to the local vector, so it must be removed before that vector
    // is destroyed.
    Os::SetProcessLauncherForTests({});
}

TEST(Os, SystemLanguageFromLocaleVariables) {
    // Only the language part counts. Region, encoding and modifier are dropped, and both
    // underscore and hyphen end the language: "nl_BE@euro" gives Dutch and "pt-BR" gives
    // Portuguese. An unlisted or empty locale gives "Unknown" rather than a failure.
    const std::pair<const char*, const char*> locales[] = {
        {"ru_RU.UTF-8", "Russian"}, {"pt-BR", "Portuguese"}, {"sv", "Swedish"},  {"tr_TR", "Turkish"},
        {"nl_BE@euro", "Dutch"},    {"de_AT.UTF-8", "German"}, {"en_GB", "English"}, {"fr", "French"},
        {"es_MX", "Spanish"},       {"it_IT", "Italian"},   {"xx_YY", "Unknown"}, {"", "Unknown"},
    };
    for (const auto& [locale, name] : locales) EXPECT_EQ(Os::LanguageNameForLocale(locale), name) << locale;

    // All four variables are cleared first, or the settings of the machine running the test would
    // decide the result.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Os::SystemLanguage(), "German");
    setenv("LC_ALL", "C.UTF-8", 1);  // C names no language: the next variable decides
    EXPECT_EQ(Os::SystemLanguage(), "German");
    // LANGUAGE may hold a colon-separated list. Its first entry, "tr", wins here over LC_ALL and
    // LANG, which are both still set.
    setenv("LANGUAGE", "tr:en", 1);
    EXPECT_EQ(Os::SystemLanguage(), "Turkish");
}

TEST(Os, DeviceIdentifierIsStableHexAndFlagsAreOverridable) {
    loom::ScopedDataFolder data;
    const std::string id = Os::DeviceUniqueIdentifier();
    // regex_match has to cover the whole string, so this demands exactly 32 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(Os::DeviceUniqueIdentifier(), id);
    // Where the machine id can be read, the identifier must not be that id or a piece of it.
    // Without the file the check is skipped.
    if (auto machine = loom::Files::Read("/etc/machine-id")) {
        EXPECT_EQ(machine->find(id), std::string::npos);
    }

    EXPECT_EQ(Os::Reachability(), loom::NetworkReachability::ViaLocalAreaNetwork);
    Os::SetReachability(loom::NetworkReachability::NotReachable);
    EXPECT_EQ(Os::Reachability(), loom::NetworkReachability::NotReachable);
    // Reachability is process-wide, so the initial value is put back for later tests. The
    // analytics switch below is treated the same way.
    Os::SetReachability(loom::NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(Os::RequestAdvertisingIdentifier([](const std::string&, bool, const std::string&) {}));

    Os::SetCrashReportMetadata("user_segment", "a");
    // Setting a key a second time replaces its value, so "b" is what remains.
    Os::SetCrashReportMetadata("user_segment", "b");
    EXPECT_EQ(Os::CrashReportMetadata().at("user_segment"), "b");
    EXPECT_TRUE(Os::UsageAnalyticsEnabled());
    Os::SetUsageAnalyticsEnabled(false);
    EXPECT_FALSE(Os::UsageAnalyticsEnabled());
    Os::SetUsageAnalyticsEnabled(true);
}

// Gives each notification test an empty data folder, a permission answer of Allowed and an empty
// main-thread queue. The folder member is built before SetUp and destroyed after TearDown, so both
// Reload calls run while the scratch folder is in use. Clearing the queue keeps callbacks of an
// earlier test from running in a later Drain.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Notifications::Reload();
        loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
        loom::MainThreadQueue::Shared().Clear();
    }
    void TearDown() override { loom::Notifications::Reload(); }
    loom::ScopedDataFolder data_;
};

// Ids count up from 1, and 0 means the notification was not scheduled because its channel is
// unknown. The refused call uses up no id: after 1, 2 and the refusal, the next one is 3. That
// holds even after CancelAll and Reload, so the counter is stored and cancelled ids are not handed
// out again.
TEST_F(NotificationsTest, ChannelsAndScheduleAreKeptInTheDataFolder) {
    using namespace std::chrono;
    loom::Notifications::RegisterChannel({"DefaultChannelTavolin", "Default Channel", "Generic notifications"});
    const auto fire = system_clock::time_point(seconds(1900000000));
    loom::LogCapture capture;
    EXPECT_EQ(loom::Notifications::Schedule("DefaultChannelTavolin", "Tavolin", "Come back!", fire), 1);
    EXPECT_EQ(loom::Notifications::Schedule("DefaultChannelTavolin", "Tavolin", "Daily", fire + hours(1)), 2);
    EXPECT_EQ(loom::Notifications::Schedule("nope", "Tavolin", "lost", fire), 0);
    EXPECT_EQ(capture.Count(LogLevel::Info, "Come back!"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "nope"), 1u);

    loom::Notifications::Reload();
    auto scheduled = loom::Notifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].text, "Come back!");
    EXPECT_EQ(scheduled[0].fireTime, fire);
    EXPECT_EQ(scheduled[1].channelId, "DefaultChannelTavolin");
    ASSERT_EQ(loom::Notifications::Channels().size(), 1u);
    // No importance was given at registration, so this checks that the default survives being
    // stored.
    EXPECT_EQ(loom::Notifications::Channels()[0].importance, loom::NotificationImportance::Default);

    loom::Notifications::CancelAll();
    loom::Notifications::Reload();
    EXPECT_TRUE(loom::Notifications::Scheduled().empty());
    EXPECT_EQ(loom::Notifications::Schedule("DefaultChannelTavolin", "Tavolin", "again", fire), 3);

    // The record breaks off in the middle of an entry. The temporary stream closes at the end of
    // the statement, so the text is on disk before Reload.
    std::ofstream(data_.Path() / "notifications.json", std::ios::trunc) << "{\"scheduled\": [{\"id\": ";
    loom::Notifications::Reload();
    // The capture can start after Reload because the file is read at the next query, not by Reload
    // itself.
    loom::LogCapture damaged;
    EXPECT_TRUE(loom::Notifications::Scheduled().empty());
    EXPECT_EQ(damaged.Count(LogLevel::Error), 1u);
}

TEST_F(NotificationsTest, ChangesThatChangeNothingAreNotWrittenAgain) {
    const std::filesystem::path file = data_.Path() / "notifications.json";
    // Each write replaces the file by a rename: a new inode tells a write from none.
    auto inode = [&file] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const loom::NotificationChannel channel{"DefaultChannelTavolin", "Default Channel", "Generic notifications"};
    loom::Notifications::CancelAll();  // no file yet: written
    ASSERT_NE(inode(), ino_t{0});
    loom::Notifications::RegisterChannel(channel);
    const ino_t registered = inode();
    loom::Notifications::RegisterChannel(channel);
    // Nothing is scheduled, so there is nothing to cancel and the file stays as it is.
    loom::Notifications::CancelAll();
    EXPECT_EQ(inode(), registered);
    loom::Notifications::Reload();  // read back from the file: still the same
    loom::Notifications::CancelAll();
    EXPECT_EQ(inode(), registered);

    loom::NotificationChannel renamed = channel;
    renamed.name = "Reminders";
    // The same id with a new name is a real change and must be written. It replaces the channel
    // instead of adding one, as the count of 1 at the end shows.
    loom::Notifications::RegisterChannel(renamed);
    EXPECT_NE(inode(), registered);
    const ino_t changed = inode();
    loom::Notifications::Schedule(channel.id, "Tavolin", "Come back!", std::chrono::system_clock::time_point(std::chrono::seconds(1900000000)));
    EXPECT_NE(inode(), changed);
    loom::Notifications::CancelAll();
    loom::Notifications::Reload();
    EXPECT_TRUE(loom::Notifications::Scheduled().empty());
    ASSERT_EQ(loom::Notifications::Channels().size(), 1u);
    EXPECT_EQ(loom::Notifications::Channels()[0].name, "Reminders");
}

// A number that doesn't fit makes the whole record unreadable: the schedule reads as empty and one
// error is logged. The value 2147483647 is refused as an id because the id after it would overflow
// a 32-bit int. With nanosecond clock ticks, 92254775807 seconds would need about 9.2e19 ticks,
// while 64 signed bits end near 9.2e18.
TEST_F(NotificationsTest, NumbersOutOfRangeMakeTheRecordUnreadableNotUndefined) {
    const std::string ok = R"({"channels":[{"id":"c"}],"scheduled":[{"id":5,"channel":"c","fireTime":1900000000}]})";
    const char* bad[] = {
        R"({"nextId":4e19})",
        R"({"nextId":2147483647})",
        R"({"nextId":-5})",
        R"({"nextId":18446744073709551615})",
        R"({"permission":99})",
        R"({"channels":[{"id":"c","importance":1e300}]})",
        R"({"scheduled":[{"id":2147483647,"channel":"c","fireTime":0}]})",
        R"({"scheduled":[{"id":1.5,"channel":"c","fireTime":0}]})",
        R"({"scheduled":[{"id":1,"channel":"c","fireTime":9223372036854775807}]})",
        R"({"scheduled":[{"id":1,"channel":"c","fireTime":92254775807}]})",  // in range as seconds, not as clock ticks
        R"({"scheduled":[{"id":1,"channel":"c","fireTime":-9223372036854775808}]})",
        R"({"scheduled":[{"id":1,"channel":"c","fireTime":"soon"}]})",
        R"({"scheduled":7})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::ofstream(data_.Path() / "notifications.json", std::ios::trunc) << text;
        loom::Notifications::Reload();
        loom::LogCapture capture;
        EXPECT_TRUE(loom::Notifications::Scheduled().empty());
        EXPECT_EQ(capture.Count(LogLevel::Error, "unreadable"), 1u);
    }
    std::ofstream(data_.Path() / "notifications.json", std::ios::trunc) << ok;
    loom::Notifications::Reload();
    ASSERT_EQ(loom::Notifications::Scheduled().size(), 1u);
    // The valid record has no nextId, so numbering goes on from the highest stored id: 5 is taken
    // and 6 comes next.
    EXPECT_EQ(loom::Notifications::Schedule("c", "t", "x", std::chrono::system_clock::time_point{}), 6);
}

// A request stays pending until the queue is drained, even though the answer is already set. A
// plain denial lets a later request ask again. Allowed and DeniedDontAskAgain are final, so a
// second request has its answer at once.
TEST_F(NotificationsTest, PermissionRequestAnswersOnTheNextFrame) {
    using P = loom::NotificationPermission;
    struct Case {
        P answer;
        P afterFirst;
        bool secondAsksAgain;
    };
    const Case cases[] = {
        {P::Allowed, P::Allowed, false},
        {P::Denied, P::Denied, true},
        {P::DeniedDontAskAgain, P::DeniedDontAskAgain, false},
    };
    for (const auto& c : cases) {
        // Removing the record and reloading brings the permission back to NotRequested, so each
        // case starts as a fresh install would.
        fs::remove(data_.Path() / "notifications.json");
        loom::Notifications::Reload();
        loom::Notifications::SetDesktopAnswer(c.answer);
        EXPECT_EQ(loom::Notifications::Permission(), P::NotRequested);
        auto request = loom::Notifications::RequestPermission();
        EXPECT_EQ(request->State(), P::RequestPending);
        loom::MainThreadQueue::Shared().Drain();
        EXPECT_EQ(request->State(), c.afterFirst);
        // After this the permission can only come from the file, which proves that the answer was
        // stored.
        loom::Notifications::Reload();
        EXPECT_EQ(loom::Notifications::Permission(), c.afterFirst);
        auto second = loom::Notifications::RequestPermission();
        EXPECT_EQ(second->State() == P::RequestPending, c.secondAsksAgain);
        // Settles a second request that is still pending, so its callback doesn't run during the
        // next case.
        loom::MainThreadQueue::Shared().Drain();
    }
}

// Shares are numbered files in the outbox. The JSON holds the text, the title and the name of an
// image copied next to it, or an empty name if there is none. Failed shares use up no number:
// after two good ones and two failures, the screenshot becomes share-3.
TEST(Share, WritesWhatWouldBeSharedIntoTheOutbox) {
    loom::ScopedDataFolder data;
    const fs::path picture = data.Path() / "icon.jpg";
    std::ofstream(picture, std::ios::binary) << "JPEGDATA";

    EXPECT_TRUE(loom::Share::ShareText("Play with me", picture, "Select App To Share With"));
    EXPECT_TRUE(loom::Share::ShareText("Just text", std::nullopt, "Select App To Share With"));
    const fs::path outbox = loom::Share::OutboxFolder();
    auto first = nlohmann::json::parse(loom::Files::Read(outbox / "share-1.json").value());
    EXPECT_EQ(first["text"], "Play with me");
    EXPECT_EQ(first["title"], "Select App To Share With");
    EXPECT_EQ(loom::Files::Read(outbox / first["image"].get<std::string>()), "JPEGDATA");
    EXPECT_EQ(nlohmann::json::parse(loom::Files::Read(outbox / "share-2.json").value())["image"], "");

    loom::LogCapture capture;
    EXPECT_FALSE(loom::Share::ShareText("x", data.Path() / "missing.jpg", "t"));
    EXPECT_FALSE(loom::Share::ShareScreenshot("no capture set", "t"));
    EXPECT_FALSE(fs::exists(outbox / "share-3.json"));

    // The capture function is given the path to write the picture to and reports success by its
    // result.
    loom::Share::SetScreenshotCapture([](const fs::path& png) {
        std::ofstream(png, std::ios::binary) << "PNG";
        return true;
    });
    EXPECT_TRUE(loom::Share::ShareScreenshot("Help me", "t"));
    auto shot = nlohmann::json::parse(loom::Files::Read(outbox / "share-3.json").value());
    EXPECT_EQ(shot["image"], "share-3.png");
    EXPECT_EQ(loom::Files::Read(outbox / "share-3.png"), "PNG");
    // The capture function is shared by the whole process, so it is removed for later tests.
    loom::Share::SetScreenshotCapture({});
}

TEST(Os, HapticIsADebugLogLine) {
    // The debug flag is process-wide; it is saved here and put back at the end.
    const bool saved = loom::Log::IsDebugBuild();
    loom::Log::SetDebugBuild(true);
    loom::LogCapture capture;
    Os::Haptic(loom::HapticStrength::Medium);
    EXPECT_EQ(capture.Count(LogLevel::Debug, "Haptic: medium"), 1u);
    loom::Log::SetDebugBuild(saved);
}

}  // namespace
