/*
 * Turns a service registration into a call site. CreateCallSite picks the source of the instance
 * and ApplyLifetime wraps it. For an implementation type, the constructors are tried from the most
 * parameters down, and each parameter is checked by asking the engine for the call site of the
 * matching service. The same chain travels through these requests, so a type that is reached again
 * while its own constructor is still being chosen makes the chain throw.
 */
#include "core/ioc/CallSiteFactory.h"

#include "core/ioc/ServiceEntity.h"
#include "core/ioc/ServiceProviderEngine.h"
#include "core/ioc/ServiceProviderUtilities.h"
#include "core/ioc/TypeNameHelper.h"
#include "core/system/Exceptions.h"
#include "core/system/StringFormat.h"

#include <algorithm>
#include <unordered_set>

namespace Modules::General::Ioc {

std::shared_ptr<const ICallSite> CallSiteFactory::CreateCallSite(const ServiceEntity& entity,
                                                                 ServiceProviderEngineScope& scope,
                                                                 CallSiteChain* chain) const {
    std::shared_ptr<const ICallSite> callSite;
    // The order sets the precedence when an entity carries more than one source: instance, then
    // factory, then type.
    if (entity.ImplementationInstance) {
        callSite = std::make_shared<ConstantCallSite>(entity.ImplementationInstance);
    } else if (entity.ImplementationFactory) {
        callSite = std::make_shared<FactoryCallSite>(entity.ImplementationFactory);
    } else if (entity.ImplementationType) {
        callSite = CreateConstructorCallSite(*entity.ImplementationType, scope, chain);
    } else {
        throw InvalidOperationException("Invalid service descriptor.");
    }
    // ImplementationType serves as cache key here and may be null in the instance and factory
    // cases.
    return ApplyLifetime(std::move(callSite), entity.ImplementationType, entity.Lifetime);
}

std::shared_ptr<const ICallSite> CallSiteFactory::ApplyLifetime(std::shared_ptr<const ICallSite> callSite,
                                                                const Type* cacheKey, ServiceLifetime lifetime) {
    // A constant is one ready instance whatever the lifetime, so it stays unwrapped and the
    // lifetime is not even looked at.
    if (callSite->Kind() == CallSiteKind::Constant) return callSite;
    switch (lifetime) {
        case ServiceLifetime::Singleton: return std::make_shared<SingletonCallSite>(std::move(callSite), cacheKey);
        case ServiceLifetime::Scoped: return std::make_shared<ScopedCallSite>(std::move(callSite), cacheKey);
        case ServiceLifetime::Transient: return std::make_shared<TransientCallSite>(std::move(callSite));
    }
    // Reached when the value is none of the three cases above.
    throw ArgumentOutOfRangeException("descriptorLifetime");
}

std::shared_ptr<const ICallSite> CallSiteFactory::CreateConstructorCallSite(const Type& implementationType,
                                                                            ServiceProviderEngineScope& scope,
                                                                            CallSiteChain* chain) const {
    const auto& declared = implementationType.Constructors();
    // Without parameters no dependency can lead back to this type, so this path returns before the
    // chain is touched.
    if (declared.size() == 1 && declared.front().parameters.empty())
        return std::make_shared<ActivatorCallSite>(implementationType);
    if (declared.empty())
        throw InvalidOperationException(StringFormat(ServiceProviderUtilities::NoConstructorMatchExceptionMessage,
                                                     TypeNameHelper::GetTypeDisplayName(implementationType)));
    std::vector<const ConstructorInfo*> candidates;
    for (const auto& c : declared) candidates.push_back(&c);
    // Longest parameter list first, so the constructor that takes the most services wins; the
    // stable sort keeps declaration order among equal lengths.
    std::stable_sort(candidates.begin(), candidates.end(), [](const ConstructorInfo* a, const ConstructorInfo* b) {
        return a->parameters.size() > b->parameters.size();
    });

    CallSiteChain ownChain;
    // A chain from the caller holds the types further up the path; without one, this call starts a
    // new path.
    CallSiteChain& useChain = chain ? *chain : ownChain;
    // Must come before the parameter checks, because they can lead back to this type and have to
    // find it in the chain. Throws when the type is already there.
    useChain.Add(implementationType);

    // When defaults may be injected, an unresolvable parameter does not rule out a constructor, so
    // the first candidate, the one with the most parameters, is chosen.
    bool required = !scope.Engine().Options()->AllowToInjectDefaults();
    const ConstructorInfo* chosen = nullptr;
    std::vector<const Type*> chosenTypes;
    std::unordered_set<const Type*> chosenSet;
    for (const ConstructorInfo* candidate : candidates) {
        auto types = GetServiceTypes(implementationType, candidate->ParameterTypes(), scope, useChain, required);
        if (!types) continue;
        if (!chosen) {
            chosen = candidate;
            chosenTypes = std::move(*types);
            chosenSet.insert(chosenTypes.begin(), chosenTypes.end());
            continue;
        }
        // A further usable constructor is accepted only if the chosen one covers all its types.
        // With (A, B) chosen, (A) adds nothing and passes, while (A, C) brings in C and is
        // ambiguous.
        for (const Type* t : *types) {
            if (chosenSet.count(t)) continue;
            throw InvalidOperationException(
                StringFormat(ServiceProviderUtilities::AmbiguousConstructorExceptionMessage,
                             TypeNameHelper::GetTypeDisplayName(implementationType)) +
                "\n" + chosen->Signature() + "\n" + candidate->Signature());
        }
    }
    if (!chosen)
        throw InvalidOperationException(StringFormat(ServiceProviderUtilities::UnableToActivateTypeExceptionMessage,
                                                     TypeNameHelper::GetTypeDisplayName(implementationType)));
    // From here on the type may turn up again on another branch: two parameters that both depend
    // on it form no cycle.
    useChain.Remove(implementationType);
    return std::make_shared<ConstructorCallSite>(*chosen, std::move(chosenTypes));
}

std::optional<std::vector<const Type*>> CallSiteFactory::GetServiceTypes(const Type& clientType,
                                                                         std::span<const Type* const> parameters,
                                                                         ServiceProviderEngineScope& scope,
                                                                         CallSiteChain& chain,
                                                                         bool parametersRequired) const {
    std::vector<const Type*> types;
    types.reserve(parameters.size());
    for (const Type* parameter : parameters) {
        // Added before the check, so an unresolvable parameter keeps its place in the list when
        // defaults are allowed.
        types.push_back(parameter);
        // The check runs even when parameters are not required, because it is also what uncovers
        // cycles. Passing false turns a missing service into a return value, so the caller can go
        // on to the next constructor.
        if (!CheckCircularDependency(clientType, *parameter, scope, chain, false) && parametersRequired)
            return std::nullopt;
    }
    return types;
}

bool CallSiteFactory::CheckCircularDependency(const Type& clientType, const Type& serviceType,
                                              ServiceProviderEngineScope& scope, CallSiteChain& chain,
                                              bool failWhenNotFound) const {
    // A direct registration of the type takes precedence; only without one is it treated as a
    // sequence of registered elements.
    if (CheckServiceExact(serviceType, scope, chain)) return true;
    if (CheckServiceCollection(serviceType, scope, chain)) return true;
    if (failWhenNotFound)
        throw InvalidOperationException(StringFormat(ServiceProviderUtilities::CannotResolveServiceExceptionMessage,
                                                     serviceType.FullName(), clientType.FullName()));
    return false;
}

bool CallSiteFactory::CheckServiceExact(const Type& serviceType, ServiceProviderEngineScope& scope,
                                        CallSiteChain& chain) const {
    auto last = scope.Engine().GetLastServiceEntity(serviceType);
    if (!last) return false;
    // The result is dropped on purpose: the request is made so that the dependency is examined
    // with the current chain, and a cycle throws here.
    scope.Engine().GetServiceCallSite(*last, scope, &chain);
    return true;
}

bool CallSiteFactory::CheckServiceCollection(const Type& serviceType, ServiceProviderEngineScope& scope,
                                             CallSiteChain& chain) const {
    const Type* element = serviceType.SequenceElementType();
    if (!element) return false;
    ServiceEntityCollection collection = scope.Engine().GetServiceEntityCollection(*element);
    // A sequence without registered elements counts as not found, so a constructor that needs it
    // is passed over when parameters are required.
    if (collection.Empty()) return false;
    // Every registration of the element type is requested, since any one of them could lead back
    // to a type in the chain.
    for (int i = 0; i < collection.Count(); ++i) scope.Engine().GetServiceCallSite(*collection.Item(i), scope, &chain);
    return true;
}

}  // namespace Modules::General::Ioc
