/*
 * Runs the country lookup against a local HTTP server and checks two separate results: the yes or
 * no given to the callback, and the code left in the statistics. Settings and reachability are
 * process-wide, so the fixture replaces them for each test and puts them back. The callback
 * arrives through the main thread, which the tests pump while they wait. The timeout is tested on
 * a clock moved by hand, and the last test covers how launch settings are put together.
 */
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/state/StatisticsManager.h"
#include "engine/prefs/Preferences.h"
#include "platform/http/TaskExtensions.h"
#include "platform/utilities/GeoService.h"
#include "tests/platform/http/HttpTestFixture.h"

namespace {

using Modules::Utilities::GeoService;

class GeoServiceTest : public HttpFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the server's address is needed for the settings,
        // and it is torn down last.
        HttpFixture::SetUp();
        loom::Preferences::Reload();
        Http::SetInternetReachabilitySource(flag);
        saved = GeoService::CurrentSettings();
        GeoService::CurrentSettings() = {server.BaseUrl() + "/api", "dummy-credential"};
    }
    void TearDown() override {
        GeoService::CurrentSettings() = saved;
        Http::SetInternetReachabilitySource(nullptr);
        HttpFixture::TearDown();
    }
    // The lookup's answer, or none when it never answered.
    std::optional<bool> Lookup() {
        // Shared with the callback, so an answer that comes after the pump has given up still
        // writes to live memory.
        auto answer = std::make_shared<std::optional<bool>>();
        // The GeoService is a temporary, gone before the pump starts, so the lookup has to finish
        // without it.
        GeoService().Initialize(statistics, [answer](bool ok) { *answer = ok; });
        loom::testing::PumpUntil([&] { return answer->has_value(); });
        return *answer;
    }

    loom::ScopedDataFolder folder;
    std::shared_ptr<ReachabilityFlag> flag = std::make_shared<ReachabilityFlag>();
    std::shared_ptr<Modules::General::StatisticsManager> statistics = std::make_shared<Modules::General::StatisticsManager>();
    GeoService::Settings saved;
};

TEST_F(GeoServiceTest, RepliesAnswerAndStoreOnlyATwoLetterCode) {
    struct Case {
        int status;
        std::string body;
        bool answer;
        std::string stored;
    };
    // A 200 reply answers true even when it holds no usable code; the error statuses answer false.
    // "U1" fails for its digit and "USA" for its length, while "de" is stored in the case it came
    // in. A status of 1 counts like "SUCCESS".
    const Case cases[] = {
        {200, R"({"status":"SUCCESS","place":{"address":{"country_code":"US"}}})", true, "US"},
        {200, R"({"status":1,"place":{"address":{"country_code":"de"}}})", true, "de"},
        {200, R"({"status":"NOT_FOUND"})", true, ""},
        {200, R"({"status":"SUCCESS","place":{"address":{"country_code":"U1"}}})", true, ""},
        {200, R"({"status":"SUCCESS","place":{"address":{"country_code":"USA"}}})", true, ""},
        {200, R"({"status":"SUCCESS","place":{}})", true, ""},
        {200, R"({"status":"ODD"})", true, ""},
        {200, "not json", true, ""},
        {500, "no", false, ""},
        {401, "no", false, ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since a stored code would answer the lookup without a request.
        statistics->SetCountryCode("");
        server.Respond("/api/geo", c.status, c.body);
        EXPECT_EQ(Lookup(), std::optional<bool>(c.answer)) << c.body;
        EXPECT_EQ(statistics->CountryCode(), c.stored) << c.body;
    }
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Header("Authorization"), "Basic dummy-credential");
    EXPECT_EQ(requests.back().target, "/api/geo");
    // The credential is sent in the header but must not show up in the log, even after the failed
    // replies.
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "dummy-credential"), 0u);
    EXPECT_EQ(log.Count(loom::LogLevel::Info, "dummy-credential"), 0u);
}

