/*
 * Assembles the popup's object tree in code and wires it to its controller. Each page picture is a
 * small function that draws shapes and letters into a frame, and a table indexed by page picks the
 * function. While drawing, these functions put the shapes that must follow the colour scheme into
 * the lists of one shared PopupColorSchemeChanger, reached through Ink, and leave the fixed
 * accents out. Build keeps the root inactive until the controller's fields and the click handlers
 * are set, then activates it. Open goes through the template registry and runs Setup on the
 * result.
 */
#include "screens/help/HelpPopupBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StandardClips.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/content/WordText.h"
#include "game/services/Localization.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"
#include "screens/bonus/PopupColorSchemeChanger.h"
#include "screens/help/HelpPageDots.h"
#include "screens/help/HelpPopupController.h"
#include "screens/main/ScreenWidgets.h"

namespace HelpPopupBuilder {
namespace {

using loom::Color;
using loom::Image;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::Vec2;

// Pictures are laid out around the frame's centre, so x runs from -390 to 390 and y from -280 to
// 280.
constexpr Vec2 kPictureSize{780, 560};

// The pictures' own colours: the scheme's two colours for the frame and lines, fixed accents inside.
struct Ink {
    // Copied from the palette while the popup is built; a later scheme change reaches only what
    // was registered in colors.
    Color fg, bg, accent, gold, muted;
    PopupColorSchemeChanger* colors;
};

using ScreenWidgets::Shape;

// The glyph ignores raycasts, so a press on it lands on the shape underneath. The close and arrow
// buttons depend on this, since their symbols are made here.
Text* Letter(SceneObject* parent, const std::string& text, Vec2 at, float size, Color color, Vec2 box = {90, 90}) {
    Text* t = loom::Widgets::CreateText(parent, "Letter", text, size, box, color, loom::TextAnchor::MiddleCenter, true);
    t->Rect()->SetAnchoredPosition(at);
    t->SetRaycastTarget(false);
    return t;
}

// A letter disc in the foreground colour, its letter in the background colour.
void Bone(SceneObject* p, const Ink& ink, const std::string& letter, Vec2 at, float size = 96) {
    Image* disc = Shape(p, "Bone", {size, size}, at, ink.fg, ShapeKind::Ellipse);
    ink.colors->_imagesToBeBlack.push_back(disc);
    // Disc and letter go into opposite lists, so they swap colours together and the letter keeps
    // its contrast. Its size is 0.55 of the disc: 96 gives 52.8.
    ink.colors->_textsToBeWhite.push_back(Letter(&disc->Owner(), letter, {0, 0}, size * 0.55f, ink.bg));
}

// A crossword cell: an outlined square, open (filled, with a letter) or not.
void Cell(SceneObject* p, const Ink& ink, Vec2 at, const std::string& letter, float size = 76) {
    // An empty letter means an unopened cell: a 5-unit outline and no text. Callers use this by
    // passing "" for positions without a letter.
    if (letter.empty()) {
        Image* cell = Shape(p, "Cell", {size, size}, at, ink.fg, ShapeKind::RoundedRectangle, 12, 5);
        ink.colors->_imagesToBeBlack.push_back(cell);
        return;
    }
    Image* cell = Shape(p, "Cell", {size, size}, at, ink.fg, ShapeKind::RoundedRectangle, 12);
    ink.colors->_imagesToBeBlack.push_back(cell);
    ink.colors->_textsToBeWhite.push_back(Letter(&cell->Owner(), letter, {0, 0}, size * 0.55f, ink.bg));
}

// Takes no Ink, because nothing here is registered: a coin looks the same in both schemes. The rim
// scales with it, so a 70-unit coin gets a rim 46.2 wide and 4.9 thick.
void Coin(SceneObject* p, Vec2 at, float size) {
    Image* coin = Shape(p, "Coin", {size, size}, at, loom::Theme::Light().coin, ShapeKind::Ellipse);
    Shape(&coin->Owner(), "Rim", {size * 0.66f, size * 0.66f}, {0, 0}, Color::FromHex(0xE0A526), ShapeKind::Ellipse, 0,
          size * 0.07f);
}

// A circle of letters with a trail over three of them.
// The example the pictures spell, in the player's language: four letters on the circle, a word of
// three of them and another word of the same letters (the extra word).
struct Example {
    std::vector<std::string> letters;
    std::string word, extra;
};
// Looks the words up on each call, so the pictures keep the language that was set when the popup
// was built. Decoding to code points keeps a multi-byte letter whole: a Cyrillic letter is two
// bytes in UTF-8 but one entry here. Padding to four entries lets callers read indices 0 to 3 even
// when the translation is short or empty.
Example ExampleWords() {
    Example e;
    for (char32_t c : WordText::Decode(Localization::GetTranslation("Help/ExampleLetters"))) {
        std::string letter;
        WordText::AppendUtf8(letter, c);
        e.letters.push_back(letter);
    }
    while (e.letters.size() < 4) e.letters.push_back("");
    e.word = Localization::GetTranslation("Help/ExampleWord");
    e.extra = Localization::GetTranslation("Help/ExampleExtraWord");
    return e;
}
// Counts code points, not bytes. An index past the end gives an empty string, which Cell then
// draws as unopened.
std::string LetterOf(const std::string& word, std::size_t index) {
    const std::u32string letters = WordText::Decode(word);
    std::string letter;
    if (index < letters.size()) WordText::AppendUtf8(letter, letters[index]);
    return letter;
}

void PageSwipe(SceneObject* p, const Ink& ink) {
    const Example example = ExampleWords();
    const Vec2 centre{0, -20};
    Image* ring = Shape(p, "Ring", {380, 380}, centre, ink.fg.WithAlpha(0.12f), ShapeKind::Ellipse);
    // Keep this alpha equal to the one the ring was created with above.
    ink.colors->AddSoft(ring, 0.12f);
    Vec2 at[4];
    for (int i = 0; i < 4; ++i) {
        // Quarter turns counter-clockwise from the top (1.5708 is pi/2). With radius 130 around
        // (0, -20) the letters land at (0, 110), (-130, -20), (0, -150) and (130, -20).
        const float a = 1.5708f + static_cast<float>(i) * 1.5708f;
        at[i] = {centre.x + 130 * std::cos(a), centre.y + 130 * std::sin(a)};
    }
    for (int i = 0; i < 2; ++i) {  // the trail from the first letter over the next two
        const Vec2 a = at[i], b = at[i + 1];
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const float len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        // Each segment is a bar as long as the gap between two letters, centred on their midpoint
        // and turned to their direction. From (0, 110) to (-130, -20) it is about 184 long, sits
        // at (-65, 45) and is turned by -135 degrees; 57.2958 converts radians to degrees.
        Image* seg = Shape(p, "Trail", {len, 26}, mid, ink.accent, ShapeKind::RoundedRectangle, 13);
        seg->GetTransform().SetLocalRotationZ(std::atan2(b.y - a.y, b.x - a.x) * 57.2958f);
    }
    for (int i = 0; i < 4; ++i) Bone(p, ink, example.letters[static_cast<std::size_t>(i)], at[i]);
    // The trail runs over letters 0, 1 and 2 whatever the word is, so picture and word agree only
    // if the translated letters begin with the word's own, in order.
    Image* word = Shape(p, "Word", {220, 70}, {0, 230}, ink.accent, ShapeKind::RoundedRectangle, 35);
    Letter(&word->Owner(), example.word, {0, 0}, 46, Color::White(), {220, 70});
}

// A small crossword with one word just opened.
void PageCrossword(SceneObject* p, const Ink& ink) {
    const std::string word = ExampleWords().word;
    // At most three letters of the word are shown, and the last two cells stay unopened. A shorter
    // word leaves more of them open.
    const std::string across[] = {LetterOf(word, 0), LetterOf(word, 1), LetterOf(word, 2), "", ""};
    for (int i = 0; i < 5; ++i) Cell(p, ink, {-168.0f + 84.0f * static_cast<float>(i), 60}, across[i]);
    const std::string down[] = {"", "", ""};
    // The third cell across is at x = -168 + 2 * 84 = 0, so this column hangs from it at y -24,
    // -108 and -192. A step of 84 leaves 8 units between cells 76 wide.
    for (int i = 0; i < 3; ++i) Cell(p, ink, {0, -24.0f - 84.0f * static_cast<float>(i)}, down[i]);
    Cell(p, ink, {-168, -24}, "");
    // Frames the three lettered cells: they span x -206 to 38, the glow -218 to 50.
    Shape(p, "Glow", {268, 96}, {-84, 60}, ink.accent.WithAlpha(0.35f), ShapeKind::RoundedRectangle, 20, 6);
}

// The extra-words box beside a word that is not in the crossword.
void Box(SceneObject* p, const Ink& ink, Vec2 at) {
    Image* box = Shape(p, "Box", {190, 150}, at, ink.fg, ShapeKind::RoundedRectangle, 24);
    ink.colors->_imagesToBeBlack.push_back(box);
    // Lid and star are children of the box, so their offsets count from its centre. The lid covers
    // y 62 to 106 and so overlaps the box's top edge at 75.
    Shape(&box->Owner(), "Lid", {214, 44}, {0, 84}, ink.accent, ShapeKind::RoundedRectangle, 14);
    Shape(&box->Owner(), "Star", {70, 70}, {0, -8}, ink.gold, ShapeKind::Star);
}

void PageExtraWords(SceneObject* p, const Ink& ink) {
    Image* word = Shape(p, "Word", {250, 80}, {-150, 40}, ink.accent, ShapeKind::RoundedRectangle, 40);
    Letter(&word->Owner(), ExampleWords().extra, {0, 0}, 50, Color::White(), {250, 80});
    Text* arrow = Letter(p, "\xE2\x86\x92", {40, 40}, 90, ink.fg, {120, 120});
    // The arrow stands directly on the frame, not on a dark disc, so it goes into the opposite
    // list from the letters on discs and cells.
    ink.colors->_textsToBeBlack.push_back(arrow);
    Box(p, ink, {210, 20});
}

void PageBoxCoins(SceneObject* p, const Ink& ink) {
    Box(p, ink, {0, -60});
    for (int i = 0; i < 5; ++i) {
        // Spreads the coins over an arc above the box, from 0.8 to 3.0 radians: the first lands
        // near (150, 145), the middle one near (-84, 165) and the last near (-238, 93).
        const float a = 0.5f + static_cast<float>(i) * 0.55f;
        Coin(p, {230 * std::cos(a + 0.3f) - 10, 80 + 90 * std::sin(a + 0.3f)}, 70);
    }
}

void Bulb(SceneObject* p, const Ink& ink, Vec2 at) {
    Shape(p, "Glow", {230, 230}, {at.x, at.y + 30}, ink.gold.WithAlpha(0.25f), ShapeKind::Ellipse);
    Shape(p, "Bulb", {150, 150}, {at.x, at.y + 30}, ink.gold, ShapeKind::Ellipse);
    // Only the base follows the scheme; the glow and the bulb keep their gold.
    Image* base = Shape(p, "Base", {80, 70}, {at.x, at.y - 70}, ink.fg, ShapeKind::RoundedRectangle, 14);
    ink.colors->_imagesToBeBlack.push_back(base);
}

void PageHint(SceneObject* p, const Ink& ink) {
    Bulb(p, ink, {-170, 10});
    // Cells at x 60, 144, 228 and 312, with only the first opened, to show a single revealed
    // letter.
    for (int i = 0; i < 4; ++i) Cell(p, ink, {60.0f + 84.0f * static_cast<float>(i), 0}, i == 0 ? LetterOf(ExampleWords().extra, 0) : "");
}

void PageSuperHint(SceneObject* p, const Ink& ink) {
    Shape(p, "Star", {170, 170}, {-220, 40}, ink.gold, ShapeKind::Star);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            Cell(p, ink, {-20.0f + 84.0f * static_cast<float>(c), 80.0f - 84.0f * static_cast<float>(r)},
                 (r == 1 && c == 2) ? LetterOf(ExampleWords().word, 1) : "");
    // Must sit on the one opened cell, row 1 and column 2: x = -20 + 2 * 84 = 148, y = 80 - 84 =
    // -4. Move both together.
    Shape(p, "Pick", {100, 100}, {148, -4}, ink.accent.WithAlpha(0.4f), ShapeKind::RoundedRectangle, 16, 6);
}

void PageShuffle(SceneObject* p, const Ink& ink) {
    const Example example = ExampleWords();
    Bone(p, ink, example.letters[0], {-220, 0});
    Bone(p, ink, example.letters[1], {220, 0});
    Image* button = Shape(p, "Shuffle", {170, 170}, {0, 0}, ink.accent, ShapeKind::Ellipse);
    Letter(&button->Owner(), "\xE2\x87\x84", {0, 0}, 100, Color::White(), {170, 170});
}

void PageDaily(SceneObject* p, const Ink& ink) {
    Image* page = Shape(p, "Calendar", {300, 300}, {0, -10}, ink.fg, ShapeKind::RoundedRectangle, 30);
    ink.colors->_imagesToBeBlack.push_back(page);
    Shape(&page->Owner(), "Band", {300, 80}, {0, 110}, ink.accent, ShapeKind::RoundedRectangle, 30);
    Text* day = Letter(&page->Owner(), "26", {0, -30}, 130, ink.bg, {280, 180});
    ink.colors->_textsToBeWhite.push_back(day);
    Coin(p, {210, 110}, 90);
    Coin(p, {250, 20}, 70);
}

void PageKitchen(SceneObject* p, const Ink& ink) {
    Image* pot = Shape(p, "Pot", {300, 190}, {0, -60}, ink.fg, ShapeKind::RoundedRectangle, 60);
    ink.colors->_imagesToBeBlack.push_back(pot);
    Image* rim = Shape(p, "Rim", {360, 40}, {0, 40}, ink.fg, ShapeKind::RoundedRectangle, 20);
    ink.colors->_imagesToBeBlack.push_back(rim);
    for (int i = 0; i < 3; ++i)  // steam
        Shape(p, "Steam", {34, 110}, {-80.0f + 80.0f * static_cast<float>(i), 150}, ink.muted.WithAlpha(0.6f),
              ShapeKind::RoundedRectangle, 17);
    Shape(p, "Tomato", {90, 90}, {-230, -120}, Color::FromHex(0xE0533D), ShapeKind::Ellipse);
    Shape(p, "Leaf", {110, 60}, {240, -130}, Color::FromHex(0x5DAE5A), ShapeKind::Ellipse);
}

using PageFn = void (*)(SceneObject*, const Ink&);
// In page order; kPageDaily and kPageKitchen name the pages the scenes open on.
constexpr PageFn kPageFns[kPages] = {PageSwipe, PageCrossword, PageExtraWords, PageBoxCoins, PageDaily,
                                     PageKitchen,  PageHint,      PageSuperHint,  PageShuffle};

// Hands back the image as well as the button, because the controller greys the image itself when
// there is no page on that side.
UIButton* Arrow(SceneObject* parent, const char* name, const char* glyph, float x, Image** imageOut) {
    Image* body = Shape(parent, name, {110, 110}, {x, 0}, Color::White(), ShapeKind::Ellipse);
    body->SetRaycastTarget(true);
    // The arrow's image is tinted white or with the disabled colour; its glyph sits on it.
    Letter(&body->Owner(), glyph, {0, 6}, 84, ColorManager::Palette().darkColor, {110, 110});
    auto* button = body->Owner().AddComponent<UIButton>();
    // The tint transition is off so that the button does not compete with the colour the
    // controller sets on the same image.
    button->SetTintTransition(false);
    button->objectsToScale.push_back(body->Rect());
    *imageOut = body;
    return button;
}

}  // namespace

HelpPopupController* Build(SceneObject* parent) {
    const auto palette = ColorManager::Palette();
    SceneObject* root = loom::Widgets::CreateElement(parent, "HelpPopup", {1080, 1920});
    root->TransformAs<loom::RectTransform>()->Stretch();
    // Stays inactive while components are added, so the controller's OnEnable, with its sound and
    // appear clip, does not run on half-filled fields.
    root->SetActive(false);
    auto* colors = root->AddComponent<PopupColorSchemeChanger>();
    auto* clips = root->AddComponent<loom::ClipPlayer>();
    clips->AddClip(loom::StandardClips::Appear());

    Image* cover = Shape(root, "Cover", {1080, 1920}, {0, 0}, Color(0, 0, 0, 0.55f), ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();
    // Catches presses outside the panel so they do not reach the screen behind. It has no click
    // handler, so pressing it does not close the popup.
    cover->SetRaycastTarget(true);
    Image* panel = Shape(root, "Panel", {960, 1460}, {0, 0}, palette.lightColor, ShapeKind::RoundedRectangle,
                         loom::Theme::kCornerLarge);
    panel->SetRaycastTarget(true);
    colors->_imagesToBeWhite.push_back(panel);
    SceneObject* p = &panel->Owner();

    std::string titleText = Localization::GetTranslation("UI/HowToPlay");
    // Between the panel's left edge and the close button, one line.
    Text* title = loom::Widgets::CreateText(p, "Title", titleText.empty() ? "How to play" : titleText,
                                            loom::Theme::kTextTitle, {600, 100}, palette.darkColor,
                                            loom::TextAnchor::MiddleCenter, true);
    // The title spans x -300 to 300 and the close button 340 to 440, which leaves 40 units between
    // them.
    title->Rect()->SetAnchoredPosition({0, 630});
    title->SetWrap(false);
    title->SetAutoSize(true, 28);
    colors->_textsToBeBlack.push_back(title);

    Image* close = Shape(p, "Close", {100, 100}, {390, 630}, palette.darkColor, ShapeKind::Ellipse);
    close->SetRaycastTarget(true);
    colors->_imagesToBeBlack.push_back(close);
    Text* cross = Letter(&close->Owner(), "\xC3\x97", {0, 4}, 70, palette.lightColor, {100, 100});
    colors->_textsToBeWhite.push_back(cross);
    auto* closeButton = close->Owner().AddComponent<UIButton>();
    closeButton->SetTintTransition(false);
    closeButton->objectsToScale.push_back(close->Rect());

    // The pictures: one per page, each in a soft frame, parked off screen until shown.
    SceneObject* pictures = loom::Widgets::CreateElement(p, "Pictures", kPictureSize, {0, 230});
    // The page triggers' animator has a player of its own, apart from the popup's appear clip.
    auto* animator = pictures->AddComponent<loom::Animator>();
    animator->AddState("Idle");
    Ink ink{palette.darkColor, palette.lightColor, loom::Theme::Light().accent, loom::Theme::Light().coin,
            loom::Theme::Light().muted, colors};
    std::vector<loom::Handle<SceneObject>> pics;
    std::vector<loom::Handle<loom::RectTransform>> picsRT;
    for (int i = 0; i < kPages; ++i) {
        // The parking place assumes a width of 1080; Setup moves the frames again using the
        // canvas's real width.
        Image* frame = Shape(pictures, ("Page" + std::to_string(i)).c_str(), kPictureSize, {-1080, 0},
                             palette.darkColor.WithAlpha(0.06f), ShapeKind::RoundedRectangle, loom::Theme::kCornerLarge);
        colors->AddSoft(frame, 0.06f);
        // SwitchToHelpIndex fades a leaving picture through this group; without it the picture
        // would slide out at full opacity.
        frame->Owner().AddComponent<loom::CanvasGroup>();
        // The table index is the page number used by the texts, the dots and the kPage constants,
        // so reordering means changing them all. With fewer entries than kPages, the rest would be
        // null pointers called here.
        kPageFns[i](&frame->Owner(), ink);
        pics.emplace_back(&frame->Owner());
        // Both vectors grow in the same pass, so entry n is page n in each. The controller takes
        // its page count from this one.
        picsRT.emplace_back(frame->Rect());
    }

    Image* leftImg = nullptr;
    Image* rightImg = nullptr;
    SceneObject* arrows = loom::Widgets::CreateElement(p, "Arrows", {900, 110}, {0, -150});
    UIButton* left = Arrow(arrows, "Left", "\xE2\x80\xB9", -380, &leftImg);
    UIButton* right = Arrow(arrows, "Right", "\xE2\x80\xBA", 380, &rightImg);

    Text* text = loom::Widgets::CreateText(p, "Text", "", loom::Theme::kTextBody, {620, 190}, palette.darkColor,
                                           loom::TextAnchor::MiddleCenter);
    // Shares its height with the arrows and fits between them: the text reaches x 310 and the
    // right arrow begins at 325.
    text->Rect()->SetAnchoredPosition({0, -150});
    text->SetWrap(true);
    text->SetAutoSize(true, 28);
    colors->_textsToBeBlack.push_back(text);

    SceneObject* dotsObject = loom::Widgets::CreateElement(p, "Dots", {600, 40}, {0, -330});
    auto* dots = dotsObject->AddComponent<HelpPageDots>();
    dots->SetColors(palette.darkColor, palette.disabledColor);
    // The current dot takes the look's foreground, so it shows on the dark panel too.
    colors->_followers.Add([dots = loom::Handle<HelpPageDots>(dots), palette](bool lightShown) {
        // Runs on later scheme changes, when Build's locals are gone, so the palette is captured
        // by value and the dots through a handle that may have become empty.
        if (HelpPageDots* d = dots.Get()) d->SetColors(lightShown ? palette.darkColor : palette.lightColor, palette.disabledColor);
    });

    // The caption is left empty because UpdateButtons writes it for the page being shown.
    BigButtonAnimationController* big = ScreenWidgets::BuildBigButton(p, "", 520);
    big->Owner().TransformAs<loom::RectTransform>()->SetAnchoredPosition({0, -530});

    auto* help = root->AddComponent<HelpPopupController>();
    help->_picObjects = pics;
    help->_picObjectsRT = picsRT;
    help->_text = text;
    help->_leftButton = left;
    help->_rightButton = right;
    help->_leftButtonImg = leftImg;
    help->_rightButtonImg = rightImg;
    help->_nextButton = big->_button.Get();
    help->_nextButtonText = big->_buttonText.Get();
    help->_buttonAnimationController = big;
    help->_dotsObjectController = dots;
    help->animator = animator;
    help->disabledColor = palette.disabledColor;

    // The handlers hold a handle, not the raw pointer, and so do nothing once the popup has
    // destroyed itself.
    loom::Handle<HelpPopupController> h(help);
    left->OnClick().Add([h] { if (h) h->LeftButtonPressed(); });
    right->OnClick().Add([h] { if (h) h->RightButtonPressed(); });
    closeButton->OnClick().Add([h] { if (h) h->BackButtonPressed(); });
    if (UIButton* next = big->_button.Get()) next->OnClick().Add([h] { if (h) h->NextButtonPressed(); });
    // Activate last: this starts the appear sequence, which uses the clip and the fields set
    // above.
    root->SetActive(true);
    return help;
}

void RegisterTemplate() {
    if (loom::Templates::IsRegistered(kTemplateName)) return;
    loom::Templates::Register(kTemplateName, [](SceneObject* parent) {
        HelpPopupController* help = Build(parent);
        return help ? &help->Owner() : nullptr;
    });
}

// Returns null if the template gives no controller. Setup follows at once because the appear
// sequence has already begun, and Appeared will read the page index when it ends.
HelpPopupController* Open(SceneObject* parent, loom::Canvas* canvas, int index) {
    RegisterTemplate();
    HelpPopupController* help = loom::Templates::Instantiate<HelpPopupController>(kTemplateName, parent);
    if (help) help->Setup(canvas, index);
    return help;
}

}  // namespace HelpPopupBuilder
