/*
 * Plays a burst from a fixed pool of images. Create builds the sparkles once, invisible, and Play
 * restarts all of them from the centre with fresh random values, so no objects are made per burst.
 * Three tweens carry each sparkle until it has faded out; Stop, which also runs on disable, cuts
 * them short and hides it.
 */
#include "game/views/kit/SparkleBurst.h"

#include <cmath>

#include "engine/os/Random.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

SparkleBurst* SparkleBurst::Create(loom::SceneObject* parent, int count) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "Sparkles", {10, 10});
    auto* burst = root->AddComponent<SparkleBurst>();
    for (int i = 0; i < count; ++i) {
        // Indices 0, 3, 6 and so on become stars: the default 18 sparkles give 6 stars and 12
        // dots.
        const bool star = i % 3 == 0;
        loom::Image* s = loom::Widgets::CreateShape(root, "Sparkle", {24, 24}, loom::Color::White(),
                                                    star ? loom::ShapeKind::Star : loom::ShapeKind::SoftDot);
        s->SetRaycastTarget(false);
        s->SetAlpha(0);
        burst->sparkles.emplace_back(s);
    }
    return burst;
}

void SparkleBurst::Play() {
    ++plays_;
    const int n = static_cast<int>(sparkles.size());
    for (int i = 0; i < n; ++i) {
        loom::Image* s = sparkles[static_cast<std::size_t>(i)].Get();
        if (!s) continue;
        loom::RectTransform* rt = s->Rect();
        // Play may come while the last burst still runs; its tweens would otherwise fight the new
        // ones over the same images.
        loom::Tweens::KillTweensOf(rt);
        loom::Tweens::KillTweensOf(s);
        // Spread evenly round the circle with some jitter, so a burst never clumps on one side.
        const float angle = (static_cast<float>(i) + loom::Random::Range(0.0f, 0.8f)) / static_cast<float>(n) * 2 * loom::kPi;
        const float radius = loom::Random::Range(radiusMin, radiusMax);
        const float life = loom::Random::Range(lifeMin, lifeMax);
        const float size = loom::Random::Range(sizeMin, sizeMax);
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({size, size});
        rt->SetLocalScale({1, 1, 1});
        // Setting the colour also replaces the zero alpha left by Create, Stop or the previous
        // fade.
        s->SetColor(loom::Color::Lerp(startColor_, loom::Color::White(), loom::Random::Range(0.0f, 0.35f)));
        loom::Tw::AnchorPos(rt, {std::cos(angle) * radius, std::sin(angle) * radius * 0.6f}, life).SetEase(loom::Ease::OutCubic);
        loom::Tw::Scale(rt, 0.2f, life).SetEase(loom::Ease::InQuad);
        // The fade waits 40% of the life and takes the other 60%, so it ends with the move and the
        // shrink: a life of 0.9 waits 0.36 and fades for 0.54.
        loom::Tw::Fade(s, 0, life * 0.6f).SetDelay(life * 0.4f).SetEase(loom::Ease::Linear);
    }
}

void SparkleBurst::Stop() {
    for (auto& h : sparkles) {
        loom::Image* s = h.Get();
        if (!s) continue;
        loom::Tweens::KillTweensOf(s->Rect());
        loom::Tweens::KillTweensOf(s);
        s->SetAlpha(0);
    }
}
