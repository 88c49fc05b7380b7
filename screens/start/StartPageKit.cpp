/*
 * Supplies the shapes, texts and slide animation that the start pages build themselves from. The
 * functions create their objects under the parent they are given and return a pointer for further
 * wiring. Shapes and texts in the foreground colour are also entered in the colour changer's
 * lists, so a builder hands over the same changer that serves the scene.
 */
#include "screens/start/StartPageKit.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/TextCase.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"

namespace StartPageKit {
namespace {

// Offsets are from the content's resting place: from 140 the content moves left to 0 while it
// grows from 0.96 to full size, both within 0.35 s.
loom::AnimationClipPtr SlideIn(const std::string& name, float fromX) {
    auto clip = loom::AnimationClip::Create(name, 0.35f);
    clip->Key("x", 0, fromX, loom::Ease::OutCubic).Key("x", 0.35f, 0);
    clip->Key("scale", 0, 0.96f, loom::Ease::OutQuad).Key("scale", 0.35f, 1);
    return clip;
}

}  // namespace

std::string Upper(const std::string& text) {
    Toolbox* toolbox = Toolbox::Instance();
    // Without a toolbox or saved state there is no language to ask for, so English casing rules
    // apply.
    StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    return TextCase::ToUpper(text, sp ? sp->currentLanguage : TvConstants::Languages::en);
}

loom::Animator* AddAppearAnimator(loom::SceneObject* content) {
    auto* animator = content->AddComponent<loom::Animator>();
    animator->Player().AddClip(SlideIn("RightAppear", 140));
    animator->Player().AddClip(SlideIn("LeftAppear", -140));
    animator->AddState("Idle");
    animator->AddState("RightAppear", "RightAppear");
    animator->AddState("LeftAppear", "LeftAppear");
    // Idle has no clip, so the content stays at rest until a trigger comes.
    animator->SetDefaultState("Idle");
    using Condition = loom::Animator::Condition;
    // The star lets the trigger fire from whichever state the animator is in, so a page can slide
    // in again after an earlier slide. The trigger names must match those that
    // StartSceneButtonManager sets.
    animator->AddTransition({"*", "RightAppear", {Condition{Condition::Kind::Trigger, "RightAppear"}}});
    animator->AddTransition({"*", "LeftAppear", {Condition{Condition::Kind::Trigger, "LeftAppear"}}});
    return animator;
}

loom::Image* IconPart(loom::SceneObject* holder, const std::string& name, loom::Vec2 size, loom::Vec2 position,
                      loom::ShapeKind kind, float radius, loom::Color ink, StartSceneColorSchemeChanger* colors, float border) {
    loom::Image* image = ScreenWidgets::Shape(holder, name, size, position, ink, kind, radius, border);
    // A null changer is accepted here: the part then simply keeps the ink it was drawn with.
    if (colors) colors->_imagesToBeBlack.push_back(image);
    return image;
}

loom::SceneObject* Badge(loom::SceneObject* tab) {
    loom::Image* badge = loom::Widgets::CreateShape(tab, "Badge", {30, 30}, loom::Theme::Light().negative, loom::ShapeKind::Ellipse);
    badge->Rect()->SetAnchoredPosition({44, 74});
    // The dot lies over the tab, so it must let presses through to the tab's own image.
    badge->SetRaycastTarget(false);
    badge->Owner().SetActive(false);
    return &badge->Owner();
}

void PlaceholderCard(loom::SceneObject* content, const std::string& title, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    loom::Image* card = loom::Widgets::CreateShape(content, "Card", {860, 760}, palette.darkColor, loom::ShapeKind::RoundedRectangle, 56, 8);
    card->Rect()->SetAnchoredPosition({0, 160});
    card->SetRaycastTarget(false);
    // Card and title use the same dark colour and are both registered, so they change together
    // when the scheme does.
    colors->_imagesToBeBlack.push_back(card);
    loom::Text* text = loom::Widgets::CreateText(&card->Owner(), "Title", Upper(title), loom::Theme::kTextTitle, {760, 120},
                                                 palette.darkColor, loom::TextAnchor::MiddleCenter, true);
    text->Rect()->SetAnchoredPosition({0, 40});
    colors->_textsToBeBlack.push_back(text);
}

}  // namespace StartPageKit
