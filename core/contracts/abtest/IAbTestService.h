#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <nlohmann/ordered_map.hpp>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/abtest/IAbTestManifestModel.h"
#include "core/contracts/abtest/IAbTestServiceData.h"
#include "core/system/Type.h"

namespace Modules::General::Abstraction {

// The A/B test service: the player's test group and the test-data objects filled from the manifest.
class IAbTestService {
public:
    // The registered test-data objects by class, in registration order.
    using TestsDataMap = nlohmann::ordered_map<const Type*, std::shared_ptr<IAbTestData>>;

    virtual ~IAbTestService() = default;

    // The service has ended its start-up and filled the test data.
    virtual bool IsReady() const = 0;
    virtual TestsDataMap TestsData() const = 0;
    virtual void SetTestsData(TestsDataMap value) = 0;
    virtual bool ShouldUseTestUrl() const = 0;
    virtual void SetShouldUseTestUrl(bool value) = 0;
    virtual std::shared_ptr<IAbTestManifestModel> RemoteManifestModel() const = 0;
    // The group name used when the player is in no test group.
    virtual std::string GetDefaultGroupName() = 0;
    virtual std::string CurrentGroupName() const = 0;

    // The registered object of class T (or of a class derived from T). Raises
    // InvalidOperationException "The service is not ready." before the service is ready and
    // KeyNotFoundException "Test data of type '{0}' does not exist in the collection." when none is held.
    template <class T>
    std::shared_ptr<T> GetTestData() {
        return std::dynamic_pointer_cast<T>(GetTestDataByType(TypeOf<T>()));
    }
    // GetTestData for a class given by its type record.
    virtual std::shared_ptr<IAbTestData> GetTestDataByType(const Type& type) = 0;

    virtual std::shared_ptr<IAbTestServiceData> LoadServiceData() = 0;
    virtual void SetManifest(std::shared_ptr<IAbTestManifestModel> model, const std::string& groupName,
                             const nlohmann::json& groupData, const std::string& eTag) = 0;
    virtual void ResetAbTestData() = 0;
};

MODULES_INTERFACE(IAbTestService, "Modules.General.Abstraction.IAbTestService")

}  // namespace Modules::General::Abstraction
