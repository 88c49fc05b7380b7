#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
class SceneObject;
}  // namespace loom

// The page dots under a pager (the help popup, the kitchen pages): one dot per page in a row, the
// current page's dot in the current-page look, the others in the template's own look. Lives on an
// interface element; the dots are its children, laid out by a horizontal layout it adds.
//
// How to build: add it to an element under a canvas, set `_dotPrefab` when the dots should look other
// than the default discs, call CreateWithPagesNumber(pages) and SwitchToPage(page) as the pager moves.
class DotsObjectController : public loom::Component {
public:
    // Builds one dot under `parent` and answers its image. The default is a small disc.
    using DotBuilder = std::function<loom::Image*(loom::SceneObject* parent)>;

    DotBuilder _dotPrefab;
    // Sprites of the two looks; null: the procedural disc of the template. The other-page sprite is
    // the template's own (taken from the first dot made when left null).
    loom::SpritePtr _currentPageSprite;
    loom::SpritePtr _otherPageSprite;
    // Colours of the two looks (the current page stands out, the others are muted).
    loom::Color currentPageColor;
    loom::Color otherPageColor;
    float dotSize = 22;     // canvas units of a default dot
    float dotSpacing = 18;  // canvas units between dots

    // Replaces the dots by `pagesNumber` new ones; page 0 becomes the current page.
    void CreateWithPagesNumber(int pagesNumber);
    // Moves the current-page mark; a negative page, one beyond the dots or the current one changes nothing.
    void SwitchToPage(int page);
    // Fades every dot to transparent, or to opaque, over `time` seconds.
    void HideWithAnimation(float time);
    void ShowWithAnimation(float time);

    int CurrentPage() const { return _currentPage; }
    int DotCount() const { return static_cast<int>(_pagePics.size()); }
    loom::Image* Dot(int index) const;
    // Whether dot `index` shows the current-page look.
    bool ShowsCurrentLook(int index) const;

protected:
    void Awake() override;

private:
    void SetLook(loom::Image* dot, bool current);
    void FadeAll(float alpha, float time);

    int _currentPage = 0;
    std::vector<loom::Handle<loom::Image>> _pagePics;
};
