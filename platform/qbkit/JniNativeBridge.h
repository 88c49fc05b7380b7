#pragma once

#include <cstdint>
#include <memory>

#include "platform/qbkit/NativeBridge.h"

namespace Modules::General {

// The activity plug-in on the embedded JVM (com.qbkit.QbActivity.QbActivity): the visibility callback
// and the popup buttons are callback proxies the plug-in calls on its own thread; the window's focus and
// pause go to the Java activity, which reports the visibility change on its thread; system settings
// come from android.provider.Settings$System.
class JniNativeBridge final : public INativeActivityBridge {
public:
    JniNativeBridge();
    ~JniNativeBridge() override;

    void SetCallbackChangeVisibleState(std::function<void(bool)> callback) override;
    void ShowPopup(const NativePopup& popup) override;
    int GetSystemSettingInt(const std::string& name) override;
    bool IsNeedToUpdate() override;
    void SetDebugEnable(bool value) override;
    void ShowToast(const std::string& text) override;
    bool IsReferrerInfoValid() override;
    std::optional<std::string> ReferrerScheme() override;
    std::optional<std::string> ReferrerInfo() override;
    std::optional<std::string> ReferrerString() override;
    void ProcessReferrer() override;

    // Follows the current engine's focus and pause events (once per engine).
    void FollowEngineFocus();

private:
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;
};

}  // namespace Modules::General
