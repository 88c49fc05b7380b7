/*
 * Runs a looping confetti fall with a fixed set of images. OnEnable measures the canvas and starts
 * the Confetti routine, which launches the pieces one after another; from then on each piece keeps
 * itself going, because the end of its fade calls AnimatePart again. Killing a piece's tweens
 * therefore ends its loop, which is how OnDisable and HideAllParts stop it.
 */
#include "game/views/small/WinPartsPool.h"

#include "engine/os/Random.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/views/kit/PopupKit.h"

namespace {
constexpr int kPictures = 14;
}

WinPartsPool* WinPartsPool::Create(loom::SceneObject* parent, int count) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "WinParts", {10, 10});
    auto* rt = root->TransformAs<loom::RectTransform>();
    // Anchored to the middle of the parent's top edge, so x runs both ways from the centre and
    // falling means negative y.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition({0, 0});
    root->SetActive(false);
    auto* pool = root->AddComponent<WinPartsPool>();
    for (int i = 0; i < kPictures; ++i) pool->partsSprs.push_back(PopupKit::ConfettiPicture(i));
    for (int i = 0; i < count; ++i) {
        // Sizes repeat through 26, 32, 38 and 44 units.
        const float size = 26.0f + 6.0f * static_cast<float>(i % 4);
        loom::Image* part = loom::Widgets::CreateShape(root, "Part", {size, size}, loom::Color::White());
        part->SetRaycastTarget(false);
        part->SetPreserveAspect(true);
        part->Rect()->SetAnchoredPosition({1, 1});
        part->SetAlpha(0);
        pool->parts.emplace_back(part);
    }
    if (loom::Canvas* c = parent ? parent->GetComponentInParent<loom::Canvas>(true) : nullptr) pool->canvas = c;
    root->SetActive(true);
    return pool;
}

void WinPartsPool::Start() {
    if (partsSprs.empty()) return;
    // Pictures repeat when there are more pieces than pictures: with 14 pictures, piece 14 gets
    // picture 0 again.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (loom::Image* part = parts[i].Get()) part->SetSprite(partsSprs[i % partsSprs.size()]);
}

void WinPartsPool::OnEnable() {
    loom::Canvas* c = canvas.Get();
    if (!c) c = GetComponentInParent<loom::Canvas>();
    if (c && c->ScaleFactor() > 0) {
        // Pixels become canvas units: 1080 pixels at a scale factor of 2 are 540 units.
        width = c->PixelSize().x / c->ScaleFactor();
        height = c->PixelSize().y / c->ScaleFactor();
    } else {
        width = 1080;
        height = 1920;
    }
    started_ = 0;
    routine_ = StartRoutine(Confetti());
}

void WinPartsPool::OnDisable() {
    for (auto& h : parts)
        if (loom::Image* part = h.Get()) {
            loom::Tweens::KillTweensOf(part);
            loom::Tweens::KillTweensOf(part->Rect());
            part->Rect()->SetAnchoredPosition({1, 1});
        }
}

loom::Routine WinPartsPool::Confetti() {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        co_await loom::WaitSeconds{loom::Random::Range(0.0f, 0.5f)};
        AnimatePart(i);
    }
}

void WinPartsPool::AnimatePart(std::size_t index) {
    if (index >= parts.size()) return;
    loom::Image* part = parts[index].Get();
    if (!part) return;
    // Repeat falls count too, so the total can pass the number of pieces.
    ++started_;
    loom::RectTransform* rt = part->Rect();
    const float duration = loom::Random::Range(5.0f, 10.0f);
    part->SetColor(loom::Color::White());
    rt->SetAnchoredPosition({loom::Random::Range(0.0f, width) - width / 2, 0});
    // The fall ends between half and the whole canvas height below the top: -960 to -1920 for a
    // height of 1920.
    loom::Tw::AnchorPosY(rt, -loom::Random::Range(height / 2, height), duration).SetEase(loom::Ease::Linear);
    const int turn = loom::Random::Range(90, 720) * (loom::Random::Range(0, 2) == 0 ? 1 : -1);
    loom::Tw::LocalRotateZ(rt, static_cast<float>(turn), duration).SetRelative().SetEase(loom::Ease::Linear);
    auto self = loom::Handle<WinPartsPool>(this);
    // The fade fills the last half second of the fall: a 7 s fall starts fading at 6.5 s. The
    // shortest fall is 5 s, so the delay stays positive.
    loom::Tw::Fade(part, 0, 0.5f).SetDelay(duration - 0.5f).SetEase(loom::Ease::Linear).OnComplete([self, index] {
        if (self) self->AnimatePart(index);
    });
}

void WinPartsPool::HideAllParts() {
    // The routine stops first, or it would go on launching pieces that have not started yet.
    StopRoutine(routine_);
    for (auto& h : parts)
        if (loom::Image* part = h.Get()) {
            loom::Tweens::KillTweensOf(part);
            loom::Tweens::KillTweensOf(part->Rect());
            loom::Tw::Fade(part, 0, 0.3f);
        }
}
