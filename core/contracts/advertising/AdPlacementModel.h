/*
 * Describes one ad placement as plain data: its ad kind, its name, the checks it needs and
 * possibly a placement it builds on. The class evaluates nothing itself; whoever holds it looks up
 * the keys and calls the extra check. It has no setters, so the values are fixed by the
 * constructor.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/contracts/advertising/AdModule.h"

namespace Modules::General::Abstraction {

// A named ad placement: the availability parameters it checks and an optional extra check.
class AdPlacementModel {
public:
    using Predicate = std::function<bool(const std::string& placement)>;

    AdPlacementModel(AdModule module, std::string name, std::vector<std::string> availabilityParametersKeys,
                     Predicate placementAvailabilityChecker);
    // `existedPlacementName`: an existing placement this one derives from.
    AdPlacementModel(AdModule module, std::string name, std::string existedPlacementName,
                     std::vector<std::string> availabilityParametersKeys, Predicate placementAvailabilityChecker);

    AdModule PlacementModule() const { return placementModule_; }
    // The accessors below return references into this object, so they must not be kept longer than
    // the model.
    const std::string& PlacementName() const { return placementName_; }
    const std::string& ExistedPlacementName() const { return existedPlacementName_; }
    const std::vector<std::string>& AvailabilityParametersKeys() const { return availabilityParametersKeys_; }
    // May be empty.
    const Predicate& PlacementAvailabilityChecker() const { return placementAvailabilityChecker_; }

private:
    AdModule placementModule_;
    std::string placementName_;
    std::string existedPlacementName_;
    // Matched by text against AdAvailabilityParameter::ParameterName, so both sides must spell a
    // key alike.
    std::vector<std::string> availabilityParametersKeys_;
    Predicate placementAvailabilityChecker_;
};

}  // namespace Modules::General::Abstraction
