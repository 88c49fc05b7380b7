#pragma once

#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
class SceneObject;
}  // namespace loom
class KitchenViewController;
class UIButton;

// One dish component's button on the kitchen page: its frame until the component is found, its
// picture after; a badge marks a level number not revealed yet. A press asks the page for the
// component's info panel.
class DishComponentController : public loom::Component {
public:
    loom::Handle<loom::Image> _pic;
    loom::Handle<loom::SceneObject> _infoPic;  // the badge of an unrevealed level
    loom::Handle<UIButton> _button;
    int componentIndex = 0;
    loom::Handle<KitchenViewController> kitchenViewController;
    int _levelWithWord = 0;
    loom::SpritePtr _openedSprite;
    bool opened = false;

    void OnPress();
    // Shows the empty picture and keeps the full one and the level.
    void InitWithPics(loom::SpritePtr emptyPic, loom::SpritePtr fullPic, int level);
    // The component is found: its picture, no badge, no more presses.
    void OpenComponent();
    void RemoveKlichnik();
    bool BadgeShown() const;
};
