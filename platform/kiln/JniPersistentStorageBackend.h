#pragma once

#include "platform/kiln/PersistentStorage.h"

namespace Modules::Kiln {

// The preferences file of the application's current activity: the static field currentActivity of the
// engine's Java player class (org.loom.player.Player), its getSharedPreferences(name, mode), and the
// editor's putString, remove and commit. No activity gives no preferences object.
class JniPersistentStorageBackend final : public IPersistentStorageBackend {
public:
    std::shared_ptr<ISharedPreferences> GetSharedPreferences(const std::string& name, int mode) override;
};

}  // namespace Modules::Kiln
