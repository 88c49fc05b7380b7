/*
 * Builds and runs one round letter piece: shadow, body, highlight and letter, each a child object.
 * Awake creates the parts, Start hides them, and PlayOneShot or FadeInWithTime brings them into
 * view; shown_ keeps Start from hiding a piece already revealed. Colours follow the current scheme
 * through a static event while the component is enabled, except for pieces marked isGlasn, which
 * keep their own fill. Update turns pointer input into calls to the game manager, which decides
 * about selection.
 */
#include "game/views/BoneController.h"

#include "engine/render/Renderers.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "game/content/WordText.h"
#include "game/play/MainGameManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ViewColors.h"

namespace {

constexpr const char* kFillColor = "_FillColor";
constexpr const char* kFade = "_Fade";

// Each bone gets a material of its own, so changing the fill or fade of one does not show on the
// others.
loom::MaterialPtr NewBoneMaterial() {
    auto material = loom::Material::Create("Bone");
    material->SetColor(kFillColor, ViewColors::DarkColor());
    material->SetFloat(kFade, 1);
    return material;
}

}  // namespace

void BoneController::Awake() {
    _glasnColor = ViewColors::GlasnColor();
    loom::SceneObject& owner = Owner();

    // The soft shadow under the body (the background shown while not selected).
    loom::SceneObject* bg = loom::SceneObject::Create("Bg", &owner);
    bg->GetTransform().SetLocalPosition({0.0f, -0.08f, 0});
    bg_ = bg->AddComponent<loom::ShapeRenderer>();
    bg_->SetKind(loom::ShapeKind::SoftDot);
    bg_->SetSize({kBodySize * 1.25f, kBodySize * 1.25f});
    bg_->SetColor(loom::Color(0, 0, 0, 0.22f));
    // Layers 10 to 13 stack the parts from back to front: shadow, body, highlight, letter.
    bg_->SetSortingLayer(10);

    body_ = loom::SceneObject::Create("Body", &owner);
    bodyShape_ = body_->AddComponent<loom::ShapeRenderer>();
    bodyShape_->SetKind(loom::ShapeKind::Ellipse);
    bodyShape_->SetSize({kBodySize, kBodySize});
    bodyShape_->SetSortingLayer(11);
    material_ = NewBoneMaterial();
    bodyShape_->SetMaterial(material_);

    // A faint highlight on the upper left of the body.
    loom::SceneObject* shine = loom::SceneObject::Create("Shine", &owner);
    shine->GetTransform().SetLocalPosition({-0.28f, 0.3f, 0});
    shine_ = shine->AddComponent<loom::ShapeRenderer>();
    shine_->SetKind(loom::ShapeKind::SoftDot);
    shine_->SetSize({kBodySize * 0.55f, kBodySize * 0.45f});
    shine_->SetColor(loom::Color(1, 1, 1, 0.16f));
    shine_->SetSortingLayer(12);

    loom::SceneObject* letter = loom::SceneObject::Create("Letter", &owner);
    letter->GetTransform().SetLocalPosition({0, 0.02f, 0});
    letter_ = letter->AddComponent<loom::TextMesh>();
    letter_->SetFontSize(kLetterSize);
    letter_->SetBold(true);
    letter_->SetColor(ViewColors::LightColor());
    letter_->SetSortingLayer(13);
    // SetCharacter may have been called before the letter object existed; it then only stored the
    // character, which is put on screen here.
    SetCharacter(character_);
}

void BoneController::Start() {
    // Invisible until the appear routine (or a fade-in) shows it.
    if (shown_) return;
    if (letter_) letter_->SetColor(loom::Color(1, 1, 1, 0));
    // This replaces the material from Awake, so the body must be given the new one, or later
    // colour and fade changes would not reach it.
    material_ = NewBoneMaterial();
    if (bodyShape_) bodyShape_->SetMaterial(material_);
    material_->SetFloat(kFade, 0);
    if (shine_) shine_->SetAlpha(0);
    if (bg_) bg_->SetAlpha(0);
}

