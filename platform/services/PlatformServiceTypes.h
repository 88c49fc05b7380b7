#pragma once

namespace Modules::General {

// Registers the platform layer's queued service classes by full class name (SystemPopupService,
// AndroidAutoRotationLockService, the advertising identifier, the geo lookup, the store update check),
// so that the start-up configuration can name them. Safe to repeat.
void RegisterPlatformServiceTypes();

}  // namespace Modules::General
