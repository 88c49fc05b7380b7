/*
 * Runs a sample of the A/B service from start to result: Awake builds the settings with one
 * default-filled record, hands them to the service, and the ready callback leads to OnLaunchGame,
 * which logs the record the service then holds. The endpoint override is shared by the whole
 * process and is read once, in Awake. The event sink at the top is independent of that path and
 * only formats events into log lines.
 */
#include "analytics/abtest/demo/AbTestDemo.h"

#include <memory>

#include "analytics/abtest/AbTestService.h"
#include "analytics/abtest/AbTestServiceSettings.h"
#include "engine/os/Log.h"

namespace AbTest::Demo {

// Without parameters the line ends after the name, with no empty parentheses. With the one
// parameter level = 3, the event start becomes: log event 'start' (level = '3').
std::string AnalyticsService::EventLine(const std::string& eventName,
                                        const Modules::General::Abstraction::EventParameters& parameters) {
    std::string line = "log event '" + eventName + "'";
    if (parameters.empty()) return line;
    line += " (";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) line += ", ";
        first = false;
        line += key + " = '" + value + "'";
    }
    return line + ")";
}

void AnalyticsService::SendEvent(const std::string& eventName,
                                 const Modules::General::Abstraction::EventParameters& parameters) {
    loom::Log::Info(EventLine(eventName, parameters));
}

}  // namespace AbTest::Demo

namespace AbTest::Demo::V2 {

namespace {
// A function-local static is built on first use, so setting the endpoint does not depend on the
// initialization order of other globals. It starts empty, which Awake takes as not set.
std::string& DemoEndpoint() {
    static std::string endpoint;
    return endpoint;
}
const char* Bool(bool value) { return value ? "True" : "False"; }
}  // namespace

std::string GameTestData::ToString() const {
    return "MinLevelForInterstitialShowing = " + std::to_string(MinLevelForInterstitialShowing) + "\n" +
           "MatchesBetweenInterstitials = " + std::to_string(MatchesBetweenInterstitials) + "\n" +
           "DelayBetweenInterstitials = " + std::to_string(DelayBetweenInterstitials) + "\n" +
           "MinLevelForBannerShowing = " + std::to_string(MinLevelForBannerShowing) + "\n" +
           "AllowsInterstitialAfterResult = " + Bool(AllowsInterstitialAfterResult) + "\n" +
           "AllowsInterstitialAfterBackground = " + Bool(AllowsInterstitialAfterBackground) + "\n" +
           "AllowsInactivityInterstitial = " + Bool(AllowsInactivityInterstitial) + "\n";
}

// Has an effect only before Awake runs, since the value is copied into the settings there. Passing
// an empty string removes the override.
void DemoController::SetEndpointForTesting(std::string endpoint) { DemoEndpoint() = std::move(endpoint); }

void DemoController::Awake() {
    auto settings = std::make_shared<ApiClient::V2::AbTestServiceSettings>();
    settings->SetProjectName("test");
    if (!DemoEndpoint().empty()) settings->SetEndpoint(DemoEndpoint());
    settings->SetTestData({std::make_shared<GameTestData>()});
    // The callback may come after this component is gone: it goes through a handle.
    const loom::Handle<DemoController> self(this);
    AbTestService::Instance().Initialize(settings, [self] {
        if (DemoController* controller = self.Get()) controller->OnLaunchGame();
    });
}

void DemoController::OnLaunchGame() {
    // A failed lookup or a failure while building the text ends as a log line here instead of
    // travelling up into the service's ready callback.
    try {
        loom::Log::Info(AbTestService::Instance().GetTestData<GameTestData>()->ToString());
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[ABTest demo] ") + error.what());
    }
}

}  // namespace AbTest::Demo::V2