void BoneController::OnEnable() {
    if (!subscribed_) {
        StatePersister::OnNeedToChangeColorScheme += {this, &BoneController::SchemeChanged};
        subscribed_ = true;
    }
    // Scheme changes are missed while disabled, so the colour is brought up to date on each
    // enable.
    UpdateColor();
}

void BoneController::OnDisable() {
    if (subscribed_) {
        StatePersister::OnNeedToChangeColorScheme -= {this, &BoneController::SchemeChanged};
        subscribed_ = false;
    }
}

void BoneController::OnDestroy() {
    // Calling this after a normal disable does nothing more, as subscribed_ is already false.
    OnDisable();
}

void BoneController::SchemeChanged() { UpdateColor(); }

void BoneController::SetCharacter(char32_t c) {
    character_ = c;
    if (!letter_) return;
    std::string text;
    WordText::AppendUtf8(text, c);
    letter_->SetText(text);
}

void BoneController::SetSelected(bool selected) {
    selected_ = selected;
    if (bg_) bg_->Owner().SetActive(!selected);
}

loom::Color BoneController::GetColor() const {
    // The fill is read from the material, so the answer is the colour set there at this moment;
    // the other branch serves calls made before Awake.
    if (material_) return material_->GetColor(kFillColor, ViewColors::DarkColor());
    return isGlasn ? _glasnColor : ViewColors::DarkColor();
}

loom::Color BoneController::LetterColor() const { return letter_ ? letter_->GetColor() : loom::Color(); }

void BoneController::UpdateColor() { ChangeColorTo(ViewColors::CurrentScheme()); }

void BoneController::ChangeColorTo(TvConstants::ColorSchemeSetting scheme) {
    // Vowels are left out here, letter colour included; PlayOneShot lowers isGlasn for a moment to
    // get past this check.
    if (isGlasn || !material_) return;
    using Scheme = TvConstants::ColorSchemeSetting;
    loom::Color fill, text;
    if (scheme == Scheme::Light) {
        fill = ViewColors::DarkColor();
        text = ViewColors::LightColor();
    } else if (scheme == Scheme::Dark) {
        fill = ViewColors::LightColor();
        text = ViewColors::DarkColor();
    } else {
        return;
    }
    material_->SetColor(kFillColor, fill);
    if (letter_) {
        // The letter's alpha is kept, so a scheme change does not reveal a letter that is still
        // hidden or cut short its fade.
        text.a = letter_->GetColor().a;
        letter_->SetColor(text);
    }
}

void BoneController::RotateBG(float degrees) {
    backgroundRotation_ = degrees;
    if (body_) body_->GetTransform().SetLocalRotationZ(degrees);
}

void BoneController::PlayOneShot(float delay) {
    loom::Handle<BoneController> self(this);
    loom::Tween& call = loom::Tweens::DelayedCall(delay, [self] {
        BoneController* bone = self.Get();
        if (!bone || !bone->material_) return;
        // Set only when the delay has run out: until then the bone counts as hidden, and Start may
        // still hide it.
        bone->shown_ = true;
        const bool vowel = bone->isGlasn;
        // UpdateColor leaves at once for a vowel, so the flag must be down during the call and
        // restored straight after.
        bone->isGlasn = false;  // the scheme colour first; a vowel then turns to its own colour
        bone->UpdateColor();
        bone->isGlasn = vowel;
        if (bone->letter_) bone->letter_->SetAlpha(0);
        // The fade jumps to full here because the body appears by growing, not by fading.
        bone->material_->SetFloat(kFade, 1);
        // The appear animation: the body pops up from small with a little overshoot.
        if (bone->body_) {
            loom::Transform& body = bone->body_->GetTransform();
            body.SetLocalScale({0.35f, 0.35f, 1});
            loom::Tw::Scale(&body, 1.0f, 0.45f).SetEase(loom::Ease::OutBack);
        }
        // The end values 0.16 and 0.22 repeat the alphas set in Awake; change them in all three
        // places, FadeInWithTime included, or the look will depend on how the bone appeared.
        if (bone->shine_) loom::Tw::Fade(bone->shine_, 0.16f, 0.45f);
        if (bone->bg_) loom::Tw::Fade(bone->bg_, 0.22f, 0.45f);
        // The letter starts 0.2 s in and is full at 1.0 s, just as a vowel's colour change ends;
        // the body has finished growing at 0.45 s.
        if (bone->letter_) loom::Tw::Fade(bone->letter_, 1.0f, 0.8f).SetDelay(0.2f);
        if (vowel) loom::Tw::MaterialColor(bone->material_, kFillColor, bone->_glasnColor, 1.0f);
    });
    loom::Tw::BelongTo(call, this);
}

