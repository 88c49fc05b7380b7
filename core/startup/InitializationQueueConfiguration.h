#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/contracts/platform/SupportedPlarforms.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// The settings asset that lists the service classes this build starts, in the asset
// "InitializationQueueConfiguration" (assets/Settings/InitializationQueueConfiguration.json):
//   {"serviceBindings": [{"serviceClass": "Modules.General.Scheduler", "supportedPlarforms": 31,
//                         "serviceTemplate": "", "serviceAsset": ""}, ...]}
class InitializationQueueConfiguration {
public:
    // One listed service (not the container's binding record).
    struct ServiceBinding {
        // Full class name, "Namespace.Class" or "Namespace.Class, Module".
        std::string serviceClass;
        // Name of an object template; set: the service is a component of an object made from it.
        std::string serviceTemplate;
        // Name of a registered asset object (see InitializationQueue::RegisterAsset); set (and no
        // template): that object is itself the service.
        std::string serviceAsset;
        SupportedPlarforms supportedPlarforms = SupportedPlarforms::All;
    };

    std::vector<ServiceBinding> serviceBindings;

    const std::vector<ServiceBinding>& ServiceBindings() const { return serviceBindings; }

    // Editing operations (tools); entries are found by the type's qualified full name.
    const ServiceBinding* GetBinding(const Type* type) const;
    void AddBinding(const Type* type, std::string serviceTemplate, std::string serviceAsset,
                    SupportedPlarforms platforms);
    void RemoveBinding(const Type* type);

    // Decodes the asset's JSON; entries that are not objects or name no class are left out with an
    // error line.
    static InitializationQueueConfiguration FromJson(const nlohmann::json& json);
    // The build's asset; empty (with an error line) when it is absent or malformed.
    static std::optional<InitializationQueueConfiguration> Load();
};

MODULES_TYPE(InitializationQueueConfiguration, "Modules.General.InitializationQueueConfiguration")

}  // namespace Modules::General
