/*
 * Assembles a one-use marker in Awake and sends it along a path in FlyHint, which needs the parts
 * made there. A path tween carries the object with its disc and trail; on completion the disc
 * shrinks, the burst plays and the trail stops. A timed destroy, set at launch, ends the marker's
 * life.
 */
#include "game/views/UISuperHint.h"

#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "game/views/ViewColors.h"

void UISuperHint::Awake() {
    circle_ = Owner().AddComponent<loom::ShapeRenderer>();
    circle_->SetKind(loom::ShapeKind::Ellipse);
    circle_->SetSize({0.45f, 0.45f});
    // Layers 80, 81 and 82 put the trail behind the disc and the burst in front.
    circle_->SetSortingLayer(81);

    loom::SceneObject* trail = loom::SceneObject::Create("PartsTrail", &Owner());
    partsTrail_ = trail->AddComponent<loom::ParticleSystem>();
    auto& t = partsTrail_->Main();
    t.playOnAwake = false;
    t.lifetimeMin = 0.25f;
    t.lifetimeMax = 0.45f;
    t.speedMin = 0.05f;
    t.speedMax = 0.3f;
    t.sizeMin = 0.12f;
    t.sizeMax = 0.25f;
    t.endSizeFactor = 0.2f;
    t.rateOverTime = 60;
    partsTrail_->SetSortingLayer(80);

    loom::SceneObject* burst = loom::SceneObject::Create("Parts", &Owner());
    parts_ = burst->AddComponent<loom::ParticleSystem>();
    auto& b = parts_->Main();
    b.playOnAwake = false;
    b.loop = false;
    b.rateOverTime = 0;
    b.speedMin = 1.5f;
    b.speedMax = 3;
    b.sizeMin = 0.1f;
    b.sizeMax = 0.2f;
    b.endSizeFactor = 0;
    parts_->AddBurst(0, 24);
    parts_->SetSortingLayer(82);
    // Kept inactive until the landing, when the completion callback switches it on and plays it.
    burst->SetActive(false);
}

void UISuperHint::FlyHint(const std::vector<loom::Vec3>& path, float time, float delay) {
    _flyTime = time;
    partsTrail_->Play();
    // Puts the marker on the first point at once, so it waits there during the delay. An empty
    // path leaves the position as it is.
    if (!path.empty()) GetTransform().SetPosition(path.front());
    // The tween may finish after the marker is gone, so the callback goes through a handle and
    // checks it.
    loom::Handle<UISuperHint> self(this);
    loom::Tw::Path(&GetTransform(), path, _flyTime, loom::PathType::CatmullRom, 10)
        .SetDelay(delay)
        .SetEase(loom::Ease::InSine)
        .OnComplete([self] {
            UISuperHint* marker = self.Get();
            if (!marker) return;
            loom::Tw::Scale(&marker->circle_->Owner().GetTransform(), 0.0f, 0.2f);
            marker->parts_->Owner().SetActive(true);
            marker->parts_->Play();
            marker->partsTrail_->Stop();
        });
    GetTransform().SetLocalScale(_startScale);
    parts_->Owner().SetActive(false);
    const loom::Color c = ViewColors::IsLightScheme() ? ViewColors::DarkColor() : ViewColors::LightColor();
    circle_->SetColor(c);
    parts_->SetStartColor(c);
    partsTrail_->SetStartColor(c);
    // The landing comes at delay + time, and the extra second leaves room for the 0.2 second
    // shrink and the burst. With time 1 and delay 0.5 it lands at 1.5 and goes at 2.5.
    loom::Destroy(&Owner(), time + delay + 1);
}