void BoneController::FadeInWithTime(float seconds) {
    if (!material_) return;
    shown_ = true;
    // Unlike in PlayOneShot, a vowel has its own colour from the first frame and only the fade is
    // animated.
    if (isGlasn) material_->SetColor(kFillColor, _glasnColor);
    material_->SetFloat(kFade, 0);
    loom::Tw::MaterialFloat(material_, kFade, 1.0f, seconds).SetEase(loom::Ease::InQuart);
    if (letter_) {
        letter_->SetAlpha(0);
        loom::Tw::Fade(letter_, 1.0f, seconds).SetEase(loom::Ease::InQuart);
    }
    if (shine_) loom::Tw::Fade(shine_, 0.16f, seconds).SetEase(loom::Ease::InQuart);
    if (bg_) loom::Tw::Fade(bg_, 0.22f, seconds).SetEase(loom::Ease::InQuart);
}

bool BoneController::Contains(loom::Vec3 world) const {
    const loom::Vec3 centre = GetTransform().Position();
    const float dx = world.x - centre.x;
    const float dy = world.y - centre.y;
    // Comparing squares avoids a square root. With a radius of 5, a point 3 across and 4 up gives
    // 25 <= 25, so the edge counts as inside; z is ignored.
    return dx * dx + dy * dy <= hitRadius * hitRadius;
}

void BoneController::OnPointerDown() {
    if (MainGameManager* manager = mainGameManager.Get()) manager->BoneSelectionStarted(this, false);
}
void BoneController::OnPointerEnter() {
    if (MainGameManager* manager = mainGameManager.Get()) manager->BoneSelectionEnter(this, false);
}
// The fake variants take the same path as real input, with true telling the manager that no real
// pointer was involved.
void BoneController::OnFakePointerDown() {
    if (MainGameManager* manager = mainGameManager.Get()) manager->BoneSelectionStarted(this, true);
}
void BoneController::OnFakePointerEnter() {
    if (MainGameManager* manager = mainGameManager.Get()) manager->BoneSelectionEnter(this, true);
}

void BoneController::Update() {
    // The bone stays upright while the circle turns, and one frame more.
    if (isFlying || oneMoreTime_) {
        GetTransform().SetRotationZ(0);
        // If isFlying is true in frame 10 and false in frame 11, both frames set the rotation to
        // 0, and frame 12 leaves it alone.
        oneMoreTime_ = isFlying;
    }
    MainGameManager* manager = mainGameManager.Get();
    if (!manager) return;
    const bool held = loom::Input::PointerHeld();
    // PointerDown is accepted beside PointerHeld so that a press counts even in a frame where the
    // pointer is not reported as held.
    const bool inside = (held || loom::Input::PointerDown()) &&
                        Contains(manager->ScreenToWorld(loom::Input::PointerPosition()));
    if (inside && loom::Input::PointerDown()) OnPointerDown();
    else if (inside && held && !pointerInside_) OnPointerEnter();
    pointerInside_ = inside && held;
}
