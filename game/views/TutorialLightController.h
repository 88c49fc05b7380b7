#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"

namespace loom {
class Animator;
class SceneObject;
class Transform;
}  // namespace loom

// The tutorial spotlight with its pointing hand. Registers itself as Toolbox::tutorialLightController
// and survives scene loads. ShowAt moves light and hand to a world position and sets the light's
// animator bools "Big" and "Show"; the hand follows 0.3 s of real time later. Hide clears "Show"
// and takes the hand away at once.
class TutorialLightController : public loom::Component {
public:
    static constexpr float kHandDelay = 0.3f;

    loom::Handle<loom::Transform> _tutorialLight;
    loom::Handle<loom::Animator> _tutorialLightAnimator;  // bools "Big" and "Show"
    loom::Handle<loom::Transform> _tutorialHandOnLight;

    // The light on a canvas of its own (drawn above the screens) when parent is null, else under
    // parent; the animator's states fade and size the light.
    static TutorialLightController* Create(loom::SceneObject* parent = nullptr);
    // The light of the locator, made (on its own canvas, kept across scenes) when there is none yet.
    static TutorialLightController* Shared();

    void ShowAt(loom::Vec2 position, bool big);
    void Hide();

    bool Shown() const { return shown_; }
    bool Big() const { return big_; }
    loom::Vec2 Position() const { return position_; }
    bool HandShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetHandActive(bool active);

    bool shown_ = false;
    bool big_ = false;
    loom::Vec2 position_;
    loom::TweenPtr handDelay_;
};
