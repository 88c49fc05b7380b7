/*
 * Creates, reuses and releases the Java proxies behind the callback wrappers. AsArgument looks for
 * a living proxy and otherwise asks the wrapper's kind for a new one through MakeProxy; the
 * closure made there leads Java's call back to onComplete. JNI work runs inside CheckThreadAttach.
 */
#include "platform/kiln/interop/AndroidCallbackWrappers.h"

#include "core/runtime/ThreadDispatcher.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"

namespace Modules::Kiln::InteropServices::AndroidJni {

using General::QbAndroidJavaCallback;

CallbackWrapperBase::~CallbackWrapperBase() {
    // Once the Java runtime is gone there is no environment to release the reference through.
    if (!proxy_ || !Jni::JavaRuntime::IsStarted()) return;
    General::ThreadDispatcher::CheckThreadAttach([this] { Jni::JavaRuntime::Env()->DeleteWeakGlobalRef(proxy_); });
}

Jni::JavaTypedObject CallbackWrapperBase::AsArgument() {
    Jni::JavaTypedObject argument;
    // JNI wants slashes: "org.kiln.foundation.callbacks.HostVoidCallback" becomes
    // "Lorg/kiln/foundation/callbacks/HostVoidCallback;". interfaceName_ keeps its dots for making
    // the proxy.
    std::string descriptor = "L" + interfaceName_ + ";";
    for (char& c : descriptor)
        if (c == '.') c = '/';
    argument.descriptor = std::move(descriptor);
    General::ThreadDispatcher::CheckThreadAttach([&] {
        JNIEnv* env = Jni::JavaRuntime::Env();
        // Held through lookup and creation, so two simultaneous calls cannot each make a proxy and
        // overwrite the other's reference.
        std::lock_guard lock(mutex_);
        if (proxy_) {
            // Still alive when Java holds it; a new strong reference keeps it for this argument.
            Jni::LocalFrame frame(env);
            // NewLocalRef gives null for a collected object, which leads to the creation branch
            // below.
            argument.object = Jni::MakeGlobal(env, env->NewLocalRef(proxy_));
        }
        if (!argument.object) {
            if (proxy_) env->DeleteWeakGlobalRef(proxy_);
            proxy_ = nullptr;
            argument.object = MakeProxy();
            // The strong reference leaves with the argument; keeping one here would form a cycle,
            // since the proxy's closure owns the wrapper.
            proxy_ = env->NewWeakGlobalRef(argument.object.get());
            Jni::JavaRuntime::CheckException(env);
        }
    });
    return argument;
}

Jni::JavaObject VoidCallbackWrapperBase::MakeProxy() {
    // The captured shared_ptr keeps the wrapper alive as long as the closure exists. The wrapper
    // must already be owned by a shared_ptr, or shared_from_this throws.
    auto self = Self<VoidCallbackWrapperBase>();
    return QbAndroidJavaCallback::ProxyOfInterface(InterfaceName(), std::function<void()>([self] { self->onComplete(); }));
}

Jni::JavaObject BooleanCallbackWrapperBase::MakeProxy() {
    auto self = Self<BooleanCallbackWrapperBase>();
    return QbAndroidJavaCallback::ProxyOfInterface(InterfaceName(), std::function<void(bool)>([self](bool value) { self->onComplete(value); }));
}

Jni::JavaObject Int32CallbackWrapperBase::MakeProxy() {
    auto self = Self<Int32CallbackWrapperBase>();
    return QbAndroidJavaCallback::ProxyOfInterface(InterfaceName(), std::function<void(int)>([self](int value) { self->onComplete(value); }));
}

Jni::JavaObject StringCallbackWrapperBase::MakeProxy() {
    auto self = Self<StringCallbackWrapperBase>();
    return QbAndroidJavaCallback::ProxyOfInterface(InterfaceName(),
                                                   std::function<void(std::string)>([self](std::string value) { self->onComplete(value); }));
}

}  // namespace Modules::Kiln::InteropServices::AndroidJni
