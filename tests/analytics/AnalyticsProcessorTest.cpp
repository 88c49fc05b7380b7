/*
 * Tests the processor that starts the analytics back-ends and passes calls on to them. Fake
 * back-ends, the start callbacks and the trackers hook all append to one log, so a single
 * comparison checks both what happened and in which order. A test starts the processor through its
 * queue entry, advances the scheduler by a frame so that the outcome is reported, and then sends
 * calls. Install identity, the event filter and failing back-ends are checked with replaced
 * storage, clock, device identifier and sampling sources.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsClock.h"
#include "analytics/AnalyticsManagerSettings.h"
#include "analytics/processor/AnalyticsProcessor.h"
#include "core/ioc/ServiceContainer.h"
#include "core/ioc/ServiceFluentDescriptor.h"
#include "core/runtime/Scheduler.h"
#include "engine/os/Log.h"
#include "platform/kiln/PersistentStorage.h"
#include "platform/utilities/DeviceInfo.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace processor_test {

namespace Abs = Modules::General::Abstraction;
using Modules::General::InitializationStatus;

// A back-end that logs what it is given into a shared list.
class FakeBackEnd : public Abs::IAnalyticsService {
public:
    // Not owned, and written to without a null check, so it has to be set before the back-end is
    // started or called.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // When false, the back-end starts but stays silent until the test calls Report, as an SDK with
    // a late callback would.
    bool reportInInitialize = true;
    InitializationStatus report = InitializationStatus::Success;
    // Makes each logged call throw except the start, so a failing back-end can still be started
    // and put into service.
    bool throws = false;
    std::string deviceId;
    Abs::InstallData installData;

    // Passes itself as the service along with the chosen status, which tells the processor who
    // reported.
    void Report() { initialized_(this, report); }

    bool IsAsyncWorkAvailable() const override { return false; }
    void SetDeviceId(const std::string& id) override { deviceId = id; }
    void SetInstallData(const Abs::InstallData& data) override { installData = data; }
    ServiceInitializedEvent& OnServiceInitialized() override { return initialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    void Initialize() override {
        // Logged before the report, so "start" precedes whatever the report sets off.
        Add("start");
        if (reportInInitialize) Report();
    }
    void SendEvent(const std::string& e, const Abs::EventParameters& p) override {
        Add("event " + e + (p.empty() ? "" : " " + analytics_test::Text(p)));
    }
    void SendConversionEvent(const std::string& e, const Abs::ConversionEventParameters&) override { Add("conversion " + e); }
    void SendImpressionEvent(const std::string& e, const std::string&, const std::string&, float,
                             const std::string&) override {
        Add("impression " + e);
    }
    void SetUserProperty(const std::string& n, const std::string& v) override { Add("property " + n + "=" + v); }

private:
    void Add(const std::string& what) {
        // Logged before the throw, so a failed call still shows that it was delivered.
        log->push_back(name + " " + what);
        if (throws && what != "start") throw std::runtime_error("sdk down");
    }
    ServiceInitializedEvent initialized_;
};
// Two classes of their own, because the processor looks back-ends up by type and the filter asks
// by registered class name.
struct FakeFirebase : FakeBackEnd {};
struct FakeAdjust : FakeBackEnd {};
MODULES_TYPE(FakeFirebase, "Tests.FakeFirebase")
MODULES_TYPE(FakeAdjust, "Tests.FakeAdjust")
struct NotStarted {};
// A registered type that no test hands to the processor, used to address a back-end that is not
// there.
MODULES_TYPE(NotStarted, "Tests.NotStarted")

// Blocks the listed events for one module.
class FakeSampling : public Abs::IEventsSamplingService {
public:
    std::string module;
    std::vector<std::string> blocked;
    // Counts how often the list is read, so a test can show that a module that is not blocking
    // causes no read.
    int listReads = 0;
    // Compares the whole name. The list below is returned for whichever module asks, so this
    // answer alone decides which back-end is filtered.
    bool IsBlockingEventsEnabledForModule(const std::string& m) override { return m == module; }
    std::vector<std::string> FindBlockedEventsListForModule(const std::string&) override {
        ++listReads;
        return blocked;
    }
};

}  // namespace processor_test

namespace {

using namespace processor_test;
using Modules::Analytics::AnalyticsClock;
using Modules::Analytics::AnalyticsManagerSettings;
using Modules::Analytics::AnalyticsProcessor;
using Modules::General::DateTime;
using Modules::General::DateTimeKind;
using Modules::General::TypeOf;
using Modules::Kiln::InMemoryPersistentStorageBackend;
using Modules::Kiln::PersistentStorage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The log and the back-ends are shared by all steps of a test. Storage, install data, the device
// identifier source and the clock are process-wide, so they are replaced before the test body and
// put back afterwards.
class AnalyticsProcessorTest : public ::testing::Test {
protected:
    AnalyticsProcessorTest() {
        // An in-memory store that the test can also read directly and make fail.
        PersistentStorage::SetBackend(storage);
        AnalyticsProcessor::ResetInstallDataForTesting();
        Modules::General::HelperClasses::DeviceInfo::SetDeviceIdentifierSourceForTests([] { return "machine-1"; });
        // A fixed UTC time makes the install date predictable; the other two clock sources are
        // left null.
        AnalyticsClock::Set({nullptr, [] { return DateTime::FromCivil(2026, 12, 18, 1, 17, 27, DateTimeKind::Utc); },
                             nullptr});
        // One list for both back-ends, so the order between them can be checked.
        firebase->log = adjust->log = &log;
        firebase->name = "firebase";
        adjust->name = "adjust";
        firebase->reportInInitialize = false;  // reports later, on the main thread
        processor->SetScheduler(scheduler);
        // The source reads the member when it is called, so a test may assign the sampling service
        // after this point; until then it yields null.
        processor->SetSamplingSource([this] { return sampling; });
        processor->SetTrackersStart([this] { log.push_back("trackers"); });
    }
    ~AnalyticsProcessorTest() override {
        PersistentStorage::SetBackend(nullptr);
        AnalyticsProcessor::ResetInstallDataForTesting();
        Modules::General::HelperClasses::DeviceInfo::ResetForTests();
    }

    // Starts the processor through its queue entry with the given back-ends; the outcome is recorded.
    void Start(std::vector<std::shared_ptr<Abs::IAnalyticsService>> services, bool withSettings = true) {
        if (withSettings) {
            auto settings = std::make_shared<AnalyticsManagerSettings>();
            settings->SetServices(std::move(services));
            auto descriptor = Modules::General::Ioc::CreateService<AnalyticsManagerSettings>(container);
            descriptor.SetImplementationInstance(settings);
            descriptor.BindTo<Abs::IAnalyticsManagerSettings>(Modules::General::Ioc::ServiceBindingOptions::None);
            descriptor.AsSingleton();
        }
        // Both callbacks write to the same log as the back-ends, which shows where the outcome
        // falls among their calls.
        processor->InitializeService(
            container, [this] { log.push_back("complete"); },
            [this](Modules::General::IInitializableService*, InitializationStatus status) {
                log.push_back(std::string("error ") + Modules::General::ToString(status));
            });
    }
    // Runs what the processor has put on the scheduler; without it neither "complete" nor
    // "trackers" appears in the log.
    void NextFrame() { scheduler->Update(0.016f, 0.016f); }

    analytics_test::ScopedAnalyticsState state;
    loom::LogCapture capture;
    std::shared_ptr<InMemoryPersistentStorageBackend> storage = std::make_shared<InMemoryPersistentStorageBackend>();
    std::shared_ptr<Modules::General::Scheduler> scheduler = std::make_shared<Modules::General::Scheduler>(false);
    std::shared_ptr<FakeSampling> sampling;
    Modules::General::Ioc::ServiceContainer container;
    std::shared_ptr<AnalyticsProcessor> processor = std::make_shared<AnalyticsProcessor>();
    std::vector<std::string> log;
    std::shared_ptr<FakeFirebase> firebase = std::make_shared<FakeFirebase>();
    std::shared_ptr<FakeAdjust> adjust = std::make_shared<FakeAdjust>();
};

TEST_F(AnalyticsProcessorTest, InstallIdentityIsMadeOnceAndBothHalvesAreReplacedWhenEitherIsMissing) {
    const auto first = AnalyticsProcessor::GetInstallData();
    // Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12 digits, the usual text form of a UUID.
    EXPECT_THAT(first.uid, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    // Month comes before day, with a 24-hour time, taken from the fixed clock.
    EXPECT_EQ(first.date, "12/18/2026 01:17:27");
    EXPECT_EQ(storage->Values().at("kc_uid"), first.uid);
    EXPECT_EQ(AnalyticsProcessor::GetInstallData(), first);

    struct Case {
        const char* uid;
        const char* date;
    } cases[] = {{"kept-uid", ""}, {"", "01/01/2020 00:00:00"}};
    // An empty half counts as missing, and the surviving half is not reused: "kept-uid" with no
    // date gives a new uid and a new date. The stored values are changed between calls, so this
    // also shows that they are read again while storage works.
    for (const auto& c : cases) {
        PersistentStorage::Set("kc_uid", c.uid);
        PersistentStorage::Set("kc_install_date", c.date);
        const auto made = AnalyticsProcessor::GetInstallData();
        EXPECT_NE(made.uid, c.uid);
        // A newly generated value and not the first one remembered from memory.
        EXPECT_NE(made.uid, first.uid);
        EXPECT_EQ(made.date, "12/18/2026 01:17:27");
        EXPECT_EQ(storage->Values().at("kc_install_date"), made.date);
    }
}

TEST_F(AnalyticsProcessorTest, AFailingStorageGivesAnIdentityForTheRun) {
    // Opening the store throws, so the identity can be neither read nor written.
    storage->SetFaults({.openThrows = true});
    Abs::InstallData data;
    EXPECT_NO_THROW(data = AnalyticsProcessor::GetInstallData());
    EXPECT_FALSE(data.uid.empty());
    // The identity has to stay the same within the run even though nothing could be stored,
    // otherwise back-ends could be given different ones.
    EXPECT_EQ(AnalyticsProcessor::GetInstallData(), data);
    // Two requests, but the failure is logged once.
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "persistent storage failed"), 1u);
}

TEST_F(AnalyticsProcessorTest, BackEndsAreServedInTheOrderTheyReported) {
    // Firebase is started first but stays silent, while Adjust reports from within its start.
    // Adjust is therefore first in the serving order.
    Start({firebase, adjust});
    // Back-ends get their install data and device id during the start, before either outcome is
    // known to the queue.
    EXPECT_EQ(firebase->installData, adjust->installData);
    // The source returns the nine characters "machine-1", so the 40 characters here are derived
    // from it and not the raw value.
    EXPECT_EQ(firebase->deviceId.size(), 40u);
    EXPECT_EQ(adjust->deviceId, firebase->deviceId);
    firebase->Report();
    EXPECT_THAT(log, ElementsAre("firebase start", "adjust start"));  // the outcome waits a frame
    NextFrame();
    processor->SendEvent("e", {{"a", "1"}});
    processor->SetUserProperty("p", "v");
    // "complete" comes before "trackers", and then each call goes to Adjust before Firebase, the
    // reverse of the order in which they were started.
    EXPECT_THAT(log, ElementsAre("firebase start", "adjust start", "complete", "trackers", "adjust event e a=1",
                                 "firebase event e a=1", "adjust property p=v", "firebase property p=v"));
    EXPECT_EQ(processor->GetServiceByType(TypeOf<FakeAdjust>()), adjust);
}

TEST_F(AnalyticsProcessorTest, OutcomesReachTheQueue) {
    // Each row gives the settings and the back-end's report, and the exact log that should follow.
    // Missing settings fail without trackers, and an empty back-end list completes without them.
    // Once a back-end has been started, the trackers run whatever it reports, and Skipped counts
    // as complete.
    struct Case {
        bool settings;
        bool noBackEnds;
        InitializationStatus adjustReport;
        std::vector<std::string> expected;
    } cases[] = {
        {false, false, InitializationStatus::Success, {"error Failed"}},
        {true, true, InitializationStatus::Success, {"complete"}},  // no trackers
        {true, false, InitializationStatus::Failed, {"adjust start", "error Failed", "trackers"}},
        {true, false, InitializationStatus::Skipped, {"adjust start", "complete", "trackers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.front());
        log.clear();
        // A new processor and container for each row, so no start state or binding carries over.
        // The scheduler is shared, which is fine because each row runs its frame before the next
        // begins.
        processor = std::make_shared<AnalyticsProcessor>();
        processor->SetScheduler(scheduler);
        processor->SetTrackersStart([this] { log.push_back("trackers"); });
        Modules::General::Ioc::ServiceContainer fresh;
        auto settings = std::make_shared<AnalyticsManagerSettings>();
        auto backEnd = std::make_shared<FakeAdjust>();
        backEnd->log = &log;
        backEnd->name = "adjust";
        backEnd->report = c.adjustReport;
        // Otherwise the settings keep their default list, which the second row expects to hold no
        // back-ends.
        if (!c.noBackEnds) settings->SetServices({backEnd});
        if (c.settings) {
            auto descriptor = Modules::General::Ioc::CreateService<AnalyticsManagerSettings>(fresh);
            descriptor.SetImplementationInstance(settings);
            descriptor.BindTo<Abs::IAnalyticsManagerSettings>(Modules::General::Ioc::ServiceBindingOptions::None);
            descriptor.AsSingleton();
        }
        processor->InitializeService(
            fresh, [this] { log.push_back("complete"); },
            [this](Modules::General::IInitializableService*, InitializationStatus status) {
                log.push_back(std::string("error ") + Modules::General::ToString(status));
            });
        NextFrame();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(AnalyticsProcessorTest, TheFilterBlocksByFullClassNameAndExactEventName) {
    sampling = std::make_shared<FakeSampling>();
    // The name as registered, with its prefix; a bare "FakeFirebase" would not match.
    sampling->module = "Tests.FakeFirebase";
    // The upper-case "Y" must not block the event "y" sent below, because names are compared with
    // their case.
    sampling->blocked = {"x", "Y"};
    // Firebase now reports within its start, so it is served ahead of Adjust.
    firebase->reportInInitialize = true;
    Start({firebase, adjust});
    NextFrame();
    log.clear();
    processor->SendEvent("x", {});
    // The list applies to user property names as well, so Firebase does not get this one.
    processor->SetUserProperty("x", "1");
    processor->SendEvent("y", {});
    // Addressing a back-end directly does not get round the filter, so this call leaves no line in
    // the log.
    processor->SendEvent(TypeOf<FakeFirebase>(), "x", {});
    EXPECT_THAT(log, ElementsAre("adjust event x", "adjust property x=1", "firebase event y", "adjust event y"));
    const int reads = sampling->listReads;
    processor->SendConversionEvent("x", {});  // Adjust's module is not blocking: its list is not read
    // Two back-ends were asked but only one list was read, and it was read anew for this call
    // instead of being remembered from the earlier ones.
    EXPECT_EQ(sampling->listReads, reads + 1);
}

TEST_F(AnalyticsProcessorTest, AThrowingBackEndDoesNotStopTheOthers) {
    firebase->reportInInitialize = true;
    firebase->throws = true;
    Start({firebase, adjust});
    NextFrame();
    log.clear();
    EXPECT_NO_THROW(processor->SendEvent("e", {}));
    EXPECT_NO_THROW(processor->SendImpressionEvent("i", "{}", "ad", 0.1f, "s"));
    // Firebase throws on both calls, yet Adjust still receives each one after it.
    EXPECT_THAT(log, ElementsAre("firebase event e", "adjust event e", "firebase impression i", "adjust impression i"));
    // One error for each failed call, naming the back-end by its registered class name.
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "Tests.FakeFirebase failed"), 2u);

    // An addressed call with no matching back-end is logged and dropped without an exception.
    processor->SendEvent(TypeOf<NotStarted>(), "e", {});
    EXPECT_TRUE(capture.Contains("Can't send event to service with type Tests.NotStarted. Service is not available"));
}

}  // namespace
