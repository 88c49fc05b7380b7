#pragma once

#include <string>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/system/TypeBuilder.h"
#include "engine/runtime/Component.h"

// A small sample of the A/B service's use: a component that starts the service with a test-data record
// of its own and logs it once the service is ready, and an event sink that writes events to the log.
// No scene of the game holds the component and nothing makes the sink.

namespace AbTest::Demo {

// Writes each event to the log: log event 'name' (key = 'value', ...).
class AnalyticsService : public Modules::General::Abstraction::IEventLogger {
public:
    void SendEvent(const std::string& eventName, const Modules::General::Abstraction::EventParameters& parameters) override;
    static std::string EventLine(const std::string& eventName, const Modules::General::Abstraction::EventParameters& parameters);
};

MODULES_TYPE(AnalyticsService, "AbTest.Demo.AnalyticsService", .Bases<Modules::General::Abstraction::IEventLogger>())

}  // namespace AbTest::Demo

namespace AbTest::Demo::V2 {

// The sample's advertising rules.
class GameTestData : public virtual Modules::General::Abstraction::IAbTestData {
public:
    int MinLevelForInterstitialShowing = 4;
    int MatchesBetweenInterstitials = 3;
    int DelayBetweenInterstitials = 60;
    int MinLevelForBannerShowing = 2;
    bool AllowsInterstitialAfterResult = false;
    bool AllowsInterstitialAfterBackground = false;
    bool AllowsInactivityInterstitial = false;

    // One "Name = value" line a member, each ended by a line break; bools as True or False.
    virtual std::string ToString() const;

    MODULES_FIELDS(GameTestData, MinLevelForInterstitialShowing, MatchesBetweenInterstitials, DelayBetweenInterstitials,
                   MinLevelForBannerShowing, AllowsInterstitialAfterResult, AllowsInterstitialAfterBackground,
                   AllowsInactivityInterstitial)
};

MODULES_TYPE(GameTestData, "AbTest.Demo.V2.GameTestData",
             .Bases<Modules::General::Abstraction::IAbTestData>()
                 .Attribute(Modules::General::Abstraction::AbTestDataFieldsOf<GameTestData>()))

// Starts the A/B service's own object with the project "test" (its manifest: <endpoint>/android/test.json)
// and one GameTestData, and logs that record once the service is ready.
class DemoController : public loom::Component {
public:
    void OnLaunchGame();
    // The manifest server the sample asks; unset: the build's endpoint.
    static void SetEndpointForTesting(std::string endpoint);

protected:
    void Awake() override;
};

}  // namespace AbTest::Demo::V2
