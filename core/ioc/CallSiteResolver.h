/*
 * Declares the visitor that builds services from call sites. Callers enter through Resolve or one
 * of its two halves; the Visit methods are the callbacks that call sites reach through Accept, and
 * they may recurse into further call sites with the same visitor.
 */
#pragma once

#include "core/ioc/CallSite.h"

#include <memory>

namespace Modules::General::Ioc {

class ServiceEntity;

// Walks call sites and produces instances. No state of its own.
class CallSiteResolver final : public ICallSiteVisitor {
public:
    // Tries the exact type first, then a sequence of its element type; gives an empty Object when
    // neither is registered.
    Object Resolve(const Type& serviceType, ServiceProviderEngineScope& scope);
    Object TryResolveExact(const Type& serviceType, ServiceProviderEngineScope& scope);
    Object TryResolveCollection(const Type& serviceType, ServiceProviderEngineScope& scope);
    Object ResolveServiceImplementation(const Type& serviceType, ServiceProviderEngineScope& scope,
                                        const ServiceEntity& entity);
    // InvalidCastException unless serviceType is assignable from the object's type.
    static void ValidateServiceImplementation(const Type& serviceType, const Object& implementation);

    Object VisitTransientCallSite(const TransientCallSite& callSite, ServiceProviderEngineScope& scope) override;
    // Creates at most one instance for each CacheKey in a scope and returns the cached one
    // afterwards.
    Object VisitScopedCallSite(const ScopedCallSite& callSite, ServiceProviderEngineScope& scope) override;
    // Shares one instance across scopes by resolving in the engine's root scope.
    Object VisitSingletonCallSite(const SingletonCallSite& callSite, ServiceProviderEngineScope& scope) override;
    Object VisitActivatorCallSite(const ActivatorCallSite& callSite, ServiceProviderEngineScope& scope) override;
    Object VisitConstructorCallSite(const ConstructorCallSite& callSite, ServiceProviderEngineScope& scope) override;
    Object VisitConstantCallSite(const ConstantCallSite& callSite, ServiceProviderEngineScope& scope) override;
    Object VisitFactoryCallSite(const FactoryCallSite& callSite, ServiceProviderEngineScope& scope) override;
};

}  // namespace Modules::General::Ioc
