/*
 * Abstract access to two strings kept about an experiment manifest, the test group name and the
 * ETag; IAbTestServiceData hands out such an object through GetManifestInfo.
 */
#pragma once

#include <string>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

class IAbTestManifestInfo {
public:
    virtual ~IAbTestManifestInfo() = default;
    virtual std::string AbTestGroupName() const = 0;
    virtual void SetAbTestGroupName(const std::string& value) = 0;
    virtual std::string ETag() const = 0;
    virtual void SetETag(const std::string& value) = 0;
};

MODULES_INTERFACE(IAbTestManifestInfo, "Modules.General.Abstraction.IAbTestManifestInfo")

}  // namespace Modules::General::Abstraction
