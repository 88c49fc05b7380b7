#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "core/runtime/ThreadDispatcher.h"
#include "platform/jni/JavaClass.h"

namespace Modules::General {

// One plug-in class per anchor type T ("com.qbkit.{package}.{class}", both T::AnchorName unless
// registered otherwise) and static calls on it. The class handle is made once, at first use, whichever
// thread comes first; a class missing then is an error to that caller, and the next use tries again.
// Every lookup and call runs inside ThreadDispatcher::CheckThreadAttach.
template <class T>
class QbAndroidJavaSingletone {
public:
    // Takes effect only before the first use of Instance. A missing package means the class name.
    static void RegisterClassName(const std::string& classNameToSet) { RegisterClassName(classNameToSet, classNameToSet); }
    static void RegisterClassName(const std::string& classNameToSet, const std::string& packageNameToSet) {
        State& s = Statics();
        std::lock_guard lock(s.mutex);
        if (s.instance) return;
        s.className = classNameToSet;
        s.packageName = packageNameToSet;
    }

    // The Java class name this anchor resolves to.
    static std::string JavaClassName() {
        State& s = Statics();
        std::lock_guard lock(s.mutex);
        const std::string cls = s.className.empty() ? T::AnchorName : s.className;
        const std::string package = s.className.empty() ? T::AnchorName : s.packageName;
        return "com.qbkit." + package + "." + cls;
    }

    static Jni::JavaClass Instance() {
        State& s = Statics();
        std::call_once(s.once, [&s] {
            Jni::JavaClass handle;
            ThreadDispatcher::CheckThreadAttach([&] { handle = Jni::JavaClass::ForName(JavaClassName()); });
            std::lock_guard lock(s.mutex);
            s.instance = handle;
        });
        std::lock_guard lock(s.mutex);
        return s.instance;
    }

    // A static call; R is void, bool, std::int32_t or std::optional<std::string> (none for null).
    template <class R = void, class... A>
    static R CallStatic(const char* methodName, const A&... args) {
        if constexpr (std::is_void_v<R>) {
            ThreadDispatcher::CheckThreadAttach([&] { Instance().template CallStatic<void>(methodName, args...); });
        } else {
            R result{};
            ThreadDispatcher::CheckThreadAttach([&] { result = Instance().template CallStatic<R>(methodName, args...); });
            return result;
        }
    }

private:
    struct State {
        std::mutex mutex;
        std::once_flag once;
        std::string className, packageName;
        Jni::JavaClass instance;
    };
    static State& Statics() {
        static State* state = new State();  // class handles live to the end of the process
        return *state;
    }
};

}  // namespace Modules::General
