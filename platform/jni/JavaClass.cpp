/*
 * Resolves Java method ids and performs static calls and static field reads whose shape is known
 * only at run time. Ids go through a cache that copies of a JavaClass share, guarded by its mutex.
 * CheckException follows each lookup, call and field read, because JNI allows very few functions
 * while an exception is pending.
 */
#include "platform/jni/JavaClass.h"

namespace Modules::General::Jni {

namespace {
// The prefix keeps a static and an instance method with equal name and descriptor apart. No
// separator is needed, as a method descriptor starts with a parenthesis, which a Java name cannot
// contain: static run with ()V gives "srun()V".
std::string Key(bool isStatic, const char* name, const std::string& signature) {
    std::string key;
    key.reserve(signature.size() + 64);
    key.push_back(isStatic ? 's' : 'i');
    key.append(name);
    key.append(signature);
    return key;
}

jmethodID Lookup(JNIEnv* env, jclass cls, bool isStatic, const char* name, const std::string& signature) {
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, signature.c_str()) : env->GetMethodID(cls, name, signature.c_str());
    // A failed lookup leaves here as an exception, so its null id is not cached.
    JavaRuntime::CheckException(env);
    return id;
}
}  // namespace

jmethodID JavaClass::StaticMethod(JNIEnv* env, const char* name, const std::string& signature) const {
    if (!handle_) throw InvalidOperationException("The Java class handle is empty.");
    std::string key = Key(true, name, signature);
    {
        std::lock_guard lock(methods_->mutex);
        if (auto it = methods_->ids.find(key); it != methods_->ids.end()) return it->second;
    }
    // The lookup runs outside the lock, so two threads may resolve the same method at once; both
    // get the same id, and emplace keeps the first entry.
    jmethodID id = Lookup(env, Handle(), true, name, signature);
    std::lock_guard lock(methods_->mutex);
    methods_->ids.emplace(std::move(key), id);
    return id;
}

jmethodID JavaClass::Method(JNIEnv* env, const char* name, const std::string& signature) const {
    if (!handle_) throw InvalidOperationException("The Java class handle is empty.");
    std::string key = Key(false, name, signature);
    {
        std::lock_guard lock(methods_->mutex);
        if (auto it = methods_->ids.find(key); it != methods_->ids.end()) return it->second;
    }
    jmethodID id = Lookup(env, Handle(), false, name, signature);
    std::lock_guard lock(methods_->mutex);
    methods_->ids.emplace(std::move(key), id);
    return id;
}

void JavaClass::CallStaticVoid(const char* method, const std::vector<DynamicArgument>& arguments) const {
    JNIEnv* env = JavaRuntime::Env();
    // Text arguments create local references, so the frame grows with the argument count: three
    // arguments ask for 10 slots.
    LocalFrame frame(env, static_cast<jint>(arguments.size() * 2 + 4));
    std::string signature = "(";
    std::vector<jvalue> values;
    values.reserve(arguments.size() + 1);
    for (const DynamicArgument& argument : arguments) {
        std::visit(
            [&](const auto& value) {
                using A = std::decay_t<decltype(value)>;
                // Descriptor and value are appended in the same pass, so their order cannot
                // diverge. An empty text still adds the String descriptor, with null as its value.
                detail::AppendSignature<A>(signature, value);
                values.push_back(detail::JavaArgument<A>::Value(env, value));
            },
            argument);
    }
    signature += ")V";
    const jmethodID id = StaticMethod(env, method, signature);
    // The spare element gives data() a real element to point at even without arguments; JNI reads
    // only as many values as the descriptor names.
    values.push_back(jvalue{});
    env->CallStaticVoidMethodA(Handle(), id, values.data());
    JavaRuntime::CheckException(env);
}

JavaObject JavaClass::GetStaticObject(const char* field, const char* descriptor) const {
    JNIEnv* env = JavaRuntime::Env();
    LocalFrame frame(env);
    jfieldID id = env->GetStaticFieldID(Handle(), field, descriptor);
    JavaRuntime::CheckException(env);
    jobject value = env->GetStaticObjectField(Handle(), id);
    JavaRuntime::CheckException(env);
    // The field's value is a local reference that ends with the frame, so it has to become global
    // before the return.
    return MakeGlobal(env, value);
}

std::optional<std::string> JavaClass::GetStaticString(const char* field) const {
    JNIEnv* env = JavaRuntime::Env();
    JavaObject value = GetStaticObject(field, "Ljava/lang/String;");
    // The cast relies on the String descriptor requested above, and value keeps the object alive
    // while its text is read.
    return ReadJavaString(env, static_cast<jstring>(value.get()));
}

}  // namespace Modules::General::Jni
