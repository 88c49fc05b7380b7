/*
 * Holds the process-wide bridge and implements the desktop one. The slot is filled on demand with
 * a DesktopNativeBridge, so callers needn't install anything first. The desktop bridge subscribes
 * to engine focus and pause events when a visibility callback is registered; both lead to Update,
 * which merges them into the stored state and calls the callback only when visibility flips.
 */
#include "platform/qbkit/NativeBridge.h"

#include <stdexcept>

#include "core/helpers/CustomDebug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace Modules::General {

namespace {
std::mutex bridgeMutex;
std::shared_ptr<INativeActivityBridge>& Slot() {
    static std::shared_ptr<INativeActivityBridge> bridge;
    return bridge;
}
}  // namespace

std::shared_ptr<INativeActivityBridge> NativeBridge::CurrentShared() {
    // The lock covers both the test and the creation, so two threads that ask first at the same
    // time get the same bridge.
    std::lock_guard lock(bridgeMutex);
    if (!Slot()) Slot() = std::make_shared<DesktopNativeBridge>();
    return Slot();
}

INativeActivityBridge& NativeBridge::Current() { return *CurrentShared(); }

void NativeBridge::SetCurrent(std::shared_ptr<INativeActivityBridge> bridge) {
    std::lock_guard lock(bridgeMutex);
    Slot() = std::move(bridge);
}

// The engine event subscriptions, removed again when the bridge goes while that engine still runs.
struct DesktopNativeBridge::Hooks {
    loom::Engine* engine = nullptr;
    std::uint64_t focusToken = 0, pauseToken = 0;
};

DesktopNativeBridge::DesktopNativeBridge() : hooks_(std::make_unique<Hooks>()) { settings_["accelerometer_rotation"] = 1; }

DesktopNativeBridge::~DesktopNativeBridge() {
    if (hooks_->engine && loom::Engine::HasCurrent() && &loom::Engine::Current() == hooks_->engine) {
        loom::Application::FocusChanged().Remove(hooks_->focusToken);
        loom::Application::PauseChanged().Remove(hooks_->pauseToken);
    }
}

void DesktopNativeBridge::SetCallbackChangeVisibleState(std::function<void(bool)> callback) {
    {
        std::lock_guard lock(mutex_);
        callback_ = std::move(callback);
        ++registrations_;
    }
    loom::Engine* engine = &loom::Engine::Current();
    // Under the same engine a new callback just replaces the stored one; the earlier subscriptions
    // go on serving it, because Update reads callback_ at each change.
    if (hooks_->engine == engine) return;
    hooks_->engine = engine;
    hooks_->focusToken = loom::Application::FocusChanged().Add([this](bool focused) { Update(focused, std::nullopt); });
    hooks_->pauseToken = loom::Application::PauseChanged().Add([this](bool paused) { Update(std::nullopt, paused); });
}

// An event brings one half of the state and nullopt for the other, which keeps its last value.
// Starting focused and not paused, losing focus makes visible false and calls back; a pause after
// that leaves it false and returns early, and so does regaining focus while still paused.
void DesktopNativeBridge::Update(std::optional<bool> focused, std::optional<bool> paused) {
    std::function<void(bool)> callback;
    bool visible;
    {
        std::lock_guard lock(mutex_);
        if (focused) focused_ = *focused;
        if (paused) paused_ = *paused;
        visible = focused_ && !paused_;
        if (visible == visible_) return;
        visible_ = visible;
        callback = callback_;
    }
    // Runs on a copy after the lock is released, so the callback may use this bridge itself
    // without locking the mutex twice.
    if (callback) callback(visible);
}

void DesktopNativeBridge::ShowPopup(const NativePopup& popup) {
    CustomDebug::Write(LogLevel::Information, "Native popup: " + popup.title + ": " + popup.message);
    std::lock_guard lock(mutex_);
    popups_.push_back(popup);
}

int DesktopNativeBridge::GetSystemSettingInt(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Tested before the lookup, so while the switch is on even a setting present in the table
    // fails.
    if (settingFails_) throw std::runtime_error("Settings$System.getInt failed for " + name);
    auto it = settings_.find(name);
    if (it == settings_.end()) throw std::runtime_error("Settings$System: no setting " + name);
    return it->second;
}

void DesktopNativeBridge::SetSystemSettingInt(const std::string& name, int value) {
    std::lock_guard lock(mutex_);
    settings_[name] = value;
}

void DesktopNativeBridge::SetSystemSettingFails(bool fails) {
    std::lock_guard lock(mutex_);
    settingFails_ = fails;
}

std::vector<NativePopup> DesktopNativeBridge::Popups() const {
    std::lock_guard lock(mutex_);
    return popups_;
}

int DesktopNativeBridge::VisibilityRegistrations() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

}  // namespace Modules::General
