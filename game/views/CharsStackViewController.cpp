/*
 * Draws the selected letters as one text on a plate sized to fit them. UpdateWithBones joins the
 * bones' characters and hands the string to SetText, which stores it and, on an active object, has
 * Refresh measure the plate again. Hide and ShowAndUpdateVisibility switch the text's object off
 * and on and keep hided_ in step.
 */
#include "game/views/CharsStackViewController.h"

#include "engine/render/Renderers.h"
#include "engine/render/TextRasterizer.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/WordText.h"
#include "game/views/BoneController.h"
#include "game/views/ViewColors.h"

void CharsStackViewController::Awake() {
    loom::SceneObject* textObject = loom::SceneObject::Create("Text", &Owner());
    plate_ = textObject->AddComponent<loom::ShapeRenderer>();
    plate_->SetKind(loom::ShapeKind::RoundedRectangle);
    plate_->SetCornerRadius(0.45f);
    plate_->SetSortingLayer(20);
    textObject_ = textObject->AddComponent<loom::TextMesh>();
    textObject_->SetFontSize(kLetterSize);
    textObject_->SetBold(true);
    textObject_->SetSortingLayer(21);
    textObject->SetActive(false);
    UpdateColor();
}

void CharsStackViewController::UpdateColor() {
    if (!textObject_) return;
    const bool light = ViewColors::IsLightScheme();
    textObject_->SetColor(light ? ViewColors::LightColor() : ViewColors::DarkColor());
    plate_->SetColor(light ? ViewColors::DarkColor() : ViewColors::LightColor());
}

void CharsStackViewController::Refresh() {
    if (!textObject_) return;
    textObject_->SetText(text_);
    // The plate hugs the letters (measured in the product font, wide letters such as Ж included),
    // plus margins.
    loom::TextStyle style;
    style.pixelSize = 64;
    style.bold = true;
    // Measured at 64 pixels and scaled to world units: 128 pixels give 128 / 64 * 0.9 = 1.8, and
    // the plate becomes 2.6 wide. The style must stay bold like the text, or plate and letters no
    // longer match.
    const float width = text_.empty() ? 0.0f : loom::TextRasterizer::Measure(text_, style).x / 64.0f * kLetterSize;
    plate_->SetSize({width + 0.8f, kPlateHeight});
    plate_->SetAlpha(text_.empty() ? 0.0f : 1.0f);
}

float CharsStackViewController::PlateTop() const {
    // Taking the position as the centre, the top lies 1.125 / 2 = 0.5625 above it at scale 1.
    // Before Awake the component's own transform stands in.
    const loom::Transform& at = plate_ ? plate_->GetTransform() : GetTransform();
    return at.Position().y + kPlateHeight / 2 * at.LossyScale().y;
}

void CharsStackViewController::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (Owner().ActiveInHierarchy()) Refresh();
}

void CharsStackViewController::UpdateWithBones(const std::vector<BoneController*>& bones) {
    if (hided_ && !bones.empty()) ShowAndUpdateVisibility();
    std::string text;
    for (const BoneController* bone : bones)
        if (bone) WordText::AppendUtf8(text, bone->Character());
    // An empty list leaves the last letters standing; Hide is what clears them.
    if (!text.empty()) SetText(text);
}

void CharsStackViewController::Hide() {
    SetText("");
    if (textObject_) textObject_->Owner().SetActive(false);
    hided_ = true;
}

void CharsStackViewController::ShowAndUpdateVisibility() {
    if (textObject_) {
        UpdateColor();
        textObject_->Owner().SetActive(true);
    }
    hided_ = false;
}