TEST_F(GeoServiceTest, NoRequestWithAStoredCodeOfflineOrWithoutSettings) {
    // The server stands ready with a valid reply, so a request count of 0 shows that the lookups
    // stopped before reaching it.
    server.Respond("/api/geo", 200, R"({"status":"SUCCESS","place":{"address":{"country_code":"FR"}}})");
    // A known code answers true at once; the other cases have none and answer false.
    statistics->SetCountryCode("IT");
    EXPECT_EQ(Lookup(), std::optional<bool>(true));
    statistics->SetCountryCode("");
    flag->up = false;
    EXPECT_EQ(Lookup(), std::optional<bool>(false));
    flag->up = true;
    GeoService::CurrentSettings().credential.clear();
    EXPECT_EQ(Lookup(), std::optional<bool>(false));
    // Both fields are filled this time, yet the answer is still false and no code is stored.
    GeoService::CurrentSettings() = {"http://example.invalid/api", "dummy"};
    EXPECT_EQ(Lookup(), std::optional<bool>(false));
    EXPECT_EQ(server.Requests().size(), 0u);
    EXPECT_EQ(statistics->CountryCode(), "");
}

TEST_F(GeoServiceTest, AStalledLookupEndsFalseAtTenSeconds) {
    server.Stall("/api/geo");
    auto answer = std::make_shared<std::optional<bool>>();
    GeoService().Initialize(statistics, [answer](bool ok) { *answer = ok; });
    // Waits for the timer as well as the request: moving the clock before the timer exists would
    // not count towards it.
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return server.Count("/api/geo") == 1 && clock.Pending() > 0; }));
    clock.AdvanceMilliseconds(9999);
    // Runs what is queued for the main thread, so an answer given too early, at 9999 ms, would be
    // seen here.
    loom::MainThreadQueue::Shared().Drain();
    EXPECT_FALSE(answer->has_value());
    clock.AdvanceMilliseconds(1);
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return answer->has_value(); }));
    EXPECT_FALSE(**answer);
}

// The settings of a launch: the data folder's file, the environment over it, the launch option over both.
TEST_F(GeoServiceTest, LaunchSettingsComeFromTheFileTheEnvironmentAndTheOption) {
    const auto file = folder.Path() / GeoService::SettingsFileName;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ForLaunch reads it.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };
    ::unsetenv("TAVOLIN_GEO_ENDPOINT");
    ::unsetenv("TAVOLIN_GEO_CREDENTIAL");

    GeoService::Settings settings = GeoService::Settings::ForLaunch(folder.Path(), "");
    EXPECT_EQ(settings.endpoint, "");
    EXPECT_EQ(settings.credential, "");

    write(R"({"endpoint": "http://127.0.0.1:1/api", "credential": "c2VjcmV0"})");
    // The option replaces the endpoint alone; the credential still comes from the file.
    settings = GeoService::Settings::ForLaunch(folder.Path(), "http://127.0.0.1:2/api");
    EXPECT_EQ(settings.endpoint, "http://127.0.0.1:2/api");
    EXPECT_EQ(settings.credential, "c2VjcmV0");

    ::setenv("TAVOLIN_GEO_CREDENTIAL", "ZW52", 1);
    // An empty option counts as not given, so the endpoint falls back to the file while the
    // environment supplies the credential.
    settings = GeoService::Settings::ForLaunch(folder.Path(), "");
    ::unsetenv("TAVOLIN_GEO_CREDENTIAL");
    EXPECT_EQ(settings.endpoint, "http://127.0.0.1:1/api");
    EXPECT_EQ(settings.credential, "ZW52");

    // An unreadable file counts as none, and its content is not logged.
    write(R"({"credential": "c2VjcmV0", )");
    // The text breaks off after the comma, and the credential in its readable part is not used
    // either.
    settings = GeoService::Settings::ForLaunch(folder.Path(), "");
    EXPECT_EQ(settings.credential, "");
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "geo settings file"), 1u);
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "c2VjcmV0"), 0u);
}

}  // namespace
