#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/jni/JavaRuntime.h"

namespace Modules::General::Jni {

// An object passed where a Java method takes an interface or class: the reference (null allowed) and
// the type's descriptor ("Lcom/qbkit/QbActivity/IQbKitCallback;").
struct JavaTypedObject {
    JavaObject object;
    std::string descriptor;
};

namespace detail {
template <class T, class = void>
struct JavaArgument;

template <>
struct JavaArgument<bool> {
    static void Signature(std::string& s) { s += 'Z'; }
    static jvalue Value(JNIEnv*, bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return j; }
};
template <>
struct JavaArgument<std::int32_t> {
    static void Signature(std::string& s) { s += 'I'; }
    static jvalue Value(JNIEnv*, std::int32_t v) { jvalue j; j.i = v; return j; }
};
template <>
struct JavaArgument<std::int64_t> {
    static void Signature(std::string& s) { s += 'J'; }
    static jvalue Value(JNIEnv*, std::int64_t v) { jvalue j; j.j = v; return j; }
};
template <class T>
struct JavaArgument<T, std::enable_if_t<std::is_convertible_v<const T&, std::string_view>>> {
    static void Signature(std::string& s) { s += "Ljava/lang/String;"; }
    static jvalue Value(JNIEnv* env, const T& v) { jvalue j; j.l = NewJavaString(env, std::string_view(v)); return j; }
};
template <>
struct JavaArgument<std::optional<std::string>> {
    static void Signature(std::string& s) { s += "Ljava/lang/String;"; }
    static jvalue Value(JNIEnv* env, const std::optional<std::string>& v) {
        jvalue j;
        j.l = v ? NewJavaString(env, *v) : nullptr;
        return j;
    }
};
template <>
struct JavaArgument<std::vector<std::optional<std::string>>> {
    static void Signature(std::string& s) { s += "[Ljava/lang/String;"; }
    static jvalue Value(JNIEnv* env, const std::vector<std::optional<std::string>>& v) { jvalue j; j.l = NewJavaStringArray(env, v); return j; }
};
template <>
struct JavaArgument<std::vector<std::string>> {
    static void Signature(std::string& s) { s += "[Ljava/lang/String;"; }
    static jvalue Value(JNIEnv* env, const std::vector<std::string>& v) {
        return JavaArgument<std::vector<std::optional<std::string>>>::Value(
            env, std::vector<std::optional<std::string>>(v.begin(), v.end()));
    }
};
template <>
struct JavaArgument<JavaTypedObject> {
    static void Signature(std::string&) {}  // the descriptor comes with the value
    static jvalue Value(JNIEnv*, const JavaTypedObject& v) { jvalue j; j.l = v.object.get(); return j; }
};

template <class A>
void AppendSignature(std::string& s, const A& argument) {
    if constexpr (std::is_same_v<A, JavaTypedObject>) s += argument.descriptor;
    else JavaArgument<A>::Signature(s);
}

template <class R>
constexpr const char* ResultSignature() {
    if constexpr (std::is_void_v<R>) return "V";
    else if constexpr (std::is_same_v<R, bool>) return "Z";
    else if constexpr (std::is_same_v<R, std::int32_t>) return "I";
    else if constexpr (std::is_same_v<R, std::int64_t>) return "J";
    else if constexpr (std::is_same_v<R, std::optional<std::string>>) return "Ljava/lang/String;";
    else static_assert(sizeof(R) == 0, "a static call answers void, bool, int, long or a text");
}

// Integer literals and other integral types pass as int; texts by value.
template <class A>
using ArgumentType = std::conditional_t<std::is_same_v<A, bool>, bool,
                     std::conditional_t<std::is_integral_v<A> && sizeof(A) <= 4, std::int32_t,
                     std::conditional_t<std::is_integral_v<A>, std::int64_t, A>>>;
}  // namespace detail

// A Java class handle (a global reference kept for the process) with its static methods; method ids
// are looked up once per name and descriptor.
class JavaClass {
public:
    JavaClass() = default;
    explicit JavaClass(JavaObject handle) : handle_(std::move(handle)) {}
    static JavaClass ForName(const std::string& binaryName) { return JavaClass(JavaRuntime::FindClass(binaryName)); }

    jclass Handle() const { return static_cast<jclass>(handle_.get()); }
    explicit operator bool() const { return handle_ != nullptr; }

    // A static call on the calling thread's environment (attach around it first when needed). R: void,
    // bool, std::int32_t, std::int64_t or std::optional<std::string> (none for a null text). A Java
    // exception comes back as JavaException, the pending one cleared.
    template <class R = void, class... A>
    R CallStatic(const char* method, const A&... arguments) const {
        JNIEnv* env = JavaRuntime::Env();
        LocalFrame frame(env, static_cast<jint>(sizeof...(A) * 2 + 4));
        std::string signature = "(";
        (detail::AppendSignature<detail::ArgumentType<A>>(signature, static_cast<const detail::ArgumentType<A>&>(arguments)), ...);
        signature += ')';
        signature += detail::ResultSignature<R>();
        const jmethodID id = StaticMethod(env, method, signature);
        jvalue values[sizeof...(A) + 1] = {
            detail::JavaArgument<detail::ArgumentType<A>>::Value(env, static_cast<const detail::ArgumentType<A>&>(arguments))...};
        return Invoke<R>(env, id, values);
    }

    // A static void call whose arguments are known only at run time (a plug-in's named method with
    // the arguments a caller gathered): texts (none for null), ints, booleans and typed objects.
    using DynamicArgument = std::variant<std::optional<std::string>, std::int32_t, bool, JavaTypedObject>;
    void CallStaticVoid(const char* method, const std::vector<DynamicArgument>& arguments) const;

    // Reads a static text field ("RELEASE" of android.os.Build$VERSION); none for null.
    std::optional<std::string> GetStaticString(const char* field) const;
    // Reads a static object field of the given descriptor.
    JavaObject GetStaticObject(const char* field, const char* descriptor) const;

    jmethodID StaticMethod(JNIEnv* env, const char* name, const std::string& signature) const;
    jmethodID Method(JNIEnv* env, const char* name, const std::string& signature) const;

private:
    template <class R>
    R Invoke(JNIEnv* env, jmethodID id, const jvalue* values) const {
        jclass cls = Handle();
        if constexpr (std::is_void_v<R>) {
            env->CallStaticVoidMethodA(cls, id, values);
            JavaRuntime::CheckException(env);
        } else if constexpr (std::is_same_v<R, bool>) {
            const jboolean r = env->CallStaticBooleanMethodA(cls, id, values);
            JavaRuntime::CheckException(env);
            return r == JNI_TRUE;
        } else if constexpr (std::is_same_v<R, std::int32_t>) {
            const jint r = env->CallStaticIntMethodA(cls, id, values);
            JavaRuntime::CheckException(env);
            return r;
        } else if constexpr (std::is_same_v<R, std::int64_t>) {
            const jlong r = env->CallStaticLongMethodA(cls, id, values);
            JavaRuntime::CheckException(env);
            return r;
        } else {
            auto r = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values));
            JavaRuntime::CheckException(env);
            return ReadJavaString(env, r);
        }
    }

    struct Methods {
        std::mutex mutex;
        std::unordered_map<std::string, jmethodID> ids;
    };
    JavaObject handle_;
    std::shared_ptr<Methods> methods_ = std::make_shared<Methods>();
};

}  // namespace Modules::General::Jni
