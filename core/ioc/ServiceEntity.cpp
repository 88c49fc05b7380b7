/*
 * Records single service registrations and groups the ones that share an abstraction type. A
 * record copies a descriptor's properties at construction and keeps them fixed; only its call site
 * is set later, through an atomic pointer that readers load without a lock. Lookups by abstraction
 * type walk the bindings from the back, so with duplicates the later binding decides the options.
 * A group holds a lone entity directly and two or more in a shared list, and CheckAndAdd applies
 * the exclusivity rules before Add builds the next group.
 */
#include "core/ioc/ServiceEntity.h"

#include "core/ioc/ServiceProviderUtilities.h"
#include "core/ioc/TypeNameHelper.h"
#include "core/system/Exceptions.h"
#include "core/system/StringFormat.h"

namespace Modules::General::Ioc {

// Members are initialised in declaration order, so each property is read once, in the record's order.
ServiceEntity::ServiceEntity(const IServiceDescriptor& d)
    : Lifetime(d.Lifetime()),
      Bindings(d.Bindings()),
      ImplementationType(d.ImplementationType()),
      ImplementationInstance(d.ImplementationInstance()),
      ImplementationFactory(d.ImplementationFactory()) {}

// Takes a ready call site, so no instance or factory is stored and GetServiceCallSite has nothing
// left to build for this record.
ServiceEntity::ServiceEntity(ServiceLifetime lifetime, ServiceBindings bindings, const Type* implementationType,
                             std::shared_ptr<const ICallSite> callSite)
    : Lifetime(lifetime), Bindings(std::move(bindings)), ImplementationType(implementationType) {
    SetCallSite(std::move(callSite));
}

void ServiceEntity::SetCallSite(std::shared_ptr<const ICallSite> callSite) {
    // The owner is stored before the raw pointer is released to readers, so a non-null CallSite()
    // always points at a finished object. Replacing a call site could free one that a reader still
    // uses, which is why GetServiceCallSite checks for null under Lock before it builds one.
    callSite_ = std::move(callSite);
    callSitePointer_.store(callSite_.get(), std::memory_order_release);
}

bool ServiceEntity::ContainsServiceAbstraction(const Type& type) const {
    if (!Bindings) return false;
    for (auto it = Bindings->rbegin(); it != Bindings->rend(); ++it)
        if (it->Type == &type) return true;
    return false;
}

// On failure the output is reset to a default binding, so a caller's old value never survives a
// false return. With bindings {A, None} and {A, Exclusive}, asking for A gives the Exclusive one.
bool ServiceEntity::TryGetServiceAbstraction(const Type& type, ServiceBinding& binding) const {
    if (Bindings) {
        for (auto it = Bindings->rbegin(); it != Bindings->rend(); ++it) {
            if (it->Type == &type) {
                binding = *it;
                return true;
            }
        }
    }
    binding = ServiceBinding{};
    return false;
}

namespace {
// A null type becomes an empty string, because the error paths below may have no type to show.
std::string Display(const Type* type) { return type ? TypeNameHelper::GetTypeDisplayName(*type) : std::string(); }
}  // namespace

ServiceBinding ServiceEntity::GetServiceAbstraction(const Type& type) const {
    ServiceBinding binding;
    if (TryGetServiceAbstraction(type, binding)) return binding;
    throw InvalidCastException(StringFormat(ServiceProviderUtilities::InvalidServiceAbstractionTypeExceptionMessage,
                                            Display(ImplementationType), Display(&type)));
}

// The temporary record reads the descriptor once, so the comparison works on one fixed set of
// values.
bool ServiceEntity::EqualsTo(const IServiceDescriptor& descriptor) const { return EqualsTo(ServiceEntity(descriptor)); }

// Types are compared by address, and the call site is left out because it is derived state.
// Bindings must match in order as well as content: {A, B} differs from {B, A}.
bool ServiceEntity::EqualsTo(const ServiceEntity& probe) const {
    if (Lifetime != probe.Lifetime) return false;
    if (ImplementationType != probe.ImplementationType) return false;
    if (!(ImplementationInstance == probe.ImplementationInstance)) return false;
    if (!(ImplementationFactory == probe.ImplementationFactory)) return false;
    const ServiceBindings& other = probe.Bindings;
    // A null binding array counts as zero bindings and so equals an empty one; equal non-zero
    // sizes also prove that both pointers can be dereferenced in the loop.
    std::size_t mine = Bindings ? Bindings->size() : 0;
    std::size_t theirs = other ? other->size() : 0;
    if (mine != theirs) return false;
    for (std::size_t i = 0; i < mine; ++i)
        if (!((*Bindings)[i] == (*other)[i])) return false;
    return true;
}

// The first failed check throws, and the later checks rely on the earlier ones: ImplementationType
// and Bindings are dereferenced below without another null test.
void ServiceEntity::Validate() const {
    if (!ImplementationType) throw ArgumentNullException("ImplementationType");
    if (!Bindings || Bindings->empty()) throw ArgumentException("Bindings is null or empty.");
    if (ImplementationInstance) {
        if (!ImplementationType->IsAssignableFrom(*ImplementationInstance.type))
            throw InvalidCastException(
                StringFormat(ServiceProviderUtilities::InvalidServiceImplementationTypeExceptionMessage,
                             Display(ImplementationType), Display(ImplementationInstance.type)));
        if (ImplementationFactory)
            throw InvalidOperationException("Ambiguous between ImplementationInstance and ImplementationFactory.");
        // One ready object cannot be made anew for each request or scope, so other lifetimes are
        // refused.
        if (Lifetime != ServiceLifetime::Singleton)
            throw InvalidOperationException(
                "A service implementation defined by ImplementationInstance can only be a singleton.");
    } else if (!ImplementationFactory) {
        // Only a registration with neither instance nor factory must be constructed from its type,
        // so an interface or abstract class passes when one of the two is given.
        if (!ImplementationType->IsClass() || ImplementationType->IsAbstract() ||
            ImplementationType->IsGenericTypeDefinition())
            throw ArgumentException(StringFormat(ServiceProviderUtilities::TypeCannotBeActivatedExceptionMessage,
                                                 ImplementationType->FullName()));
    }
    for (const auto& binding : *Bindings)
        if (!binding.Type || !binding.Type->IsAssignableFrom(*ImplementationType))
            throw InvalidCastException(
                StringFormat(ServiceProviderUtilities::InvalidServiceAbstractionTypeExceptionMessage,
                             Display(ImplementationType), Display(binding.Type)));
}

// The single form has just index 0, while the list form checks the index against its size.
const std::shared_ptr<ServiceEntity>& ServiceEntityCollection::Item(int index) const {
    if (serviceEntities) {
        if (index < 0 || index >= static_cast<int>(serviceEntities->size()))
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        return (*serviceEntities)[static_cast<std::size_t>(index)];
    }
    if (index != 0) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return serviceEntity;
}

ServiceEntityCollection ServiceEntityCollection::CheckAndAdd(const std::shared_ptr<ServiceEntity>& entity,
                                                             const ServiceBinding& binding) const {
    // The stored options are those of the latest binding, so an exclusive binding blocks whatever
    // comes after it.
    if (HasFlag(serviceBindingOptions, ServiceBindingOptions::Exclusive))
        throw InvalidOperationException(
            StringFormat(ServiceProviderUtilities::CannotOverrideExclusiveBindingExceptionMessage,
                         Display(entity->ImplementationType), Display(binding.Type)));
    // The opposite order is refused too: an exclusive binding can only enter an empty collection.
    if (HasFlag(binding.Options, ServiceBindingOptions::Exclusive) && !Empty())
        throw InvalidOperationException(
            StringFormat(ServiceProviderUtilities::CannotApplyExclusiveBindingExceptionMessage,
                         Display(entity->ImplementationType), Display(binding.Type)));
    return Add(entity, binding.Options);
}

ServiceEntityCollection ServiceEntityCollection::CheckAndAdd(const std::shared_ptr<ServiceEntity>& entity,
                                                             const Type& abstraction) const {
    return CheckAndAdd(entity, entity->GetServiceAbstraction(abstraction));
}

// Growth goes from nothing to one direct pointer, then to a list of two, then to a longer copy of
// the list. The copy matters because other collection values may share the current list.
ServiceEntityCollection ServiceEntityCollection::Add(const std::shared_ptr<ServiceEntity>& entity,
                                                     ServiceBindingOptions options) const {
    ServiceEntityCollection result;
    result.serviceBindingOptions = options;
    if (Empty()) {
        result.serviceEntity = entity;
    } else if (!serviceEntities) {
        result.serviceEntities = std::make_shared<const EntityList>(EntityList{serviceEntity, entity});
    } else {
        auto list = std::make_shared<EntityList>(*serviceEntities);
        list->push_back(entity);
        result.serviceEntities = std::move(list);
    }
    return result;
}

// An entity that is not present leaves the contents unchanged, and the binding options are carried
// over in every case.
ServiceEntityCollection ServiceEntityCollection::Remove(const std::shared_ptr<ServiceEntity>& entity) const {
    ServiceEntityCollection result = *this;
    if (!serviceEntities) {
        if (serviceEntity == entity) result.serviceEntity = nullptr;
        return result;
    }
    auto list = std::make_shared<EntityList>(*serviceEntities);
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it == entity) {
            list->erase(it);
            break;
        }
    }
    // A list that shrinks to one returns to the direct form: removing B from {A, B} leaves A in
    // serviceEntity and no list, so Empty and Last need no case for an empty list.
    if (list->size() == 1) {
        result.serviceEntity = list->front();
        result.serviceEntities = nullptr;
    } else {
        result.serviceEntities = std::move(list);
    }
    return result;
}

}  // namespace Modules::General::Ioc
