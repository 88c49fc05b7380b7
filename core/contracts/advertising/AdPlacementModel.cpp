/*
 * Constructors of the placement record; they only move their arguments into the members, and the
 * shorter one forwards to the longer.
 */
#include "core/contracts/advertising/AdPlacementModel.h"

#include <utility>

namespace Modules::General::Abstraction {

// Passes an empty existing-placement name, which marks a placement that derives from no other.
AdPlacementModel::AdPlacementModel(AdModule module, std::string name, std::vector<std::string> availabilityParametersKeys,
                                   Predicate placementAvailabilityChecker)
    : AdPlacementModel(module, std::move(name), std::string(), std::move(availabilityParametersKeys),
                       std::move(placementAvailabilityChecker)) {}

// The names and the key list are stored as given: nothing here checks that the existing placement
// or the listed availability parameters are known.
AdPlacementModel::AdPlacementModel(AdModule module, std::string name, std::string existedPlacementName,
                                   std::vector<std::string> availabilityParametersKeys,
                                   Predicate placementAvailabilityChecker)
    : placementModule_(module),
      placementName_(std::move(name)),
      existedPlacementName_(std::move(existedPlacementName)),
      availabilityParametersKeys_(std::move(availabilityParametersKeys)),
      placementAvailabilityChecker_(std::move(placementAvailabilityChecker)) {}

}  // namespace Modules::General::Abstraction
