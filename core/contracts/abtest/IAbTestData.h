#pragma once

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// Marks every class whose objects the A/B test service fills from the experiment manifest.
class IAbTestData {
public:
    virtual ~IAbTestData() = default;
};

// Marks the test data that the advertising manager reads.
class IAdvertisingAbTestData : public virtual IAbTestData {};

MODULES_INTERFACE(IAbTestData, "Modules.General.Abstraction.IAbTestData")
MODULES_INTERFACE(IAdvertisingAbTestData, "Modules.General.Abstraction.IAdvertisingAbTestData", .Bases<IAbTestData>())

}  // namespace Modules::General::Abstraction
