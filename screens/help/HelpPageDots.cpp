/*
 * Keeps a vector of dot images and the index of the current one, and repaints the colour and size
 * of the dots from that index after each change. Building has to come first, because switching
 * pages checks its argument against the number of dots built.
 */
#include "screens/help/HelpPageDots.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

void HelpPageDots::CreateWithPagesNumber(int pagesNumber) {
    for (auto& dot : _pagePics)
        if (loom::Image* image = dot.Get()) loom::Destroy(&image->Owner());
    _pagePics.clear();
    // Centres the row on the owner: nine pages at spacing 44 start at -44 * 8 / 2 = -176 and end
    // at +176.
    const float left = -spacing * static_cast<float>(pagesNumber - 1) / 2;
    for (int i = 0; i < pagesNumber; ++i) {
        loom::Image* dot = loom::Widgets::CreateShape(&Owner(), "Dot", {dotSize, dotSize}, otherColor,
                                                     loom::ShapeKind::Ellipse);
        dot->Rect()->SetAnchoredPosition({left + spacing * static_cast<float>(i), 0});
        dot->SetRaycastTarget(false);
        _pagePics.emplace_back(dot);
    }
    _currentPage = 0;
    Refresh();
}

void HelpPageDots::SwitchToPage(int page) {
    if (page < 0 || page >= Count() || page == _currentPage) return;
    _currentPage = page;
    Refresh();
}

void HelpPageDots::SetColors(loom::Color current, loom::Color other) {
    currentColor = current;
    otherColor = other;
    Refresh();
}

loom::Image* HelpPageDots::Dot(int page) const {
    if (page < 0 || page >= Count()) return nullptr;
    return _pagePics[static_cast<std::size_t>(page)].Get();
}

void HelpPageDots::Refresh() {
    for (int i = 0; i < Count(); ++i) {
        loom::Image* dot = Dot(i);
        // A handle whose image is gone is skipped, so the remaining dots still update.
        if (!dot) continue;
        const bool current = i == _currentPage;
        dot->SetColor(current ? currentColor : otherColor);
        const float size = current ? currentDotSize : dotSize;
        dot->Rect()->SetSizeDelta({size, size});
    }
}
