/*
 * Decides whether an ad placement may show, from prioritised parameters and an optional checker.
 * The builder resolves a model's parameter keys through the library and makes a spec, either
 * standalone or derived from a placement the controller already holds; registering the result is a
 * separate AddPlacement call. The controller then answers queries by module and name, deriving
 * unknown names from the module's "Default" placement. Parameters and specs are shared pointers,
 * so replacing an entry in the library or controller leaves specs built earlier with the old
 * object.
 */
#include "ads/placements/AdPlacements.h"

#include <algorithm>

#include "core/system/Exceptions.h"
#include "engine/os/Log.h"

namespace Modules::Advertising {

using General::Abstraction::ToString;

void AdAvailabilityParametersLib::Add(const Parameter& parameter) {
    if (!parameter) return;
    auto& byName = adParameters[parameter->ParameterModule()];
    auto found = byName.find(parameter->ParameterName());
    if (found != byName.end()) {
        loom::Log::Warning("Update " + ToString(parameter->ParameterModule()) + " placement " +
                           parameter->ParameterName() + " availability");
        // The last one added under a module and name wins.
        found->second = parameter;
        return;
    }
    byName.emplace(parameter->ParameterName(), parameter);
}

void AdAvailabilityParametersLib::Add(const std::vector<Parameter>& parameters) {
    for (const Parameter& parameter : parameters) Add(parameter);
}

AdAvailabilityParametersLib::Parameter AdAvailabilityParametersLib::GetAdAvailabilityParameter(
    AdModule module, const std::string& name) const {
    auto kind = adParameters.find(module);
    if (kind != adParameters.end()) {
        auto found = kind->second.find(name);
        if (found != kind->second.end()) return found->second;
    }
    // A missing parameter throws, whereas a missing placement in GetPlacement gives null.
    throw General::KeyNotFoundException("The given key '" + name + "' was not present in the " + ToString(module) +
                                        " availability parameters.");
}

AdPlacementSpec::AdPlacementSpec(AdModule module, std::string name, const std::vector<Parameter>& parameters,
                                 Checker checker)
    : placementModule_(module), placementName_(std::move(name)), checker_(std::move(checker)) {
    for (const Parameter& parameter : parameters)
        if (parameter) parameters_.push_back(parameter);
    Sort();
}

AdPlacementSpec::AdPlacementSpec(std::string name, const std::shared_ptr<AdPlacementSpec>& base,
                                 const std::vector<Parameter>& parameters, Checker checker)
    : placementModule_(base ? base->PlacementModule() : AdModule::None),
      placementName_(std::move(name)),
      base_(base) {
    // The initialiser list has already run by now, which is why it tests base itself for the
    // module.
    if (!base) throw General::ArgumentNullException("base");
    for (const Parameter& parameter : parameters)
        if (parameter) parameters_.push_back(parameter);
    // A copy of the base's list, inherited entries included. The new spec's own parameters stand
    // first, and the stable sort keeps them ahead of base entries of equal priority.
    parameters_.insert(parameters_.end(), base->parameters_.begin(), base->parameters_.end());
    Sort();
    // Both checkers are always asked; the base's is read at every evaluation.
    checker_ = [own = std::move(checker), baseSpec = base](const std::string& placement) {
        // A missing checker of its own counts as consent. Both checkers receive the derived
        // placement's name, not the base's.
        const bool mine = own ? own(placement) : true;
        if (!baseSpec->checker_) return mine;
        // Kept in its own statement because writing the call after && would skip it whenever the
        // first answer is false.
        const bool theirs = baseSpec->checker_(placement);
        return mine && theirs;
    };
}

void AdPlacementSpec::Sort() {
    std::stable_sort(parameters_.begin(), parameters_.end(), [](const Parameter& a, const Parameter& b) {
        // Lower values come first: priorities 5, 1, 3 are asked as 1, 3, 5.
        return a->Priority() < b->Priority();
    });
}

bool AdPlacementSpec::IsAvailableByConfig() const {
    for (const Parameter& parameter : parameters_)
        if (!parameter->IsAvailable(placementName_)) return false;
    return true;
}

bool AdPlacementSpec::IsAvailable() const {
    // The checker is asked only once all parameters agree.
    if (!IsAvailableByConfig()) return false;
    return checker_ ? checker_(placementName_) : true;
}

AdPlacementsController::Spec AdPlacementsController::GetPlacement(AdModule module, const std::string& name) const {
    auto kind = advertisingPlacements.find(module);
    if (kind == advertisingPlacements.end()) return nullptr;
    auto found = kind->second.find(name);
    return found == kind->second.end() ? nullptr : found->second;
}

void AdPlacementsController::AddPlacement(const Spec& spec) {
    if (!spec) return;
    // Silently replaces a placement of the same module and name.
    advertisingPlacements[spec->PlacementModule()][spec->PlacementName()] = spec;
}

bool AdPlacementsController::IsAdModuleByPlacementAvailable(AdModule module, const std::string& name) {
    auto kind = advertisingPlacements.find(module);
    if (kind == advertisingPlacements.end()) {
        loom::Log::Error("Can't find " + ToString(module) + " placement for " + name);
        return false;
    }
    auto found = kind->second.find(name);
    if (found != kind->second.end()) return found->second->IsAvailable();
    // Only interstitials get this warning; other modules fall back without a message.
    if (module == AdModule::Interstitial)
        loom::Log::Warning("Can't find " + ToString(module) + " placement for " + name + ". " +
                           "Default placements configuration will be used");
    auto fallback = kind->second.find("Default");
    if (fallback == kind->second.end()) {
        loom::Log::Error("Can't find " + ToString(module) + " placement for Default");
        return false;
    }
    // The derived spec carries the requested name, so the default's parameters and checker judge
    // that name instead of "Default".
    auto derived = std::make_shared<AdPlacementSpec>(name, fallback->second, std::vector<AdPlacementSpec::Parameter>{},
                                                     nullptr);
    // Stored so that later queries find it directly and the warning is not repeated. From then on
    // GetPlacement returns it too, and a new "Default" no longer affects this name.
    kind->second.emplace(name, derived);
    return derived->IsAvailable();
}

bool AdPlacementsController::IsAdModuleByPlacementConfigAvailable(AdModule module, const std::string& name) const {
    Spec spec = GetPlacement(module, name);
    // There is no fallback here: an unknown name is unavailable until it is added or derived by
    // the full check above.
    return spec && spec->IsAvailableByConfig();
}

std::shared_ptr<AdPlacementSpec> AdPlacementBuilder::CreatePlacementSpec(const AdPlacementModel& model) const {
    std::vector<AdPlacementSpec::Parameter> parameters;
    // An unknown key throws out of this loop, so no spec is built with a condition left out.
    for (const std::string& key : model.AvailabilityParametersKeys())
        parameters.push_back(availabilityParametersLib.GetAdAvailabilityParameter(model.PlacementModule(), key));
    if (model.ExistedPlacementName().empty())
        return std::make_shared<AdPlacementSpec>(model.PlacementModule(), model.PlacementName(), parameters,
                                                 model.PlacementAvailabilityChecker());
    // The base has to be in the controller before a model that refers to it is built, so the order
    // of creation matters.
    auto base = placementsController.GetPlacement(model.PlacementModule(), model.ExistedPlacementName());
    if (!base)
        throw General::ArgumentException(ToString(model.PlacementModule()) + " placement with name " +
                                         model.PlacementName() + " doesn't exist");
    return std::make_shared<AdPlacementSpec>(model.PlacementName(), base, parameters,
                                             model.PlacementAvailabilityChecker());
}

}  // namespace Modules::Advertising
