#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class SpriteRenderer;
}

// Shows one of several colour variants of a sprite on its own renderer, with the matching shadow
// variant on a shadow renderer (the two lists are parallel).
class ChangeSpriteController : public loom::Component {
public:
    loom::Handle<loom::SpriteRenderer> _shadowRenderer;
    std::vector<loom::SpritePtr> _colorSprites;
    std::vector<loom::SpritePtr> _shadowSprites;
    loom::Handle<loom::SpriteRenderer> _sprRend;  // its own renderer (found on the object when unset)

    int ColorIndex() const { return _colorIndex; }
    // Shows that variant.
    void SetColorIndex(int index);
    // Draws a variant uniformly from the colour list and shows it.
    void SetRandomColor();
    // Shows variant _colorIndex on both renderers, where each list has it; otherwise nothing changes.
    void UpdateBoneColor();

protected:
    void Awake() override;

private:
    int _colorIndex = 0;
};
