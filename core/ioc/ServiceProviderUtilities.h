/*
 * Holds the text templates for the container's failures and a test for sequence requests.
 * Placeholders are filled by position, so the argument order is part of each template's contract,
 * and the role of {0} differs between templates. The sequence test relies on the type reporting an
 * element type; null means an ordinary single service.
 */
#pragma once

#include "core/system/Type.h"

namespace Modules::General::Ioc {

// Every message of the container; {0} and {1} are filled by the caller (StringFormat).
struct ServiceProviderUtilities {
    static constexpr const char* MissingServiceExceptionMessage = "There is no service of type '{0}'.";
    // {0} is the dependency that could not be found and {1} the service being activated, not the
    // other way round.
    static constexpr const char* CannotResolveServiceExceptionMessage =
        "Unable to resolve service for type '{0}' that required to activate another service of type '{1}'.";
    static constexpr const char* CircularDependencyExceptionMessageFormat =
        "A circular dependency was detected for the service of type '{0}'.";
    static constexpr const char* NoConstructorMatchExceptionMessage =
        "A suitable constructor for type '{0}' could not be located. Ensure the type is concrete and services are "
        "registered for all parameters of a public constructor.";
    // Ends in a colon because the list of candidate constructors has to follow it.
    static constexpr const char* AmbiguousConstructorExceptionMessage =
        "Unable to activate type '{0}'. The following constructors are ambiguous:";
    static constexpr const char* UnableToActivateTypeExceptionMessage =
        "No constructor for type '{0}' can be instantiated using services from the service container and default "
        "values.";
    static constexpr const char* CannotAddServiceExceptionMessage =
        "Unable to add a new service of type '{0}'. The service container already contains a service with the same "
        "type.";
    static constexpr const char* TypeCannotBeActivatedExceptionMessage = "Cannot instantiate implementation type '{0}'.";
    // {0} is used twice, so two arguments fill three places: the service type, then the requested
    // abstraction.
    static constexpr const char* InvalidServiceAbstractionTypeExceptionMessage =
        "A service of type '{0}' cannot be resolved by type '{1}'. Ensure the service of type '{0}' inherits all "
        "required abstractions.";
    // Here the service type comes first and the implementation second.
    static constexpr const char* InvalidServiceImplementationTypeExceptionMessage =
        "A service type '{0}' is not assignable from service implementation type '{1}'.";
    // For an abstraction that already has an exclusive owner: any further binding is refused.
    static constexpr const char* CannotOverrideExclusiveBindingExceptionMessage =
        "Unable to make a binding between a service of type '{0}' and a service abstraction of type '{1}' because "
        "the abstraction is already reserved by another service and marked as exclusive.";
    // The reverse case: the new binding asks for exclusivity while other services already hold the
    // abstraction.
    static constexpr const char* CannotApplyExclusiveBindingExceptionMessage =
        "Unable to make an exclusive binding between a service of type '{0}' and a service abstraction of type "
        "'{1}' because the abstraction is already reserved by other services.";

    // True for the three sequence request forms (read-only list, read-only collection, enumerable).
    static bool IsServiceCollectionType(const Type& type) { return type.SequenceElementType() != nullptr; }
};

}  // namespace Modules::General::Ioc
