#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace loom {
class Image;
}

// One rolling digit card of the daily bonus. The card flips through its pictures, cross-fading each
// to the next through the material's "_FirstTex", "_SecondTex" and "_Blend", fast at first and slower
// towards the end (frameRateCurve gives the length of one flip for the roll's progress 0..1), and
// raises onAnimationEnd when it stops. The blend moves on by a fixed step per frame.
class CardDailyScript : public loom::Component {
public:
    static constexpr float kBlendStepPerFrame = 0.0162f;

    loom::Handle<loom::Image> card;
    std::vector<loom::SpritePtr> numbers;
    loom::MaterialPtr cardMaterial;
    int targetNum = 5;
    loom::AnimationCurve frameRateCurve;
    loom::Event<> onAnimationEnd;

    // Starts the roll toward toNum after `delay` seconds (a roll still running is dropped).
    void CardAnimToNum(int toNum, float delay);
    void CardAnim() { CardAnimToNum(targetNum, 0); }

    // The number of flips of a roll toward toNum over `pictures` pictures.
    static int FlipCount(int toNum, int pictures);
    // The picture a roll toward toNum ends on.
    static int FinalPicture(int toNum, int pictures);

    bool Rolling() const { return IsRoutineRunning(roll_); }
    // The picture shown now (the second one once a flip has fully blended).
    int ShownPicture() const { return shown_; }
    int Flips() const { return flips_; }
    int LastTarget() const { return lastTarget_; }
    // Shows the first picture again (a new popup opening).
    void ResetPicture();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    loom::Routine CardAnimRoutine(int toNum, float delay);
    void SetPictures(int first, int second, float blend);
    float FlipLength(float progress) const;

    loom::RoutineRef roll_;
    int shown_ = 0;
    int flips_ = 0;
    int lastTarget_ = -1;
};
