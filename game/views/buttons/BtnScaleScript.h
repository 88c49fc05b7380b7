#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace loom {
class Button;
class Transform;
}  // namespace loom

// The press squeeze of UIButton for any pressable object, plus an optional heartbeat pulse that stops
// on press and starts again when the release spring ends.
class BtnScaleScript : public loom::Component,
                       public loom::IPointerDownHandler,
                       public loom::IPointerUpHandler,
                       public loom::IPointerEnterHandler,
                       public loom::IPointerExitHandler {
public:
    ~BtnScaleScript() override;

    std::vector<loom::Handle<loom::Transform>> _objectsToScale;
    float _scaleOffset = 0.9f;
    loom::Handle<loom::Button> _refBtn;  // whose interactable flag counts (its own button when unset)
    bool _ignoreBtn = false;             // press whatever the button's flag
    bool _animatePulse = false;
    loom::Handle<loom::Transform> _objectToAnimate;
    float _maxScale = 1.1f;
    float _minScale = 0.95f;
    float _normalScale = 1;
    float _pauseTime = 1;

    void OnPointerDown(loom::PointerEventData& e) override;
    void OnPointerUp(loom::PointerEventData& e) override;
    void OnPointerEnter(loom::PointerEventData& e) override;
    void OnPointerExit(loom::PointerEventData& e) override;

    void StartAnimatingPulse();
    void StopAnimatingPulse();
    void PressObjects();
    void ReleaseObjects();

    bool Pulsing() const { return _pulseSequence && _pulseSequence->IsActive(); }
    bool Pressed() const { return _pressed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Interactable() const;

    loom::Handle<loom::Button> _btn;
    bool _pressed = false;
    loom::TweenPtr _pulseSequence;
    std::vector<float> _objectsDefScale;
    bool awakeDone_ = false;
};
