/*
 * Connects the game's native code with the Java activity code in one pass through Start. The data
 * folder goes across first, by a direct call when the JVM already runs and otherwise by a hook
 * handed over before the start is requested. The activity bridge, the preferences backend and the
 * popup presenter are put in place after that.
 */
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
    // The JVM starts beside the boot; whoever needs it first waits for it. The Java side learns the
    // data folder before anyone else can call it.
    const std::string dataFolder = loom::Paths::DataFolder().string();
    if (Jni::JavaRuntime::IsStarted()) {
        Jni::JavaClass::ForName("org.tavolin.jni.Control").CallStatic("setDataFolder", dataFolder);
    } else {
        // The folder is captured by value because the hook does not depend on Start still being on
        // the stack.
        Jni::JavaRuntime::SetStartHook([dataFolder](JNIEnv* env) {
            Jni::LocalFrame frame(env);
            jclass control = env->FindClass("org/tavolin/jni/Control");
            // Checked after each step, since JNI permits hardly any call while an exception is
            // pending.
            Jni::JavaRuntime::CheckException(env);
            jmethodID setDataFolder = env->GetStaticMethodID(control, "setDataFolder", "(Ljava/lang/String;)V");
            Jni::JavaRuntime::CheckException(env);
            env->CallStaticVoidMethod(control, setDataFolder, Jni::NewJavaString(env, dataFolder));
            Jni::JavaRuntime::CheckException(env);
        });
        Jni::JavaRuntime::StartInBackground();
    }
    auto bridge = std::make_shared<JniNativeBridge>();
    bridge->FollowEngineFocus();
    NativeBridge::SetCurrent(bridge);
    Kiln::PersistentStorage::SetBackend(std::make_shared<Kiln::JniPersistentStorageBackend>());
    NativePopupOverlay::Install();
}

}  // namespace Modules::General
