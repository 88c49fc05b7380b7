#pragma once

#include "core/contracts/platform/AndroidTarget.h"

namespace Modules::General {

// Which Android store build this is.
class PlatformInfo {
public:
    PlatformInfo() = delete;

    // Always GooglePlay in this program.
    static constexpr Modules::General::AndroidTarget AndroidTarget() { return Modules::General::AndroidTarget::GooglePlay; }
};

}  // namespace Modules::General
