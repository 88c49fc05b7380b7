/*
 * Builds interface objects in layers: CreateElement makes a placed rectangle, CreateShape and
 * CreateText add a graphic to one, and CreatePanel and CreateButton combine these with theme
 * values. Palette colours are read once, at creation, so a later Theme::SetDark does not by itself
 * recolour what was built here.
 */
#include "engine/ui/Widgets.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace loom::Widgets {

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
    SceneObject* o = SceneObject::Create<RectTransform>(name);
    Canvas* c = o->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    c->Refresh();
    return c;
}

// The new rectangle keeps its default anchors and pivot of 0.5, so the position is the offset of
// its centre from the centre of the parent's rectangle.
SceneObject* CreateElement(SceneObject* parent, const std::string& name, Vec2 size, Vec2 position) {
    SceneObject* o = SceneObject::Create<RectTransform>(name, parent);
    auto* rt = o->TransformAs<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

Image* CreateShape(SceneObject* parent, const std::string& name, Vec2 size, Color color, ShapeKind kind,
                   float cornerRadius, float border) {
    SceneObject* o = CreateElement(parent, name, size);
    Image* img = o->AddComponent<Image>();
    img->SetShape(kind, cornerRadius, border);
    img->SetColor(color);
    return img;
}

Image* CreatePanel(SceneObject* parent, const std::string& name, Vec2 size) {
    return CreateShape(parent, name, size, Theme::Current().surface, ShapeKind::RoundedRectangle, Theme::kCornerLarge);
}

Text* CreateText(SceneObject* parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
                 Color color, TextAnchor alignment, bool bold) {
    SceneObject* o = CreateElement(parent, name, size);
    Text* t = o->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetBold(bold);
    return t;
}

Button* CreateButton(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 size) {
    const Palette& p = Theme::Current();
    // A radius of half the height rounds the short sides fully: a button 120 high gets radius 60.
    Image* body = CreateShape(parent, name, size, p.accent, ShapeKind::RoundedRectangle, size.y / 2);
    Button* b = body->Owner().AddComponent<Button>();
    // ButtonLabel finds this child by its name, so the two strings must stay equal.
    Text* label = CreateText(&body->Owner(), "Label", caption, Theme::kTextBody, size, p.onAccent, TextAnchor::MiddleCenter, true);
    // Replaces the fixed size with anchors over the whole body, so the label follows later changes
    // of the button's size.
    label->Rect()->Stretch();
    // A long caption shrinks from kTextBody, 44, down to 20 at the least.
    label->SetAutoSize(true, 20);
    return b;
}

Text* ButtonLabel(Button* button) {
    if (!button) return nullptr;
    Transform* t = button->GetTransform().Find("Label");
    return t ? t->Owner().GetComponent<Text>() : nullptr;
}

}  // namespace loom::Widgets
