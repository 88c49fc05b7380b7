/*
 * Abstract store for the A/B service's saved state: a version string, the manifest JSON and a
 * manifest info object, with a flag that marks changes.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/contracts/abtest/IAbTestManifestInfo.h"

namespace Modules::General::Abstraction {

// What the A/B service keeps between runs.
class IAbTestServiceData {
public:
    virtual ~IAbTestServiceData() = default;
    virtual std::string ManifestVersion() const = 0;
    virtual void SetManifestVersion(const std::string& value) = 0;
    // Returned by value, so an edit to the JSON reaches the store only through SetManifestData.
    virtual nlohmann::json ManifestData() const = 0;
    virtual void SetManifestData(nlohmann::json value) = 0;
    virtual bool IsModified() const = 0;
    virtual std::shared_ptr<IAbTestManifestInfo> GetManifestInfo() = 0;
    // Raises the flag that IsModified reports; the interface has no call to clear it.
    virtual void SetModified() = 0;
};

MODULES_INTERFACE(IAbTestServiceData, "Modules.General.Abstraction.IAbTestServiceData")

}  // namespace Modules::General::Abstraction
