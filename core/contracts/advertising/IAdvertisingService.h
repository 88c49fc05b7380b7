/*
 * Abstract ad network: an initializable service that reports its name, whether it supports the
 * platform, and the objects that implement its ad kinds.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/startup/IInitializable.h"

namespace Modules::Advertising {
// A forward declaration is enough to name the type in a shared_ptr; code that calls its members
// needs the full definition.
class IEventAds;
}

namespace Modules::General::Abstraction {

// One ad network.
class IAdvertisingService : public virtual IInitializable {
public:
    virtual bool IsSupportedByCurrentPlatform() const = 0;
    virtual std::string ServiceName() const = 0;
    // The network's per-kind ad implementors.
    virtual std::vector<std::shared_ptr<Modules::Advertising::IEventAds>> SupportedAdsModules() const = 0;
};

MODULES_INTERFACE(IAdvertisingService, "Modules.General.Abstraction.IAdvertisingService", .Bases<IInitializable>())

}  // namespace Modules::General::Abstraction
