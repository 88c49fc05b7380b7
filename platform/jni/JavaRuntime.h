#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/Exceptions.h"

namespace Modules::General::Jni {

// A Java throwable as a C++ error: the Java class name and message ("java.lang.IllegalStateException:
// no answer" as what()). The pending Java exception is cleared before this is thrown.
class JavaException : public Exception {
public:
    JavaException(std::string className, std::string message);
    const std::string& ClassName() const { return className_; }
    const std::string& JavaMessage() const { return javaMessage_; }

private:
    std::string className_;
    std::string javaMessage_;
};

// A global reference, deleted (from whatever thread drops the last owner) when no longer held.
using JavaObject = std::shared_ptr<_jobject>;
JavaObject MakeGlobal(JNIEnv* env, jobject local);

// Pops every local reference made inside it (native code on the main thread never returns to Java, so
// local references would pile up otherwise).
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// The process's one embedded JVM: created at first use (or by Start in the launcher) with our Java
// stand-ins on its class path, never destroyed (a second creation after a destroy fails in this JVM).
// Options: -Djava.class.path=<the stand-ins' jar>, -Xrs (the window layer keeps SIGINT and SIGTERM),
// -Djava.awt.headless=true, and -Xcheck:jni when TAVOLIN_JNI_CHECK=1 (the JNI tests set it).
class JavaRuntime {
public:
    // Creates the JVM when none exists; throws JavaException or InvalidOperationException on failure
    // (and tries again on the next call).
    static void Start();
    static bool IsStarted();
    // Creates the JVM on a thread of its own and returns at once; the first use of the JVM on any
    // thread waits for it (after a failure that use tries again and reports to its caller). Once a
    // process.
    static void StartInBackground();
    // True while a start in the background is under way.
    static bool IsStarting();
    // Runs inside the creation, on the creating thread, before any other thread can use the JVM (the
    // game points the Java side at its data folder here); a failure is logged. Set before the start.
    using StartHook = std::function<void(JNIEnv*)>;
    static void SetStartHook(StartHook hook);
    static JavaVM* Vm();

    // The calling thread's environment, starting the JVM when needed. A thread the JVM does not know is
    // attached and stays attached until it ends (ThreadDispatcher::CheckThreadAttach attaches and
    // detaches around a single call instead).
    static JNIEnv* Env();

    // Throws the pending Java exception (cleared) as JavaException; nothing when none is pending.
    static void CheckException(JNIEnv* env);
    // The same, for a native method called from Java: C++ errors become Java exceptions there.
    static void ThrowToJava(JNIEnv* env, const std::exception& error);

    // A class by binary name ("com.qbkit.QbActivity.QbActivity", "android.provider.Settings$System"),
    // through the application class loader (valid on every attached thread). Throws JavaException
    // (java.lang.ClassNotFoundException ...) when it is missing.
    static JavaObject FindClass(const std::string& name);

    static std::string ClassPath();
};

// Texts cross as UTF-16 (so NUL and characters outside the basic plane arrive exactly).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
jstring NewJavaString(JNIEnv* env, std::string_view text);
// None for a null reference.
std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text);
jobjectArray NewJavaStringArray(JNIEnv* env, const std::vector<std::optional<std::string>>& texts);
std::vector<std::string> ReadJavaStringArray(JNIEnv* env, jobjectArray array);

// The class name and message of a throwable.
std::string DescribeThrowable(JNIEnv* env, jthrowable throwable, std::string* className = nullptr,
                              std::string* message = nullptr);

}  // namespace Modules::General::Jni
