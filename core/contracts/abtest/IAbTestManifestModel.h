/*
 * Joins the test part and the configuration part of a manifest behind one interface, the form in
 * which IAbTestService takes a manifest in SetManifest and returns it from RemoteManifestModel.
 */
#pragma once

#include <memory>

#include "core/contracts/abtest/IAbTestDataModel.h"
#include "core/contracts/abtest/IRemoteConfigModel.h"

namespace Modules::General::Abstraction {

// The experiment manifest: its test part and its remote configuration.
class IAbTestManifestModel {
public:
    virtual ~IAbTestManifestModel() = default;
    // A caller that keeps the returned pointer keeps the part alive even after the manifest model
    // is destroyed.
    virtual std::shared_ptr<IAbTestDataModel> AbTest() const = 0;
    virtual void SetAbTest(std::shared_ptr<IAbTestDataModel> value) = 0;
    virtual std::shared_ptr<IRemoteConfigModel> RemoteConfig() const = 0;
    virtual void SetRemoteConfig(std::shared_ptr<IRemoteConfigModel> value) = 0;
};

MODULES_INTERFACE(IAbTestManifestModel, "Modules.General.Abstraction.IAbTestManifestModel")

}  // namespace Modules::General::Abstraction
