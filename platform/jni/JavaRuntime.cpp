/*
 * Creates the process's single JVM on demand and gives each calling thread a JNIEnv for it. The
 * atomic vm is the shared state: Start() fills it under startMutex once the cached method ids, the
 * native callbacks and the hook have been dealt with, and Vm(), Env() and FindClass() go through
 * it, starting the JVM if it is still null. Java failures leave JNI calls through
 * CheckException(), which turns them into JavaException. The text helpers at the end convert
 * between UTF-8 and Java's UTF-16 and hand back local references that belong to the caller's
 * frame.
 */
#include "platform/jni/JavaRuntime.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

#include "core/helpers/CustomDebug.h"
#include "core/runtime/ThreadDispatcher.h"
#include "platform/jni/NativeCallbacks.h"

#ifndef TAVOLIN_JAVA_CLASSPATH
#define TAVOLIN_JAVA_CLASSPATH ""
#endif

namespace Modules::General::Jni {

namespace {

std::mutex startMutex;
JavaRuntime::StartHook startHook;  // guarded by startMutex
std::atomic<bool> startingInBackground{false};
std::atomic<JavaVM*> vm{nullptr};
// The application class loader and its loadClass, for lookups from every attached thread.
jobject classLoader = nullptr;
jmethodID loadClass = nullptr;
jmethodID classGetName = nullptr;
jmethodID throwableGetMessage = nullptr;

// Detaches, when the thread ends, a thread that Env() attached for good.
struct ThreadExitDetach {
    // Set by Env() alone, so a thread that Java created or that JniThreadAttacher attached is not
    // detached here.
    bool armed = false;
    ~ThreadExitDetach() {
        if (JavaVM* machine = vm.load(); armed && machine) machine->DetachCurrentThread();
    }
};
thread_local ThreadExitDetach exitDetach;

// Attaches a thread the JVM does not know for the length of a call; a thread it knew (a Java thread, the
// main thread, an outer call) is left as it is.
class JniThreadAttacher final : public INativeThreadAttacher {
public:
    // Returns true only if this call made the attachment, so that a matching detach is due.
    // Without a JVM, or on a thread that is already attached, it returns false and changes
    // nothing.
    bool AttachCurrentThread() override {
        JavaVM* machine = vm.load();
        JNIEnv* env = nullptr;
        if (!machine || machine->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10) != JNI_EDETACHED) return false;
        if (machine->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            throw InvalidOperationException("The thread could not be attached to the Java VM.");
        return true;
    }
    void DetachCurrentThread() override {
        if (JavaVM* machine = vm.load()) machine->DetachCurrentThread();
    }
};

JniThreadAttacher attacher;

// Only the exact text "1" counts; "true" or "01" leaves the checks off.
bool CheckJniWanted() {
    const char* value = std::getenv("TAVOLIN_JNI_CHECK");
    return value && std::string_view(value) == "1";
}

// A failed lookup returns null and leaves a Java error pending; CheckException() turns that into a
// C++ exception, so a null id never gets out.
jmethodID MethodOrThrow(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetMethodID(cls, name, signature);
    JavaRuntime::CheckException(env);
    return id;
}

// Looks up what FindClass() and DescribeThrowable() need later. The method ids stay usable after
// the frame ends because these core classes are not unloaded, but the loader is an object and its
// local reference dies with the frame, hence the global reference on the last line.
void CacheBasics(JNIEnv* env) {
    LocalFrame frame(env);
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    JavaRuntime::CheckException(env);
    jmethodID getSystem = env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    JavaRuntime::CheckException(env);
    jobject loader = env->CallStaticObjectMethod(loaderClass, getSystem);
    JavaRuntime::CheckException(env);
    loadClass = MethodOrThrow(env, loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jclass classClass = env->FindClass("java/lang/Class");
    JavaRuntime::CheckException(env);
    classGetName = MethodOrThrow(env, classClass, "getName", "()Ljava/lang/String;");
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    JavaRuntime::CheckException(env);
    throwableGetMessage = MethodOrThrow(env, throwableClass, "getMessage", "()Ljava/lang/String;");
    classLoader = env->NewGlobalRef(loader);
}

}  // namespace

// The base class is initialised before the members, so the what() text is built while both strings
// are still intact and only then are they moved.
JavaException::JavaException(std::string className, std::string message)
    : Exception(className + ": " + message), className_(std::move(className)), javaMessage_(std::move(message)) {}

// Null in gives null out, and the caller's local reference is left alone. The deleter may run on a
// thread that Java does not know, so it asks Env() for that thread's own environment, as a JNIEnv
// must not be shared between threads. It checks vm first because Env() would otherwise start a JVM
// just to delete a reference.
JavaObject MakeGlobal(JNIEnv* env, jobject local) {
    if (!local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    if (!global) throw InvalidOperationException("The Java VM is out of global references.");
    return JavaObject(global, [](jobject object) {
        if (!vm.load()) return;
        JavaRuntime::Env()->DeleteGlobalRef(object);
    });
}

// A failed push normally leaves an OutOfMemoryError pending, which CheckException() throws; the
// second throw covers a failure with nothing pending. As the constructor throws, the destructor
// does not run and no frame is popped that was never pushed.
LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
    if (env_->PushLocalFrame(capacity) != 0) {
        JavaRuntime::CheckException(env_);
        throw InvalidOperationException("The Java VM is out of local references.");
    }
}

// Null means that no reference is carried out to the outer frame, so a result must be made global
// or copied into C++ before the scope closes.
LocalFrame::~LocalFrame() { env_->PopLocalFrame(nullptr); }

std::string JavaRuntime::ClassPath() { return TAVOLIN_JAVA_CLASSPATH; }

bool JavaRuntime::IsStarted() { return vm.load() != nullptr; }

void JavaRuntime::Start() {
    if (vm.load()) return;
    std::lock_guard lock(startMutex);
    // Asked again under the lock, since another thread may have finished the start while this one
    // waited.
    if (vm.load()) return;
    std::string classPath = "-Djava.class.path=" + ClassPath();
    std::vector<std::string> texts = {classPath, "-Xrs", "-Djava.awt.headless=true"};
    if (CheckJniWanted()) texts.push_back("-Xcheck:jni");
    std::vector<JavaVMOption> options;
    // Each option points into a string of texts, so the list must be complete before this loop
    // (growing it could move the strings) and must live until JNI_CreateJavaVM returns.
    for (auto& text : texts) options.push_back({text.data(), nullptr});
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_10;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    // An option the JVM does not know makes the creation fail instead of being skipped silently.
    arguments.ignoreUnrecognized = JNI_FALSE;
    JavaVM* machine = nullptr;
    JNIEnv* env = nullptr;
    const jint result = JNI_CreateJavaVM(&machine, reinterpret_cast<void**>(&env), &arguments);
    if (result != JNI_OK)
        throw InvalidOperationException("The Java VM could not be created (JNI error " + std::to_string(result) + ").");
    // Published last, so no other thread uses the JVM before its natives and the hook are in place
    // (a thread asking meanwhile waits on the start's lock).
    try {
        // Both calls get env handed in because vm is still null. Calling Env() here would enter
        // Start() again and block on startMutex, which this thread already holds. The same holds
        // for the start hook, which therefore cannot use FindClass() either.
        CacheBasics(env);
        RegisterNativeCallbacks(env);
    } catch (...) {
        vm.store(machine);
        throw;
    }
    if (startHook) {
        try {
            startHook(env);
        } catch (const std::exception& error) {
            // JNI calls are not allowed while a Java exception is pending, so one left by the
            // failed hook is cleared and the start goes on.
            if (env->ExceptionCheck()) env->ExceptionClear();
            CustomDebug::Write(LogLevel::Error, std::string("Java VM: the start hook failed: ") + error.what());
        }
    }
    ThreadDispatcher::SetNativeThreadAttacher(&attacher);
    vm.store(machine);
    CustomDebug::Write(LogLevel::Information, "Java VM started with " + ClassPath());
}

// Takes the lock that Start() holds while it runs the hook, so this call waits for a start under
// way and must not be made from inside the hook. A hook set after a successful start is not run,
// because Start() then returns at once.
void JavaRuntime::SetStartHook(StartHook hook) {
    std::lock_guard lock(startMutex);
    startHook = std::move(hook);
}

void JavaRuntime::StartInBackground() {
    if (vm.load()) return;
    static std::once_flag once;
    std::call_once(once, [] {
        // Set before the thread exists, so IsStarting() cannot answer false in the gap between
        // this call and the thread's first step.
        startingInBackground.store(true);
        std::thread([] {
            try {
                Start();
            } catch (const std::exception& error) {
                // An exception that left the thread function would end the process, so the failure
                // is logged here.
                CustomDebug::Write(LogLevel::Warning, std::string("Java VM: the start failed (the first use tries again): ") + error.what());
            }
            // The creating thread leaves the JVM when its work is done.
            if (JavaVM* machine = vm.load()) machine->DetachCurrentThread();
            startingInBackground.store(false);
        }).detach();
    });
}

bool JavaRuntime::IsStarting() { return startingInBackground.load(); }

// Does not return null: either the JVM is there or Start() throws.
JavaVM* JavaRuntime::Vm() {
    if (JavaVM* machine = vm.load()) return machine;
    Start();
    return vm.load();
}

// A thread that is already attached gets its environment straight from GetEnv. Any other is
// attached as a daemon, so that it would not hold up a JVM shutdown, and exitDetach is armed to
// undo this when the thread ends. A state other than JNI_EDETACHED, such as an unsupported
// version, throws without an attempt to attach.
JNIEnv* JavaRuntime::Env() {
    JavaVM* machine = Vm();
    JNIEnv* env = nullptr;
    const jint state = machine->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
    if (state == JNI_OK) return env;
    // The process's first thread keeps the name "main" in Java when the JVM was made on another thread.
    JavaVMAttachArgs attach{JNI_VERSION_10, nullptr, nullptr};
    // On Linux the thread id equals the process id only for the process's first thread.
    if (static_cast<pid_t>(syscall(SYS_gettid)) == getpid()) attach.name = const_cast<char*>("main");
    if (state != JNI_EDETACHED || machine->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &attach) != JNI_OK)
        throw InvalidOperationException("The thread could not be attached to the Java VM.");
    exitDetach.armed = true;
    return env;
}

// Needs a state with no pending exception, since it calls Java methods itself. If getName or
// getMessage throws, that exception is dropped and the default stays. A throwable without a
// message gives an empty text, as in "java.lang.IllegalStateException: ".
std::string DescribeThrowable(JNIEnv* env, jthrowable throwable, std::string* className, std::string* message) {
    std::string name = "java.lang.Throwable", text;
    // The id is still null if a lookup early in CacheBasics() fails; the result is then the plain
    // "java.lang.Throwable: ".
    if (throwable && classGetName) {
        LocalFrame frame(env);
        jclass cls = env->GetObjectClass(throwable);
        auto nameText = static_cast<jstring>(env->CallObjectMethod(cls, classGetName));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (auto read = ReadJavaString(env, nameText)) name = *read;
        auto messageText = static_cast<jstring>(env->CallObjectMethod(throwable, throwableGetMessage));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (auto read = ReadJavaString(env, messageText)) text = *read;
    }
    if (className) *className = name;
    if (message) *message = text;
    return name + ": " + text;
}

void JavaRuntime::CheckException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    jthrowable throwable = env->ExceptionOccurred();
    // Cleared before the description, because DescribeThrowable() may not call into Java while the
    // exception is pending. The local reference from ExceptionOccurred keeps the throwable alive
    // meanwhile.
    env->ExceptionClear();
    std::string className, message;
    DescribeThrowable(env, throwable, &className, &message);
    env->DeleteLocalRef(throwable);
    throw JavaException(std::move(className), std::move(message));
}

