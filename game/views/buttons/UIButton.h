#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Button.h"
#include "game/views/buttons/UIButtonManager.h"

namespace loom {
class RectTransform;
}

// A button that squeezes its parts while pressed and springs back on release; optionally it nudges
// by itself every few seconds (autoAnim) and shakes when pressed while not interactable.
class UIButton : public loom::Button {
public:
    std::vector<loom::Handle<loom::RectTransform>> objectsToScale;
    float scaleOffset = 0.9f;
    bool animIfDisabled = false;
    bool audioIfDisabled = false;
    bool autoAnim = false;
    UIButtonManager::ButtonSoundType soundType = UIButtonManager::ButtonSoundType::BtnNormal;
    loom::Ease easeType = loom::Ease::OutElastic;

    void OnPointerDown(loom::PointerEventData& e) override;
    void OnPointerUp(loom::PointerEventData& e) override;
    void OnPointerExit(loom::PointerEventData& e) override;

    void PressObjects();
    void ReleaseObjects();
    void AnimDisabledObjects();
    // Re-applies the interactable look.
    void RefreshButton() { Refresh(); }
    // Saves the objects' anchored positions (the rest positions of the disabled shake).
    void Variables();

    bool ButtonPressed() const { return buttonPressed; }
    bool AutoAnimChecking() const { return autoAnimChecking; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    loom::Routine AutoAnim();

    std::vector<loom::Vec2> objectsPos;
    bool buttonPressed = false;
    bool autoAnimChecking = false;
    loom::RoutineRef autoAnimRoutine_;
};
