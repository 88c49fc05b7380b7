#pragma once

#include <string>

#include "core/ioc/IEvent.h"

namespace Modules::General::Abstraction {

// Published on the event bus when a full-screen ad starts (muted) and when it has closed (not muted).
class ChangeSoundStateEvent : public Ioc::IEvent {
public:
    ChangeSoundStateEvent(bool isMuted, std::string reason) : isMuted(isMuted), reason(std::move(reason)) {}

    bool IsMuted() const { return isMuted; }
    const std::string& Reason() const { return reason; }

private:
    const bool isMuted;
    const std::string reason;
};

MODULES_TYPE(ChangeSoundStateEvent, "Modules.General.Abstraction.ChangeSoundStateEvent", .Bases<Ioc::IEvent>())

}  // namespace Modules::General::Abstraction
