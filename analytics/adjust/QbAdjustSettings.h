#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Adjust {

// The settings asset of the Adjust back-end (assets/Settings/QbAdjustSettings.json): the app token and
// the Adjust token of each analytics event that is sent to Adjust.
class QbAdjustSettings : public General::ScriptableSingleton<QbAdjustSettings> {
public:
    struct EventTokenStruct {
        std::string eventName;
        std::string eventToken;

        bool operator==(const EventTokenStruct&) const = default;
        MODULES_FIELDS(EventTokenStruct, eventName, eventToken)
    };

    QbAdjustSettings() = default;

    // The values of the loaded asset (defaults when there is none).
    static const std::string& AppToken() { return Instance().appToken; }
    static bool IsDesignedForFamilies() { return Instance().isDesignedForFamilies; }
    static const std::map<std::string, std::string>& EventTokens() { return Instance().GetEventTokens(); }
    static const std::string& UniversalLinkURLSchemes() { return Instance().universalLinkURLSchemes; }
    static const std::string& UniversalLinkAssociatedDomains() { return Instance().universalLinkAssociatedDomains; }

    // Event name to token, built from eventTokenList on first use: the first entry of a name wins and
    // every later one logs an error.
    const std::map<std::string, std::string>& GetEventTokens() const;

    std::string appToken;
    bool isDesignedForFamilies = false;
    std::vector<EventTokenStruct> eventTokenList;
    std::string universalLinkURLSchemes;
    std::string universalLinkAssociatedDomains;

    MODULES_FIELDS(QbAdjustSettings, appToken, isDesignedForFamilies, eventTokenList, universalLinkURLSchemes,
                   universalLinkAssociatedDomains)

private:
    mutable std::optional<std::map<std::string, std::string>> eventTokens_;
};

MODULES_TYPE(QbAdjustSettings, "Modules.Adjust.QbAdjustSettings")

}  // namespace Modules::Adjust
