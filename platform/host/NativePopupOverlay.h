#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"

namespace loom {
class Button;
class Canvas;
class SceneObject;
class Text;
}  // namespace loom

namespace Modules::General {

// The desktop host's native popup, drawn in the game window over everything else: a dimmed cover that
// takes every press, and a card with the title, the message and a button per filled slot (Neutral on
// the left, Negative, Positive on the right, as the platform's dialogs place them). The newest popup
// replaces the one shown. A press closes the card and hands (popup number, slot) to the press handler,
// which by default asks the activity plug-in to call that slot's callback on its own thread. Kept across
// scene loads; lives on the main thread.
class NativePopupOverlay : public loom::Component {
public:
    static constexpr int kSortingOrder = 30000;
    using PressHandler = std::function<void(int number, int slot)>;

    // Makes the activity plug-in's popups show here: the host hook posts each one to the main thread,
    // where the overlay is made on first use. `press` replaces the plug-in hand-off (tests).
    static void Install(PressHandler press = nullptr);
    static void Uninstall();
    // The overlay, when one was made and still lives.
    static NativePopupOverlay* Current();

    void Show(int number, const std::string& title, const std::string& message, const std::vector<std::optional<std::string>>& labels);
    void Press(int slot);
    bool IsShown() const;
    int ShownNumber() const { return number_; }
    // The button of a slot while shown, else null.
    loom::Button* SlotButton(int slot) const;
    loom::Text* TitleText() const { return title_; }
    loom::Text* MessageText() const { return message_; }

protected:
    void OnDestroy() override;

private:
    void Build();

    loom::SceneObject* cover_ = nullptr;
    loom::SceneObject* card_ = nullptr;
    loom::Text* title_ = nullptr;
    loom::Text* message_ = nullptr;
    loom::SceneObject* row_ = nullptr;
    loom::Button* buttons_[3] = {nullptr, nullptr, nullptr};
    int number_ = 0;
};

}  // namespace Modules::General
