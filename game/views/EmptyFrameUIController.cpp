/*
 * Draws one cell from stacked shapes and texts and runs its letter, hint and selection states.
 * Awake builds the parts; colours go into material_ first and reach the shapes through
 * ApplyFrameMaterial. SetRegularChar decides which letter shows: a value brings the regular
 * letter, an empty one the hint if hintEnabled is set. UpdateForChecking makes the cell pressable,
 * after which CheckForHint toggles its selection and tells the popup.
 */
#include "game/views/EmptyFrameUIController.h"

#include <initializer_list>
#include <stdexcept>

#include "engine/render/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "game/services/TextCase.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/ViewColors.h"

namespace {
constexpr const char* kBorderColor = "_BorderColor";
constexpr const char* kFillColor = "_FillColor";
constexpr const char* kFillFade = "_FillFade";

}  // namespace

void EmptyFrameUIController::Awake() {
    // The names refer to the scheme, not the shade: lightColor is the ink used in the light
    // scheme, so it takes the dark colour, and darkColor takes the light one.
    lightColor = ViewColors::DarkColor();
    darkColor = ViewColors::LightColor();
    loom::SceneObject& owner = Owner();
    material_ = loom::Material::Create("Frame");
    material_->SetColor(kBorderColor, lightColor);
    material_->SetColor(kFillColor, lightColor);
    material_->SetFloat(kFillFade, 0.2f);

    // The fill and the border are two shapes that take their colours from the material's values.
    frame_ = owner.AddComponent<loom::ShapeRenderer>();
    frame_->SetKind(loom::ShapeKind::RoundedRectangle);
    frame_->SetSize({kCellSize * 0.92f, kCellSize * 0.92f});
    frame_->SetCornerRadius(kCellSize * 0.16f);
    frame_->SetSortingLayer(1);
    loom::SceneObject* border = loom::SceneObject::Create("Border", &owner);
    border_ = border->AddComponent<loom::ShapeRenderer>();
    border_->SetKind(loom::ShapeKind::RoundedRectangle);
    border_->SetSize({kCellSize * 0.92f, kCellSize * 0.92f});
    border_->SetCornerRadius(kCellSize * 0.16f);
    border_->SetBorder(kCellSize * 0.045f);
    border_->SetSortingLayer(2);
    ApplyFrameMaterial();

    loom::SceneObject* coin = loom::SceneObject::Create("Coin", &owner);
    coin_ = coin->AddComponent<loom::ShapeRenderer>();
    coin_->SetKind(loom::ShapeKind::Ellipse);
    coin_->SetSize({kCellSize * 0.42f, kCellSize * 0.42f});
    coin_->SetColor(ViewColors::CoinColor());
    coin_->SetSortingLayer(3);
    coin->SetActive(false);

    auto makeText = [&owner](const char* name, float size, int layer) {
        loom::SceneObject* object = loom::SceneObject::Create(name, &owner);
        auto* text = object->AddComponent<loom::TextMesh>();
        text->SetFontSize(size);
        text->SetBold(true);
        text->SetSortingLayer(layer);
        object->SetActive(false);
        return text;
    };
    hintText_ = makeText("HintChar", kLetterSize, 4);
    regularText_ = makeText("RegularChar", kLetterSize, 5);
    numberText_ = makeText("WordNumber", kCellSize * 0.19f, 6);
    numberText_->SetBold(false);
    numberText_->SetAlignment(loom::TextAnchor::UpperLeft);
    numberText_->Owner().GetTransform().SetLocalPosition({-kCellSize * 0.38f, kCellSize * 0.39f, 0});
    hintText_->Owner().GetTransform().SetLocalPosition({0.02f, -0.03f, 0});
    regularText_->Owner().GetTransform().SetLocalPosition({0.02f, -0.03f, 0});

    // The cell button: a hit area over the whole cell, enabled only while the picker is open.
    button_ = owner.AddComponent<loom::BoxCollider2D>();
    button_->SetSize({kCellSize, kCellSize});
    button_->SetEnabled(false);
}

int EmptyFrameUIController::FrameSortingLayer() const { return frame_ ? frame_->SortingLayer() : 0; }

void EmptyFrameUIController::SetLifted(bool lifted) {
    // Without this check a repeated call would add the shift twice, and the cell would not return
    // to its base layers.
    if (lifted == lifted_) return;
    lifted_ = lifted;
    const int delta = lifted ? kLiftLayers : -kLiftLayers;
    for (loom::Renderer2D* r : std::initializer_list<loom::Renderer2D*>{frame_, border_, coin_, hintText_, regularText_, numberText_})
        if (r) r->SetSortingLayer(r->SortingLayer() + delta);
}

