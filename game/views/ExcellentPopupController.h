#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Image;
class SceneObject;
class Text;
}  // namespace loom
class SparkleBurst;

// The cheer-up popup shown when several words are found in a row; `wordIndex` picks the cheer text.
// The play screen sets it, then activates the popup's object. Shown, it looks the cheer text up,
// stretches its banner from the picture's own size to the text, fades the text in, waits, fades
// both out and deactivates itself; a cheer level without a text hides the popup at once.
class ExcellentPopupController : public loom::Component {
public:
    static constexpr std::string_view kCheerUpKeyPrefix = "CheerUp/InlevelCheerUp";

    loom::Handle<loom::Image> _image;            // the banner behind the text
    std::vector<loom::SpritePtr> _pics;          // banner pictures, one per cheer level
    loom::Handle<loom::Text> _text;
    float _margins = 20;                         // added to the text width for the banner
    float _animationDuration = 0.5f;
    float _pauseDuration = 2;
    int wordIndex = 1;                           // cheer level, 1 or more
    std::vector<loom::Color> _particlesColors;   // particle start colour per cheer level
    loom::Handle<SparkleBurst> _particles;
    loom::Vec2 _textSize;                        // measured preferred size of the text
    std::vector<loom::Handle<loom::Image>> _tails;  // the ribbon's tails; they follow the banner's alpha

    // The popup under `parent` (an element of a 1080 x 1920 canvas), inactive, with one banner
    // picture and colour per cheer level.
    static ExcellentPopupController* Create(loom::SceneObject* parent);

    void Animate();
    void Hide();
    void HideNow();

    // The picture and colour index the last showing used (-1 before any).
    int ShownLevel() const { return shownLevel_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int shownLevel_ = -1;
};
