/*
 * Plays a timed banner with a cheer text each time its object is activated, so wordIndex has to be
 * set before the activation. OnEnable finds the text and picks the picture and colour for the
 * level, then Animate widens the banner and fades the text in. The end of that fade calls Hide,
 * and the end of Hide's fade deactivates the object. Each deactivation passes through HideNow,
 * which stops the running tweens and leaves everything transparent. Only the banner and the text
 * are tweened; the tails copy the banner's alpha in LateUpdate.
 */
#include "game/views/ExcellentPopupController.h"

#include <algorithm>
#include <string>

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayScreen.h"
#include "game/services/Localization.h"
#include "game/state/StatePersister.h"
#include "game/services/TextCase.h"
#include "game/views/kit/PopupKit.h"
#include "game/views/kit/SparkleBurst.h"

namespace {
constexpr int kCheerLevels = 6;
}

ExcellentPopupController* ExcellentPopupController::Create(loom::SceneObject* parent) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "ExcellentPopup", {1000, 200}, {0, kPlayBandY});
    // Inactive before the component is added, so that no showing starts while its handles and
    // picture lists are still empty.
    root->SetActive(false);
    auto* burst = SparkleBurst::Create(root, 20);
    loom::Image* banner = loom::Widgets::CreateShape(root, "Banner", {200, 124}, loom::Color::White());
    banner->SetType(loom::ImageType::Sliced);
    banner->SetRaycastTarget(false);
    auto* popup = root->AddComponent<ExcellentPopupController>();
    const loom::SpritePtr tail = PopupKit::BannerTailPicture();
    for (int side = 0; side < 2; ++side) {
        loom::Image* t = loom::Widgets::CreateShape(&banner->Owner(), side == 0 ? "TailLeft" : "TailRight", {96, 110},
                                                    loom::Color::White());
        t->SetSprite(tail);
        t->SetRaycastTarget(false);
        t->Rect()->SetAnchors({static_cast<float>(side), 0.5f}, {static_cast<float>(side), 0.5f});
        t->Rect()->SetAnchoredPosition({side == 0 ? -30.0f : 30.0f, -14});
        // Both tails use one picture; the negative x scale mirrors it for the right side.
        if (side == 1) t->Rect()->SetLocalScale({-1, 1, 1});
        t->Owner().GetTransform().SetSiblingIndex(0);  // behind the band
        popup->_tails.emplace_back(t);
    }
    loom::Text* text = loom::Widgets::CreateText(root, "Text", "", 72, {600, 100}, loom::Color::White(),
                                                 loom::TextAnchor::MiddleCenter, true);
    text->SetWrap(false);
    text->SetOutlineWidth(3);
    text->SetOutlineColor(loom::Color(0, 0, 0, 0.22f));
    text->SetRaycastTarget(false);
    text->Rect()->SetAnchoredPosition({0, 6});
    popup->_image = banner;
    popup->_text = text;
    popup->_particles = burst;
    // A text 300 wide gives a banner 410 wide.
    popup->_margins = 110;
    for (int level = 0; level < kCheerLevels; ++level) {
        popup->_pics.push_back(PopupKit::BannerPicture(level));
        popup->_particlesColors.push_back(PopupKit::CheerColor(level));
    }
    return popup;
}

void ExcellentPopupController::Awake() {
    if (loom::Text* text = _text.Get()) text->SetWrap(false);  // the text sizes its own rectangle
}

