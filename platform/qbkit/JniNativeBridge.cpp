/*
 * Carries the bridge interface over to static Java methods of the activity plug-in. Most calls are
 * one forwarded CallStatic; callbacks are first wrapped in proxies that Java can call. Registering
 * a visibility callback also subscribes to the current engine's focus and pause events, whose
 * handlers pass the flag on to Java, and the tokens kept in the hooks let the destructor take
 * those subscriptions back. Reading a system setting goes a longer way, through the player's
 * current activity and its content resolver.
 */
#include "platform/qbkit/JniNativeBridge.h"

#include "core/runtime/ThreadDispatcher.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "platform/qbkit/QbActivity.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"
#include "platform/qbkit/QbAndroidJavaSingletone.h"

namespace Modules::General {

using Activity = QbAndroidJavaSingletone<QbActivity>;

struct JniNativeBridge::Hooks {
    loom::Engine* engine = nullptr;
    std::uint64_t focusToken = 0, pauseToken = 0;
};

JniNativeBridge::JniNativeBridge() : hooks_(std::make_unique<Hooks>()) {}

JniNativeBridge::~JniNativeBridge() {
    // The tokens belong to one engine's events, so they are removed only while that same engine is
    // current; to another engine they would mean nothing.
    if (hooks_->engine && loom::Engine::HasCurrent() && &loom::Engine::Current() == hooks_->engine) {
        loom::Application::FocusChanged().Remove(hooks_->focusToken);
        loom::Application::PauseChanged().Remove(hooks_->pauseToken);
    }
}

void JniNativeBridge::FollowEngineFocus() {
    if (!loom::Engine::HasCurrent()) return;
    loom::Engine* engine = &loom::Engine::Current();
    // A second callback registered under the same engine adds no handlers, so a focus change isn't
    // sent to Java twice.
    if (hooks_->engine == engine) return;
    hooks_->engine = engine;
    hooks_->focusToken = loom::Application::FocusChanged().Add([](bool focused) {
        Jni::JavaClass::ForName("com.qbkit.QbActivity.QbActivity").CallStatic<void>("setFocus", focused);
    });
    hooks_->pauseToken = loom::Application::PauseChanged().Add([](bool paused) {
        Jni::JavaClass::ForName("com.qbkit.QbActivity.QbActivity").CallStatic<void>("setPaused", paused);
    });
}

void JniNativeBridge::SetCallbackChangeVisibleState(std::function<void(bool)> callback) {
    auto proxy = QbAndroidJavaCallback::ProxyCallback(std::move(callback), -1);
    Activity::CallStatic(QbActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE, proxy.AsArgument());
    FollowEngineFocus();
}

void JniNativeBridge::ShowPopup(const NativePopup& popup) {
    std::vector<std::optional<std::string>> labels(popup.labels.begin(), popup.labels.end());
    QbAndroidCallbackProxy proxies[3];
    // An empty slot keeps a default proxy, so the argument positions don't shift: with only slot 1
    // filled, proxies[0] and proxies[2] stay default and the click still belongs to the Negative
    // button.
    for (std::size_t slot = 0; slot < 3; ++slot)
        if (popup.proxies[slot]) proxies[slot] = QbAndroidJavaCallback::ProxyCallback(std::function<void()>(popup.proxies[slot]), -1);
    Activity::CallStatic(QbActivity::METHOD_SHOW_POPUP, popup.title, popup.message, popup.isCancelable, labels,
                         proxies[0].AsArgument(), proxies[1].AsArgument(), proxies[2].AsArgument(), popup.isBoldAcceptButton);
}

int JniNativeBridge::GetSystemSettingInt(const std::string& name) {
    int value = 0;
    // The result leaves the lambda through the captured `value`, which is returned right after
    // this call, so the lambda must have run by then.
    ThreadDispatcher::CheckThreadAttach([&] {
        JNIEnv* env = Jni::JavaRuntime::Env();
        Jni::LocalFrame frame(env);
        Jni::JavaClass player = Jni::JavaClass::ForName("org.loom.player.Player");
        Jni::JavaObject activity = player.GetStaticObject("currentActivity", "Lorg/loom/player/Activity;");
        if (!activity) throw InvalidOperationException("There is no current activity.");
        Jni::JavaClass activityClass = Jni::JavaClass::ForName("org.loom.player.Activity");
        jobject resolver = env->CallObjectMethod(activity.get(),
                                                 activityClass.Method(env, "getContentResolver", "()Landroid/content/ContentResolver;"));
        // A raw JNI call only leaves a Java exception pending, so it has to be checked before the
        // resolver is used in further calls.
        Jni::JavaRuntime::CheckException(env);
        value = Jni::JavaClass::ForName("android.provider.Settings$System")
                    .CallStatic<std::int32_t>("getInt", Jni::JavaTypedObject{Jni::MakeGlobal(env, resolver), "Landroid/content/ContentResolver;"},
                                              name);
    });
    return value;
}

bool JniNativeBridge::IsNeedToUpdate() { return Activity::CallStatic<bool>("QbActivityIsNeedToUpdate"); }
void JniNativeBridge::SetDebugEnable(bool value) { Activity::CallStatic("QbActivitySetDebugEnable", value); }
void JniNativeBridge::ShowToast(const std::string& text) { Activity::CallStatic("QbActivityShowToast", text); }
bool JniNativeBridge::IsReferrerInfoValid() { return Activity::CallStatic<bool>("QbActivityGetIsReferrerInfoValid"); }
std::optional<std::string> JniNativeBridge::ReferrerScheme() {
    return Activity::CallStatic<std::optional<std::string>>("QbActivityGetReferrerScheme");
}
std::optional<std::string> JniNativeBridge::ReferrerInfo() {
    return Activity::CallStatic<std::optional<std::string>>("QbActivityGetReferrerInfo");
}
std::optional<std::string> JniNativeBridge::ReferrerString() {
    return Activity::CallStatic<std::optional<std::string>>("QbActivityGetReferrerString");
}
void JniNativeBridge::ProcessReferrer() { Activity::CallStatic("QbActivityProcessReferrer"); }

}  // namespace Modules::General
