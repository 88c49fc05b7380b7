#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/system/Delegate.h"

namespace Modules::General {

// One button of a native popup.
struct QbAndroidButtonOnPopup {
    enum class ButtonIndex { Positive = 0, Negative = 1, Neutral = 2 };
    std::string label;
    Action clickCallback;
    int index = 0;  // a ButtonIndex value; other values are ignored
};

// The static facade of the native activity plug-in: its visibility changes and its native popup.
// Every native call goes through ThreadDispatcher::CheckThreadAttach.
class QbActivity {
public:
    QbActivity() = delete;

    // The plug-in class: com.qbkit.QbActivity.QbActivity.
    static constexpr const char* AnchorName = "QbActivity";

    static constexpr const char* METHOD_DEBUG_ENABLE = "QbActivitySetDebugEnable";
    static constexpr const char* METHOD_CALLBACK_CHANGE_VISIBLE_STATE = "QbActivitySetCallbackChangeVisibleState";
    static constexpr const char* METHOD_SHOW_TOAST = "QbActivityShowToast";
    static constexpr const char* METHOD_SHOW_POPUP = "QbActivityShowPopup";
    static constexpr const char* METHOD_IS_NEED_TO_UPDATE = "QbActivityIsNeedToUpdate";
    static constexpr const char* METHOD_PROCESS_REFERRER = "QbActivityProcessReferrer";
    static constexpr const char* METHOD_IS_REFERRER_INFO_VALID = "QbActivityGetIsReferrerInfoValid";
    static constexpr const char* METHOD_GET_REFERRER_SCHEME = "QbActivityGetReferrerScheme";
    static constexpr const char* METHOD_GET_REFERRER_INFO = "QbActivityGetReferrerInfo";
    static constexpr const char* METHOD_GET_REFERRER_STRING = "QbActivityGetReferrerString";

    static bool IsNeedUpdate();
    static void SetDebugEnable(bool value);
    static void ShowToast(const std::string& text);
    static bool IsReferrerInfoValid();
    // None when the plug-in answers null.
    static std::optional<std::string> ReferrerScheme();
    static std::optional<std::string> ReferrerInfo();
    static std::optional<std::string> ReferrerString();
    static void ProcessReferrer();

    using VisibleStateHandler = Delegate<void(bool)>;

    // The activity became visible (true) or stopped being visible (false). When the listener list goes
    // from empty to non-empty a callback is registered with the plug-in; removal leaves the
    // registration. A report of false reaches the listeners at once on the reporting thread; a report of
    // true reaches them on the main thread at the scheduler's next update.
    static void AddOnChangeVisibleState(const VisibleStateHandler& handler);
    static void RemoveOnChangeVisibleState(const VisibleStateHandler& handler);

    // The plug-in's report.
    static void InvokeOnChangeVisibleState(bool isVisible);

    // A native popup; each button takes the slot of its index (a later one replaces an earlier one).
    static void ShowPopup(const std::string& title, const std::string& message, bool isCancelable,
                          const std::vector<QbAndroidButtonOnPopup>& buttons, bool isBoldAcceptButton);

    // Forgets the listeners (tests).
    static void ResetForTests();
};

}  // namespace Modules::General
