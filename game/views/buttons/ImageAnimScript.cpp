/*
 * Plays a list of sprites in a loop through a routine that shares spriteIndex with SetSpr.
 * PlayAnim finds the target and the frame count, then replaces a running loop with a new one.
 */
#include "game/views/buttons/ImageAnimScript.h"

#include "engine/os/Random.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"

void ImageAnimScript::OnEnable() {
    spriteIndex = 0;
    if (autoPlay) PlayAnim();
}

void ImageAnimScript::PlayAnim() {
    mainSpr = type == Type::Sprite ? GetComponent<loom::SpriteRenderer>() : nullptr;
    mainImg = type == Type::Image ? GetComponent<loom::Image>() : nullptr;
    spritesCount = static_cast<int>(animSprites.size());
    if (spritesCount == 0) return;
    // Loop advances before it draws, so a start index of 0 shows frame 1 first.
    if (randomSpr && spritesCount > 2) spriteIndex = loom::Random::Range(0, spritesCount - 2);
    StopRoutine(routine_);
    routine_ = StartRoutine(Loop());
}

void ImageAnimScript::SetSpr() {
    if (spriteIndex < 0 || spriteIndex >= spritesCount) return;
    const loom::SpritePtr& sprite = animSprites[static_cast<std::size_t>(spriteIndex)];
    if (mainSpr) mainSpr->SetSprite(sprite);
    if (mainImg) mainImg->SetSprite(sprite);
}

loom::Routine ImageAnimScript::Loop() {
    for (;;) {
        ++spriteIndex;
        if (spriteIndex >= spritesCount) {
            // Wrapping round shows frame 0 and holds it for animDelay; with a single sprite each
            // turn ends here.
            spriteIndex = 0;
            SetSpr();
            co_await loom::WaitSecondsRealtime{animDelay};
            continue;
        }
        SetSpr();
        co_await loom::WaitSecondsRealtime{animSpeed};
    }
}
