/*
 * Tests how the sampling service decides for each module whether its listed events are blocked,
 * and how that decision is stored and kept. A fake A/B service supplies the percent and event list
 * of each module and the group name, scripted draws make the outcome predictable, and a recording
 * logger shows what was sent. StartOne() builds a new service on the same data state, so a later
 * one in a test sees what an earlier one saved. SetUp() removes the stored key, so a test begins
 * without a decision.
 */
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/abtest/AbTestManifest.h"
#include "analytics/abtest/SamplingService.h"
#include "core/state/DataStateService.h"
#include "core/system/Exceptions.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/analytics/abtest/ScriptedDraws.h"

namespace sampling_test {

namespace Abs = Modules::General::Abstraction;
using Modules::AbTest::SamplingService;
using Modules::General::DataStateService;
using nlohmann::json;

class RecordingLogger : public Abs::IEventLogger {
public:
    // Holds one string for each event in the order sent; an empty vector means that nothing was
    // sent.
    std::vector<std::string> events;
    void SendEvent(const std::string& name, const Abs::EventParameters& parameters) override {
        std::string line = name;
        if (!parameters.empty()) line.append(" ").append(analytics_test::Text(parameters));
        events.push_back(std::move(line));
    }
};

// Answers one sampling object (or none: the class was never registered) and a group name.
class FakeAbTestService : public Abs::IAbTestService {
public:
    std::shared_ptr<Abs::ModulesSamplingAbTestData> sampling = std::make_shared<Abs::ModulesSamplingAbTestData>();
    std::string group = "A";

    bool IsReady() const override { return true; }
    TestsDataMap TestsData() const override { return {}; }
    void SetTestsData(TestsDataMap) override {}
    bool ShouldUseTestUrl() const override { return false; }
    void SetShouldUseTestUrl(bool) override {}
    std::shared_ptr<Abs::IAbTestManifestModel> RemoteManifestModel() const override { return nullptr; }
    std::string GetDefaultGroupName() override { return "hardcoded"; }
    std::string CurrentGroupName() const override { return group; }
    // Answers the same object whatever type is asked for. When there is none it throws, which
    // Start() has to turn into a false result.
    std::shared_ptr<Abs::IAbTestData> GetTestDataByType(const Modules::General::Type& type) override {
        if (!sampling) throw Modules::General::KeyNotFoundException("Test data of type '" + type.FullName() + "' does not exist in the collection.");
        return sampling;
    }
    std::shared_ptr<Abs::IAbTestServiceData> LoadServiceData() override { return nullptr; }
    void SetManifest(std::shared_ptr<Abs::IAbTestManifestModel>, const std::string&, const json&, const std::string&) override {}
    void ResetAbTestData() override {}
};

using analytics_test::ScriptedDraws;

class SamplingServiceTest : public ::testing::Test {
protected:
    void SetUp() override { DataStateService::Instance()->Remove(SamplingService::StorageKey); }

    // Sets up M1 alone and has to be called before the start that should see it. The percent is
    // the chance of being blocked, not of being let through.
    void OneModule(int percent, std::vector<std::string> events = {"level_start", "level_end"}) {
        abTest->sampling->SetSamplingTestDataPerModule({{"M1", Abs::SamplingAbTestData(percent, std::move(events))}});
    }
    // A failed start is reported as a test failure, but the service is still returned, so the
    // calling test goes on.
    std::unique_ptr<SamplingService> StartOne() {
        auto service = std::make_unique<SamplingService>();
        EXPECT_TRUE(service->Start(logger, abTest, DataStateService::Instance()));
        return service;
    }

