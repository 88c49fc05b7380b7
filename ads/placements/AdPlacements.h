#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/advertising/AdAvailabilityParameter.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/contracts/advertising/AdPlacementModel.h"

namespace Modules::Advertising {

using General::Abstraction::AdAvailabilityParameter;
using General::Abstraction::AdModule;
using General::Abstraction::AdPlacementModel;

// The registry of availability parameters: at most one per (kind, name); parameters are shared with
// the placements that list them.
class AdAvailabilityParametersLib {
public:
    using Parameter = std::shared_ptr<AdAvailabilityParameter>;

    // Stores the parameter; one of the same kind and name is replaced, with a warning.
    void Add(const Parameter& parameter);
    void Add(const std::vector<Parameter>& parameters);
    // The stored parameter; KeyNotFoundException when the kind or the name has none.
    Parameter GetAdAvailabilityParameter(AdModule module, const std::string& name) const;

private:
    std::map<AdModule, std::map<std::string, Parameter>> adParameters;
};

// One placement of one kind: parameters evaluated in ascending priority until one fails, then an
// optional extra checker. A derived spec copies its base's parameters when it is made and consults
// the base's current checker at every evaluation.
class AdPlacementSpec {
public:
    using Parameter = std::shared_ptr<AdAvailabilityParameter>;
    using Checker = std::function<bool(const std::string& placement)>;

    AdPlacementSpec(AdModule module, std::string name, const std::vector<Parameter>& parameters, Checker checker);
    AdPlacementSpec(std::string name, const std::shared_ptr<AdPlacementSpec>& base,
                    const std::vector<Parameter>& parameters, Checker checker);

    bool IsAvailable() const;
    // The parameters alone; the checker is not called.
    bool IsAvailableByConfig() const;

    AdModule PlacementModule() const { return placementModule_; }
    const std::string& PlacementName() const { return placementName_; }
    const std::vector<Parameter>& AdAvailabilityParameters() const { return parameters_; }
    const Checker& PlacementAvailabilityChecker() const { return checker_; }

private:
    void Sort();

    AdModule placementModule_;
    std::string placementName_;
    std::vector<Parameter> parameters_;
    Checker checker_;
    std::shared_ptr<AdPlacementSpec> base_;
};

// The registry of placements, at most one per (kind, name), with the fallback to "Default" for a
// placement name that is not registered.
class AdPlacementsController {
public:
    using Spec = std::shared_ptr<AdPlacementSpec>;

    Spec GetPlacement(AdModule module, const std::string& name) const;
    void AddPlacement(const Spec& spec);
    // Evaluates the placement; an unregistered name is derived from the kind's "Default" and kept.
    bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& name);
    // False when the placement is not registered; else its parameters alone.
    bool IsAdModuleByPlacementConfigAvailable(AdModule module, const std::string& name) const;

private:
    std::map<AdModule, std::map<std::string, Spec>> advertisingPlacements;
};

// Builds the spec of a custom placement from the registries (it does not store it).
class AdPlacementBuilder {
public:
    AdPlacementBuilder(const AdAvailabilityParametersLib& availabilityParametersLib,
                       const AdPlacementsController& placementsController)
        : availabilityParametersLib(availabilityParametersLib), placementsController(placementsController) {}

    // KeyNotFoundException for an unknown parameter name, ArgumentException for an unknown base.
    std::shared_ptr<AdPlacementSpec> CreatePlacementSpec(const AdPlacementModel& model) const;

private:
    const AdAvailabilityParametersLib& availabilityParametersLib;
    const AdPlacementsController& placementsController;
};

}  // namespace Modules::Advertising
