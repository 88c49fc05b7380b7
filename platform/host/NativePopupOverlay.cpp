/*
 * Draws the activity plug-in's popups as a card in the game window and sends the pressed button
 * back. A popup travels from the presenter hook, on whatever thread raised it, through the
 * main-thread queue to Show, and a click then runs Press, which hides the card and calls the
 * installed handler or the plug-in. One overlay is reused for successive popups: Build makes its
 * fixed parts once, while the buttons are remade each time. The handler is shared under a mutex;
 * the overlay handle is used without one and belongs to the main thread.
 */
#include "platform/host/NativePopupOverlay.h"

#include <mutex>

#include "core/helpers/CustomDebug.h"
#include "engine/render/Presentation.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "platform/jni/JavaClass.h"
#include "platform/jni/NativeHostHooks.h"

namespace Modules::General {

namespace {
namespace W = loom::Widgets;

constexpr float kCardWidth = 920;
constexpr float kCardHeight = 640;
constexpr float kButtonHeight = 120;
// Left to right: Neutral, Negative, Positive.
constexpr int kSlotOrder[3] = {2, 1, 0};

loom::Handle<NativePopupOverlay> overlay;
std::mutex pressMutex;
NativePopupOverlay::PressHandler pressHandler;

// By the time this runs the card is already hidden, so a failed Java call is logged and not thrown
// into the click that caused it.
void PressOnPlugin(int number, int slot) {
    try {
        Jni::JavaClass::ForName("com.qbkit.QbActivity.QbActivity").CallStatic("postPopupButton", number, slot);
    } catch (const std::exception& error) {
        CustomDebug::Write(LogLevel::Error, std::string("Native popup: the press did not reach the activity plug-in: ") + error.what());
    }
}

// The component sits on the canvas's own object, so switching its owner on or off shows or hides
// the whole popup.
NativePopupOverlay* MakeOverlay() {
    loom::Presentation::EnsureInstalled();  // presses reach the card even before any other interface
    loom::Canvas* canvas = W::CreateCanvas("NativePopup", NativePopupOverlay::kSortingOrder);
    loom::DontDestroyOnLoad(&canvas->Owner());
    return canvas->Owner().AddComponent<NativePopupOverlay>();
}
}  // namespace

// The handler is stored before the presenter is set, so a popup arriving through the new presenter
// finds it in place.
void NativePopupOverlay::Install(PressHandler press) {
    {
        std::lock_guard lock(pressMutex);
        pressHandler = std::move(press);
    }
    Jni::NativeHostHooks::SetPopupPresenter(
        [](int number, const std::string& title, const std::string& message, const std::vector<std::optional<std::string>>& labels) {
            // Asked on whichever thread showed the popup; drawn on the main thread at the next frame.
            loom::MainThreadQueue::Shared().Post([number, title, message, labels] {
                // The engine may have gone between the post and this run; the popup is then
                // dropped.
                if (!loom::Engine::HasCurrent()) return;
                NativePopupOverlay* shown = overlay.Get();
                // Also makes a fresh overlay after an earlier one was destroyed, since OnDestroy
                // empties the handle.
                if (!shown) overlay = shown = MakeOverlay();
                shown->Show(number, title, message, labels);
            });
            // Answers before anything is drawn: true means the popup was queued, not that it is
            // visible.
            return true;
        });
}

// Stops new popups from being presented here but leaves a card on screen; its press then goes to
// the plug-in, as no handler is left.
void NativePopupOverlay::Uninstall() {
    Jni::NativeHostHooks::SetPopupPresenter(nullptr);
    std::lock_guard lock(pressMutex);
    pressHandler = nullptr;
}

NativePopupOverlay* NativePopupOverlay::Current() { return overlay.Get(); }

void NativePopupOverlay::Build() {
    const loom::Palette& p = loom::Theme::Current();
    loom::SceneObject* root = &Owner();
    loom::Color dim = p.cover;
    dim.a = 0.6f;
    loom::Image* cover = W::CreateShape(root, "Cover", {1080, 1920}, dim, loom::ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();
    cover->SetRaycastTarget(true);
    cover_ = &cover->Owner();

    loom::Image* card = W::CreatePanel(cover_, "Card", {kCardWidth, kCardHeight});
    card->SetRaycastTarget(true);
    card_ = &card->Owner();
    title_ = W::CreateText(card_, "Title", "", loom::Theme::kTextTitle, {kCardWidth - 96, 120}, p.foreground,
                           loom::TextAnchor::MiddleCenter, true);
    // Offsets count from the card's centre: the title is at 640 / 2 - 100 = 220 and the button row
    // at -220. The message, 300 high around 10, reaches up to 160, just where the title's box
    // begins.
    title_->Rect()->SetAnchoredPosition({0, kCardHeight / 2 - 100});
    title_->SetAutoSize(true, 28);
    message_ = W::CreateText(card_, "Message", "", loom::Theme::kTextBody, {kCardWidth - 96, 300}, p.foreground,
                             loom::TextAnchor::MiddleCenter);
    message_->Rect()->SetAnchoredPosition({0, 10});
    message_->SetWrap(true);
    message_->SetAutoSize(true, 24);
    row_ = W::CreateElement(card_, "Buttons", {kCardWidth - 96, kButtonHeight}, {0, -kCardHeight / 2 + 100});
}

void NativePopupOverlay::Show(int number, const std::string& title, const std::string& message,
                              const std::vector<std::optional<std::string>>& labels) {
    if (!cover_) Build();
    number_ = number;
    title_->SetText(title);
    message_->SetText(message);
    // Taken by reference so that the null lands in the array itself; a slot the new popup leaves
    // empty must not keep pointing at a destroyed button.
    for (loom::Button*& button : buttons_) {
        if (button) loom::Destroy(&button->Owner());
        button = nullptr;
    }
    std::vector<int> slots;
    // Slots beyond the end of the list or without a label are left out. Labels for 0 and 1 only
    // give the order 1, 0.
    for (int slot : kSlotOrder)
        if (static_cast<std::size_t>(slot) < labels.size() && labels[static_cast<std::size_t>(slot)]) slots.push_back(slot);
    const float gap = loom::Theme::kSpacing;
    const float rowWidth = kCardWidth - 96;
    // The buttons share 920 - 96 = 824 units less the gaps between them. The empty case is split
    // off because it would divide by zero.
    const float width = slots.empty() ? 0 : (rowWidth - gap * static_cast<float>(slots.size() - 1)) / static_cast<float>(slots.size());
    const loom::Palette& p = loom::Theme::Current();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int slot = slots[i];
        loom::Button* button = W::CreateButton(row_, "Slot " + std::to_string(slot), *labels[static_cast<std::size_t>(slot)],
                                               {width, kButtonHeight});
        // Places each button by its centre, starting from the row's left edge at -412. A single
        // button is 824 wide and lands at -412 + 412 = 0, the middle.
        button->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({-rowWidth / 2 + width / 2 + static_cast<float>(i) * (width + gap), 0});
        if (slot != 0) {
            // The accepting button takes the accent; the others a quieter colour.
            auto* body = button->Owner().GetComponent<loom::Image>();
            body->SetColor(p.muted);
        }
        // The click holds a handle instead of a bare pointer, so a click after the overlay is gone
        // does nothing.
        loom::Handle<NativePopupOverlay> self(this);
        button->OnClick().Add([self, slot] {
            if (self) self->Press(slot);
        });
        // Indexed by slot, not by position in the row, because Press and SlotButton look buttons
        // up by slot.
        buttons_[slot] = button;
    }
    Owner().SetActive(true);
    CustomDebug::Write(LogLevel::Information, "Native popup shown: " + title + ": " + message);
}

// Ignores a hidden card and empty slots, so a second press on the same popup is not reported
// twice.
void NativePopupOverlay::Press(int slot) {
    if (!IsShown() || slot < 0 || slot > 2 || !buttons_[slot]) return;
    // Hidden before the handler runs, so a handler that shows another popup does not have it
    // closed again on return.
    Owner().SetActive(false);
    PressHandler press;
    {
        std::lock_guard lock(pressMutex);
        // Copied under the lock and called outside it; a handler that calls Install or Uninstall
        // would otherwise lock the same mutex twice.
        press = pressHandler;
    }
    if (press) press(number_, slot);
    else PressOnPlugin(number_, slot);
}

bool NativePopupOverlay::IsShown() const { return Owner().ActiveSelf(); }

loom::Button* NativePopupOverlay::SlotButton(int slot) const {
    if (!IsShown() || slot < 0 || slot > 2) return nullptr;
    return buttons_[slot];
}

void NativePopupOverlay::OnDestroy() {
    // Cleared only when the handle still names this overlay, so destroying an older one cannot
    // drop its successor.
    if (overlay.Get() == this) overlay.Reset();
}

}  // namespace Modules::General
