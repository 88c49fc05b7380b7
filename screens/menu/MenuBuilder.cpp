/*
 * Puts the menu together in code: Build makes an inactive root, hangs the cover, panel, entries
 * and letter wheel on it, then adds the animation parts and last the controller that ties them
 * together. Shapes and texts that follow the colour scheme are handed to one
 * PopupColorSchemeChanger as they are made, while the panel's own background is left to
 * MenuController::UpdateColor. Two players share the motion: the root's animator slides the panel
 * and fades the cover, and its clip events tell the controller when to start the background's
 * stripe clips and when the menu may be switched off.
 */
#include "screens/menu/MenuBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/content/WordText.h"
#include "game/services/Localization.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"
#include "screens/bonus/PopupColorSchemeChanger.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/menu/MenuController.h"

namespace MenuBuilder {
namespace {

using loom::Color;
using loom::Image;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;

// An empty translation counts as missing, so an entry shows its English fallback instead of a
// blank caption.
std::string Tr(const char* term, const char* fallback) {
    std::string text = Localization::GetTranslation(term);
    return text.empty() ? std::string(fallback) : text;
}

// Labels don't take raycasts, so a press on a caption or glyph reaches the shape underneath that
// carries the button.
Text* Label(SceneObject* parent, const std::string& text, float size, loom::Vec2 box, Color color,
            loom::TextAnchor anchor = loom::TextAnchor::MiddleCenter, bool bold = true) {
    Text* t = loom::Widgets::CreateText(parent, "Label", text, size, box, color, anchor, bold);
    t->SetRaycastTarget(false);
    return t;
}

// One entry: a wide pill with a round icon and its caption.
UIButton* Entry(SceneObject* parent, const std::string& name, const std::string& caption, const std::string& glyph,
                float y, PopupColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    // The corner radius of 65 is half the height of 130, which makes the ends full half circles.
    Image* row = loom::Widgets::CreateShape(parent, name, {620, 130}, palette.darkColor.WithAlpha(0.07f),
                                           ShapeKind::RoundedRectangle, 65);
    // The alpha here has to match the one the row was created with, or the row would change
    // strength when the scheme is applied.
    colors->AddSoft(row, 0.07f);
    loom::RectTransform* rt = row->Rect();
    // Anchored to the top centre of the panel, so y is negative and counts downwards from the top
    // edge.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition({0, y});
    Image* icon = loom::Widgets::CreateShape(&row->Owner(), "Icon", {96, 96}, palette.darkColor, ShapeKind::Ellipse);
    icon->Rect()->SetAnchoredPosition({-245, 0});
    icon->SetRaycastTarget(false);
    colors->_imagesToBeBlack.push_back(icon);
    Text* g = Label(&icon->Owner(), glyph, 52, {96, 96}, palette.lightColor);
    colors->_textsToBeWhite.push_back(g);
    Text* text = Label(&row->Owner(), caption, loom::Theme::kTextBody, {440, 110}, palette.darkColor,
                       loom::TextAnchor::MiddleLeft);
    text->Rect()->SetAnchoredPosition({70, 0});
    text->SetAutoSize(true, 26);
    colors->_textsToBeBlack.push_back(text);
    auto* button = row->Owner().AddComponent<UIButton>();
    button->SetTintTransition(false);
    button->objectsToScale.push_back(rt);
    return button;
}

// The clips reach the panel and the cover through the two bound channels, so the key names below
// must match the names given to Bind. The lambdas hold handles, which turn a late animation step
// into a no-op once the target is gone.
void AddAnimator(SceneObject* root, loom::RectTransform* panel, Image* cover) {
    auto* animator = root->AddComponent<loom::Animator>();
    loom::ClipPlayer& player = animator->Player();
    player.Bind("slide", [h = loom::Handle<loom::RectTransform>(panel)](float x) {
        if (h) h->SetAnchoredPosition({x, 0});
    });
    player.Bind("coverAlpha", [h = loom::Handle<Image>(cover)](float a) {
        if (h) h->SetAlpha(a);
    });
    auto show = loom::AnimationClip::Create("menu_show", 0.4f);
    // The panel travels from -780 to 0 in 0.4 s, while the cover is at its full 0.5 alpha after
    // 0.3 s.
    show->Key("slide", 0, -kPanelWidth, loom::Ease::OutBack).Key("slide", 0.4f, 0);
    show->Key("coverAlpha", 0, 0, loom::Ease::OutQuad).Key("coverAlpha", 0.3f, 0.5f);
    show->Event(0, "MenuAnim:open");
    auto hide = loom::AnimationClip::Create("menu_hide", 0.3f);
    hide->Key("slide", 0, 0, loom::Ease::InBack).Key("slide", 0.3f, -kPanelWidth);
    hide->Key("coverAlpha", 0, 0.5f, loom::Ease::InQuad).Key("coverAlpha", 0.3f, 0);
    hide->Event(0, "MenuAnim:close");
    // Raised at 0.3 s, when the panel has reached -780 again. The controller deactivates the menu
    // on this event, so an earlier time would cut the slide short.
    hide->Event(0.3f, MenuController::kHideEndedEvent);
    player.AddClip(show);
    player.AddClip(hide);
    animator->AddState("Show", "menu_show");
    animator->AddState("Hide", "menu_hide");
    // There is no transition from Hide back to Show; MenuController::OnEnable plays Show by name
    // when the menu is opened again.
    animator->AddTransition({"Show", "Hide", {{loom::Animator::Condition::Kind::Trigger, MenuController::kHideTrigger}}});
    animator->SetDefaultState("Show");
}

// The background's own motion: a little stretch as the panel lands, a squeeze as it leaves.
void AddSkeleton(Image* background) {
    // The clip names "open" and "close" are what remains of the "MenuAnim:" events once the
    // controller has cut off the prefix, so the two must be renamed together.
    auto* skeleton = background->Owner().AddComponent<loom::ClipPlayer>();
    auto open = loom::AnimationClip::Create("open", 0.6f);
    // Ends at 2.2, the same x scale that MenuController::OnEnable gives the stripe. On a width of
    // 12 that goes from 4.8 to 26.4 units.
    open->Key("Stripe:scaleX", 0, 0.4f, loom::Ease::OutElastic).Key("Stripe:scaleX", 0.6f, 2.2f);
    auto close = loom::AnimationClip::Create("close", 0.3f);
    close->Key("Stripe:scaleX", 0, 2.2f, loom::Ease::InQuad).Key("Stripe:scaleX", 0.3f, 0.4f);
    skeleton->AddClip(open);
    skeleton->AddClip(close);
}

}  // namespace

MenuController* Build(SceneObject* parent, loom::Canvas* mainCanvas) {
    const auto palette = ColorManager::Palette();
    SceneObject* root = loom::Widgets::CreateElement(parent, "SideMenu", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Switched off before any component is added, so the controller isn't enabled until its
    // handles are set at the end of Build.
    root->SetActive(false);
    auto* colors = root->AddComponent<PopupColorSchemeChanger>();

    // Created before the panel so that it lies behind it. Unlike the decorations, it keeps its
    // raycast setting.
    Image* cover = loom::Widgets::CreateShape(root, "Cover", {1080, 1920}, Color(0, 0, 0, 0.5f), ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();

    Image* background = loom::Widgets::CreateShape(root, "Background", {kPanelWidth, 1920}, palette.lightColor,
                                                  ShapeKind::Rectangle, 0);
    loom::RectTransform* panel = background->Rect();
    // Anchored along the whole left edge with the pivot on that edge: a height delta of 0 takes
    // the parent's height, x = -780 hides the panel exactly and x = 0 sets it flush with the
    // screen.
    panel->SetAnchors({0, 0}, {0, 1});
    panel->SetPivot({0, 0.5f});
    panel->SetSizeDelta({kPanelWidth, 0});
    panel->SetAnchoredPosition({-kPanelWidth, 0});
    SceneObject* p = &background->Owner();

    // The stripe along the panel's edge, stretched over the screen's height when the menu opens.
    Image* stripe = loom::Widgets::CreateShape(p, "Stripe", {12, 1000}, loom::Theme::Light().accent,
                                              ShapeKind::RoundedRectangle, 6);
    // Centred on the panel's right edge. The height of 1000 is a base that the controller scales
    // by screen height / 1000, so changing it here means changing it there.
    stripe->Rect()->SetAnchors({1, 0.5f}, {1, 0.5f});
    stripe->Rect()->SetAnchoredPosition({0, 0});
    stripe->SetRaycastTarget(false);
    AddSkeleton(background);

    // Back button and the game's name.
    Image* back = loom::Widgets::CreateShape(p, "Back", {116, 116}, palette.darkColor, ShapeKind::Ellipse);
    back->Rect()->SetAnchors({0, 1}, {0, 1});
    back->Rect()->SetAnchoredPosition({110, -130});
    colors->_imagesToBeBlack.push_back(back);
    Text* arrow = Label(&back->Owner(), "\xE2\x80\xB9", 92, {116, 116}, palette.lightColor);
    arrow->Rect()->SetAnchoredPosition({-3, 6});
    colors->_textsToBeWhite.push_back(arrow);
    auto* backButton = back->Owner().AddComponent<UIButton>();
    backButton->SetTintTransition(false);
    backButton->objectsToScale.push_back(back->Rect());

    Text* logo = Label(p, "Tavolin", loom::Theme::kTextDisplay, {600, 140}, palette.darkColor);
    logo->Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});
    logo->Rect()->SetAnchoredPosition({0, -330});
    colors->_textsToBeBlack.push_back(logo);
    Image* underline = loom::Widgets::CreateShape(p, "Underline", {220, 10}, loom::Theme::Light().accent,
                                                 ShapeKind::RoundedRectangle, 5);
    underline->Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});
    underline->Rect()->SetAnchoredPosition({0, -420});

    // The entries are 160 apart and 130 high, which leaves 30 between them.
    UIButton* howTos = Entry(p, "HowTos", Tr("UI/HowToPlay", "How to play"), "?", -560, colors);
    UIButton* settings = Entry(p, "Settings", Tr("UI/Settings", "Settings"), "\xE2\x9A\x99", -720, colors);
    UIButton* contact = Entry(p, "ContactUs", Tr("UI/Contact us", "Contact us"), "@", -880, colors);

    // A small letter wheel at the foot of the panel, the game's own emblem.
    SceneObject* wheel = loom::Widgets::CreateElement(p, "Wheel", {300, 300});
    wheel->TransformAs<loom::RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
    wheel->TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, 300});
    Image* ring = loom::Widgets::CreateShape(wheel, "Ring", {300, 300}, palette.darkColor.WithAlpha(0.07f),
                                            ShapeKind::Ellipse);
    ring->SetRaycastTarget(false);
    colors->AddSoft(ring, 0.07f);
    // The word for words in the player's language, a letter a bone; the bones shrink to keep apart.
    const std::u32string letters = WordText::Decode(Localization::GetTranslation("UI/HomeRingWord"));
    // At least 1, because the count is a divisor in the next line even when there are no letters.
    const float count = static_cast<float>(std::max<std::size_t>(letters.size(), 1));
    // The bones sit on a circle of radius 100, about 628 around, and share 85% of it. Six letters
    // would get 89 each and are capped at 84; ten get about 53.
    const float boneSize = std::min(84.0f, 0.85f * 6.2831853f * 100 / count);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // Starts a quarter turn up, so the first letter is at the top, and the growing angle
        // places the others counterclockwise.
        const float a = 1.5708f + static_cast<float>(i) * 6.2831853f / count;
        Image* bone = loom::Widgets::CreateShape(wheel, "Bone", {boneSize, boneSize}, palette.darkColor, ShapeKind::Ellipse);
        bone->Rect()->SetAnchoredPosition({100 * std::cos(a), 100 * std::sin(a)});
        bone->SetRaycastTarget(false);
        colors->_imagesToBeBlack.push_back(bone);
        std::string text;
        WordText::AppendUtf8(text, letters[i]);
        // The font shrinks with the bone: 46 at full size, about 29 on a bone of 53.
        Text* letter = Label(&bone->Owner(), text, 46 * boneSize / 84, {boneSize, boneSize}, palette.lightColor);
        colors->_textsToBeWhite.push_back(letter);
    }

    // Must come before the controller is wired, since menu->animator is looked up on the root
    // below.
    AddAnimator(root, panel, cover);
    auto* menu = root->AddComponent<MenuController>();
    menu->_menuSkeleton = background->GetComponent<loom::ClipPlayer>();
    menu->_menuBackground = background;
    menu->bounceSprite = &stripe->GetTransform();
    menu->mainCanvas = mainCanvas ? mainCanvas : background->GetCanvas();
    menu->animator = root->GetComponent<loom::Animator>();
    menu->helpPopupTemplate = HelpPopupBuilder::kTemplateName;
    HelpPopupBuilder::RegisterTemplate();

    // The buttons capture a handle, so a click after the controller is destroyed does nothing.
    loom::Handle<MenuController> h(menu);
    backButton->OnClick().Add([h] { if (h) h->BackButtonPressed(); });
    howTos->OnClick().Add([h] { if (h) h->HowTosButtonPressed(); });
    settings->OnClick().Add([h] { if (h) h->SettingsButtonPressed(); });
    contact->OnClick().Add([h] { if (h) h->ContactUsButtonPressed(); });
    return menu;
}

}  // namespace MenuBuilder
