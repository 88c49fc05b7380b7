/*
 * Implements the storage interfaces on top of Java preference objects reached through JNI. The
 * backend asks the current activity for its preferences, these give an editor, and the editor
 * collects changes until Commit(). Each step runs inside ThreadDispatcher::CheckThreadAttach and
 * fetches the JNIEnv there, because an environment belongs to one thread. Objects that outlive a
 * step are held as global references, and Java exceptions come out as JavaException.
 */
#include "platform/kiln/JniPersistentStorageBackend.h"

#include "core/runtime/ThreadDispatcher.h"
#include "platform/jni/JavaClass.h"

namespace Modules::Kiln {

using namespace General::Jni;
using General::ThreadDispatcher;

namespace {

constexpr const char* kPreferences = "org.loom.player.SharedPreferences";
// Class names use dots, with $ before a nested class; the method signatures below need the slash
// form of the same names.
constexpr const char* kEditor = "org.loom.player.SharedPreferences$Editor";

// Holds the Java editor by a global reference, so it stays valid after the frame that fetched it
// is gone and may be used from another thread.
class Editor final : public ISharedPreferencesEditor {
public:
    explicit Editor(JavaObject editor) : editor_(std::move(editor)) {}
    void PutString(const std::string& key, const std::string& value) override {
        Call("putString", "(Ljava/lang/String;Ljava/lang/String;)Lorg/loom/player/SharedPreferences$Editor;", &key, &value);
    }
    void Remove(const std::string& key) override {
        Call("remove", "(Ljava/lang/String;)Lorg/loom/player/SharedPreferences$Editor;", &key, nullptr);
    }
    bool Commit() override {
        bool result = false;
        ThreadDispatcher::CheckThreadAttach([&] {
            JNIEnv* env = JavaRuntime::Env();
            const jmethodID commit = JavaClass::ForName(kEditor).Method(env, "commit", "()Z");
            // The value means nothing if Java threw, but CheckException() then throws before it
            // can be returned. A Java failure is thus an exception, and false is Java's own
            // answer.
            result = env->CallBooleanMethod(editor_.get(), commit) == JNI_TRUE;
            JavaRuntime::CheckException(env);
        });
        return result;
    }

private:
    // Serves the one-argument and the two-argument methods: a must be set, b is null for the
    // former, and the signature must match that choice. The object the Java method returns is
    // ignored and goes with the frame.
    void Call(const char* method, const char* signature, const std::string* a, const std::string* b) {
        ThreadDispatcher::CheckThreadAttach([&] {
            // If the attacher has just attached this thread, Env() finds it attached and does not
            // arm the detach at thread end.
            JNIEnv* env = JavaRuntime::Env();
            // Declared inside the lambda so that the references are popped while the thread is
            // still attached.
            LocalFrame frame(env);
            const jmethodID id = JavaClass::ForName(kEditor).Method(env, method, signature);
            jstring first = NewJavaString(env, *a);
            if (b) env->CallObjectMethod(editor_.get(), id, first, NewJavaString(env, *b));
            else env->CallObjectMethod(editor_.get(), id, first);
            JavaRuntime::CheckException(env);
        });
    }
    JavaObject editor_;
};

class Preferences final : public ISharedPreferences {
public:
    explicit Preferences(JavaObject preferences) : preferences_(std::move(preferences)) {}
    // The default is passed to Java, which decides when to use it. A null answer comes back as no
    // value, which differs from an empty string.
    std::optional<std::string> GetString(const std::string& key, const std::string& defaultValue) override {
        std::optional<std::string> value;
        ThreadDispatcher::CheckThreadAttach([&] {
            JNIEnv* env = JavaRuntime::Env();
            LocalFrame frame(env);
            const jmethodID id =
                JavaClass::ForName(kPreferences).Method(env, "getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
            auto text = static_cast<jstring>(
                env->CallObjectMethod(preferences_.get(), id, NewJavaString(env, key), NewJavaString(env, defaultValue)));
            JavaRuntime::CheckException(env);
            value = ReadJavaString(env, text);
        });
        return value;
    }
    std::unique_ptr<ISharedPreferencesEditor> Edit() override {
        JavaObject editor;
        ThreadDispatcher::CheckThreadAttach([&] {
            JNIEnv* env = JavaRuntime::Env();
            LocalFrame frame(env);
            const jmethodID id = JavaClass::ForName(kPreferences).Method(env, "edit", "()Lorg/loom/player/SharedPreferences$Editor;");
            jobject local = env->CallObjectMethod(preferences_.get(), id);
            JavaRuntime::CheckException(env);
            // The global reference must be made before the frame closes, as that ends the local
            // one. A null editor passes through as null and is turned into an exception below.
            editor = MakeGlobal(env, local);
        });
        if (!editor) throw General::InvalidOperationException("The preferences gave no editor.");
        return std::make_unique<Editor>(std::move(editor));
    }

private:
    JavaObject preferences_;
};

}  // namespace

std::shared_ptr<ISharedPreferences> JniPersistentStorageBackend::GetSharedPreferences(const std::string& name, int mode) {
    JavaObject preferences;
    ThreadDispatcher::CheckThreadAttach([&] {
        JNIEnv* env = JavaRuntime::Env();
        LocalFrame frame(env);
        JavaObject activity = JavaClass::ForName("org.loom.player.Player").GetStaticObject("currentActivity", "Lorg/loom/player/Activity;");
        // Leaves only the lambda; preferences stays empty and the method then returns null.
        // PersistentStorage takes that as no storage: reads give an empty text and writes give
        // false.
        if (!activity) return;
        const jmethodID id = JavaClass::ForName("org.loom.player.Activity")
                                 .Method(env, "getSharedPreferences", "(Ljava/lang/String;I)Lorg/loom/player/SharedPreferences;");
        jobject local = env->CallObjectMethod(activity.get(), id, NewJavaString(env, name), static_cast<jint>(mode));
        JavaRuntime::CheckException(env);
        preferences = MakeGlobal(env, local);
    });
    if (!preferences) return nullptr;
    return std::make_shared<Preferences>(std::move(preferences));
}

}  // namespace Modules::Kiln
