#include "screens/colors/StartSceneColorSchemeChanger.h"

#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/views/ColorManager.h"

void StartSceneColorSchemeChanger::Start() {
    // The first colouring ran when the applier woke, before the scene's other objects had set
    // themselves up; colour once more now that they have.
    UpdateAllColor();
}

void StartSceneColorSchemeChanger::UpdateAllColor() {
    LocalObjectsColorSchemeChanger::UpdateAllColor();
    const auto palette = ColorManager::Palette();
    const bool light = LightShown();
    const loom::Color foreground = light ? palette.darkColor : palette.lightColor;
    const loom::Color background = light ? palette.lightColor : palette.darkColor;

    if (loom::Camera* camera = _cameraToChangeColor.Get())
        camera->SetBackgroundColor(light ? palette.lightColor : kDarkCameraBackground);
    if (loom::SceneObject* logo = _lightLogo.Get()) logo->SetActive(light);
    if (loom::SceneObject* logo = _darkLogo.Get()) logo->SetActive(!light);

    loom::Image* startImage = _startButtonImage.Get();
    loom::Text* startText = _startButtonText.Get();
    if (!startButtonColorsKept_) {
        startButtonColorsKept_ = true;
        if (startImage) startButtonImageColor_ = startImage->GetColor();
        if (startText) startButtonTextColor_ = startText->GetColor();
    }
    // The light look gives the start button back the colours the scene gave it.
    ColorImage(startImage, light ? startButtonImageColor_ : palette.lightColor);
    ColorText(startText, light ? startButtonTextColor_ : palette.darkColor);

    for (const auto& info : _infoImages)
        if (loom::Image* image = info.Get()) {
            const loom::SpritePtr& sprite = light ? _infoLightSprite : _infoDarkSprite;
            if (sprite) image->SetSprite(sprite);
        }
    ColorImage(_menuButtonImage.Get(), foreground);
    ColorText(_coinsNumberText.Get(), foreground);

    for (std::size_t i = 0; i < _buttonPanelImages.size(); ++i) {
        ColorImage(_buttonPanelImages[i].Get(), foreground);
        if (i < _buttonPanelTexts.size())
            if (loom::Text* text = _buttonPanelTexts[i].Get()) {
                // A tab label keeps its own visibility (only the selected tab's label is shown).
                const float alpha = text->GetColor().a;
                text->SetColor(background.WithAlpha(alpha));
            }
    }
}
