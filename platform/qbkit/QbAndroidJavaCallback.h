#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/contracts/platform/IScheduler.h"
#include "core/runtime/Scheduler.h"
#include "core/runtime/ThreadDispatcher.h"
#include "platform/jni/JavaClass.h"

namespace Modules::General {

// The nineteen OnCallback forms of the plug-ins' callback interface, in the interface's order: one
// table that makes the proxies (the shape index and its JNI descriptor) and delivers them (the C++
// delegate type and the conversion of each argument).
namespace QbKitShapes {
template <class... A>
struct Shape {
    using Delegate = std::function<void(A...)>;
};
using Strings = std::vector<std::string>;
using S = std::string;
using Table = std::tuple<Shape<>, Shape<S>, Shape<S, bool>, Shape<S, int>, Shape<S, S>, Shape<S, S, bool, bool>, Shape<bool>,
                         Shape<int>, Shape<S, S, S, int>, Shape<S, S, int>, Shape<S, S, int, int>, Shape<int, bool>,
                         Shape<Strings>, Shape<int, S, S>, Shape<int, S>, Shape<int, int, S>, Shape<int, int, S, S>,
                         Shape<int, int, int, S>, Shape<int, int, int, S, S>>;
inline constexpr std::size_t Count = std::tuple_size_v<Table>;

template <class... A, std::size_t... I>
constexpr int IndexOf(std::index_sequence<I...>) {
    int index = -1;
    ((std::is_same_v<std::tuple_element_t<I, Table>, Shape<A...>> ? (index = static_cast<int>(I), 0) : 0), ...);
    return index;
}
// The position of the form taking A..., or -1.
template <class... A>
inline constexpr int IndexOfShape = IndexOf<A...>(std::make_index_sequence<Count>{});

// The JNI descriptor of every form, in table order ("()V", "(Ljava/lang/String;)V", ...).
const std::vector<std::string>& Descriptors();
}  // namespace QbKitShapes

// A callback object made for a plug-in: a Java proxy implementing the callback interface. Null means no
// callback (a popup slot without a button).
struct QbAndroidCallbackProxy {
    Jni::JavaObject object;
    explicit operator bool() const { return object != nullptr; }
    // The value to pass to a plug-in method taking the callback interface.
    Jni::JavaTypedObject AsArgument() const;
};

// Makes the callback objects handed to the plug-ins. A delivery with a negative time runs the delegate
// at once on the plug-in's thread, inside its call; zero or more runs it on the main thread through the
// scheduler after that many seconds of unscaled time. A call of a form that does not fit the delegate
// raises a Java exception in the plug-in; a delegate's C++ error likewise. The proxy lives as long as
// the plug-in holds it; when Java drops it, the delegate is released.
class QbAndroidJavaCallback {
public:
    static constexpr const char* QBKIT_INTERFACE_CALLBACK = "com.qbkit.QbActivity.IQbKitCallback";

    template <class... A>
    static QbAndroidCallbackProxy ProxyCallback(std::function<void(A...)> callback, float time) {
        constexpr int shape = QbKitShapes::IndexOfShape<A...>;
        static_assert(shape >= 0, "no OnCallback form takes these arguments");
        auto deliver = [callback = std::move(callback), time](JNIEnv* env, jobjectArray arguments) {
            auto values = Unpack<A...>(env, arguments, std::index_sequence_for<A...>{});
            if (!callback) return;
            if (time < 0) {
                std::apply(callback, std::move(values));
                return;
            }
            auto scheduler = Scheduler::Instance();
            scheduler->CallMethodWithDelay(DummyObject(), Action([callback, values] { std::apply(callback, values); }), time, true);
        };
        QbAndroidCallbackProxy proxy;
        ThreadDispatcher::CheckThreadAttach([&] { proxy = MakeProxy(shape, std::move(deliver)); });
        return proxy;
    }

    // A proxy of the named Java interface (made on that interface's class loader) in place of the
    // plug-ins' callback interface: a call of its method of the form taking A... (onComplete(int) for
    // <int>) runs `callback` at once on the calling Java thread; a call of another form, or a C++ error
    // of the callback, raises a Java exception there. A missing interface is a JavaException to the
    // caller. Runs attached to the JVM.
    template <class... A>
    static Jni::JavaObject ProxyOfInterface(const std::string& interfaceName, std::function<void(A...)> callback) {
        constexpr int shape = QbKitShapes::IndexOfShape<A...>;
        static_assert(shape >= 0, "no callback form takes these arguments");
        auto deliver = [callback = std::move(callback)](JNIEnv* env, jobjectArray arguments) {
            auto values = Unpack<A...>(env, arguments, std::index_sequence_for<A...>{});
            if (callback) std::apply(callback, std::move(values));
        };
        Jni::JavaObject proxy;
        ThreadDispatcher::CheckThreadAttach([&] { proxy = MakeInterfaceProxy(interfaceName, shape, std::move(deliver)); });
        return proxy;
    }

    // The scheduler target of delayed deliveries ("AndroidCallbacksDummy"), kept for the process.
    static const void* DummyObject();
    // Proxies whose delegate is still held (released when Java drops them).
    static std::size_t LiveProxies();

private:
    using Deliver = std::function<void(JNIEnv*, jobjectArray)>;
    static QbAndroidCallbackProxy MakeProxy(int shape, Deliver deliver);
    static Jni::JavaObject MakeInterfaceProxy(const std::string& interfaceName, int shape, Deliver deliver);
    static Jni::JavaObject NewProxy(JNIEnv* env, jobject interfaceClass, const char* method, int shape, Deliver deliver);

    template <class T>
    static T Unbox(JNIEnv* env, jobject value);

    template <class... A, std::size_t... I>
    static std::tuple<A...> Unpack(JNIEnv* env, jobjectArray arguments, std::index_sequence<I...>) {
        CheckArgumentCount(env, arguments, sizeof...(A));
        return std::tuple<A...>{Unbox<A>(env, Element(env, arguments, I))...};
    }
    static void CheckArgumentCount(JNIEnv* env, jobjectArray arguments, std::size_t count);
    static jobject Element(JNIEnv* env, jobjectArray arguments, std::size_t index);
};

template <>
bool QbAndroidJavaCallback::Unbox<bool>(JNIEnv* env, jobject value);
template <>
int QbAndroidJavaCallback::Unbox<int>(JNIEnv* env, jobject value);
template <>
std::string QbAndroidJavaCallback::Unbox<std::string>(JNIEnv* env, jobject value);
template <>
std::vector<std::string> QbAndroidJavaCallback::Unbox<std::vector<std::string>>(JNIEnv* env, jobject value);

}  // namespace Modules::General
