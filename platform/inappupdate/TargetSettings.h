/*
 * Keeps the build identity of several store platforms in one settings singleton. The static
 * getters go through Instance(), and those for platform values read androidSettings whatever
 * platform is running; the other platforms' blocks are reached through the public fields. Each
 * struct names its members a second time in MODULES_FIELDS, so a member added or renamed has to be
 * changed in both places.
 */
#pragma once

#include <string>

#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// The build target's identity per store platform (assets/Settings/TargetSettings.json). The game reads
// the Android target's application identifier and version name; the rest is kept for build tooling.
class TargetSettings : public ScriptableSingleton<TargetSettings> {
public:
    struct InternalSettingsData {
        bool shouldUseInternalSettingsForLocalBuild = false;
        std::string applicationIdentifier;
        std::string additionalDefineSymbols;
        MODULES_FIELDS(InternalSettingsData, shouldUseInternalSettingsForLocalBuild, applicationIdentifier,
                       additionalDefineSymbols)
    };
    struct PlatformSettings {
        std::string applicationIdentifier;
        std::string applicationName;
        std::string applicationCompany;
        std::string engineProjectId;
        // Empty counts as unset for the Android block, where VersionName() then falls back; the
        // other getters return an empty text as it is.
        std::string versionName;
        MODULES_FIELDS(PlatformSettings, applicationIdentifier, applicationName, applicationCompany, engineProjectId,
                       versionName)
    };

    TargetSettings() = default;

    // The references returned by these getters point into the singleton, so a later write to the
    // field shows through them; copy the text to keep its present value.
    static const std::string& ApplicationStoreIdentifier() { return Instance().applicationStoreIdentifier; }
    static const InternalSettingsData& InternalSettings() { return Instance().internalSettings; }
    static const std::string& ApplicationIdentifier() { return Instance().androidSettings.applicationIdentifier; }
    static const std::string& ApplicationName() { return Instance().androidSettings.applicationName; }
    static const std::string& ApplicationCompany() { return Instance().androidSettings.applicationCompany; }
    static const std::string& EngineProjectId() { return Instance().androidSettings.engineProjectId; }
    // The asset's version name; unset, the application's own version (Os::ApplicationVersion), so the
    // two cannot drift apart.
    static std::string VersionName();
    // Unlike the static getters, this reads the object it is called on, not Instance().
    const PlatformSettings& Settings() const { return androidSettings; }

    // Stands apart from the applicationIdentifier inside each platform block;
    // ApplicationStoreIdentifier() returns this one, ApplicationIdentifier() the Android block's.
    std::string applicationStoreIdentifier;
    InternalSettingsData internalSettings;
    PlatformSettings iosSettings;
    PlatformSettings androidSettings;
    PlatformSettings amazonSettings;
    PlatformSettings huaweiSettings;
    PlatformSettings webGlSettings;

    MODULES_FIELDS(TargetSettings, applicationStoreIdentifier, internalSettings, iosSettings, androidSettings,
                   amazonSettings, huaweiSettings, webGlSettings)
};

MODULES_TYPE(TargetSettings, "Modules.General.TargetSettings")

}  // namespace Modules::General
