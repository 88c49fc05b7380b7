/*
 * Shared helpers for the analytics tests: a processor that records calls as text, a scope that
 * resets global state, and a factory for hubs. The hub from the factory asks a shared flag whether
 * it has a processor, so a test switches from holding to delivering by changing that flag.
 * Delivered calls then end up as lines in the recorder, with their parameters formatted by the
 * Text functions. The state scope should be created before the hub, because the hub loads its
 * stored lists from the preferences that the scope resets.
 */
#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsClock.h"
#include "analytics/events/CommonEvents.h"
#include "analytics/hub/AnalyticsManager.h"
#include "core/contracts/analytics/IAnalyticsProcessor.h"
#include "core/state/DataStateService.h"
#include "core/system/TypeBuilder.h"
#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"

namespace analytics_test {

namespace Abs = Modules::General::Abstraction;
using Modules::General::Type;

// Two back-end classes for addressed calls.
struct FirstBackEnd {};
struct SecondBackEnd {};
// The full name is what the hub stores with a record, while Name() gives only the last part, so
// recorded lines show "[FirstBackEnd]".
MODULES_TYPE(FirstBackEnd, "Tests.FirstBackEnd")
MODULES_TYPE(SecondBackEnd, "Tests.SecondBackEnd")

inline std::string Text(const Abs::EventParameters& parameters) {
    std::string out;
    // A comma goes before each pair except the first, in the order given, for example "z=2,y=3";
    // no parameters give an empty text.
    for (const auto& [key, value] : parameters) out += (out.empty() ? "" : ",") + key + "=" + value;
    return out;
}
inline std::string Text(const Abs::ConversionEventParameters& parameters) {
    std::string out;
    // Values are printed as JSON, so a text keeps its quotes and can be told from a number:
    // ad_source="X" but value=0.5.
    for (const auto& [key, value] : parameters) out += (out.empty() ? "" : ",") + key + "=" + value.dump();
    return out;
}

// A processor that writes every call as one line: "kind [type] name params".
class RecordingProcessor : public Abs::IAnalyticsProcessor {
public:
    std::vector<std::string> calls;
    std::string throwOn;  // an event name whose delivery throws
    // Guards the list of calls, which two threads may append to; mutable so that the const reader
    // can lock it.
    mutable std::mutex mutex;

    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // sending.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }

    InitializedEvent& OnInitialized() override { return initialized_; }
    void Initialize(const std::vector<std::shared_ptr<Abs::IAnalyticsService>>&) override {}
    std::shared_ptr<Abs::IAnalyticsService> GetServiceByType(const Type&) override { return nullptr; }

    void SendEvent(const std::string& name, const Abs::EventParameters& p) override { Add("event " + name, Text(p), name); }
    void SendEvent(const Type& type, const std::string& name, const Abs::EventParameters& p) override {
        Add("event [" + type.Name() + "] " + name, Text(p), name);
    }
    void SendConversionEvent(const std::string& name, const Abs::ConversionEventParameters& p) override {
        Add("conversion " + name, Text(p), name);
    }
    void SendConversionEvent(const Type& type, const std::string& name, const Abs::ConversionEventParameters& p) override {
        Add("conversion [" + type.Name() + "] " + name, Text(p), name);
    }
    void SendImpressionEvent(const std::string& name, const std::string& json, const std::string& ad, float revenue,
                             const std::string& session) override {
        // The separators are written even when the fields are empty, and std::to_string prints six
        // decimals, so 0.5 becomes 0.500000.
        Add("impression " + name, json + "|" + ad + "|" + std::to_string(revenue) + "|" + session, name);
    }
    void SendImpressionEvent(const Type& type, const std::string& name, const std::string& json, const std::string& ad,
                             float revenue, const std::string& session) override {
        Add("impression [" + type.Name() + "] " + name, json + "|" + ad + "|" + std::to_string(revenue) + "|" + session,
            name);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override { Add("property " + name, value, name); }
    void SetUserProperty(const Type& type, const std::string& name, const std::string& value) override {
        Add("property [" + type.Name() + "] " + name, value, name);
    }

private:
    // The name is passed apart from the line because throwOn is compared with the bare name,
    // whichever kind of call or type it came with.
    void Add(std::string call, const std::string& parameters, const std::string& name) {
        if (!parameters.empty()) call += " " + parameters;
        {
            // The lock covers only the append and is released before a possible throw.
            std::lock_guard lock(mutex);
            calls.push_back(std::move(call));
        }
        // Thrown after recording, so a failed delivery is still visible in the calls. An empty
        // throwOn turns this off.
        if (!throwOn.empty() && name == throwOn) throw std::runtime_error("back-end down");
    }
    InitializedEvent initialized_;
};

// A fresh data folder and preference store, no hub, no session, real clocks afterwards.
class ScopedAnalyticsState {
public:
    // The folder member is built before this body runs, so the reload already reads from the new,
    // empty folder.
    ScopedAnalyticsState() { Reset(); }
    // Runs while the folder still exists, since members are destroyed after this body.
    ~ScopedAnalyticsState() { Reset(); }

    // The data folder of this test.
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    static void Reset() {
        // Drops preference values left in memory by earlier code and reads the store of the
        // current data folder.
        loom::Preferences::Reload();
        Modules::General::DataStateService::ResetForTesting();
        // Releases the hub a test may have installed, so the next test does not send to it.
        Modules::Analytics::AnalyticsManager::SetInstance(nullptr);
        Modules::Analytics::CommonEvents::ResetSessionForTesting();
        Modules::Analytics::AnalyticsClock::Reset();
    }
    loom::ScopedDataFolder folder_;
};

// A hub bound or not as `bound` says, processor `processor`.
inline std::shared_ptr<Modules::Analytics::AnalyticsManager> MakeHub(std::shared_ptr<RecordingProcessor> processor,
                                                                     std::shared_ptr<bool> bound) {
    // The lambda holds its own shared pointers, so the recorder and the flag live as long as the
    // hub does.
    return std::make_shared<Modules::Analytics::AnalyticsManager>(
        [processor, bound]() -> Modules::Analytics::AnalyticsManager::Processor {
            // The flag is read each time the hub asks, so a change made after construction takes
            // effect at the hub's next request.
            if (*bound) return processor;
            return nullptr;
        });
}

}  // namespace analytics_test

