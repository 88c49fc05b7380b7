#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
}

// The row of page dots under the help pages: one dot per page, the current one larger and in the
// foreground colour, the others in the muted colour.
class HelpPageDots : public loom::Component {
public:
    float dotSize = 22;
    float currentDotSize = 30;
    float spacing = 44;
    loom::Color currentColor = loom::Color::FromHex(0x34302C);
    loom::Color otherColor = loom::Color::FromHex(0xA9A39A);

    // Replaces the dots with `pagesNumber` new ones; page 0 becomes current.
    void CreateWithPagesNumber(int pagesNumber);
    // Ignored for a page out of range or already current.
    void SwitchToPage(int page);
    // Recolours the dots (a colour scheme change).
    void SetColors(loom::Color current, loom::Color other);

    int CurrentPage() const { return _currentPage; }
    int Count() const { return static_cast<int>(_pagePics.size()); }
    loom::Image* Dot(int page) const;

private:
    void Refresh();

    int _currentPage = 0;
    std::vector<loom::Handle<loom::Image>> _pagePics;
};
