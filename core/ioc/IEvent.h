#pragma once

#include "core/system/TypeBuilder.h"

namespace Modules::General::Ioc {

// Marks event classes of the event bus. An event class declares its type record with its direct base
// event class, so that object subscribers of the base class also receive it:
//   MODULES_TYPE(LevelEvent, "Game.LevelEvent", .Bases<IEvent>())
//   MODULES_TYPE(LevelWonEvent, "Game.LevelWonEvent", .Bases<LevelEvent>())
class IEvent {
public:
    virtual ~IEvent() = default;
};

MODULES_INTERFACE(IEvent, "Modules.General.Ioc.IEvent")

}  // namespace Modules::General::Ioc
