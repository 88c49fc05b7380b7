#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Animator;
}
class StatePersister;

// The close behaviour of simple popups: the close button plays the popup-closing sound and fires the
// "Disappear" trigger; the end of that animation deactivates the popup. Derived popups override the
// two operations.
class PopupController : public loom::Component {
public:
    loom::Handle<loom::Animator> animator;

    virtual void CloseButtonPressed();
    virtual void CloseAnimationCompleted();

    bool Closing() const { return _closing; }

protected:
    void Awake() override;
    void OnEnable() override;

    loom::Handle<StatePersister> _sp;
    bool _closing = false;
};
