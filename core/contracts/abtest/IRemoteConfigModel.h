/*
 * Pairs a version string with a free-form JSON document; IAbTestManifestModel exposes it as its
 * RemoteConfig.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// The "config" part of the experiment manifest.
class IRemoteConfigModel {
public:
    virtual ~IRemoteConfigModel() = default;
    virtual std::string Version() const = 0;
    virtual void SetVersion(const std::string& value) = 0;
    // Returned by value, so changing the result leaves the model as it was until SetData is
    // called.
    virtual nlohmann::json Data() const = 0;
    virtual void SetData(nlohmann::json value) = 0;
};

MODULES_INTERFACE(IRemoteConfigModel, "Modules.General.Abstraction.IRemoteConfigModel")

}  // namespace Modules::General::Abstraction
