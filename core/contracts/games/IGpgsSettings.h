/*
 * Supplies the games service's on/off switch and its two identifiers as read-only values, so
 * nothing can be changed through this interface.
 */
#pragma once

#include <string>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

class IGpgsSettings {
public:
    virtual ~IGpgsSettings() = default;
    virtual bool IsGpgsEnabled() const = 0;
    virtual std::string AppId() const = 0;
    virtual std::string WebClientId() const = 0;
};

MODULES_INTERFACE(IGpgsSettings, "Modules.General.Abstraction.GooglePlayGameServices.IGpgsSettings")

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
