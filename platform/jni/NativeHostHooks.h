#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Modules::General::Jni {

// What the Java stand-ins ask of the host. The popup presenter draws a native popup in the host's
// window (its number at the activity, labels per slot, none for no button) and answers true; without
// one the popup is only kept on the Java side.
class NativeHostHooks {
public:
    using PopupPresenter =
        std::function<bool(int number, const std::string& title, const std::string& message, const std::vector<std::optional<std::string>>& labels)>;
    static void SetPopupPresenter(PopupPresenter presenter);
    static bool PresentPopup(int number, const std::string& title, const std::string& message,
                             const std::vector<std::optional<std::string>>& labels);
};

}  // namespace Modules::General::Jni
