/*
 * Resolves the version name anew on each call, so a changed Android setting takes effect
 * immediately.
 */
#include "platform/inappupdate/TargetSettings.h"

#include "engine/os/Os.h"

namespace Modules::General {

std::string TargetSettings::VersionName() {
    const std::string& name = Instance().androidSettings.versionName;
    return name.empty() ? loom::Os::ApplicationVersion() : name;
}

}  // namespace Modules::General