void ExcellentPopupController::OnEnable() {
    // Level 3 looks up "CheerUp/InlevelCheerUp3".
    const std::string term = std::string(kCheerUpKeyPrefix) + std::to_string(wordIndex);
    LocalizationOptions options;
    options.fixForRTL = true;
    const std::optional<std::string> translation = Localization::TryGetTranslation(term, options);
    if (!translation) {
        loom::Log::Debug("ExcellentPopup: no cheer text for " + term);
        Owner().SetActive(false);
        return;
    }
    const std::string upper = TextCase::ToUpper(*translation, StatePersister::PlayerLanguage());
    loom::Text* text = _text.Get();
    if (text) {
        text->Owner().SetActive(true);
        text->SetText(upper);
        // Measured after the new text is set, because Animate takes the banner's final width from
        // it.
        _textSize = text->PreferredSize();
        if (loom::RectTransform* rt = text->Rect()) rt->SetSizeDelta(_textSize);
    }
    const int pictures = static_cast<int>(_pics.size());
    // Levels start at 1, indexes at 0. With six pictures, level 1 gives 0 and level 9 stays at 5.
    // With no pictures the result is 0, and the size checks below skip the lookup.
    const int k = std::max(0, std::min(wordIndex - 1, pictures - 1));
    shownLevel_ = k;
    loom::Image* banner = _image.Get();
    if (banner && k < pictures) banner->SetSprite(_pics[static_cast<std::size_t>(k)]);
    if (SparkleBurst* particles = _particles.Get(); particles && k < static_cast<int>(_particlesColors.size()))
        particles->SetStartColor(_particlesColors[static_cast<std::size_t>(k)]);
    if (k < static_cast<int>(_particlesColors.size()))
        for (auto& tail : _tails)
            if (loom::Image* t = tail.Get()) t->SetColor(_particlesColors[static_cast<std::size_t>(k)]);
    // HideNow left both at alpha 0, so the banner has to be made opaque again, while the text
    // starts from nothing.
    if (text) text->SetAlpha(0);
    if (banner) banner->SetAlpha(1);
    Animate();
}

void ExcellentPopupController::Animate() {
    loom::Image* banner = _image.Get();
    loom::Text* text = _text.Get();
    if (banner) {
        banner->Owner().SetActive(true);
        // Back to the picture's own size first; otherwise the growth would start from the width of
        // the previous showing.
        banner->SetNativeSize();
        loom::Tweens::KillTweensOf(banner->Rect());
        loom::Tw::Width(banner->Rect(), _textSize.x + _margins, _animationDuration);
    }
    if (SparkleBurst* particles = _particles.Get()) particles->Play();
    auto self = loom::Handle<ExcellentPopupController>(this);
    if (text) {
        loom::Tweens::KillTweensOf(text);
        // With a duration of 0.5 the text waits 0.25 s and fades in over 0.25 s, so it is done
        // just as the banner reaches its full width.
        loom::Tw::Fade(text, 1, _animationDuration / 2).SetDelay(_animationDuration / 2).OnComplete([self] {
            if (self) self->Hide();
        });
    } else {
        // Without a text there is no fade to carry the call to Hide, so a timer of the same total
        // length does it. It belongs to the owner, which lets HideNow cancel it.
        loom::Tw::BelongTo(loom::Tweens::DelayedCall(_animationDuration, [self] {
            if (self) self->Hide();
        }), &Owner());
    }
}

void ExcellentPopupController::Hide() {
    auto self = loom::Handle<ExcellentPopupController>(this);
    auto done = [self] {
        if (self) self->Owner().SetActive(false);
    };
    loom::Image* banner = _image.Get();
    loom::Text* text = _text.Get();
    if (banner) loom::Tw::Fade(banner, 0, _animationDuration).SetDelay(_pauseDuration);
    if (text) {
        // Both fades have the same delay and length, so one callback is enough: by default the
        // object goes inactive 2.5 s after Hide.
        loom::Tw::Fade(text, 0, _animationDuration).SetDelay(_pauseDuration).OnComplete(done);
    } else {
        loom::Tw::BelongTo(loom::Tweens::DelayedCall(_pauseDuration + _animationDuration, done), &Owner());
    }
}

void ExcellentPopupController::HideNow() {
    // Tweens are stopped before the alphas are written, since a running fade would overwrite them.
    // The fade targets the image and the growth its rectangle, so each needs its own call.
    loom::Tweens::KillTweensOf(&Owner());
    if (loom::Image* banner = _image.Get()) {
        loom::Tweens::KillTweensOf(banner);
        loom::Tweens::KillTweensOf(banner->Rect());
        banner->SetAlpha(0);
    }
    if (loom::Text* text = _text.Get()) {
        loom::Tweens::KillTweensOf(text);
        text->SetAlpha(0);
    }
    // Called by hand because a disabled object gets no further frame updates, and the tails would
    // keep their old alpha.
    LateUpdate();
}

void ExcellentPopupController::OnDisable() { HideNow(); }

void ExcellentPopupController::LateUpdate() {
    const loom::Image* banner = _image.Get();
    const float alpha = banner ? banner->Alpha() : 0;
    for (auto& tail : _tails)
        if (loom::Image* t = tail.Get()) t->SetAlpha(alpha);
}
