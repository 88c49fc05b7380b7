/*
 * Builds four short scale and alpha clips from hard-coded keyframes and registers them on a
 * player. In every builder the closing event sits at the clip's own length (0.5, 0.4, 0.2 and 1.0
 * seconds), so a change of length has to move the event and the last keys with it.
 */
#include "engine/anim/StandardClips.h"

#include "engine/anim/ClipPlayer.h"

namespace loom::StandardClips {

AnimationClipPtr OpenButton() {
    auto c = AnimationClip::Create("open_button", 0.5f);
    c->Key("scale", 0, 0, Ease::OutQuad).Key("scale", 0.3f, 1.08f, Ease::InOutSine).Key("scale", 0.5f, 1);
    c->Key("alpha", 0, 0, Ease::OutQuad).Key("alpha", 0.2f, 1);
    c->Event(0.5f, "open_button_end");
    return c;
}

AnimationClipPtr CloseButton() {
    auto c = AnimationClip::Create("close_button", 0.4f);
    c->Key("scale", 0, 1, Ease::OutQuad).Key("scale", 0.12f, 1.06f, Ease::InBack).Key("scale", 0.4f, 0);
    // Alpha holds at 1 until 0.25 s, so the swell is seen at full opacity and the fade takes the
    // last 0.15 s.
    c->Key("alpha", 0, 1).Key("alpha", 0.25f, 1, Ease::InQuad).Key("alpha", 0.4f, 0);
    c->Event(0.4f, "close_button_end");
    return c;
}

AnimationClipPtr Appear() {
    auto c = AnimationClip::Create("appear", 0.2f);
    c->Key("scale", 0, 0.9f, Ease::OutBack).Key("scale", 0.2f, 1);
    c->Event(0.2f, "appear_end");
    return c;
}

AnimationClipPtr Pulse() {
    auto c = AnimationClip::Create("pulse", 1.0f);
    c->Key("scale", 0, 1, Ease::OutQuad).Key("scale", 0.05f, 0.95f, Ease::OutQuad).Key("scale", 0.2f, 1.1f, Ease::InOutSine);
    c->Key("scale", 0.35f, 1, Ease::OutQuad).Key("scale", 0.4f, 0.95f, Ease::OutQuad).Key("scale", 0.55f, 1.1f, Ease::InOutSine);
    // Scale ends on the 1 it started from, so looped passes join without a jump.
    c->Key("scale", 0.7f, 1);
    c->Event(1.0f, "pulse_end");
    return c;
}

void AddAll(ClipPlayer& player) {
    player.AddClip(OpenButton());
    player.AddClip(CloseButton());
    player.AddClip(Appear());
    player.AddClip(Pulse());
}

}  // namespace loom::StandardClips