    analytics_test::ScopedAnalyticsState state;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeAbTestService> abTest = std::make_shared<FakeAbTestService>();
};

TEST_F(SamplingServiceTest, OneStoredDecisionPerModuleDrawnAtTheFirstStart) {
    struct Case {
        int percent;
        std::deque<int> draws;
        bool blocking;
        std::vector<std::string> events;
    };
    // A module is blocked when its draw is below the percent: 94 is below 95 and blocks, 95 is
    // not, and with 0 percent even the lowest draw does not block. A module that is let through
    // sends analytics_join, while a blocked one sends nothing.
    const Case cases[] = {
        {95, {94}, true, {}},
        {95, {95}, false, {"analytics_join module_name=M1"}},
        {0, {0}, false, {"analytics_join module_name=M1"}},
    };
    for (const Case& c : cases) {
        DataStateService::Instance()->Remove(SamplingService::StorageKey);
        logger->events.clear();
        OneModule(c.percent);
        ScriptedDraws draws(c.draws);
        auto first = StartOne();
        EXPECT_EQ(first->IsBlockingEventsEnabledForModule("M1"), c.blocking) << c.percent;
        // Blocking covers just the listed events: level_end is on the list, while purchase is not
        // and passes whatever the decision.
        EXPECT_EQ(first->IsEventBlocked("M1", "level_end"), c.blocking);
        EXPECT_FALSE(first->IsEventBlocked("M1", "purchase"));
        EXPECT_EQ(logger->events, c.events);
        // A second start keeps the decision, whatever it would draw, and says nothing.
        logger->events.clear();
        // For the two cases with 95 percent this draw would turn the decision around: 99 would let
        // M1 through and 0 would block it.
        ScriptedDraws other({c.blocking ? 99 : 0});
        auto second = StartOne();
        EXPECT_EQ(second->IsBlockingEventsEnabledForModule("M1"), c.blocking);
        EXPECT_TRUE(logger->events.empty());
    }
    // No draws are scripted for this start, as M1 still has the decision stored by the last case.
    // A module that is not known counts as not blocked and has an empty list; it is not an error.
    auto service = StartOne();
    EXPECT_FALSE(service->IsBlockingEventsEnabledForModule("Unknown"));
    EXPECT_TRUE(service->FindBlockedEventsListForModule("Unknown").empty());
}

TEST_F(SamplingServiceTest, MigrationRedrawsOnlyTheFirstModuleHeldFalse) {
    // Both modules are stored as let through and the migration is still open, so either one could
    // be drawn again.
    const json stored = {{"IsEventSamplingMigrated", false},
                         {"DataPerModule",
                          {{"M1", {{"EventSamplingData", json::array()}, {"IsEventSamplingEnabled", false}}},
                           {"M2", {{"EventSamplingData", json::array()}, {"IsEventSamplingEnabled", false}}}}}};
    DataStateService::Instance()->Set<std::string>(SamplingService::StorageKey, stored.dump());
    abTest->sampling->SetIsSamplingMigrationAllowed(true);
    abTest->sampling->SetSamplingTestDataPerModule(
        {{"M1", Abs::SamplingAbTestData(95, {"e"})}, {"M2", Abs::SamplingAbTestData(95, {"e"})}});
    // Both draws are below 95, so M2 would be blocked as well if it were drawn again. That it
    // stays false shows that the migration stops after M1.
    ScriptedDraws draws({10, 10});
    auto service = StartOne();
    EXPECT_TRUE(service->IsBlockingEventsEnabledForModule("M1"));
    EXPECT_FALSE(service->IsBlockingEventsEnabledForModule("M2"));
    EXPECT_TRUE(service->Storage().IsEventSamplingMigrated);
    // The stored text is checked as well as the object in memory, since a later start reads its
    // decisions and the migration flag from there.
    const json saved = json::parse(DataStateService::Instance()->Get<std::string>(SamplingService::StorageKey, ""));
    EXPECT_TRUE(saved["IsEventSamplingMigrated"].get<bool>());
    EXPECT_TRUE(saved["DataPerModule"]["M1"]["IsEventSamplingEnabled"].get<bool>());
}

TEST_F(SamplingServiceTest, HardcodedGroupWritesTheRefreshedListsAndBadInputIsSafe) {
    // M1 already has a decision and an older event list, so this start has to refresh the list in
    // storage rather than join.
    const json stored = {{"IsEventSamplingMigrated", false},
                         {"DataPerModule", {{"M1", {{"EventSamplingData", {"old"}}, {"IsEventSamplingEnabled", true}}}}}};
    DataStateService::Instance()->Set<std::string>(SamplingService::StorageKey, stored.dump());
    OneModule(95, {"new"});
    abTest->group = "hardcoded";
    auto service = StartOne();
    const json saved = json::parse(DataStateService::Instance()->Get<std::string>(SamplingService::StorageKey, ""));
    EXPECT_EQ(saved["DataPerModule"]["M1"]["EventSamplingData"], json({"new"}));

    // Unreadable storage: a fresh draw.
    DataStateService::Instance()->Set<std::string>(SamplingService::StorageKey, "[[[");
    // The percent is still 95 from above, so a draw of 0 blocks M1. The group is still
    // "hardcoded", which does not prevent the draw.
    ScriptedDraws draws({0});
    EXPECT_TRUE(StartOne()->IsBlockingEventsEnabledForModule("M1"));

    // An unregistered sampling class: the start fails instead of throwing.
    abTest->sampling = nullptr;
    // Created directly because StartOne() expects the start to succeed.
    SamplingService failing;
    EXPECT_FALSE(failing.Start(logger, abTest, DataStateService::Instance()));
}

}  // namespace sampling_test
