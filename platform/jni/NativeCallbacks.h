#pragma once

#include <jni.h>

namespace Modules::General::Jni {

// Registers the native methods of our Java side (the proxy handler and the host's hooks); called once
// when the JVM starts.
void RegisterNativeCallbacks(JNIEnv* env);

}  // namespace Modules::General::Jni
