/*
 * Finds which IEventSubscriber interface of an arbitrary object fits an event type, and publishes
 * through it. The search walks the object's type records from its class down through the bases,
 * moving the object pointer with each step so that it always matches the record at hand. Nothing
 * is cached: HandlesEvent and PublishEvent each run the search anew.
 */
#include "core/ioc/ComplexSubscriberDescriptor.h"

#include <string>

#include "engine/os/Log.h"

namespace Modules::General::Ioc {
namespace {

// The best matches so far. An exact match beats an assignable one, and each pointer is kept with
// the record it belongs to because it is meaningless under another record.
struct Search {
    const Type& eventType;
    void* exact = nullptr;
    const Type* exactRecord = nullptr;
    void* assignable = nullptr;
    const Type* assignableRecord = nullptr;
    const Type* assignableHandled = nullptr;
};

// The event class `record` handles when it is an IEventSubscriber<B> with B the event type or one of its
// bases, else null.
const Type* HandledEventType(const Type& record, const Type& eventType) {
    if (!record.GetAttribute<EventSubscriberInterfaceAttribute>() || record.GenericArguments().size() != 1) {
        return nullptr;
    }
    const Type* handled = record.GenericArguments().front();
    return handled->IsAssignableFrom(eventType) ? handled : nullptr;
}

// Depth first through the declared bases, carrying the pointer along each upcast.
void Visit(void* object, const Type& record, Search& search, int depth) {
    // An exact match ends the whole walk, including the remaining sibling bases. The depth limit
    // bounds the recursion; bases more than 64 levels down are not looked at.
    if (search.exact || depth > 64) return;
    if (const Type* handled = HandledEventType(record, search.eventType)) {
        // Types are compared by address, which relies on one Type object for each class.
        if (handled == &search.eventType) {
            search.exact = object;
            search.exactRecord = &record;
            return;
        }
        // Keep the interface for the most derived of the handled classes.
        if (!search.assignable || search.assignableHandled->IsAssignableFrom(*handled)) {
            // With an event C derived from B derived from A, a handler of A found first is
            // replaced by a later one of B, since A is assignable from B; found the other way
            // round, B stays. Between unrelated bases the first one found stays.
            search.assignable = object;
            search.assignableRecord = &record;
            search.assignableHandled = handled;
        }
    }
    // With multiple inheritance a base can lie at another address than the object, hence the
    // upcast before each descent.
    for (const auto& base : record.Bases()) Visit(base.upcast(object), *base.type, search, depth + 1);
}

}  // namespace

ComplexSubscriberDescriptor::ComplexSubscriberDescriptor(Object subscriber) : subscriber_(std::move(subscriber)) {}

IEventSubscriberBase* ComplexSubscriberDescriptor::FindSubscriber(const Type& eventType) const {
    if (!subscriber_) return nullptr;
    Search search{eventType};
    Visit(subscriber_.Get(), *subscriber_.GetType(), search, 0);
    void* found = search.exact ? search.exact : search.assignable;
    const Type* record = search.exact ? search.exactRecord : search.assignableRecord;
    if (!found) return nullptr;
    // The upcast must start from the record that was found, as the pointer already addresses that
    // subobject. The static_cast from void is valid only because Upcast ends at
    // IEventSubscriberBase.
    return static_cast<IEventSubscriberBase*>(record->Upcast(found, TypeOf<IEventSubscriberBase>()));
}

bool ComplexSubscriberDescriptor::HandlesEvent(const Type& eventType) const {
    return FindSubscriber(eventType) != nullptr;
}

Task<> ComplexSubscriberDescriptor::PublishEvent(const EventPublication& publication) {
    IEventSubscriberBase* handler = FindSubscriber(publication.EventType());
    if (!handler) {
        loom::Log::Warning("Failed to pass an event of type '" + publication.EventType().FullName() +
                           "' to subscriber of type '" +
                           (subscriber_ ? subscriber_.GetType()->FullName() : std::string()) +
                           "' because the subscriber doesn't inherit interface IEventSubscriber");
        return {};
    }
    return handler->HandleEvent(publication.Event());
}

bool ComplexSubscriberDescriptor::Equals(const ISubscriberDescriptor& other) const {
    auto* same = dynamic_cast<const ComplexSubscriberDescriptor*>(&other);
    return same && same->subscriber_ == subscriber_;
}

}  // namespace Modules::General::Ioc
