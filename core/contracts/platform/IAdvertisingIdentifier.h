#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/system/Task.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Utilities {

// The device's advertising identifier.
class IAdvertisingIdentifier {
public:
    virtual ~IAdvertisingIdentifier() = default;
    // Reports the identifier once it is known, asking the platform again when shouldResetCachedId is true.
    virtual void GetAdvertisingIdentifier(std::function<void(const std::string&)> callback,
                                          bool shouldResetCachedId) = 0;
    // The same identifier, checked for every `delay` milliseconds until it has been reported.
    virtual Task<std::string> GetAdvertisingIdentifierAsync(std::int32_t delay, bool shouldResetCachedId) = 0;
};

MODULES_INTERFACE(IAdvertisingIdentifier, "Modules.General.Utilities.IAdvertisingIdentifier")

}  // namespace Modules::General::Utilities
