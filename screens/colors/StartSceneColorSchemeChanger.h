#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Handle.h"
#include "screens/colors/ColorSchemeChanger.h"

namespace loom {
class Camera;
class SceneObject;
}  // namespace loom

// The start scene's applier: its camera, the two logos, the start button, the bottom page buttons
// (images and texts paired by index), the info images' sprites, the menu button, the coin caption and
// the four black/white lists.
class StartSceneColorSchemeChanger : public LocalObjectsColorSchemeChanger {
public:
    static constexpr loom::Color kDarkCameraBackground{0.2f, 0.2f, 0.2f, 1};

    loom::Handle<loom::Camera> _cameraToChangeColor;
    loom::Handle<loom::SceneObject> _darkLogo;
    loom::Handle<loom::SceneObject> _lightLogo;
    loom::Handle<loom::Image> _startButtonImage;
    loom::Handle<loom::Text> _startButtonText;
    std::vector<loom::Handle<loom::Image>> _buttonPanelImages;
    std::vector<loom::Handle<loom::Text>> _buttonPanelTexts;
    std::vector<loom::Handle<loom::Image>> _infoImages;
    loom::SpritePtr _infoLightSprite;
    loom::SpritePtr _infoDarkSprite;
    loom::Handle<loom::Image> _menuButtonImage;
    loom::Handle<loom::Text> _coinsNumberText;

    void UpdateAllColor() override;

protected:
    void Start() override;

private:
    // The start button's own light-look colours, read the first time the applier colours.
    bool startButtonColorsKept_ = false;
    loom::Color startButtonImageColor_;
    loom::Color startButtonTextColor_;
};