// The exception only becomes pending here and takes effect when the native method returns to Java,
// so the caller should return soon after. If FindClass fails, its own exception stays pending and
// reaches Java instead.
void JavaRuntime::ThrowToJava(JNIEnv* env, const std::exception& error) {
    if (env->ExceptionCheck()) return;  // one is on its way already
    jclass cls = env->FindClass("java/lang/RuntimeException");
    if (cls) env->ThrowNew(cls, error.what());
}

// Env() comes first because it starts the JVM, which fills classLoader and loadClass. The name has
// dots, as ClassLoader.loadClass expects, and not the slashes of JNI's own FindClass. The class is
// returned as a global reference since the frame drops the local one.
JavaObject JavaRuntime::FindClass(const std::string& name) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jstring text = NewJavaString(env, name);
    jobject cls = env->CallObjectMethod(classLoader, loadClass, text);
    CheckException(env);
    return MakeGlobal(env, cls);
}

// --- texts ---

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two, and a bad byte
    // gives one.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = s[i];
        char32_t cp;
        std::size_t length;
        // The lead byte's high bits tell the sequence length and its low bits start the code
        // point. For E2 82 AC the length is 3 and cp goes from 0x2 to 0x82 to 0x20AC.
        if (c < 0x80) cp = c, length = 1;
        else if ((c >> 5) == 0x6) cp = c & 0x1f, length = 2;
        else if ((c >> 4) == 0xe) cp = c & 0x0f, length = 3;
        else if ((c >> 3) == 0x1e) cp = c & 0x07, length = 4;
        else {
            // A stray continuation byte or a lead byte of F8 and above becomes one replacement
            // character.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // Tested before the loop reads on, so a sequence cut off by the end of the text is not
        // read past its end.
        bool valid = i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) valid = false;
            else cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // The smallest code point each length may carry, indexed by length. C0 80 decodes to 0,
        // below the 0x80 for two bytes, so it is refused as overlong.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kMin[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(u'\uFFFD');
            // Moves on by one byte only, so the bytes after a bad lead are looked at afresh: E2 41
            // gives U+FFFD and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits 0x3D give D83D and its lower ten 0x200
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff) {
            // The reverse of the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The low half is then skipped so that it is not taken for a lone surrogate.
            cp = 0x10000 + ((cp - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp <= 0xdfff) {
            cp = 0xfffd;  // a lone surrogate
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            // Six bits go into each following byte: 0x20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

// The length is passed explicitly, so a NUL inside the text does not end it. The result is a local
// reference in the caller's frame.
jstring NewJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string wide = Utf8ToUtf16(text);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    JavaRuntime::CheckException(env);
    return result;
}

std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    // The length counts UTF-16 units, not characters. GetStringRegion copies into this buffer, so
    // there is nothing to release afterwards.
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(wide.data()));
    JavaRuntime::CheckException(env);
    return Utf16ToUtf8(wide);
}

jobjectArray NewJavaStringArray(JNIEnv* env, const std::vector<std::optional<std::string>>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    JavaRuntime::CheckException(env);
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    JavaRuntime::CheckException(env);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The array was created filled with null, so an entry without a text simply stays null at
        // its index.
        if (!texts[i]) continue;
        jstring element = NewJavaString(env, *texts[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        JavaRuntime::CheckException(env);
        // Released on each pass, so a long array does not fill the caller's local frame.
        env->DeleteLocalRef(element);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// A null array gives an empty list. A null element becomes "", which keeps the positions but no
// longer differs from an empty string.
std::vector<std::string> ReadJavaStringArray(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    const jsize length = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        JavaRuntime::CheckException(env);
        out.push_back(ReadJavaString(env, element).value_or(""));
        env->DeleteLocalRef(element);
    }
    return out;
}

}  // namespace Modules::General::Jni
