#pragma once

#include <string>

namespace Modules::General::Abstraction {

// The installation's identity, made once and kept in the foundation's persistent storage.
struct InstallData {
    std::string uid;
    std::string date;

    bool operator==(const InstallData&) const = default;
};

}  // namespace Modules::General::Abstraction
