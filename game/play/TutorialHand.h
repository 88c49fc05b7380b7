#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

class BoneController;
class MainGameManager;
namespace loom {
class ShapeRenderer;
}

// The tutorial's pointing hand: a finger over a palm, shown and hidden by the triggers "Show" and
// "Hide" (handed on to an animator on the hand when it has one). While its play screen runs the hand,
// each bone the fingertip comes onto gets an emulated press, or an emulated entry once a selection
// has begun, as a finger on the glass would.
class TutorialHand : public loom::Component {
public:
    static constexpr float kFadeTime = 0.2f;

    loom::Handle<MainGameManager> mainGameManager;

    void SetTrigger(const std::string& name);
    bool Shown() const { return shown_; }
    float Alpha() const { return alpha_; }
    // The bones under the fingertip now.
    const std::vector<loom::Handle<BoneController>>& Touching() const { return touching_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float alpha);

    bool shown_ = false;
    float alpha_ = 0;
    std::vector<loom::ShapeRenderer*> shapes_;
    std::vector<loom::Handle<BoneController>> touching_;
};
