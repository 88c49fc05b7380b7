#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/advertising/AdModule.h"

namespace Modules::General::Abstraction {

// One named availability check of an ad kind; placements list the names of the checks they need.
class AdAvailabilityParameter {
public:
    using Predicate = std::function<bool(const std::string& placement)>;

    AdAvailabilityParameter(AdModule module, std::string name, Predicate availabilityCheckFunc);
    AdAvailabilityParameter(AdModule module, std::string name, Predicate availabilityCheckFunc, std::int32_t priority);

    const Predicate& availabilityCheckFunc() const { return availabilityCheckFunc_; }
    AdModule ParameterModule() const { return parameterModule_; }
    const std::string& ParameterName() const { return parameterName_; }
    std::int32_t Priority() const { return priority_; }

    // The check's answer for the placement; false when the parameter carries no check.
    bool IsAvailable(const std::string& placement) const;

private:
    Predicate availabilityCheckFunc_;
    AdModule parameterModule_;
    std::string parameterName_;
    std::int32_t priority_;
};

}  // namespace Modules::General::Abstraction
