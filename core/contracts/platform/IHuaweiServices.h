#pragma once

#include <string>

#include "core/startup/IInitializableService.h"

namespace Modules::General::Abstraction {

// Asked for only on the Huawei store target, which this build is not.
class IHuaweiServices : public virtual IInitializableService {
public:
    virtual std::string GetAdvertisingIdentifier() = 0;
};

MODULES_INTERFACE(IHuaweiServices, "Modules.General.Abstraction.IHuaweiServices", .Bases<IInitializableService>())

}  // namespace Modules::General::Abstraction
