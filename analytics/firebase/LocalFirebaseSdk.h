#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "analytics/firebase/IFirebaseSdk.h"
#include "analytics/sinks/JsonlSink.h"
#include "core/system/Clock.h"

namespace Modules::Firebase {

// The Firebase SDK stand-in: every call becomes one JSON line in "analytics/firebase.jsonl" of the data
// folder ("op", "name", typed "params", "user_id", "consent" (whether collection is on), "time"). Nothing
// leaves the machine. Collection starts off and only the consent switch turns it on; while it is off,
// nothing but the switch itself is written. The installation id
// completes `installationIdDelay` after it is asked for, on the given clock.
class LocalFirebaseSdk final : public IFirebaseSdk {
public:
    static constexpr const char* SinkPath = "analytics/firebase.jsonl";

    explicit LocalFirebaseSdk(std::chrono::milliseconds installationIdDelay = std::chrono::milliseconds(500),
                              General::IClock* clock = nullptr);

    std::string CheckAndFixDependencies() override;
    void SetLogLevelDebug() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void CrashlyticsSetCustomKey(const std::string& key, const std::string& value) override;
    void CrashlyticsSetUserId(const std::string& id) override;
    void CrashlyticsLogException(const std::string& message) override;
    void CrashlyticsLog(const std::string& message) override;
    std::shared_ptr<IFirebaseInstallationIdRequest> GetInstallationIdAsync() override;

    bool CollectionEnabled() const { return collection_.load(); }
    Analytics::JsonlSink& Sink() { return sink_; }

private:
    // Written only while collection is on, unless `always`.
    void Write(const char* op, const std::string& name, nlohmann::ordered_json extra = nullptr, bool always = false);

    Analytics::JsonlSink sink_;
    std::chrono::milliseconds installationIdDelay_;
    General::IClock* clock_;
    std::atomic<bool> collection_{false};
    std::mutex mutex_;
    std::string userId_;
    std::string installationId_;
};

}  // namespace Modules::Firebase
