/*
 * Builds a named availability check and runs it for a placement; both constructors end in the one
 * that takes a priority.
 */
#include "core/contracts/advertising/AdAvailabilityParameter.h"

#include <utility>

namespace Modules::General::Abstraction {

// Without an explicit priority the parameter gets 0.
AdAvailabilityParameter::AdAvailabilityParameter(AdModule module, std::string name, Predicate availabilityCheckFunc)
    : AdAvailabilityParameter(module, std::move(name), std::move(availabilityCheckFunc), 0) {}

AdAvailabilityParameter::AdAvailabilityParameter(AdModule module, std::string name, Predicate availabilityCheckFunc,
                                                 std::int32_t priority)
    : availabilityCheckFunc_(std::move(availabilityCheckFunc)),
      parameterModule_(module),
      parameterName_(std::move(name)),
      priority_(priority) {}

bool AdAvailabilityParameter::IsAvailable(const std::string& placement) const {
    // Calling an empty std::function throws std::bad_function_call, so it is tested first.
    return availabilityCheckFunc_ ? availabilityCheckFunc_(placement) : false;
}

}  // namespace Modules::General::Abstraction
