/*
 * Swaps sprites by index: SetRandomColor and SetColorIndex both end in UpdateBoneColor, which
 * checks each list separately, so a shorter shadow list keeps the previous shadow.
 */
#include "screens/colors/ChangeSpriteController.h"

#include "engine/os/Random.h"
#include "engine/render/Renderers.h"

void ChangeSpriteController::Awake() {
    if (!_sprRend) _sprRend = GetComponent<loom::SpriteRenderer>();
}

void ChangeSpriteController::SetColorIndex(int index) {
    _colorIndex = index;
    UpdateBoneColor();
}

void ChangeSpriteController::SetRandomColor() {
    // Leaves before drawing, so the current index survives an empty list.
    if (_colorSprites.empty()) return;
    SetColorIndex(loom::Random::Range(0, static_cast<int>(_colorSprites.size())));
}

void ChangeSpriteController::UpdateBoneColor() {
    if (_colorIndex < 0) return;
    const auto index = static_cast<std::size_t>(_colorIndex);
    // Looked up again because a colour may be set before Awake has run.
    if (!_sprRend) _sprRend = GetComponent<loom::SpriteRenderer>();
    if (index < _colorSprites.size())
        if (loom::SpriteRenderer* own = _sprRend.Get()) own->SetSprite(_colorSprites[index]);
    if (index < _shadowSprites.size())
        if (loom::SpriteRenderer* shadow = _shadowRenderer.Get()) shadow->SetSprite(_shadowSprites[index]);
}
