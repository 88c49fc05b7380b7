#pragma once

#include <string>

#include "core/system/FieldList.h"

namespace Modules::General::Abstraction {

// The installation's identity, made once and kept in the foundation's persistent storage.
struct InstallData {
    std::string uid;
    std::string date;

    bool operator==(const InstallData&) const = default;

    MODULES_FIELDS(InstallData, uid, date)
};

}  // namespace Modules::General::Abstraction
