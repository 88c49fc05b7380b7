/*
 * Declares the builder that turns registrations into call sites. Its methods are const or static,
 * and what changes during a build travels in the arguments: the scope gives access to the engine,
 * and the chain records the types in progress.
 */
#pragma once

#include "core/ioc/CallSite.h"
#include "core/ioc/CallSiteChain.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Modules::General::Ioc {

class ServiceEntity;
class ServiceProviderEngineScope;

// Builds call sites: chooses constructors and finds circular dependencies. No state of its own.
class CallSiteFactory {
public:
    // A null chain starts a new path; a nested build has to pass on the chain it was given, or a
    // cycle through its callers goes unnoticed at this level.
    std::shared_ptr<const ICallSite> CreateCallSite(const ServiceEntity& entity, ServiceProviderEngineScope& scope,
                                                    CallSiteChain* chain) const;
    std::shared_ptr<const ICallSite> CreateConstructorCallSite(const Type& implementationType,
                                                               ServiceProviderEngineScope& scope,
                                                               CallSiteChain* chain) const;
    // The call site must not be null, as its kind is read first. The cache key may be null.
    static std::shared_ptr<const ICallSite> ApplyLifetime(std::shared_ptr<const ICallSite> callSite,
                                                          const Type* cacheKey, ServiceLifetime lifetime);
    // Empty only when parametersRequired is true and a parameter cannot be resolved; a constructor
    // without parameters gives an empty vector, which counts as success.
    std::optional<std::vector<const Type*>> GetServiceTypes(const Type& clientType,
                                                            std::span<const Type* const> parameters,
                                                            ServiceProviderEngineScope& scope, CallSiteChain& chain,
                                                            bool parametersRequired) const;
    // True means that the service can be resolved, not that a cycle exists; a cycle is reported by
    // the exception from the chain.
    bool CheckCircularDependency(const Type& clientType, const Type& serviceType, ServiceProviderEngineScope& scope,
                                 CallSiteChain& chain, bool failWhenNotFound) const;
    bool CheckServiceExact(const Type& serviceType, ServiceProviderEngineScope& scope, CallSiteChain& chain) const;
    // False both for a type that is not a sequence and for a sequence without registered elements.
    bool CheckServiceCollection(const Type& serviceType, ServiceProviderEngineScope& scope,
                                CallSiteChain& chain) const;
};

}  // namespace Modules::General::Ioc
