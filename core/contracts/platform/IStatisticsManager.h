/*
 * Contract for reading and writing player settings and counters through getter and setter pairs.
 * The level also has a change event; the other values have none, so code that shows them must read
 * them again. IGeoService uses the country code held here to decide whether a lookup is needed,
 * and stores its result here.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// A few player settings and counters kept in the preference store.
class IStatisticsManager {
public:
    using CurrentLevelChangedEvent = Event<void(std::int32_t level)>;

    virtual ~IStatisticsManager() = default;

    // Raised with the new level when CurrentLevelNumber changes.
    virtual CurrentLevelChangedEvent& OnCurrentLevelChanged() = 0;
    virtual bool IsVibrationEnabled() const = 0;
    virtual void SetIsVibrationEnabled(bool value) = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual void SetIsMusicEnabled(bool value) = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual void SetIsSoundEnabled(bool value) = 0;
    virtual std::int32_t CurrentLevelNumber() const = 0;
    virtual void SetCurrentLevelNumber(std::int32_t value) = 0;
    virtual std::int32_t CurrentKeysCount() const = 0;
    virtual void SetCurrentKeysCount(std::int32_t value) = 0;
    // The counters have no add operation: to add 3 stars to 5, read 5 and set 8.
    virtual std::int32_t CurrentStarsCount() const = 0;
    virtual void SetCurrentStarsCount(std::int32_t value) = 0;
    virtual std::int32_t SoftCurrency() const = 0;
    virtual void SetSoftCurrency(std::int32_t value) = 0;
    virtual std::string CountryCode() const = 0;
    virtual void SetCountryCode(const std::string& value) = 0;
    // Has no setter, unlike the other values here.
    virtual bool IsLocatedInChina() const = 0;
};

MODULES_INTERFACE(IStatisticsManager, "Modules.General.Abstraction.IStatisticsManager")

}  // namespace Modules::General::Abstraction
