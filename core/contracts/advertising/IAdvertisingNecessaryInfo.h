/*
 * Abstract view of the player's level and of whether personal data has been deleted, each offered
 * both as a current value and as an event.
 */
#pragma once

#include <cstdint>

#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// What the advertising layer needs to know about the player.
class IAdvertisingNecessaryInfo {
public:
    using PersonalDataDeletingDetectEvent = Event<void()>;
    using PlayerLevelUpdateEvent = Event<void(std::int32_t level)>;

    virtual ~IAdvertisingNecessaryInfo() = default;

    virtual bool IsPersonalDataDeleted() const = 0;
    // Returned by reference so that subscribers attach to the event held by the implementor; an
    // event tells only of later changes, so the present state is read from IsPersonalDataDeleted.
    virtual PersonalDataDeletingDetectEvent& OnPersonalDataDeletingDetect() = 0;
    virtual std::int32_t CurrentPlayerLevel() const = 0;
    virtual PlayerLevelUpdateEvent& OnPlayerLevelUpdate() = 0;
};

MODULES_INTERFACE(IAdvertisingNecessaryInfo, "Modules.General.Abstraction.IAdvertisingNecessaryInfo")

}  // namespace Modules::General::Abstraction
