#include "platform/host/NativeHost.h"

#include "core/runtime/ThreadDispatcher.h"
#include "engine/os/Paths.h"
#include "platform/host/NativePopupOverlay.h"
#include "platform/jni/JavaClass.h"
#include "platform/kiln/JniPersistentStorageBackend.h"
#include "platform/qbkit/JniNativeBridge.h"

namespace Modules::General {

void NativeHost::Start() {
    ThreadDispatcher::Initialize();
    Jni::JavaRuntime::Start();
    Jni::JavaClass::ForName("org.tavolin.jni.Control").CallStatic("setDataFolder", loom::Paths::DataFolder().string());
    auto bridge = std::make_shared<JniNativeBridge>();
    bridge->FollowEngineFocus();
    NativeBridge::SetCurrent(bridge);
    Kiln::PersistentStorage::SetBackend(std::make_shared<Kiln::JniPersistentStorageBackend>());
    NativePopupOverlay::Install();
}

}  // namespace Modules::General
