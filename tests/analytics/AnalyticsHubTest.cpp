/*
 * Drives the analytics hub through its two states: while its processor source yields null, calls
 * are held in lists that are also stored in Preferences, and once it yields a processor they are
 * handed on. A test builds a hub over a shared recorder and a shared bound flag, sends calls,
 * flips the flag and compares the recorded lines. Delivery is triggered by the next call of the
 * same kind, not by the flip itself, so a test has to send once more after binding. A restart is
 * played by building a second hub over the same Preferences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "analytics/hub/AnalyticsManager.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;
using Modules::Analytics::AnalyticsManager;
using Modules::General::CustomPlayerPrefs;
using Modules::General::TypeOf;
using ::testing::ElementsAre;
using loom::Preferences;

// Both back-end types are registered before a hub is built, because stored records carry only a
// type name and a record whose name is unknown is dropped on loading.
class AnalyticsHubTest : public ::testing::Test {
protected:
    AnalyticsHubTest() {
        AnalyticsManager::RegisterBackEndType(TypeOf<FirstBackEnd>());
        AnalyticsManager::RegisterBackEndType(TypeOf<SecondBackEnd>());
    }
    // Hubs made here share one recorder and one flag, so a later hub differs from an earlier one
    // only in what it loads from Preferences.
    std::shared_ptr<AnalyticsManager> NewRun() { return MakeHub(processor, bound); }
    // The JSON parser throws on text that is not JSON, so this is used only while a list is known
    // to be stored.
    static nlohmann::json Stored(const char* key) { return nlohmann::json::parse(Preferences::GetString(key)); }

    // Declared first, so the global state is reset before the other members are built and again
    // after they are destroyed.
    ScopedAnalyticsState state;
    std::shared_ptr<RecordingProcessor> processor = std::make_shared<RecordingProcessor>();
    std::shared_ptr<bool> bound = std::make_shared<bool>(false);
    loom::LogCapture log;
};

TEST_F(AnalyticsHubTest, HeldEventsReachTheBackEndsInOrderBeforeTheFirstCallAfterBinding) {
    auto hub = NewRun();
    hub->SendEvent("a", {{"k", "1"}});
    hub->SendEvent("b", {});
    hub->SendEvent("c", {{"z", "2"}, {"y", "3"}});
    EXPECT_TRUE(processor->Calls().empty());
    EXPECT_EQ(Stored(AnalyticsManager::AnalyticsEventCache).size(), 3u);
    // Empty parameters are stored as null rather than as an empty object.
    EXPECT_TRUE(Stored(AnalyticsManager::AnalyticsEventCache)[1]["parameters"].is_null());

    *bound = true;
    hub->SendEvent("d", {});
    // The three held events come out ahead of the call that triggered them, and parameters keep
    // the order they were given in: z stays before y.
    EXPECT_THAT(processor->Calls(), ElementsAre("event a k=1", "event b", "event c z=2,y=3", "event d"));
    EXPECT_FALSE(Preferences::HasKey(AnalyticsManager::AnalyticsEventCache));
    EXPECT_EQ(hub->HeldEvents(), 0u);
}

TEST_F(AnalyticsHubTest, KindsAreIndependentAndTypedRecordsStayTyped) {
    auto hub = NewRun();
    hub->SendEvent(TypeOf<FirstBackEnd>(), "typed", {});
    // A call addressed to several types is split into one record per type, so the list grows by
    // two here and reaches three with the record above.
    hub->SendEvent({&TypeOf<FirstBackEnd>(), &TypeOf<SecondBackEnd>()}, "both", {});
    hub->SetUserProperty("colour", "blue");
    hub->SendConversionEvent("buy", {{"value", 0.25f}});
    const auto stored = Stored(AnalyticsManager::AnalyticsEventCache);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]["type"], "Tests.FirstBackEnd");
    EXPECT_EQ(stored[2]["type"], "Tests.SecondBackEnd");

    *bound = true;
    hub->SendEvent("plain", {});
    // Records addressed to a type are delivered through the overload that takes a type, while the
    // unaddressed one goes to all back-ends.
    EXPECT_THAT(processor->Calls(), ElementsAre("event [FirstBackEnd] typed", "event [FirstBackEnd] both",
                                                "event [SecondBackEnd] both", "event plain"));
    // The property and the conversion wait for a call of their own kind.
    EXPECT_EQ(hub->HeldUserProperties(), 1u);
    EXPECT_EQ(hub->HeldConversionEvents(), 1u);
    // The first property call after binding flushes the held property before itself. Four event
    // lines take indexes 0 to 3, so the two properties land at 4 and 5.
    hub->SetUserProperty("size", "L");
    EXPECT_EQ(processor->Calls().at(4), "property colour blue");
    EXPECT_EQ(processor->Calls().at(5), "property size L");
    EXPECT_EQ(hub->HeldConversionEvents(), 1u);
}

TEST_F(AnalyticsHubTest, AnAddressedCallAfterBindingDeletesItsKeyAndSavesWithNothingHeld) {
    auto hub = NewRun();
    *bound = true;
    // Written after the hub was built, so the hub holds nothing in memory and yet has to delete
    // the key.
    Preferences::SetString(AnalyticsManager::AnalyticsImpressionEventCache, "[]");
    Preferences::SetString("unsaved", "x");
    hub->SendImpressionEvent(TypeOf<FirstBackEnd>(), "imp", "{}", "ad", 0.5f, "s");
    EXPECT_FALSE(Preferences::HasKey(AnalyticsManager::AnalyticsImpressionEventCache));
    // Reloading discards values that were never saved, so finding "unsaved" afterwards shows that
    // the call saved the whole store.
    Preferences::Reload();  // what is on disk
    EXPECT_EQ(Preferences::GetString("unsaved"), "x");
    EXPECT_THAT(processor->Calls(), ElementsAre("impression [FirstBackEnd] imp {}|ad|0.500000|s"));
}

// Run 1 ends before the processor is bound, with or without the store saved; run 2 delivers all once.
TEST_F(AnalyticsHubTest, ARestartDeliversWhatTheLastRunHeldOnce) {
    // The second pass skips the save and reload, so run 2 reads the list from the store still in
    // memory.
    for (bool savedToDisk : {true, false}) {
        SCOPED_TRACE(savedToDisk);
        Preferences::DeleteAll();
        processor->calls.clear();
        *bound = false;
        {
            auto run1 = NewRun();
            run1->SendEvent("early", {});
            run1->SendConversionEvent("ad_impression", {{"value", 0.0123f}, {"ad_source", "X"}});
            run1->SetUserProperty(TypeOf<SecondBackEnd>(), "p", "v");
            if (savedToDisk) {
                Preferences::Save();
                // Replaces the values in memory with those on disk, so run 2 depends on what the
                // save wrote.
                Preferences::Reload();
            }
        }
        auto run2 = NewRun();
        // The list is loaded while still unbound, before run 2 has sent anything.
        EXPECT_EQ(run2->HeldEvents(), 1u);
        *bound = true;
        run2->SendEvent("late", {});
        run2->SendConversionEvent("ad_impression", {});
        run2->SetUserProperty("q", "w");
        run2->SendEvent("later", {});
        // The float 0.0123 is widened to a double and printed in full, and the text value keeps
        // its JSON quotes. "event later" comes last with no second "event early", which shows that
        // a delivered list is not replayed.
        EXPECT_THAT(processor->Calls(),
                    ElementsAre("event early", "event late", "conversion ad_impression value=0.012299999594688416,ad_source=\"X\"",
                                "conversion ad_impression", "property [SecondBackEnd] p v", "property q w",
                                "event later"));
    }
}

TEST_F(AnalyticsHubTest, HeldListsKeepTheNewestThousandAndSayItOnce) {
    auto hub = NewRun();
    // With 1005 events and room for 1000, the oldest five, e0 to e4, are dropped and e5 becomes
    // the first one delivered.
    for (int i = 0; i < 1005; ++i) hub->SendEvent(std::string("e").append(std::to_string(i)), {});
    EXPECT_EQ(hub->HeldEvents(), 1000u);
    // Five events are dropped but the warning is written once.
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "analytics_event_cache"), 1u);
    *bound = true;
    hub->SendEvent("now", {});
    const auto calls = processor->Calls();
    // The 1000 held events plus the one that triggered the delivery.
    ASSERT_EQ(calls.size(), 1001u);
    EXPECT_EQ(calls.front(), "event e5");
}

TEST_F(AnalyticsHubTest, UnreadableHeldListsStartEmptyWithOneLine) {
    // Well-formed JSON, 71 arrays deep, so it is refused for its depth and not for its syntax.
    std::string deep = "[" + std::string(70, '[') + std::string(70, ']') + "]";
    struct Case {
        const char* what;
        std::string stored;
        std::size_t held;
    } cases[] = {
        {"not JSON", "[{oops", 0},
        {"not an array", R"({"type":null})", 0},
        {"wrong member type", R"([{"type":null,"eventName":5,"parameters":null}])", 0},
        {"parameter not a text", R"([{"type":null,"eventName":"a","parameters":{"k":1}}])", 0},
        {"too deep", deep, 0},
        {"unknown back-end dropped", R"([{"type":"No.Such.BackEnd","eventName":"a","parameters":null},
                                        {"type":null,"eventName":"b","parameters":null}])", 1},
    };
    // A malformed list is discarded whole, whereas an unknown back-end costs only its own record:
    // the last case keeps "b". The log is cleared for each case because the error is counted per
    // load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        Preferences::SetString(AnalyticsManager::AnalyticsEventCache, c.stored);
        auto hub = NewRun();
        EXPECT_EQ(hub->HeldEvents(), c.held);
        EXPECT_EQ(log.Count(loom::LogLevel::Error, "analytics_event_cache"), 1u);
    }
}

TEST_F(AnalyticsHubTest, AFailingBackEndNeitherReachesTheCallerNorGetsHeldCallsTwice) {
    auto hub = NewRun();
    hub->SendEvent("one", {});
    hub->SendEvent("boom", {});
    hub->SendEvent("two", {});
    *bound = true;
    processor->throwOn = "boom";
    // This call first delivers "one", "boom" and "two", then itself. The recorder throws for both
    // "boom" calls, and neither exception may stop the rest or reach the caller.
    EXPECT_NO_THROW(hub->SendEvent("boom", {}));
    hub->SendEvent("three", {});
    // The recorder writes the line before it throws, so failed calls show up too, and a retry
    // would appear as an extra line.
    EXPECT_THAT(processor->Calls(), ElementsAre("event one", "event boom", "event two", "event boom", "event three"));
    EXPECT_FALSE(Preferences::HasKey(AnalyticsManager::AnalyticsEventCache));
}

TEST_F(AnalyticsHubTest, InstanceIsTheOneSetUntilReplaced) {
    auto hub = NewRun();
    // The fixture's state sets the instance back to null afterwards, so this hub does not reach
    // the next test.
    AnalyticsManager::SetInstance(hub);
    EXPECT_EQ(AnalyticsManager::Instance(), hub);
    EXPECT_EQ(AnalyticsManager::Instance(), hub);
}

}  // namespace

namespace {

// The session end comes on the native visibility thread while the main thread sends: the hub serialises
// them, held or handed on, and loses none.
TEST(AnalyticsHubThreads, CallsFromTwoThreadsAreAllKeptAndDelivered) {
    ScopedAnalyticsState state;
    auto processor = std::make_shared<RecordingProcessor>();
    auto bound = std::make_shared<bool>(false);
    auto hub = MakeHub(processor, bound);
    auto send = [&](const char* name) {
        for (int i = 0; i < 200; ++i) hub->SendEvent(name, {{"i", std::to_string(i)}});
    };
    std::thread native([&] { send("session_finish"); });
    send("level");
    native.join();
    // Two threads with 200 calls each give 400, well under the limit of 1000, so a missing event
    // would mean a lost one and not a trimmed one.
    EXPECT_EQ(hub->HeldEvents(), 400u);
    *bound = true;
    // The flag is a plain bool, so it is changed only between the join above and this start, when
    // no other thread reads it.
    std::thread again([&] { send("session_finish"); });
    send("level");
    again.join();
    // The 400 held events plus 400 sent after binding.
    EXPECT_EQ(processor->Calls().size(), 800u);
    EXPECT_EQ(hub->HeldEvents(), 0u);
}

}  // namespace
