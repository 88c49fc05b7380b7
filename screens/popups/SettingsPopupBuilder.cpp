/*
 * Assembles the settings popup and its reset confirmation as trees of objects: a cover, a panel on
 * it, and the controls on the panel. The small helpers draw one control each and enter its images
 * and texts in the lists of the root's PopupColorSchemeChanger, so a control's colours are settled
 * where it is made. The two builders then add the controller to the root, fill its fields and
 * connect the clicks, in that order, because the controller refers to the controls. Build also
 * registers BuildResetPopup as a template, which is how the settings controller gets the
 * confirmation without a direct call.
 */
#include "screens/popups/SettingsPopupBuilder.h"

#include <string>
#include <vector>

#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/bonus/PopupColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/popups/PopUpHelper.h"
#include "screens/popups/ResetProgressPopupController.h"
#include "screens/popups/SettingsController.h"
#include "screens/popups/SettingsPictures.h"

namespace SettingsPopupBuilder {
namespace {

using loom::Color;
using loom::Image;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::Vec2;

// The discs stand 210 apart (-315, -105, 105, 315), so a diameter of 170 leaves gaps of 40. The
// outer edges reach 315 + 85 = 400, inside the row's half width of 420.
constexpr float kSwitchSize = 170;
// The icon's square has a diagonal of about 158, less than the disc's 170, so even its corners
// stay on the disc.
constexpr float kIconSize = 112;

using ScreenWidgets::Shape;

// Makes a centred text that shrinks or grows with its box. It takes no raycasts, because most
// labels lie on top of a button's body and would otherwise catch the press meant for it.
Text* Label(SceneObject* parent, const char* name, const std::string& text, float size, Vec2 box, Vec2 at, Color color) {
    Text* t = loom::Widgets::CreateText(parent, name, text, size, box, color, loom::TextAnchor::MiddleCenter, true);
    t->Rect()->SetAnchoredPosition(at);
    t->SetAutoSize(true, 24);
    t->SetRaycastTarget(false);
    return t;
}

// Turns a drawn shape into a button. The body must accept raycasts to be pressed, and it is also
// what scales, carrying its label or icon along as children. The tint transition is off, so the
// button does not alter the colour that the look has given the body.
UIButton* Pressable(Image* body) {
    body->SetRaycastTarget(true);
    auto* button = body->Owner().AddComponent<UIButton>();
    button->SetTintTransition(false);
    button->objectsToScale.push_back(body->Rect());
    return button;
}

// The dimmed cover and the panel that grows into place; the panel is the popup's content parent.
SceneObject* Frame(SceneObject* root, Vec2 panelSize, PopupColorSchemeChanger* colors) {
    // The cover takes raycasts so that presses beside the panel stop here instead of reaching the
    // screen behind. It is in none of the colour lists and stays the same translucent black in
    // either look.
    Image* cover = Shape(root, "Cover", {1080, 1920}, {0, 0}, Color(0, 0, 0, 0.55f), ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();
    cover->SetRaycastTarget(true);
    Image* panel = Shape(root, "Panel", panelSize, {0, 0}, ColorManager::Palette().lightColor, ShapeKind::RoundedRectangle,
                         loom::Theme::kCornerLarge);
    panel->SetRaycastTarget(true);
    panel->Owner().AddComponent<PopUpHelper>();
    // A colour is set twice throughout these helpers: once from the palette for the look shown
    // now, and once by list for later changes. The two must agree: lightColor goes with the
    // "white" lists, darkColor with the "black" ones.
    colors->_imagesToBeWhite.push_back(panel);
    return &panel->Owner();
}

// A round close button with a cross.
UIButton* CloseButton(SceneObject* panel, Vec2 at, PopupColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Image* close = Shape(panel, "Close", {100, 100}, at, palette.darkColor, ShapeKind::Ellipse);
    colors->_imagesToBeBlack.push_back(close);
    colors->_textsToBeWhite.push_back(Label(&close->Owner(), "Cross", "\xC3\x97", 70, {100, 100}, {0, 4}, palette.lightColor));
    return Pressable(close);
}

// A round switch: a soft disc with its icon in the foreground colour.
Image* Switch(SceneObject* row, const char* name, float x, PopupColorSchemeChanger* colors, UIButton** buttonOut) {
    // Gives back two things: the icon as the result, for the controller to put pictures in, and
    // the disc's button through `buttonOut`, for the click. The icon has no picture yet when this
    // returns.
    const auto palette = ColorManager::Palette();
    Image* disc = Shape(row, name, {kSwitchSize, kSwitchSize}, {x, 0}, palette.darkColor.WithAlpha(0.1f), ShapeKind::Ellipse);
    // The alpha is the same 0.1 the disc was created with; change both together, or the disc's
    // strength will shift when the look changes.
    colors->AddSoft(disc, 0.1f);
    *buttonOut = Pressable(disc);
    Image* icon = Shape(&disc->Owner(), "Icon", {kIconSize, kIconSize}, {0, 0}, palette.darkColor, ShapeKind::Rectangle, 0);
    colors->_imagesToBeBlack.push_back(icon);
    return icon;
}

// The glyph is a text on the disc in the opposite colour, so body and glyph have to go into
// opposite lists to stay readable when the look flips.
UIButton* Arrow(SceneObject* parent, const char* name, const char* glyph, float x, PopupColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Image* body = Shape(parent, name, {120, 120}, {x, 0}, palette.darkColor, ShapeKind::Ellipse);
    colors->_imagesToBeBlack.push_back(body);
    colors->_textsToBeWhite.push_back(Label(&body->Owner(), "Glyph", glyph, 90, {120, 120}, {0, 6}, palette.lightColor));
    return Pressable(body);
}

// A wide pill button with a caption.
UIButton* Pill(SceneObject* panel, const char* name, const std::string& caption, float y, Color color,
               PopupColorSchemeChanger* colors, bool followsLook) {
    // With `followsLook`, the caller passes darkColor and both body and caption are listed for
    // recolouring. Without it, the given colour and a white caption stay fixed in every look, as
    // for the reset button in its warning colour.
    const auto palette = ColorManager::Palette();
    // The corner radius of 60 is half the height of 120, which makes the ends half circles.
    Image* body = Shape(panel, name, {620, 120}, {0, y}, color, ShapeKind::RoundedRectangle, 60);
    Text* text = Label(&body->Owner(), "Caption", caption, loom::Theme::kTextBody, {580, 110}, {0, 0},
                       followsLook ? palette.lightColor : Color::White());
    if (followsLook) {
        colors->_imagesToBeBlack.push_back(body);
        colors->_textsToBeWhite.push_back(text);
    }
    return Pressable(body);
}

// Connects a button to a SettingsController method given as a member pointer. The click holds a
// handle rather than a pointer and resolves it at each press, so a press after the controller is
// gone does nothing.
template <class F>
void OnClick(UIButton* button, loom::Handle<SettingsController> h, F f) {
    button->OnClick().Add([h, f] {
        if (SettingsController* s = h.Get()) (s->*f)();
    });
}

}  // namespace

SettingsController* Build(SceneObject* parent) {
    // Done on every build, which is harmless because a second registration returns early.
    RegisterResetTemplate();
    const auto palette = ColorManager::Palette();
    SceneObject* root = loom::Widgets::CreateElement(parent, "SettingsPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Off while the tree is put together and still off on return. Since activation is what opens
    // the popup, the controller has its fields and clicks by the time it opens.
    root->SetActive(false);
    auto* colors = root->AddComponent<PopupColorSchemeChanger>();
    SceneObject* p = Frame(root, {940, 1340}, colors);

    // Pairs each translated text with the key of its term and goes to the controller as a whole. A
    // new caption that depends on the language needs an entry here as well as its first text.
    std::vector<SettingsController::TermText> captions;
    // An empty translation falls back to the English word, so the popup is not left without a
    // title.
    const std::string title = LocalizedTerms::UI::Settings();
    Text* titleText = Label(p, "Title", title.empty() ? "Settings" : title, loom::Theme::kTextTitle, {640, 100}, {0, 560},
                            palette.darkColor);
    colors->_textsToBeBlack.push_back(titleText);
    captions.push_back({titleText, "UI/Settings"});
    UIButton* close = CloseButton(p, {380, 560}, colors);

    // The language: its name in the current language, the flag between the arrows, its own name.
    Text* languageCaption = Label(p, "LanguageCaption", LocalizedTerms::UI::Language(), loom::Theme::kTextCaption,
                                  {640, 60}, {0, 430}, palette.darkColor);
    colors->_textsToBeBlack.push_back(languageCaption);
    captions.push_back({languageCaption, "UI/Language"});
    // The arrows are centred at 300 to either side and are 120 wide, so their inner edges lie at
    // 240. The flag reaches 120, which leaves 120 free on both sides.
    SceneObject* language = loom::Widgets::CreateElement(p, "Language", {820, 180}, {0, 270});
    Image* flag = Shape(language, "Flag", {SettingsPictures::kFlagWidth, SettingsPictures::kFlagHeight}, {0, 0},
                        Color::White(), ShapeKind::Rectangle, 0);
    UIButton* left = Arrow(language, "Left", "\xE2\x80\xB9", -300, colors);
    UIButton* right = Arrow(language, "Right", "\xE2\x80\xBA", 300, colors);
    // Empty until the controller writes to it. It is handed over as a field and not as a caption,
    // because its text is not tied to one fixed term.
    Text* languageName = Label(p, "LanguageName", "", loom::Theme::kTextBody, {640, 70}, {0, 140}, palette.darkColor);
    colors->_textsToBeBlack.push_back(languageName);

    // Music, sound, the colour scheme and notifications, with the caption that names a new mode.
    SceneObject* row = loom::Widgets::CreateElement(p, "Switches", {840, kSwitchSize}, {0, -40});
    // Filled by the Switch calls below, which return the icons; the buttons are needed again when
    // the clicks are connected.
    UIButton* musicButton = nullptr;
    UIButton* soundButton = nullptr;
    UIButton* colourButton = nullptr;
    UIButton* bellButton = nullptr;
    Image* music = Switch(row, "Music", -315, colors, &musicButton);
    Image* sound = Switch(row, "Sound", -105, colors, &soundButton);
    Image* colour = Switch(row, "Colour", 105, colors, &colourButton);
    Image* bell = Switch(row, "Notifications", 315, colors, &bellButton);
    Text* mode = Label(p, "Mode", "", loom::Theme::kTextCaption, {640, 60}, {0, -180}, palette.darkColor);
    // Transparent rather than inactive, so that showing the text is a matter of its alpha alone.
    mode->SetAlpha(0);

    std::string privacyCaption = Localization::GetTranslation("UI/Privacy");
    UIButton* privacy = Pill(p, "Privacy", privacyCaption, -320, palette.darkColor, colors, true);
    UIButton* reset = Pill(p, "Reset", LocalizedTerms::UI::ResetProgress(), -480, loom::Theme::Light().negative, colors, false);
    // Pill returns just its button, so the caption is looked up among the button's children.
    captions.push_back({privacy->Owner().GetComponentInChildren<Text>(true), "UI/Privacy"});
    captions.push_back({reset->Owner().GetComponentInChildren<Text>(true), "UI/ResetProgress"});

    auto* settings = root->AddComponent<SettingsController>();
    settings->_leftButton = left;
    settings->_rightButton = right;
    settings->_closeButton = close;
    settings->_helpik = mode;
    settings->_languageName = languageName;
    settings->_termsPrivacyButton = &privacy->Owner();
    settings->_resetButton = reset->Owner().TransformAs<loom::RectTransform>();
    // Must equal the y given to the reset pill above. The other position, -340, is close to the
    // privacy pill's -320, so the reset button fills that place when privacy is not shown.
    settings->_resetButtonY = -480;
    settings->_resetButtonYWithoutPrivacy = -340;
    settings->_musicSwitcherImage = music;
    settings->_soundSwitcherImage = sound;
    settings->_lightSwitcherImage = colour;
    // These are the icons' own objects, not the discs, since Switch returns the icon. The bell is
    // not among them and is passed separately.
    settings->_switchersGO = {&music->Owner(), &sound->Owner(), &colour->Owner()};
    settings->_notificationLogo = bell;
    settings->_flag = flag;
    settings->_termTexts = std::move(captions);

    // One handle is copied into all the click handlers below.
    loom::Handle<SettingsController> h(settings);
    OnClick(close, h, &SettingsController::BackButtonPressed);
    OnClick(left, h, &SettingsController::LeftButtonPressed);
    OnClick(right, h, &SettingsController::RightButtonPressed);
    OnClick(musicButton, h, &SettingsController::MusicSwitcherPressed);
    OnClick(soundButton, h, &SettingsController::SoundSwitcherPressed);
    OnClick(colourButton, h, &SettingsController::LightSwitcherPressed);
    OnClick(bellButton, h, &SettingsController::NotificationsButtonPressed);
    OnClick(privacy, h, &SettingsController::TermsButtonPressed);
    OnClick(reset, h, &SettingsController::ResetProgressButtonPressed);
    return settings;
}

// Follows the same steps as Build, with one difference at the end: this popup is returned active,
// so whoever creates it from the template sees it at once.
ResetProgressPopupController* BuildResetPopup(SceneObject* parent) {
    const auto palette = ColorManager::Palette();
    SceneObject* root = loom::Widgets::CreateElement(parent, "ResetProgressPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->Stretch();
    root->SetActive(false);
    auto* colors = root->AddComponent<PopupColorSchemeChanger>();
    SceneObject* p = Frame(root, {860, 760}, colors);

    colors->_textsToBeBlack.push_back(Label(p, "Title", LocalizedTerms::UI::Warning(), loom::Theme::kTextTitle, {600, 100},
                                            {0, 270}, palette.darkColor));
    // Made directly instead of through Label because it is a paragraph: it wraps within its 700 x
    // 240 box and has its own auto size setting of 28.
    Text* warning = loom::Widgets::CreateText(p, "Text", LocalizedTerms::UI::ResetWarning(), loom::Theme::kTextBody,
                                              {700, 240}, palette.darkColor, loom::TextAnchor::MiddleCenter);
    warning->Rect()->SetAnchoredPosition({0, 60});
    warning->SetWrap(true);
    warning->SetAutoSize(true, 28);
    warning->SetRaycastTarget(false);
    colors->_textsToBeBlack.push_back(warning);
    UIButton* close = CloseButton(p, {350, 300}, colors);

    // An element of its own gives the big button a named parent and a place; the button, 460 wide,
    // is built inside its 520.
    SceneObject* yesParent = loom::Widgets::CreateElement(p, "Yes", {520, 150}, {0, -210});
    BigButtonAnimationController* yes = ScreenWidgets::BuildBigButton(yesParent, LocalizedTerms::UI::Yes(), 460);

    auto* popup = root->AddComponent<ResetProgressPopupController>();
    popup->_yesButton = yes;
    loom::Handle<ResetProgressPopupController> h(popup);
    close->OnClick().Add([h] {
        if (ResetProgressPopupController* r = h.Get()) r->CloseButtonPressed();
    });
    // The press belongs to the inner button of the big button, reached through a handle. If that
    // is empty, no click is connected.
    if (UIButton* button = yes->_button.Get()) {
        button->OnClick().Add([h] {
            if (ResetProgressPopupController* r = h.Get()) r->YesButtonPressed();
        });
    }
    // Switched on last, when the controller already has its button and both clicks are connected.
    root->SetActive(true);
    return popup;
}

// The check makes this callable any number of times. The template outlives a single popup, so its
// function captures nothing and works from the parent it is given.
void RegisterResetTemplate() {
    if (loom::Templates::IsRegistered(SettingsController::kResetPopupTemplate)) return;
    loom::Templates::Register(SettingsController::kResetPopupTemplate, [](SceneObject* parent) {
        // A template yields a scene object, so the controller is exchanged for its owner, or null
        // if there is none.
        ResetProgressPopupController* popup = BuildResetPopup(parent);
        return popup ? &popup->Owner() : nullptr;
    });
}

}  // namespace SettingsPopupBuilder
