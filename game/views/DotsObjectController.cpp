/*
 * Builds a row of page dots and marks one of them as current. Awake must run first, as it sets the
 * colours and the layout; CreateWithPagesNumber then fills _pagePics, and SwitchToPage moves the
 * mark by restyling just two dots through SetLook. Fades scale the alpha of each dot's look, so
 * hiding and showing the row leaves the mark in place.
 */
#include "game/views/DotsObjectController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/views/ViewColors.h"

void DotsObjectController::Awake() {
    const bool light = ViewColors::IsLightScheme();
    currentPageColor = light ? ViewColors::DarkColor() : ViewColors::LightColor();
    // The muted look is the same colour at 0.3 alpha, so without a current-page sprite
    // ShowsCurrentLook has to tell the two apart by alpha. Colours assigned before Awake are
    // overwritten here.
    otherPageColor = currentPageColor;
    otherPageColor.a = 0.3f;
    if (!Owner().GetComponent<loom::RectTransform>()) Owner().AddComponent<loom::RectTransform>();
    auto* layout = Owner().GetComponent<loom::HorizontalLayoutGroup>();
    if (!layout) layout = Owner().AddComponent<loom::HorizontalLayoutGroup>();
    layout->SetSpacing(dotSpacing);
    layout->SetChildAlignment(loom::TextAnchor::MiddleCenter);
    layout->SetChildControl(false, false);
    layout->SetChildForceExpand(false, false);
}

loom::Image* DotsObjectController::Dot(int index) const {
    if (index < 0 || index >= DotCount()) return nullptr;
    return _pagePics[static_cast<std::size_t>(index)].Get();
}

bool DotsObjectController::ShowsCurrentLook(int index) const {
    const loom::Image* dot = Dot(index);
    if (!dot) return false;
    if (_currentPageSprite) return dot->GetSprite() == _currentPageSprite;
    return dot->GetColor().r == currentPageColor.r && dot->GetColor().g == currentPageColor.g &&
           dot->GetColor().b == currentPageColor.b && dot->GetColor().a > otherPageColor.a;
}

void DotsObjectController::SetLook(loom::Image* dot, bool current) {
    if (!dot) return;
    if (current ? _currentPageSprite : _otherPageSprite) dot->SetSprite(current ? _currentPageSprite : _otherPageSprite);
    const float alpha = dot->Alpha() > 0 ? 1.0f : 0.0f;  // a hidden row stays hidden
    loom::Color c = current ? currentPageColor : otherPageColor;
    // A hidden dot gets its new colour with alpha 0, so switching pages in a hidden row reveals
    // nothing; ShowWithAnimation supplies the alpha later.
    c.a *= alpha;
    dot->SetColor(c);
    const float grow = current ? 1.25f : 1.0f;
    dot->GetTransform().SetLocalScale({grow, grow, 1});
}

void DotsObjectController::CreateWithPagesNumber(int pagesNumber) {
    for (const auto& dot : _pagePics)
        if (dot) {
            // Detaching first takes the old dot out of the row, so the layout rebuild at the end
            // places just the new ones.
            dot->Owner().SetParent(nullptr);
            loom::Destroy(&dot->Owner());
        }
    _pagePics.clear();
    for (int i = 0; i < pagesNumber; ++i) {
        loom::Image* dot = nullptr;
        if (_dotPrefab) dot = _dotPrefab(&Owner());
        if (!dot) {
            dot = loom::Widgets::CreateShape(&Owner(), "Dot_" + std::to_string(i), {dotSize, dotSize}, otherPageColor,
                                             loom::ShapeKind::Ellipse, 0);
        }
        dot->SetRaycastTarget(false);
        // Must come before SetLook, which may give dot 0 the current-page sprite; that one would
        // then be remembered as the other look.
        if (!_otherPageSprite && dot->GetSprite()) _otherPageSprite = dot->GetSprite();
        // SetLook keeps a transparent dot transparent, so a template made with alpha 0 is made
        // opaque first.
        dot->SetAlpha(1);
        SetLook(dot, i == 0);
        _pagePics.emplace_back(dot);
    }
    _currentPage = 0;
    if (auto* rect = Owner().GetComponent<loom::RectTransform>()) loom::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void DotsObjectController::SwitchToPage(int page) {
    if (page < 0 || page >= DotCount() || page == _currentPage) return;
    SetLook(Dot(_currentPage), false);
    _currentPage = page;
    SetLook(Dot(_currentPage), true);
}

void DotsObjectController::FadeAll(float alpha, float time) {
    for (std::size_t i = 0; i < _pagePics.size(); ++i) {
        loom::Image* dot = _pagePics[i].Get();
        if (!dot) continue;
        // With the default colours, showing takes the muted dots to 1 * 0.3 = 0.3 and not to full
        // strength.
        const float look = static_cast<int>(i) == _currentPage ? currentPageColor.a : otherPageColor.a;
        // A hide begun during a show would otherwise compete with it over the same alpha.
        loom::Tweens::KillTweensOf(dot);
        loom::Tw::Fade(dot, alpha * look, time);
    }
}

void DotsObjectController::HideWithAnimation(float time) { FadeAll(0, time); }
void DotsObjectController::ShowWithAnimation(float time) { FadeAll(1, time); }
