#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/contracts/abtest/IAbTestService.h"
#include "core/contracts/analytics/IAnalyticsManager.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/contracts/analytics/IEventsSamplingService.h"
#include "core/contracts/testdata/ModulesSamplingAbTestData.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/state/IDataStateService.h"

namespace Modules::AbTest {

// Thins out each analytics back-end's traffic: once per player and back-end a draw decides whether the
// back-end's listed events are dropped for this player. Decisions are kept in the data state.
class SamplingService : public General::IInitializableService, public General::Abstraction::IEventsSamplingService {
public:
    static constexpr const char* StorageKey = "app.sampling.new";

    struct SamplingServiceStorageDatum {
        std::vector<std::string> EventSamplingData;
        std::optional<bool> IsEventSamplingEnabled;
    };
    struct SamplingServiceStorage {
        bool IsEventSamplingMigrated = false;
        std::map<std::string, SamplingServiceStorageDatum> DataPerModule;

        nlohmann::json ToJson() const;
        // Unreadable text gives an empty storage (logged).
        static SamplingServiceStorage FromText(const std::string& text);
    };

    void InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    // The start with its three partners given; false (logged) when the test data cannot be had.
    bool Start(std::shared_ptr<General::Abstraction::IEventLogger> eventLogger,
               std::shared_ptr<General::Abstraction::IAbTestService> abTest,
               std::shared_ptr<General::IDataStateService> dataStorage);

    bool IsBlockingEventsEnabledForModule(const std::string& moduleName) override;
    std::vector<std::string> FindBlockedEventsListForModule(const std::string& moduleName) override;
    // Whether `eventName` is dropped for that back-end: a blocking decision and the name in its list.
    bool IsEventBlocked(const std::string& moduleName, const std::string& eventName) const;

    const SamplingServiceStorage& Storage() const { return serviceStorage_; }

private:
    void SetupSampling();
    bool PopulateSamplingData();
    std::pair<bool, bool> TryJoinEventsSamplingForModule(const General::Abstraction::SamplingAbTestData& data,
                                                         bool migrationAllowed, const std::string& moduleName);
    void SendEventSamplingJoinedEvent(const std::string& moduleName);
    void Save();

    std::shared_ptr<General::Abstraction::ModulesSamplingAbTestData> samplingData_;
    std::unordered_map<std::string, bool> blockingEventsStatusPerModule_;
    std::unordered_map<std::string, std::vector<std::string>> blockedEventsPerModule_;
    std::unordered_map<std::string, std::unordered_set<std::string>> blockedSets_;
    std::shared_ptr<General::Abstraction::IEventLogger> eventLogger_;
    std::shared_ptr<General::Abstraction::IAbTestService> abTest_;
    std::shared_ptr<General::IDataStateService> dataStorage_;
    SamplingServiceStorage serviceStorage_;
};

MODULES_TYPE(SamplingService, "Modules.AbTest.SamplingService",
             .Bases<General::IInitializableService, General::Abstraction::IEventsSamplingService>()
                 .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IEventsSamplingService,
                                                                       General::Abstraction::IAnalyticsManager,
                                                                       General::Abstraction::IAbTestService,
                                                                       General::IDataStateService>(3)))

}  // namespace Modules::AbTest
