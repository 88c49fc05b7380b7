/*
 * Animates one digit card by blending each picture into the next, frame by frame, on a material
 * that belongs to the card alone. CardAnimToNum replaces a roll in progress with a new routine,
 * which steps an index through the pictures and raises an event at the end. FlipCount and
 * FinalPicture repeat the routine's index arithmetic without drawing, so the three loops have to
 * be changed together.
 */
#include "screens/bonus/CardDailyScript.h"

#include <algorithm>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"

void CardDailyScript::Awake() {
    // Each card blends its own pictures: a material of its own.
    cardMaterial = cardMaterial ? cardMaterial->Clone() : loom::Material::Create("DailyCard");
    if (loom::Image* image = card.Get()) image->SetMaterial(cardMaterial);
    ResetPicture();
}

void CardDailyScript::OnDisable() {
    // Routines stop with the object; the card is not rolling any more.
    roll_ = {};
}

void CardDailyScript::ResetPicture() {
    if (numbers.empty() || !cardMaterial) return;
    cardMaterial->SetTexture("_FirstTex", numbers[0]);
    cardMaterial->SetTexture("_SecondTex", nullptr);
    cardMaterial->SetFloat("_Blend", 0);
    shown_ = 0;
}

int CardDailyScript::FlipCount(int toNum, int pictures) {
    if (pictures <= 0) return 0;
    // For toNum 5 and 10 pictures this is 25 + 20 + 5 = 50. The index runs 0 to 8, jumps from 9 to
    // 14, goes on from 15, and jumps again at 19, 29, 39 and 49, which makes 30 flips.
    const int counts = toNum * 5 + pictures * 2 + 5;
    int flips = 0;
    for (int i = 0; i < counts; ++i, ++flips)
        if (i % pictures >= pictures - 1) i += 5;
    return flips;
}

int CardDailyScript::FinalPicture(int toNum, int pictures) {
    if (pictures <= 0) return 0;
    const int counts = toNum * 5 + pictures * 2 + 5;
    int last = 0;
    for (int i = 0; i < counts; ++i) {
        if (i % pictures >= pictures - 1) i += 5;
        // In the same example the last jump takes the index from 49 to 54, so the roll ends on
        // picture 55 % 10 = 5.
        last = (i + 1) % pictures;
    }
    return last;
}

void CardDailyScript::CardAnimToNum(int toNum, float delay) {
    if (roll_) StopRoutine(roll_);
    roll_ = {};
    lastTarget_ = toNum;
    // An inactive card remembers the target but starts no roll, so onAnimationEnd is not raised
    // for it.
    if (!IsActiveAndEnabled()) return;
    roll_ = StartRoutine(CardAnimRoutine(toNum, delay));
}

void CardDailyScript::SetPictures(int first, int second, float blend) {
    if (!cardMaterial || numbers.empty()) return;
    const int n = static_cast<int>(numbers.size());
    cardMaterial->SetTexture("_FirstTex", numbers[static_cast<std::size_t>(first % n)]);
    cardMaterial->SetTexture("_SecondTex", numbers[static_cast<std::size_t>(second % n)]);
    cardMaterial->SetFloat("_Blend", blend);
}

float CardDailyScript::FlipLength(float progress) const {
    return frameRateCurve.Empty() ? kBlendStepPerFrame : frameRateCurve.Evaluate(progress);
}

loom::Routine CardDailyScript::CardAnimRoutine(int toNum, float delay) {
    if (delay > 0) co_await loom::WaitSeconds{delay};
    const int n = static_cast<int>(numbers.size());
    flips_ = 0;
    if (n > 0) {
        const int counts = toNum * 5 + n * 2 + 5;
        int i = 0;
        while (i < counts) {
            // At the last picture the index moves on by five before the pair is set: with 10
            // pictures, 9 becomes 14, and the blend goes from picture 4 to 5.
            if (i % n >= n - 1) i += 5;
            SetPictures(i % n, (i + 1) % n, 0);
            const float f = FlipLength(static_cast<float>(i) / static_cast<float>(counts));
            float t = 0;
            // The body runs at least once, so even a zero length takes one frame and ends fully
            // blended. A length of 0.05 takes four frames, as 4 * 0.0162 is the first sum to reach
            // it.
            do {
                t += kBlendStepPerFrame;
                const float blend = f > 0 ? std::min(t / f, 1.0f) : 1.0f;
                cardMaterial->SetFloat("_Blend", blend);
                if (blend >= 1) shown_ = (i + 1) % n;
                co_await loom::NextFrame{};
            } while (t < f);
            shown_ = (i + 1) % n;
            ++flips_;
            ++i;
        }
    }
    // Cleared before the event, so a handler that starts a new roll does not have its reference
    // overwritten here.
    roll_ = {};
    onAnimationEnd.Raise();
}
