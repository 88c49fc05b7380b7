#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class MainGameManager;

// One letter bone of the circle. It reports presses and entries of the primary pointer to the play
// screen's controller: a press inside its circular hit area, or the held pointer moving into it.
// Pointer positions reach world space through the controller's camera.
class BoneController : public loom::Component {
public:
    char32_t Character() const { return character_; }
    void SetCharacter(char32_t c) { character_ = c; }
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);

    loom::Handle<MainGameManager> mainGameManager;
    bool isGlasn = false;
    bool isFlying = false;
    float hitRadius = 0.8f;  // world units

    // Colour of the letter and its trail.
    loom::Color GetColor() const;
    void UpdateColor();
    void RotateBG(float degrees);
    void PlayOneShot(float delay);
    void FadeInWithTime(float seconds);

    // Whether a world point lies inside the hit area.
    bool Contains(loom::Vec3 world) const;

protected:
    void Update() override;

private:
    char32_t character_ = U' ';
    bool selected_ = false;
    bool pointerInside_ = false;
    float backgroundRotation_ = 0;
};
