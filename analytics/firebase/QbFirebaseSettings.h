#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Firebase {

// The settings asset of the Firebase back-end (assets/Settings/QbFirebaseSettings.json).
class QbFirebaseSettings : public General::ScriptableSingleton<QbFirebaseSettings> {
public:
    // A remote-configuration default.
    struct DefaultValueStruct {
        std::string key;
        std::string value;
        std::string description;

        bool operator==(const DefaultValueStruct&) const = default;
        MODULES_FIELDS(DefaultValueStruct, key, value, description)
    };

    QbFirebaseSettings() = default;

    // Seconds a fetched remote configuration stays fresh.
    std::int64_t CacheExpiration() const { return cacheExpiration; }
    const std::vector<DefaultValueStruct>& DefaultValues() const { return defaultValues; }
    // Milliseconds between two tries to read the installation id.
    std::int32_t FirebaseIdFetchRetryDelay() const { return firebaseIdFetchRetryDelay; }
    const std::string& FirebaseMessagingTopic() const { return firebaseMessagingTopic; }

    std::int64_t cacheExpiration = 3600;
    std::vector<DefaultValueStruct> defaultValues;
    std::int32_t firebaseIdFetchRetryDelay = 250;
    std::string firebaseMessagingTopic = "default";

    MODULES_FIELDS(QbFirebaseSettings, cacheExpiration, defaultValues, firebaseIdFetchRetryDelay, firebaseMessagingTopic)
};

MODULES_TYPE(QbFirebaseSettings, "Modules.Firebase.QbFirebaseSettings")

}  // namespace Modules::Firebase
