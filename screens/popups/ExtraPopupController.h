#pragma once

#include "core/system/Event.h"
#include "engine/runtime/Component.h"

// The extra-words box popup.
class ExtraPopupController : public loom::Component {
public:
    // Raised when the player collected the box (its coins credited, the box emptied).
    static inline Modules::General::Event<void()> OnCoinsCollected;
};
