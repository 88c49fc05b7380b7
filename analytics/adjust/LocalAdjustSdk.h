#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "analytics/adjust/IAdjustSdk.h"
#include "analytics/sinks/JsonlSink.h"
#include "core/system/Clock.h"

namespace Modules::Adjust {

// The Adjust SDK stand-in: every call becomes one JSON line in "analytics/adjust.jsonl" of the data folder
// ("op", "name", typed "params", "user_id" (the adid once known), "consent", "time"); the app token is
// masked. Nothing leaves the machine. Until measurement consent is given only the consent call is
// written. The adid appears `adidDelay` after the start, on the given clock.
class LocalAdjustSdk final : public IAdjustSdk {
public:
    static constexpr const char* SinkPath = "analytics/adjust.jsonl";

    explicit LocalAdjustSdk(std::chrono::milliseconds adidDelay = std::chrono::milliseconds(500),
                            General::IClock* clock = nullptr);

    void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
    void Start(const AdjustConfig& config) override;
    void TrackEvent(const std::string& eventToken, const General::Abstraction::EventParameters& callbackParameters) override;
    void TrackAdRevenue(const AdjustAdRevenue& record) override;
    void SetMeasurementConsent(bool consent) override;
    std::string Adid() override;
    std::optional<AdjustAttribution> Attribution() override;
    void OnPause() override;
    void OnResume() override;

    // All but the last four characters as "*".
    static std::string MaskToken(const std::string& token);

private:
    void Write(const char* op, const std::string& name, nlohmann::ordered_json extra = nullptr, bool always = false);

    Analytics::JsonlSink sink_;
    std::chrono::milliseconds adidDelay_;
    General::IClock* clock_;
    std::mutex mutex_;
    bool consent_ = false;
    bool started_ = false;
    General::IClock::TimePoint adidDue_{};
    std::string adid_;
    General::Abstraction::EventParameters sessionParameters_;
};

}  // namespace Modules::Adjust
