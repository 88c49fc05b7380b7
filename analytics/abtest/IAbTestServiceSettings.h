#pragma once

#include <cstdint>
#include <memory>

#include "analytics/abtest/TestsDataMap.h"
#include "core/system/TypeBuilder.h"

namespace AbTest {

class IApiClient;

// What the A/B test service reads from its settings record: the time limit of the manifest request and
// the test-data objects it fills (the settings' own map, so the registered objects themselves are filled).
class IAbTestServiceSettings {
public:
    virtual ~IAbTestServiceSettings() = default;

    // Seconds; 0 or less: no limit.
    virtual std::int32_t ManifestRequestingTimeout() const = 0;
    virtual TestsDataMap& TestsData() = 0;
    virtual const TestsDataMap& TestsData() const = 0;
    // The manifest client for one start (a new one each time).
    virtual std::shared_ptr<IApiClient> CreateApiClient() = 0;
};

MODULES_INTERFACE(IAbTestServiceSettings, "AbTest.IAbTestServiceSettings")

}  // namespace AbTest
