/*
 * Finds circular dependencies by storing each type under construction with the position at which
 * it was added. Adding a type that is still present throws, with a message that lists the path in
 * order of position and ends with the repeated type.
 */
#include "core/ioc/CallSiteChain.h"

#include "core/ioc/ServiceProviderUtilities.h"
#include "core/system/Exceptions.h"
#include "core/system/StringFormat.h"

#include <algorithm>
#include <vector>

namespace Modules::General::Ioc {

void CallSiteChain::Add(const Type& type) {
    if (services.count(&type)) throw InvalidOperationException(CreateCircularDependencyExceptionMessage(type));
    // The counter is not lowered by Remove, so positions stay unique and rising: add A and B,
    // remove B, add C, and the positions are 0 and 2.
    services.emplace(&type, order++);
}

bool CallSiteChain::Remove(const Type& type) { return services.erase(&type) > 0; }

std::string CallSiteChain::CreateCircularDependencyExceptionMessage(const Type& type) const {
    std::string message =
        StringFormat(ServiceProviderUtilities::CircularDependencyExceptionMessageFormat, type.DisplayName());
    message += "\n";
    AppendResolutionPath(message, type);
    return message;
}

void CallSiteChain::AppendResolutionPath(std::string& builder, const Type& currentlyResolving) const {
    std::vector<std::pair<int, const Type*>> ordered;
    for (const auto& [type, position] : services) ordered.emplace_back(position, type);
    // The map has no order of its own; the position comes first in the pair, so sorting restores
    // the order of adding. With A and B in the chain and A requested again, the path reads A, B,
    // A.
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [position, type] : ordered) {
        builder += type->DisplayName();
        builder += " ->\n";
    }
    builder += currentlyResolving.DisplayName();
}

}  // namespace Modules::General::Ioc
