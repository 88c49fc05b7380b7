/*
 * Builds the pointing hand from five shapes and turns its movement into emulated touches. A "Show"
 * or "Hide" trigger starts a tween that fades all the shapes together from the opacity they have
 * reached. In each frame where the manager reports its hand moving and that hand is this one, the
 * fingertip is tested against the manager's bones. The bones already under it are remembered
 * between frames, so a bone is signalled when the tip comes onto it and not again while the tip
 * rests there.
 */
#include "game/play/TutorialHand.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "game/play/MainGameManager.h"
#include "game/state/GameSession.h"
#include "game/views/BoneController.h"

namespace {

constexpr int kHandLayer = 30;  // above the bones and the trail

loom::ShapeRenderer* AddShape(loom::SceneObject& parent, const char* name, loom::ShapeKind kind, loom::Vec2 size,
                              loom::Vec3 offset, loom::Color color) {
    loom::SceneObject* object = loom::SceneObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(offset);
    auto* shape = object->AddComponent<loom::ShapeRenderer>();
    shape->SetKind(kind);
    shape->SetSize(size);
    // Half the shorter side rounds the ends fully: the 0.3 by 0.94 finger gets a radius of 0.15
    // and becomes a capsule.
    shape->SetCornerRadius(std::min(size.x, size.y) / 2);
    shape->SetColor(color);
    shape->SetSortingLayer(kHandLayer);
    return shape;
}

}  // namespace

void TutorialHand::Awake() {
    // The fingertip sits at the object's origin; the palm hangs below and to the right of it.
    const loom::Color skin(0.98f, 0.86f, 0.74f, 0);
    const loom::Color outline(0.35f, 0.25f, 0.2f, 0);
    loom::SceneObject& root = Owner();
    // Each outline shape is 0.08 larger in both directions than the skin shape at the same offset,
    // which leaves a rim of 0.04 around it.
    shapes_.push_back(AddShape(root, "HandPalmShade", loom::ShapeKind::RoundedRectangle, {1.02f, 1.12f},
                               {0.42f, -0.98f, 0}, outline));
    shapes_.push_back(AddShape(root, "HandFingerShade", loom::ShapeKind::RoundedRectangle, {0.38f, 1.02f},
                               {0.02f, -0.38f, 0}, outline));
    shapes_.push_back(AddShape(root, "HandPalm", loom::ShapeKind::RoundedRectangle, {0.94f, 1.04f},
                               {0.42f, -0.98f, 0}, skin));
    shapes_.push_back(AddShape(root, "HandFinger", loom::ShapeKind::RoundedRectangle, {0.3f, 0.94f},
                               {0.02f, -0.38f, 0}, skin));
    // The tip has to be added last: SetAlpha recognises it as the last entry and gives it 60% of
    // the hand's opacity.
    shapes_.push_back(AddShape(root, "HandTip", loom::ShapeKind::Ellipse, {0.16f, 0.16f}, {0.02f, 0.0f, 0},
                               loom::Color(1, 1, 1, 0)));
    SetAlpha(0);
}

void TutorialHand::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (loom::ShapeRenderer* shape : shapes_)
        if (shape) shape->SetAlpha(alpha * (shape == shapes_.back() ? 0.6f : 1.0f));
}

void TutorialHand::SetTrigger(const std::string& name) {
    if (auto* animator = GetComponent<loom::Animator>()) animator->SetTrigger(name);
    if (name != "Show" && name != "Hide") return;
    shown_ = name == "Show";
    // A fade still running would keep writing the opacity against the new one. The new fade starts
    // from the current value, so a "Hide" at 0.5 runs from 0.5 to 0.
    loom::Tweens::KillTweensOf(this);
    loom::Handle<TutorialHand> self(this);
    loom::Tweens::Value(alpha_, shown_ ? 1.0f : 0.0f, kFadeTime, [self](float value) {
        if (TutorialHand* hand = self.Get()) hand->SetAlpha(value);
    }).SetTarget(this, [self] { return static_cast<bool>(self); });
}

void TutorialHand::Update() {
    MainGameManager* manager = mainGameManager.Get();
    if (!manager || !manager->IsTutorialHandMoving() || manager->Hand() != this) return;
    const GameSession* session = GameSession::Current();
    const loom::Vec3 tip = GetTransform().Position();
    // Bones that are gone or no longer under the tip are forgotten first, so coming back to one
    // counts as a new entry.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [tip](const loom::Handle<BoneController>& bone) {
                                       return !bone || !bone->Contains(tip);
                                   }),
                    touching_.end());
    const std::vector<loom::Handle<BoneController>> bones = manager->Bones();
    loom::Handle<TutorialHand> self(this);
    for (const auto& handle : bones) {
        BoneController* bone = handle.Get();
        if (!bone || !bone->Contains(tip)) continue;
        if (std::any_of(touching_.begin(), touching_.end(), [bone](const auto& h) { return h.Get() == bone; }))
            continue;
        // Recorded before the bone is signalled, because the signal may end the tutorial or
        // destroy this hand.
        touching_.emplace_back(bone);
        // The selection count is read again for each bone, so a press earlier in this loop can
        // turn the next bone's signal into an entry.
        if (session && session->bonesSelected != 0) bone->OnFakePointerEnter();
        else bone->OnFakePointerDown();
        if (!self || !manager->IsTutorialHandMoving() || manager->Hand() != this) return;  // stopped meanwhile
    }
}
