#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/contracts/platform/IGeoService.h"
#include "core/contracts/platform/IStatisticsManager.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"

namespace Modules::Utilities {

// Finds the player's country once per installation and stores its code in the statistics manager.
// The endpoint and the credential are settings: unset, nothing is asked.
class GeoService : public General::Abstraction::IGeoService, public General::IInitializableService {
public:
    static constexpr const char* GeoUrl = "/geo";
    static constexpr std::int64_t kLookupLimitMs = 10000;

    struct Settings {
        std::string endpoint;    // the base URL; https://..., or http:// to this machine
        std::string credential;  // sent as "Authorization: Basic <credential>", never logged
        // TAVOLIN_GEO_ENDPOINT and TAVOLIN_GEO_CREDENTIAL from the environment.
        static Settings FromEnvironment();
        // The launch's settings: the settings file of the data folder, then the environment over it,
        // then `endpointOption` (a launch option) when set.
        static Settings ForLaunch(const std::filesystem::path& dataFolder, const std::string& endpointOption);
    };
    // Beside the player's data, outside the repository: {"endpoint": "...", "credential": "..."}.
    static constexpr const char* SettingsFileName = "geo-settings.json";
    static Settings& CurrentSettings();

    // The two-letter code of a reply, when its status is SUCCESS and the code is two ASCII letters.
    struct Answer {
        bool ok = false;
        std::optional<std::string> countryCode;
    };
    static Answer ReadPlaceResponse(const std::string& body);

    void Initialize(const std::shared_ptr<General::Abstraction::IStatisticsManager>& statisticsManager,
                    std::function<void(bool)> onComplete) override;
    void InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
};

MODULES_TYPE(GeoService, "Modules.Utilities.GeoService",
             .Bases<General::Abstraction::IGeoService, General::IInitializableService>()
                 .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IGeoService>(-5)))

}  // namespace Modules::Utilities
