/*
 * Paints the logo's frames in code and plays them as a short animation. Create fills the component
 * while its object is inactive; Start then shows frame 0 with the mask offset at 0 and waits for
 * the session's preload, after which Appear resets both and starts Draw. Draw tweens the mask on
 * the material while ShowFrame swaps sprites on the ink image, so the two effects overlap in time.
 */
#include "game/views/small/LogoScript.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/state/GameSession.h"
#include "game/views/kit/PopupColors.h"
#include "game/views/kit/PopupKit.h"

namespace {

// Distance from p to the nearest point of the line from a to b. Clamping t keeps that point
// between the ends: p = (22, 260) against (22, 120)-(22, 250) gives t = 1 and a distance of 10.
float Segment(loom::Vec2 p, loom::Vec2 a, loom::Vec2 b) {
    const loom::Vec2 ab = b - a, ap = p - a;
    // The small floor avoids a division by zero when a and b are the same point.
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / std::max(ab.x * ab.x + ab.y * ab.y, 1e-6f), 0.0f, 1.0f);
    const loom::Vec2 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

std::vector<loom::SpritePtr> LogoScript::DrawingFrames(int count, int size) {
    // Shapes are laid out on a 300-unit picture. Pixels are divided by s on the way in and
    // distances multiplied by it on the way out, so edges keep their sharpness at other sizes.
    const float s = static_cast<float>(size) / 300.0f;
    const loom::Color ink = loom::Theme::DarkColor();
    const loom::Color steam = loom::Color::FromHex(0xE0A526);
    std::vector<loom::SpritePtr> frames;
    for (int f = 0; f < count; ++f) {
        // How much of the steam is drawn in this frame.
        const float drawn = count > 1 ? static_cast<float>(f) / static_cast<float>(count - 1) : 1.0f;
        auto shade = [&](float x, float y) {
            const loom::Vec2 p{x / s, y / s};
            // Plate: a ring with an inner rim, lower half of the picture.
            const float dx = p.x - 150, dy = (p.y - 200) * 2.4f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Distances are negative inside the ink: the ring covers r from 103 to 117, and taking
            // the smallest distance joins the shapes. The 2.4 stretch of y flattens the circle to
            // about 46 units of half-height.
            float d = std::fabs(r - 110) - 7;
            d = std::min(d, std::fabs(r - 78) - 3);
            // Fork (left) and knife (right).
            d = std::min(d, Segment(p, {22, 120}, {22, 250}) - 5);
            for (int prong = -1; prong <= 1; ++prong)
                d = std::min(d, Segment(p, {22.0f + 9.0f * static_cast<float>(prong), 100}, {22.0f + 9.0f * static_cast<float>(prong), 140}) - 2.5f);
            d = std::min(d, Segment(p, {278, 96}, {278, 250}) - 5);
            d = std::min(d, Segment(p, {283, 100}, {283, 160}) - 4);
            loom::Color out = loom::Color(ink.r, ink.g, ink.b, PopupKit::Coverage(d * s));
            // Steam: three waves rising from the plate, drawn bottom up as the frames go on.
            for (int k = 0; k < 3; ++k) {
                const float x0 = 110.0f + 40.0f * static_cast<float>(k);
                // The steam's upper end moves from 170 in the first frame to 50 in the last; frame
                // 3 of 10 has drawn = 1/3 and reaches 130.
                const float top = 170.0f - 120.0f * drawn;
                if (p.y < top || p.y > 172) continue;
                const float wave = x0 + 10.0f * std::sin((p.y - 170.0f) / 16.0f + static_cast<float>(k));
                const float sd = std::fabs(p.x - wave) - 4.5f;
                // The second factor fades the steam in over the 6 units below its upper end, so
                // the growing tip has no hard edge.
                const float cover = PopupKit::Coverage(sd * s) * loom::Clamp01((p.y - top) / 6.0f);
                // The stronger coverage wins and nothing is blended, so ink stays in front where
                // it is solid.
                if (cover > out.a) out = loom::Color(steam.r, steam.g, steam.b, cover);
            }
            return out;
        };
        frames.push_back(loom::Sprite::Create("LogoFrame" + std::to_string(f), PopupKit::Paint(size, size, shade)));
    }
    return frames;
}

LogoScript* LogoScript::Create(loom::SceneObject* parent) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "Logo", {600, 460});
    // Kept inactive until the ink, sprites and material are set, since Start uses them.
    root->SetActive(false);
    loom::Image* image = loom::Widgets::CreateShape(root, "Ink", {300, 300}, loom::Color::White());
    image->Rect()->SetAnchoredPosition({0, 70});
    image->SetRaycastTarget(false);
    loom::Text* name = loom::Widgets::CreateText(root, "Name", "TAVOLIN", loom::Theme::kTextDisplay, {600, 130},
                                                 PopupColors::Shown().foreground, loom::TextAnchor::MiddleCenter, true);
    name->Rect()->SetAnchoredPosition({0, -150});
    name->SetRaycastTarget(false);
    root->AddComponent<PopupColors>()->foregrounds = {name};
    auto* logo = root->AddComponent<LogoScript>();
    logo->ink = image;
    logo->sprites = DrawingFrames();
    logo->logoMat = loom::Material::Create("Logo");
    image->SetMaterial(logo->logoMat);
    root->SetActive(true);
    return logo;
}

void LogoScript::Start() {
    if (logoMat) logoMat->SetFloat(kMaskOffset, 0);
    ShowFrame(0, false);
    StartRoutine(WaitForStartUp());
}

loom::Routine LogoScript::WaitForStartUp() {
    // Without a session there is nothing to wait for, so the logo appears at once.
    co_await loom::WaitUntil{[] {
        const GameSession* session = GameSession::Current();
        return !session || session->startPreloadCompleted;
    }};
    Appear();
}

void LogoScript::Appear() {
    if (logoMat) logoMat->SetFloat(kMaskOffset, 0);
    ShowFrame(0, false);
    StartRoutine(Draw(logoDelay));
}

// The delay counts from the start of the wipe, not from its end. With the defaults the ten frames
// play from 1 s to about 1.2 s while the wipe runs on to 3 s.
loom::Routine LogoScript::Draw(float delay) {
    waitRate = frameRate;
    if (logoMat) {
        loom::Tweens::KillTweensOf(logoMat.get());
        loom::Tw::MaterialFloat(logoMat, kMaskOffset, 1, logoAppearTime);
    }
    co_await loom::WaitSeconds{delay};
    if (sprites.size() < 2) co_return;
    // Frame 1 sets the image to its native size and the later frames keep it. The loop starts at 1
    // again, so this frame is held for two waits.
    ShowFrame(1, true);
    co_await loom::WaitSeconds{waitRate};
    for (std::size_t i = 1; i < sprites.size(); ++i) {
        ShowFrame(i, false);
        co_await loom::WaitSeconds{waitRate};
    }
}

void LogoScript::ShowFrame(std::size_t index, bool nativeSize) {
    loom::Image* image = ink.Get();
    if (!image || index >= sprites.size()) return;
    image->SetSprite(sprites[index]);
    if (nativeSize) image->SetNativeSize();
}

int LogoScript::ShownFrame() const {
    const loom::Image* image = ink.Get();
    if (!image) return -1;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i] == image->GetSprite()) return static_cast<int>(i);
    return -1;
}
