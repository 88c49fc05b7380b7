#pragma once

#include <string>

#include "core/system/FieldList.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// One player profile as the native games plug-in reports it.
struct NativeUserProfile {
    std::string id;
    std::string name;
    std::string displayName;
    std::string title;
    std::string iconImageUri;
    std::string hiResImageUri;

    // "[NativeUserProfile] id = ..., name = ..., ..." for log lines.
    std::string ToString() const;

    bool operator==(const NativeUserProfile&) const = default;

    MODULES_FIELDS(NativeUserProfile, id, name, displayName, title, iconImageUri, hiResImageUri)
};

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
