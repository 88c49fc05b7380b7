#pragma once

#include <memory>

#include "core/ioc/IEvent.h"
#include "core/system/Task.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Ioc {

// What every IEventSubscriber<T> has in common, so that a subscriber found through its type record can
// be handed an event whose class is only known at run time.
class IEventSubscriberBase {
public:
    virtual ~IEventSubscriberBase() = default;

    // Hands the event to OnHandleEventAsync as the subscriber's event class.
    virtual Task<> HandleEvent(const std::shared_ptr<IEvent>& event) = 0;
};

// Marks the records of IEventSubscriber<T>.
struct EventSubscriberInterfaceAttribute {};

// A subscriber of events of class T. Subscribed as an object (not as IEventSubscriber<T>), it also
// receives publications made for classes derived from T; its class's type record must then list the
// IEventSubscriber<T> interfaces it implements:
//   MODULES_TYPE(SoundWatcher, "Game.SoundWatcher", .Bases<IEventSubscriber<ChangeSoundStateEvent>>())
template <class T>
class IEventSubscriber : public IEventSubscriberBase {
public:
    // Returns the handler's task (empty or completed for synchronous handlers).
    virtual Task<> OnHandleEventAsync(const std::shared_ptr<T>& event) = 0;

    Task<> HandleEvent(const std::shared_ptr<IEvent>& event) final {
        return OnHandleEventAsync(std::dynamic_pointer_cast<T>(event));
    }
};

MODULES_INTERFACE(IEventSubscriberBase, "Modules.General.Ioc.IEventSubscriberBase")
MODULES_TEMPLATE_TYPE((class T), (IEventSubscriber<T>), "Modules.General.Ioc.IEventSubscriber`1", (T),
                      .Interface()
                          .template Bases<IEventSubscriberBase>()
                          .Attribute(EventSubscriberInterfaceAttribute{}))

}  // namespace Modules::General::Ioc