void EmptyFrameUIController::SetVisible(bool visible) {
    visible_ = visible;
    if (frame_) frame_->SetEnabled(visible);
    if (border_) border_->SetEnabled(visible);
}

void EmptyFrameUIController::ApplyFrameMaterial() {
    if (!frame_ || !border_) return;
    loom::Color fill = material_->GetColor(kFillColor, lightColor);
    // The fade scales alpha: a colour with alpha 1 gives a fill at 0.2, or 0.7 when the cell is
    // selected. The shapes hold copies of these values, so a change to material_ shows only after
    // this method has run.
    fill.a *= material_->GetFloat(kFillFade, 0.2f);
    frame_->SetColor(fill);
    border_->SetColor(material_->GetColor(kBorderColor, lightColor));
}

loom::Color EmptyFrameUIController::LetterColor() const {
    return ViewColors::IsLightScheme() ? lightColor : darkColor;
}

void EmptyFrameUIController::ShowHintText() {
    if (!hintText_) return;
    hintText_->SetText(TextCase::ToUpper(hintChar, language));
    loom::Color c = ViewColors::GlasnColor();
    c.a = 0;
    hintText_->SetColor(c);
    hintText_->Owner().SetActive(true);
    loom::Tw::Fade(hintText_, 1.0f, 1.0f);
}

void EmptyFrameUIController::SetRegularChar(const std::string& value) {
    if (!regularText_) return;
    // An empty value brings up the hint once hintEnabled is set, and otherwise hides both texts.
    if (value.empty()) {
        if (hintEnabled) {
            ShowHintText();
            DisableCoin();
        } else {
            hintText_->Owner().SetActive(false);
            regularText_->Owner().SetActive(false);
        }
        return;
    }
    if (hintText_->Owner().ActiveSelf()) {
        // The handle lets the callback find the object gone if the cell is destroyed during the
        // 0.8 second fade.
        loom::Handle<loom::SceneObject> hint(&hintText_->Owner());
        loom::Tw::Fade(hintText_, 0.0f, 0.8f).OnComplete([hint] {
            if (loom::SceneObject* o = hint.Get()) o->SetActive(false);
        });
    }
    // Read before the assignment, since the entrance animation is for the first letter alone; a
    // later one just replaces text and colour.
    const bool wasEmpty = regular_.empty();
    regular_ = value;
    regularText_->Owner().SetActive(true);
    regularText_->SetText(value);
    DisableCoin();
    loom::Color c = LetterColor();
    if (wasEmpty) {
        c.a = 0;
        regularText_->SetColor(c);
        loom::Tw::Fade(regularText_, 1.0f, 0.3f).SetEase(loom::Ease::InQuart);
        BulbRegularChar(true);
    } else {
        regularText_->SetColor(c);
    }
}

void EmptyFrameUIController::OpenHint(float time) {
    loom::Handle<EmptyFrameUIController> self(this);
    // The delayed call belongs to the cell and also checks the handle when it fires, so a cell
    // destroyed meanwhile is not touched.
    loom::Tw::BelongTo(loom::Tweens::DelayedCall(time, [self] {
                           if (EmptyFrameUIController* cell = self.Get()) cell->OpenHintNow();
                       }),
                       this);
}

void EmptyFrameUIController::OpenHintNow() {
    // Set before SetRegularChar, which reads the flag to choose between the hint and an empty
    // cell.
    hintEnabled = true;
    if (opened) return;  // the word's own letter already stands there
    SetRegularChar("");
}

void EmptyFrameUIController::EnableCoin() {
    if (coin_) coin_->Owner().SetActive(true);
}
void EmptyFrameUIController::DisableCoin() {
    if (coin_) coin_->Owner().SetActive(false);
}
bool EmptyFrameUIController::CoinShown() const { return coin_ && coin_->Owner().ActiveSelf(); }

void EmptyFrameUIController::SetWordNumber(int wordNumber) {
    // A negative number marks a free slot. With both free, a call with 3 shows "3", a second with
    // 7 shows "3/7", and a third replaces the 7.
    if (wordNumber1_ < 0) wordNumber1_ = wordNumber;
    else wordNumber2_ = wordNumber;
    if (!numberText_) return;
    numberText_->SetText(WordNumberText());
    numberText_->SetColor(LetterColor());
    numberText_->Owner().SetActive(true);
}

