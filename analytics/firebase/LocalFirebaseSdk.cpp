/*
 * Turns SDK calls into JSON lines in a local sink and answers the dependency check and the
 * installation id itself. The operations pass their data to Write, which checks the collection
 * switch, adds the user id, the switch state and the time, then appends the line. The switch is
 * atomic; the two ids share a mutex that is not recursive, so it must be released before Write is
 * called.
 */
#include "analytics/firebase/LocalFirebaseSdk.h"

#include "analytics/AnalyticsClock.h"
#include "engine/os/Random.h"

namespace Modules::Firebase {

using Json = nlohmann::ordered_json;

namespace {

// Completion is worked out from the clock at each query; nothing runs in the background. The clock
// is held by reference and must outlive the request. With a 500 ms delay, a request made at 10.0 s
// is complete from 10.5 s on, that instant included.
class DelayedIdRequest final : public IFirebaseInstallationIdRequest {
public:
    DelayedIdRequest(General::IClock& clock, General::IClock::TimePoint due, std::string id)
        : clock_(clock), due_(due), id_(std::move(id)) {}
    bool IsCompleted() const override { return clock_.Now() >= due_; }
    std::optional<std::string> Result() const override {
        if (!IsCompleted()) return std::nullopt;
        return id_;
    }

private:
    General::IClock& clock_;
    General::IClock::TimePoint due_;
    std::string id_;
};

// Keeps the caller's order and names each value's type, so an integer 3 and a float 3.0 stay
// distinct even for readers that treat JSON numbers alike.
Json ParametersJson(const std::vector<FirebaseParameter>& parameters) {
    Json list = Json::array();
    for (const auto& parameter : parameters) {
        Json entry{{"name", parameter.name}};
        if (const auto* i = std::get_if<std::int64_t>(&parameter.value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const auto* d = std::get_if<double>(&parameter.value)) {
            entry["type"] = "double";
            entry["value"] = *d;
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(parameter.value);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

// A null clock selects the shared default. The clock is not owned and times only the installation
// id, not the written lines.
LocalFirebaseSdk::LocalFirebaseSdk(std::chrono::milliseconds installationIdDelay, General::IClock* clock)
    : sink_(SinkPath), installationIdDelay_(installationIdDelay), clock_(clock ? clock : &General::IClock::Default()) {}

void LocalFirebaseSdk::Write(const char* op, const std::string& name, Json extra, bool always) {
    if (!always && !collection_.load()) return;
    Json line{{"op", op}, {"name", name}};
    if (extra.is_object())
        for (auto& [key, value] : extra.items()) line[key] = value;
    {
        std::lock_guard lock(mutex_);
        line["user_id"] = userId_;
    }
    line["consent"] = collection_.load();
    line["time"] = Analytics::AnalyticsClock::FormatIso(Analytics::AnalyticsClock::UtcNow());
    sink_.Append(line);
}

std::string LocalFirebaseSdk::CheckAndFixDependencies() {
    Write("check_dependencies", "", Json{{"status", "Available"}});
    return "Available";
}

void LocalFirebaseSdk::SetLogLevelDebug() { Write("set_log_level", "Debug"); }

void LocalFirebaseSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    // Stored before the write so the line shows the new state; `always` then lets the line for
    // switching off through.
    collection_.store(enabled);
    Write("set_analytics_collection_enabled", "", Json{{"value", enabled}}, true);
}

void LocalFirebaseSdk::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    Write("log_event", name, Json{{"params", ParametersJson(parameters)}});
}

void LocalFirebaseSdk::SetUserProperty(const std::string& name, const std::string& value) {
    Write("set_user_property", name, Json{{"value", value}});
}

void LocalFirebaseSdk::SetUserId(const std::string& id) {
    {
        // Kept even while collection is off, so lines written after it is turned on carry this id.
        std::lock_guard lock(mutex_);
        userId_ = id;
    }
    Write("set_user_id", "", Json{{"value", id}});
}

void LocalFirebaseSdk::CrashlyticsSetCustomKey(const std::string& key, const std::string& value) {
    Write("crashlytics_set_custom_key", key, Json{{"value", value}});
}

void LocalFirebaseSdk::CrashlyticsSetUserId(const std::string& id) {
    Write("crashlytics_set_user_id", "", Json{{"value", id}});
}

void LocalFirebaseSdk::CrashlyticsLogException(const std::string& message) {
    Write("crashlytics_log_exception", "", Json{{"value", message}});
}

void LocalFirebaseSdk::CrashlyticsLog(const std::string& message) {
    Write("crashlytics_log", "", Json{{"value", message}});
}

std::shared_ptr<IFirebaseInstallationIdRequest> LocalFirebaseSdk::GetInstallationIdAsync() {
    std::string id;
    {
        std::lock_guard lock(mutex_);
        // Made at the first request and reused by this object, whether or not collection is on.
        if (installationId_.empty()) installationId_ = loom::Random::NewGuid();
        id = installationId_;
    }
    Write("get_installation_id", "");
    return std::make_shared<DelayedIdRequest>(*clock_, clock_->Now() + installationIdDelay_, id);
}

}  // namespace Modules::Firebase
