#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

namespace loom {
class SpriteRenderer;
class Image;
}  // namespace loom

// A looping sprite flip-book on a sprite renderer or an interface image, on unscaled time: one frame
// every animSpeed seconds, a pause of animDelay on the first frame.
class ImageAnimScript : public loom::Component {
public:
    enum class Type : std::int32_t { Sprite = 0, Image = 1 };

    Type type = Type::Image;
    float animSpeed = 0.02f;
    float animDelay = 1;
    std::vector<loom::SpritePtr> animSprites;
    bool autoPlay = true;
    bool randomSpr = true;

    void PlayAnim();
    void SetSpr();
    int SpriteIndex() const { return spriteIndex; }

protected:
    void OnEnable() override;

private:
    loom::Routine Loop();

    loom::SpriteRenderer* mainSpr = nullptr;
    loom::Image* mainImg = nullptr;
    int spritesCount = 0;
    int spriteIndex = 0;
    loom::RoutineRef routine_;
};
