/*
 * Contract for choosing a locale, looking up text by key and announcing locale changes to
 * subscribers.
 */
#pragma once

#include <string>
#include <vector>

#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

class ILocalizationManager {
public:
    using LocaleChangedEvent = Event<void(const std::string& locale)>;

    virtual ~ILocalizationManager() = default;
    // Returned by reference, so listeners attach to the manager's event and not to a copy.
    virtual LocaleChangedEvent& OnLocaleChanged() = 0;
    virtual std::string CurrentLocale() const = 0;
    virtual std::string DeviceLocale() const = 0;
    // Not const, so it cannot be called through a const reference, unlike CurrentLocale.
    virtual bool HasLocale(const std::string& locale) = 0;
    virtual bool TrySetLocale(const std::string& locale, bool isForce) = 0;
    virtual std::vector<std::string> GetAllLocales() = 0;
    virtual std::string GetLocalizedText(const std::string& key) = 0;
};

MODULES_INTERFACE(ILocalizationManager, "Modules.General.Abstraction.ILocalizationManager")

}  // namespace Modules::General::Abstraction
