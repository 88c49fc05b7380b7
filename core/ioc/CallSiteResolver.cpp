/*
 * Turns a requested type into an object. Resolve asks the scope's engine for a registration, gets
 * the call site for it, and the call site's Accept calls back the matching Visit method here.
 * Transient, scoped and singleton call sites wrap another call site, so their visits run a nested
 * Accept and then decide who keeps the result. The scope travels through the whole walk and holds
 * what is shared: the cache of resolved services, its lock and the objects captured for disposal.
 */
#include "core/ioc/CallSiteResolver.h"

#include "core/ioc/ServiceEntity.h"
#include "core/ioc/ServiceProviderEngine.h"
#include "core/ioc/ServiceProviderUtilities.h"
#include "core/ioc/TypeNameHelper.h"
#include "core/system/Exceptions.h"
#include "core/system/StringFormat.h"

namespace Modules::General::Ioc {

Object CallSiteResolver::Resolve(const Type& serviceType, ServiceProviderEngineScope& scope) {
    // A registration of the sequence type itself wins over the array built from registrations of
    // its elements. An empty result, whether from no registration or from the call site, falls
    // through to the second attempt.
    Object exact = TryResolveExact(serviceType, scope);
    if (exact) return exact;
    return TryResolveCollection(serviceType, scope);
}

Object CallSiteResolver::TryResolveExact(const Type& serviceType, ServiceProviderEngineScope& scope) {
    auto last = scope.Engine().GetLastServiceEntity(serviceType);
    if (!last) return {};
    return ResolveServiceImplementation(serviceType, scope, *last);
}

Object CallSiteResolver::TryResolveCollection(const Type& serviceType, ServiceProviderEngineScope& scope) {
    const Type* element = serviceType.SequenceElementType();
    if (!element) return {};
    ServiceEntityCollection collection = scope.Engine().GetServiceEntityCollection(*element);
    // No registered elements gives an empty Object rather than an array of length zero, so the
    // caller sees the type as unresolved.
    if (collection.Empty()) return {};
    auto items = std::make_shared<ObjectArray>();
    items->reserve(static_cast<std::size_t>(collection.Count()));
    // One array slot for each registration, in the collection's index order; three registrations
    // give three items, even if one of them resolves to an empty Object.
    for (int i = 0; i < collection.Count(); ++i)
        items->push_back(ResolveServiceImplementation(*element, scope, *collection.Item(i)));
    return Object(std::move(items), &Type::ArrayOf(*element));
}

Object CallSiteResolver::ResolveServiceImplementation(const Type&, ServiceProviderEngineScope& scope,
                                                      const ServiceEntity& entity) {
    const ICallSite& callSite = scope.Engine().GetServiceCallSite(entity, scope, nullptr);
    return callSite.Accept(*this, scope);
}

void CallSiteResolver::ValidateServiceImplementation(const Type& serviceType, const Object& implementation) {
    // An empty implementation fails the check too and ends in the exception.
    if (implementation && serviceType.IsAssignableFrom(*implementation.type)) return;
    throw InvalidCastException(StringFormat(ServiceProviderUtilities::InvalidServiceImplementationTypeExceptionMessage,
                                            TypeNameHelper::GetTypeDisplayName(serviceType),
                                            TypeNameHelper::GetTypeDisplayName(implementation)));
}

Object CallSiteResolver::VisitConstantCallSite(const ConstantCallSite& callSite, ServiceProviderEngineScope&) {
    return callSite.implementationInstance;
}

Object CallSiteResolver::VisitFactoryCallSite(const FactoryCallSite& callSite, ServiceProviderEngineScope& scope) {
    return callSite.implementationFactory(scope);
}

Object CallSiteResolver::VisitActivatorCallSite(const ActivatorCallSite& callSite, ServiceProviderEngineScope&) {
    return callSite.implementationType->CreateInstance();
}

namespace {
// Room for a few arguments on the stack, constructed only as far as used.
class ArgumentBuffer {
public:
    explicit ArgumentBuffer(std::size_t count) : count_(count) {
        // Six arguments still fit in the inline storage; a seventh moves all of them to the
        // vector.
        if (count_ > kInline) {
            heap_.resize(count_);
            data_ = heap_.data();
        } else {
            // The storage is raw bytes, so each used slot needs placement new before anything is
            // assigned to it, and the destructor must destroy exactly that number.
            data_ = reinterpret_cast<Object*>(storage_);
            for (std::size_t i = 0; i < count_; ++i) new (data_ + i) Object();
        }
    }
    ~ArgumentBuffer() {
        if (count_ <= kInline)
            for (std::size_t i = 0; i < count_; ++i) data_[i].~Object();
    }
    // Not copyable: data_ may point into the object's own storage, and a copy would keep pointing
    // into the source.
    ArgumentBuffer(const ArgumentBuffer&) = delete;
    ArgumentBuffer& operator=(const ArgumentBuffer&) = delete;
    Object* Data() { return data_; }
    std::span<Object> Span() { return {data_, count_}; }

private:
    static constexpr std::size_t kInline = 6;
    alignas(Object) unsigned char storage_[kInline * sizeof(Object)];
    std::vector<Object> heap_;
    Object* data_;
    std::size_t count_;
};
}  // namespace

Object CallSiteResolver::VisitConstructorCallSite(const ConstructorCallSite& callSite,
                                                  ServiceProviderEngineScope& scope) {
    ArgumentBuffer arguments(callSite.serviceTypes.size());
    // Fills the slots in the order of serviceTypes. The buffer must stay alive until invoke
    // returns, since the span only refers to it.
    scope.Engine().ResolveArguments(callSite.serviceTypes, scope, arguments.Data());
    return callSite.constructorInfo->invoke(arguments.Span());
}

Object CallSiteResolver::VisitTransientCallSite(const TransientCallSite& callSite, ServiceProviderEngineScope& scope) {
    Object instance = callSite.CallSite->Accept(*this, scope);
    if (scope.Engine().Options()->CaptureDisposableTransientServices()) scope.CaptureDisposable(instance);
    return instance;
}

Object CallSiteResolver::VisitScopedCallSite(const ScopedCallSite& callSite, ServiceProviderEngineScope& scope) {
    // Held while the instance is built, so two threads cannot both create it for one scope. A
    // scoped dependency comes back here on the same thread, which needs a lock that its owner can
    // take again.
    std::lock_guard lock(scope.ResolvedServicesLock());
    auto& cache = scope.ResolvedServices();
    auto it = cache.find(callSite.CacheKey);
    if (it != cache.end()) return it->second;
    Object instance = callSite.CallSite->Accept(*this, scope);
    scope.CaptureDisposable(instance);
    // Reached only when creation did not throw, so a failed attempt leaves no entry and the next
    // request tries again. The key is looked up afresh because nested resolutions may have changed
    // the map since the find.
    cache.emplace(callSite.CacheKey, instance);
    return instance;
}

Object CallSiteResolver::VisitSingletonCallSite(const SingletonCallSite& callSite, ServiceProviderEngineScope& scope) {
    Object instance;
    if (callSite.TryGetResolved(instance)) return instance;
    // Runs in the root scope whatever scope asked, so the instance and its dependencies are cached
    // and captured there. Threads that both missed the check above meet at the root scope's lock;
    // the later one finds the cached instance and stores the same object again.
    instance = VisitScopedCallSite(callSite, scope.Engine().RootScope());
    callSite.SetResolved(instance);
    return instance;
}

}  // namespace Modules::General::Ioc
