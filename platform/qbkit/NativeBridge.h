#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Modules::General {

// One native popup as the activity plug-in receives it: a label and a click callback per button slot
// (Positive, Negative, Neutral); an empty slot shows no button.
struct NativePopup {
    std::string title;
    std::string message;
    bool isCancelable = false;
    std::array<std::optional<std::string>, 3> labels;
    std::array<std::function<void()>, 3> proxies;
    bool isBoldAcceptButton = false;
};

// The native side of the activity plug-in: the seam behind which the real bridge to the device's
// activity stands. Calls may come from any thread.
class INativeActivityBridge {
public:
    virtual ~INativeActivityBridge() = default;
    // Registers the one visibility callback (true: the activity became visible); the plug-in calls it on
    // its own thread.
    virtual void SetCallbackChangeVisibleState(std::function<void(bool)> callback) = 0;
    virtual void ShowPopup(const NativePopup& popup) = 0;
    // An integer of the device's system settings; raises on failure.
    virtual int GetSystemSettingInt(const std::string& name) = 0;
    // The activity's small answers (the desktop has none of them: false, none, nothing).
    virtual bool IsNeedToUpdate() { return false; }
    virtual void SetDebugEnable(bool) {}
    virtual void ShowToast(const std::string&) {}
    virtual bool IsReferrerInfoValid() { return false; }
    virtual std::optional<std::string> ReferrerScheme() { return std::nullopt; }
    virtual std::optional<std::string> ReferrerInfo() { return std::nullopt; }
    virtual std::optional<std::string> ReferrerString() { return std::nullopt; }
    virtual void ProcessReferrer() {}
};

// The bridge in use: the desktop one until another is installed.
class NativeBridge {
public:
    static INativeActivityBridge& Current();
    static std::shared_ptr<INativeActivityBridge> CurrentShared();
    // Null restores a fresh desktop bridge.
    static void SetCurrent(std::shared_ptr<INativeActivityBridge> bridge);
};

// The desktop stand-in: the activity is visible while the window has focus and is not minimised
// (followed through the current engine's focus and pause events, reported only on change); popups are
// logged and kept; system settings come from a table ("accelerometer_rotation" is 1 unless set).
class DesktopNativeBridge final : public INativeActivityBridge {
public:
    DesktopNativeBridge();
    ~DesktopNativeBridge() override;

    void SetCallbackChangeVisibleState(std::function<void(bool)> callback) override;
    void ShowPopup(const NativePopup& popup) override;
    int GetSystemSettingInt(const std::string& name) override;

    void SetSystemSettingInt(const std::string& name, int value);
    // A failing read of a setting, as a broken native call would give.
    void SetSystemSettingFails(bool fails);
    std::vector<NativePopup> Popups() const;
    int VisibilityRegistrations() const;

private:
    void Update(std::optional<bool> focused, std::optional<bool> paused);

    mutable std::mutex mutex_;
    std::function<void(bool)> callback_;
    std::map<std::string, int> settings_;
    bool settingFails_ = false;
    std::vector<NativePopup> popups_;
    int registrations_ = 0;
    bool focused_ = true, paused_ = false, visible_ = true;
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;
};

}  // namespace Modules::General
