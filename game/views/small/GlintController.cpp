/*
 * Shows a single star that grows, holds, fades and then destroys its own object. Create only
 * builds the pictures; the animation is set up in Start, as one sequence whose last step is the
 * removal.
 */
#include "game/views/small/GlintController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

GlintController* GlintController::Create(loom::SceneObject* parent, loom::Vec2 position, float size) {
    loom::Image* star = loom::Widgets::CreateShape(parent, "Glint", {size, size}, loom::Color(1, 0.98f, 0.85f, 1),
                                                   loom::ShapeKind::Star);
    star->Rect();
    star->SetRaycastTarget(false);
    // The halo is a child of the star, so it grows with the star's scale.
    loom::Image* halo = loom::Widgets::CreateShape(&star->Owner(), "Halo", {size * 0.7f, size * 0.7f}, loom::Color(1, 1, 1, 0.8f),
                                                   loom::ShapeKind::SoftDot);
    halo->SetRaycastTarget(false);
    star->Owner().GetTransform().SetLocalPosition({position.x, position.y, 0});
    return star->Owner().AddComponent<GlintController>();
}

void GlintController::Start() {
    loom::Transform& t = GetTransform();
    t.SetLocalScale({0, 0, 0});
    loom::Sequence& seq = loom::Tweens::NewSequence();
    // With _timeToAnimate = 1 the star grows for 0.5, holds for 0.5 and fades for 1, a life of 2
    // in all.
    seq.Append(loom::Tw::Scale(&t, 1, _timeToAnimate / 2));
    seq.AppendInterval(_timeToAnimate / 2);
    if (auto* image = GetComponent<loom::Image>()) seq.Append(loom::Tw::Fade(image, 0, _timeToAnimate));
    else seq.AppendInterval(_timeToAnimate);
    // The handle guards against the object having been destroyed earlier by something else.
    seq.AppendCallback([h = loom::Handle<loom::SceneObject>(&Owner())] {
        if (h) loom::Destroy(h.Get());
    });
    loom::Tw::BelongTo(seq, &Owner());
}
