/*
 * Lets Java call C++ delegates through interface proxies. Making a proxy stores the delegate in a
 * registry under a fresh handle and asks the Java handler class for an object that carries it; a
 * later deliver call finds the entry by that handle, checks the argument form and runs the
 * delegate, and release drops the entry. RegisterNativeCallbacks has to bind these natives before
 * Java can call in, and it hands Java the same descriptor list that is used here, so a shape
 * number is an index into that list. The natives for network status and popups are bound there
 * too.
 */
#include "platform/qbkit/QbAndroidJavaCallback.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "core/helpers/CustomDebug.h"
#include "engine/os/Os.h"
#include "platform/jni/NativeCallbacks.h"
#include "platform/jni/NativeHostHooks.h"

namespace Modules::General {

using namespace Jni;

namespace QbKitShapes {
namespace {
// Adds the JNI descriptor of one argument type. Whatever isn't bool, int or string is written as a
// string array, so a new argument type needs its own branch here.
template <class T>
void Append(std::string& s) {
    if constexpr (std::is_same_v<T, bool>) s += 'Z';
    else if constexpr (std::is_same_v<T, int>) s += 'I';
    else if constexpr (std::is_same_v<T, std::string>) s += "Ljava/lang/String;";
    else s += "[Ljava/lang/String;";
}
// The pointer only carries the argument types and is never read. A shape of bool and string gives
// "(ZLjava/lang/String;)V".
template <class... A>
std::string DescriptorOf(Shape<A...>*) {
    std::string s = "(";
    (Append<A>(s), ...);
    return s + ")V";
}
// Expands in the order of Table, so a descriptor's position in the vector is its shape number;
// reordering the table renumbers the shapes.
template <std::size_t... I>
std::vector<std::string> AllDescriptors(std::index_sequence<I...>) {
    return {DescriptorOf(static_cast<std::tuple_element_t<I, Table>*>(nullptr))...};
}
}  // namespace

const std::vector<std::string>& Descriptors() {
    static const std::vector<std::string> descriptors = AllDescriptors(std::make_index_sequence<Count>{});
    return descriptors;
}
}  // namespace QbKitShapes

namespace {

// What a handle stands for. `method` is a bare pointer, so its text must outlive the entry, as the
// string literals passed in below do.
struct Entry {
    int shape;
    std::function<void(JNIEnv*, jobjectArray)> deliver;
    const char* method;  // the interface method's name, for the error of a wrong form
};

// The delegates behind the live proxies, by the handle their Java handler carries.
class Registry {
public:
    jlong Add(std::shared_ptr<Entry> entry) {
        std::lock_guard lock(mutex_);
        // Handles count up from 1 and aren't reused, so a late call with a removed handle finds
        // nothing instead of somebody else's delegate.
        const jlong handle = ++next_;
        entries_.emplace(handle, std::move(entry));
        return handle;
    }
    // The shared pointer keeps the delegate alive through a delivery even if Java releases the
    // handle meanwhile.
    std::shared_ptr<Entry> Find(jlong handle) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(handle);
        return it == entries_.end() ? nullptr : it->second;
    }
    void Remove(jlong handle) {
        std::shared_ptr<Entry> gone;  // destroyed outside the lock
        std::lock_guard lock(mutex_);
        auto it = entries_.find(handle);
        if (it == entries_.end()) return;
        gone = std::move(it->second);
        entries_.erase(it);
    }
    std::size_t Size() {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    std::mutex mutex_;
    jlong next_ = 0;
    std::unordered_map<jlong, std::shared_ptr<Entry>> entries_;
};

Registry& Entries() {
    static Registry* registry = new Registry();  // Java may release proxies while the process ends
    return *registry;
}

struct Classes {
    JavaClass handler;
    JavaObject callbackInterface;
    jmethodID intValue = nullptr, booleanValue = nullptr;
};
std::mutex classesMutex;
std::shared_ptr<const Classes> classes;

// Looked up at the first proxy; a failure reaches that caller and the next one tries again.
std::shared_ptr<const Classes> LoadClasses(JNIEnv* env) {
    std::lock_guard lock(classesMutex);
    if (classes) return classes;
    // Filled as a local and published in the last step, so LoadedClasses can't hand out a
    // half-filled set when a lookup throws.
    auto loaded = std::make_shared<Classes>();
    loaded->handler = JavaClass::ForName("org.tavolin.jni.NativeCallbackHandler");
    loaded->callbackInterface = JavaRuntime::FindClass(QbAndroidJavaCallback::QBKIT_INTERFACE_CALLBACK);
    JavaClass integer = JavaClass::ForName("java.lang.Integer"), boolean = JavaClass::ForName("java.lang.Boolean");
    loaded->intValue = integer.Method(env, "intValue", "()I");
    loaded->booleanValue = boolean.Method(env, "booleanValue", "()Z");
    classes = loaded;
    return classes;
}

// Null until LoadClasses has succeeded once. Users dereference the result untested, which holds
// because both proxy makers load the classes first and a delivery needs a proxy.
std::shared_ptr<const Classes> LoadedClasses() {
    std::lock_guard lock(classesMutex);
    return classes;
}

void ThrowJava(JNIEnv* env, const char* className, const std::string& message) {
    // An exception that is already pending is kept, since JNI doesn't allow FindClass while one
    // is. If FindClass fails, its own exception is the one Java sees.
    if (env->ExceptionCheck()) return;
    jclass cls = env->FindClass(className);
    if (cls) env->ThrowNew(cls, message.c_str());
}

// Java's way into a delegate. C++ exceptions must not cross the JNI boundary, so both handlers
// turn them into Java exceptions, which take effect when this function returns.
void JNICALL Deliver(JNIEnv* env, jclass, jlong handle, jint shape, jobjectArray arguments) {
    try {
        std::shared_ptr<Entry> entry = Entries().Find(handle);
        if (!entry) return;  // the delegate is gone: nothing to tell
        if (shape != entry->shape) {
            const auto& descriptors = QbKitShapes::Descriptors();
            // The number comes from the caller, so its range is checked before it indexes the
            // list: with 4 descriptors, 4 and -1 both read as "an unknown form".
            const std::string called =
                shape >= 0 && static_cast<std::size_t>(shape) < descriptors.size() ? descriptors[static_cast<std::size_t>(shape)] : "an unknown form";
            ThrowJava(env, "java/lang/IllegalArgumentException",
                      std::string("This callback takes ") + entry->method + descriptors[static_cast<std::size_t>(entry->shape)] + ", not " + called);
            return;
        }
        entry->deliver(env, arguments);
    } catch (const std::exception& error) {
        JavaRuntime::ThrowToJava(env, error);
    } catch (...) {
        ThrowJava(env, "java/lang/RuntimeException", "unknown native error in a callback");
    }
}

// A handle that is no longer registered is ignored by Remove, so a repeated release does no harm.
void JNICALL Release(JNIEnv*, jclass, jlong handle) { Entries().Remove(handle); }

// Translates the engine's flag into the numbers of NetworkStatus: carrier data gives 1, a local
// network 2, and anything else drops out of the switch to 0.
jint JNICALL EngineNetworkStatus(JNIEnv*, jclass) {
    switch (loom::Os::Reachability()) {
        case loom::NetworkReachability::ViaCarrierDataNetwork: return 1;
        case loom::NetworkReachability::ViaLocalAreaNetwork: return 2;
        case loom::NetworkReachability::NotReachable: break;
    }
    return 0;
}

jboolean JNICALL ShowPopup(JNIEnv* env, jclass, jint number, jstring title, jstring message, jobjectArray labels) {
    try {
        std::vector<std::optional<std::string>> slots;
        // A null array counts as no labels. Labels keep the optional that ReadJavaString gives,
        // whereas title and message fall back to an empty string.
        const jsize count = labels ? env->GetArrayLength(labels) : 0;
        for (jsize i = 0; i < count; ++i) {
            auto label = static_cast<jstring>(env->GetObjectArrayElement(labels, i));
            JavaRuntime::CheckException(env);
            slots.push_back(ReadJavaString(env, label));
            // Freed inside the loop, because local references otherwise pile up until the native
            // method returns to Java.
            env->DeleteLocalRef(label);
        }
        return NativeHostHooks::PresentPopup(number, ReadJavaString(env, title).value_or(""), ReadJavaString(env, message).value_or(""),
                                             slots)
                   ? JNI_TRUE
                   : JNI_FALSE;
    } catch (const std::exception& error) {
        JavaRuntime::ThrowToJava(env, error);
        return JNI_FALSE;
    }
}

// Binds native functions to a Java class. RegisterNatives fails with NoSuchMethodError when the
// class declares no native method of that name and signature, so the tables below must change
// together with the Java side.
void Register(JNIEnv* env, const char* className, const JNINativeMethod* methods, jint count) {
    LocalFrame frame(env);
    jclass cls = env->FindClass(className);
    JavaRuntime::CheckException(env);
    env->RegisterNatives(cls, methods, count);
    JavaRuntime::CheckException(env);
}

std::mutex presenterMutex;
NativeHostHooks::PopupPresenter presenter;

struct AndroidCallbacksDummy {
    const char* name = "AndroidCallbacksDummy";
};

}  // namespace

void Jni::NativeHostHooks::SetPopupPresenter(PopupPresenter value) {
    std::lock_guard lock(presenterMutex);
    presenter = std::move(value);
}

bool Jni::NativeHostHooks::PresentPopup(int number, const std::string& title, const std::string& message,
                                        const std::vector<std::optional<std::string>>& labels) {
    PopupPresenter current;
    {
        // The presenter is copied under the lock and called without it, so it may install another
        // presenter from inside the call. With none installed the answer is false, which reaches
        // Java as JNI_FALSE.
        std::lock_guard lock(presenterMutex);
        current = presenter;
    }
    return current && current(number, title, message, labels);
}

void Jni::RegisterNativeCallbacks(JNIEnv* env) {
    static const JNINativeMethod handlerMethods[] = {
        {const_cast<char*>("deliver"), const_cast<char*>("(JI[Ljava/lang/Object;)V"), reinterpret_cast<void*>(&Deliver)},
        {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Release)},
    };
    static const JNINativeMethod hostMethods[] = {
        {const_cast<char*>("engineNetworkStatus"), const_cast<char*>("()I"), reinterpret_cast<void*>(&EngineNetworkStatus)},
        {const_cast<char*>("showPopup"), const_cast<char*>("(ILjava/lang/String;Ljava/lang/String;[Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(&ShowPopup)},
    };
    Register(env, "org/tavolin/jni/NativeCallbackHandler", handlerMethods, 2);
    Register(env, "org/tavolin/jni/NativeHost", hostMethods, 2);
    LocalFrame frame(env);
    jclass handler = env->FindClass("org/tavolin/jni/NativeCallbackHandler");
    JavaRuntime::CheckException(env);
    jmethodID setShapes = env->GetStaticMethodID(handler, "setShapes", "([Ljava/lang/String;)V");
    JavaRuntime::CheckException(env);
    // Sent in index order, so the shape that Java passes to deliver means the same form on both
    // sides.
    std::vector<std::optional<std::string>> descriptors(QbKitShapes::Descriptors().begin(), QbKitShapes::Descriptors().end());
    env->CallStaticVoidMethod(handler, setShapes, NewJavaStringArray(env, descriptors));
    JavaRuntime::CheckException(env);
}

Jni::JavaTypedObject QbAndroidCallbackProxy::AsArgument() const {
    // The interface is named explicitly because JNI finds a method by its declared parameter
    // types, not by the class of the object passed. An empty proxy gets its type this way too.
    return {object, "Lcom/qbkit/QbActivity/IQbKitCallback;"};
}

const void* QbAndroidJavaCallback::DummyObject() {
    static const AndroidCallbacksDummy* dummy = new AndroidCallbacksDummy();
    return dummy;
}

std::size_t QbAndroidJavaCallback::LiveProxies() { return Entries().Size(); }

QbAndroidCallbackProxy QbAndroidJavaCallback::MakeProxy(int shape, Deliver deliver) {
    JNIEnv* env = JavaRuntime::Env();
    auto loaded = LoadClasses(env);
    return QbAndroidCallbackProxy{NewProxy(env, loaded->callbackInterface.get(), "OnCallback", shape, std::move(deliver))};
}

Jni::JavaObject QbAndroidJavaCallback::MakeInterfaceProxy(const std::string& interfaceName, int shape, Deliver deliver) {
    JNIEnv* env = JavaRuntime::Env();
    // Called for its effect alone: NewProxy reads the loaded set, which must exist even though
    // this interface is looked up separately.
    LoadClasses(env);
    // Kept in a variable because NewProxy receives only the bare handle, which has to stay valid
    // during the call.
    const JavaObject interfaceClass = JavaRuntime::FindClass(interfaceName);
    return NewProxy(env, interfaceClass.get(), "onComplete", shape, std::move(deliver));
}

Jni::JavaObject QbAndroidJavaCallback::NewProxy(JNIEnv* env, jobject interfaceClass, const char* method, int shape, Deliver deliver) {
    auto loaded = LoadedClasses();
    (void)DummyObject();
    auto entry = std::make_shared<Entry>(Entry{shape, std::move(deliver), method});
    // Registered before the Java object exists, since that object is built around the handle. If
    // creation fails, the handler below removes the entry again, as no proxy would ever release
    // it.
    const jlong handle = Entries().Add(entry);
    try {
        LocalFrame frame(env);
        const jmethodID newProxy = loaded->handler.StaticMethod(env, "newProxy", "(Ljava/lang/Class;J)Ljava/lang/Object;");
        jobject proxy = env->CallStaticObjectMethod(loaded->handler.Handle(), newProxy, interfaceClass, handle);
        JavaRuntime::CheckException(env);
        // The proxy has to outlive the local references made here, hence the global one.
        return MakeGlobal(env, proxy);
    } catch (...) {
        Entries().Remove(handle);
        throw;
    }
}

void QbAndroidJavaCallback::CheckArgumentCount(JNIEnv* env, jobjectArray arguments, std::size_t count) {
    // A null array means a call without arguments, so it passes when `count` is 0; with a count of
    // 2 the error reads "takes 2 arguments, not 0".
    const jsize length = arguments ? env->GetArrayLength(arguments) : 0;
    if (static_cast<std::size_t>(length) != count)
        throw ArgumentException("The callback takes " + std::to_string(count) + " arguments, not " + std::to_string(length) + ".");
}

jobject QbAndroidJavaCallback::Element(JNIEnv* env, jobjectArray arguments, std::size_t index) {
    // An index past the end leaves an ArrayIndexOutOfBoundsException pending, which the check
    // after it picks up.
    jobject element = env->GetObjectArrayElement(arguments, static_cast<jsize>(index));
    JavaRuntime::CheckException(env);
    return element;
}

template <>
bool QbAndroidJavaCallback::Unbox<bool>(JNIEnv* env, jobject value) {
    // Null has no boolean value, and a JNI call on a null object is undefined, so it is refused
    // before the call.
    if (!value) throw ArgumentException("A boolean argument of the callback is null.");
    const jboolean result = env->CallBooleanMethod(value, LoadedClasses()->booleanValue);
    JavaRuntime::CheckException(env);
    return result == JNI_TRUE;
}

template <>
int QbAndroidJavaCallback::Unbox<int>(JNIEnv* env, jobject value) {
    if (!value) throw ArgumentException("An int argument of the callback is null.");
    // The method ID was taken from java.lang.Integer, so the value must be one; JNI itself doesn't
    // verify that.
    const jint result = env->CallIntMethod(value, LoadedClasses()->intValue);
    JavaRuntime::CheckException(env);
    return result;
}

template <>
std::string QbAndroidJavaCallback::Unbox<std::string>(JNIEnv* env, jobject value) {
    // Unlike bool and int, a missing string is accepted and becomes empty, so the delegate can't
    // tell the two apart.
    return ReadJavaString(env, static_cast<jstring>(value)).value_or("");
}

template <>
std::vector<std::string> QbAndroidJavaCallback::Unbox<std::vector<std::string>>(JNIEnv* env, jobject value) {
    return ReadJavaStringArray(env, static_cast<jobjectArray>(value));
}

}  // namespace Modules::General