std::string EmptyFrameUIController::WordNumberText() const {
    if (wordNumber1_ < 0) return {};
    std::string text = std::to_string(wordNumber1_);
    if (wordNumber2_ >= 0) {
        text.push_back('/');
        text.append(std::to_string(wordNumber2_));
    }
    return text;
}

void EmptyFrameUIController::BulbRegularChar(bool withPause) {
    if (!regularText_) return;
    loom::Transform& t = regularText_->Owner().GetTransform();
    // Stops a running scale tween, so that both variants start from the scale set below.
    loom::Tweens::KillTweensOf(&t);
    // The entrance shrinks from scale 4 to 1 in 0.8 seconds; the other variant swells to 1.3 and
    // back in 0.4 seconds altogether.
    if (withPause) {
        t.SetLocalScale({4, 4, 1});
        loom::Tw::Scale(&t, 1.0f, 0.8f).SetEase(loom::Ease::OutElastic, 1.0f, 1.0f);
    } else {
        t.SetLocalScale({1, 1, 1});
        auto& seq = loom::Tweens::NewSequence();
        seq.Append(loom::Tw::Scale(&t, 1.3f, 0.2f));
        seq.Append(loom::Tw::Scale(&t, 1.0f, 0.2f));
    }
}

void EmptyFrameUIController::ChangeCharColorToScheme(TvConstants::ColorSchemeSetting schemeSetting) {
    using Scheme = TvConstants::ColorSchemeSetting;
    loom::Color c;
    switch (schemeSetting) {
        case Scheme::Light: c = lightColor; break;
        case Scheme::Dark: c = darkColor; break;
        // Auto has no colour of its own, so a resolved scheme must be passed for anything to
        // change.
        case Scheme::Auto: return;
        default: throw std::out_of_range("schemeSetting");
    }
    material_->SetColor(kBorderColor, c);
    material_->SetColor(kFillColor, c);
    ApplyFrameMaterial();
    auto recolour = [&c](loom::TextMesh* text) {
        if (!text) return;
        loom::Color k = c;
        // Keeps the current alpha, so recolouring does not itself turn a half-faded letter opaque.
        // The hint text is left out and keeps the colour given in ShowHintText.
        k.a = text->GetColor().a;
        text->SetColor(k);
    };
    recolour(regularText_);
    recolour(numberText_);
}

void EmptyFrameUIController::SetCheckedForHint(bool checked) {
    checkedForHint_ = checked;
    loom::SceneObject* parent = Owner().Parent();
    if (checked) {
        // The border takes the shade opposite to the cell's ink: LightColor in the light scheme,
        // where the ink is DarkColor.
        material_->SetColor(kBorderColor, ViewColors::CurrentScheme() == TvConstants::ColorSchemeSetting::Dark
                                              ? ViewColors::DarkColor()
                                              : ViewColors::LightColor());
        material_->SetFloat(kFillFade, 0.7f);
        ApplyFrameMaterial();
        // Last sibling while selected, first once deselected; code walking the parent's children
        // by index will see the order change.
        if (parent) Owner().SetSiblingIndex(parent->ChildCount() - 1);
    } else {
        ChangeCharColorToScheme(ViewColors::CurrentScheme());
        material_->SetFloat(kFillFade, 0.2f);
        // Needed again because ChangeCharColorToScheme applied the colours with the earlier fade
        // still in the material, 0.7 for a selected cell.
        ApplyFrameMaterial();
        if (parent) Owner().SetSiblingIndex(0);
    }
}

void EmptyFrameUIController::UpdateForChecking(bool ready) {
    pressable_ = ready;
    if (button_) button_->SetEnabled(ready);
    // The cell starts unselected whether it becomes pressable or not; the popup is not notified
    // from here.
    SetCheckedForHint(false);
}

void EmptyFrameUIController::CheckForHint() {
    if (!pressable_) return;
    SuperHintPopupController* popup = superHintPopup.Get();
    // Deselecting needs no permission, while selecting asks the popup first. SelectionChanged
    // comes after the state change, so the popup can read the new selection; a refused press
    // reports nothing.
    if (checkedForHint_) {
        SetCheckedForHint(false);
    } else if (popup && popup->CanCheckForHint()) {
        SetCheckedForHint(true);
    } else {
        return;
    }
    if (popup) popup->SelectionChanged();
}
