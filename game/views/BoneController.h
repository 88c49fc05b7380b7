#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/TvConstants.h"

class MainGameManager;
namespace loom {
class ShapeRenderer;
class TextMesh;
class SceneObject;
}  // namespace loom

// One letter bone of the circle: a round body drawn with its own material ("_FillColor", "_Fade"), a
// soft shadow shown while the bone is not selected, and the letter. It reports presses and entries of
// the primary pointer to the play screen's controller: a press inside its circular hit area, or the
// held pointer moving into it. Pointer positions reach world space through the controller's camera.
class BoneController : public loom::Component {
public:
    static constexpr float kBodySize = 1.9f;    // world units, before the circle's scale
    static constexpr float kLetterSize = 1.25f;

    char32_t Character() const { return character_; }
    void SetCharacter(char32_t c);
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);

    loom::Handle<MainGameManager> mainGameManager;
    bool isGlasn = false;
    bool isFlying = false;
    float hitRadius = 0.8f;  // world units
    loom::Color _glasnColor;

    // Pointer events: real input, and the emulated input of the tutorial's hand.
    void OnPointerDown();
    void OnPointerEnter();
    void OnFakePointerDown();
    void OnFakePointerEnter();
    void OnPointerExit() {}
    void OnPointerUp() {}

    // The body's fill colour (the trail takes it).
    loom::Color GetColor() const;
    void UpdateColor();
    void ChangeColorTo(TvConstants::ColorSchemeSetting scheme);
    // Turns the body to `degrees` about the screen axis.
    void RotateBG(float degrees);
    // The appear animation, after `delay` seconds.
    void PlayOneShot(float delay);
    // The body and the letter fade in from transparent over `seconds`.
    void FadeInWithTime(float seconds);

    // Whether a world point lies inside the hit area.
    bool Contains(loom::Vec3 world) const;

    const loom::MaterialPtr& SkeletonMaterial() const { return material_; }
    loom::TextMesh* Letter() const { return letter_; }
    loom::Color LetterColor() const;
    float BackgroundRotation() const { return backgroundRotation_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SchemeChanged();

    char32_t character_ = U' ';
    bool selected_ = false;
    bool pointerInside_ = false;
    bool oneMoreTime_ = false;
    bool subscribed_ = false;
    bool shown_ = false;
    float backgroundRotation_ = 0;
    loom::MaterialPtr material_;
    loom::SceneObject* body_ = nullptr;
    loom::ShapeRenderer* bodyShape_ = nullptr;
    loom::ShapeRenderer* bg_ = nullptr;
    loom::ShapeRenderer* shine_ = nullptr;
    loom::TextMesh* letter_ = nullptr;
};
