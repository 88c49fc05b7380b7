/*
 * Fills a scene from code with a world part (camera, letter circle, particles) and a canvas of
 * widgets below headings, both coloured from the current theme palette. Register hands the scene
 * manager a callback that runs Build, and Build makes the world first and the interface second.
 * The sections of the interface sit at fixed distances from the canvas's top edge, so a change in
 * the height of one means moving those below it. The tweens started here loop without end.
 * AddStress is separate from Build: it puts its load on a canvas of its own.
 */
#include "engine/gallery/Gallery.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"

#include <cmath>
#include <string>
#include <vector>

namespace loom {
namespace {

// Callers use the result at once without a null check, so pass only objects whose transform is a
// RectTransform.
RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }

// Places an element by its top-centre point, `y` canvas units below the canvas's top edge.
void AtTop(SceneObject* o, float x, float y) {
    auto* rt = RT(o);
    // Both anchors are the same point, so the element keeps its own size and stays centred when
    // the canvas width changes.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    // Anchored positions grow upwards, hence the minus: y = 205 becomes -205, which is 205 units
    // below the top edge.
    rt->SetAnchoredPosition({x, -y});
}

// The box is 980 wide like the rows of content, so the left-aligned caption starts at their left
// edge. It is 50 high, which is why most sections place their content 50 below the heading's y, as
// with 205 and 255.
void Heading(SceneObject* root, const std::string& text, float y) {
    const Palette& p = Theme::Current();
    Text* t = Widgets::CreateText(root, "Heading " + text, text, Theme::kTextCaption, {980, 50}, p.muted, TextAnchor::MiddleLeft, true);
    AtTop(&t->Owner(), 0, y);
}

// Builds the part that the camera draws. The bones come first because the trail and the sparkles
// are placed from their world positions.
void BuildWorld() {
    const Palette& p = Theme::Current();
    SceneObject* camObj = SceneObject::Create("Main Camera");
    Camera* cam = camObj->AddComponent<Camera>();
    cam->SetMain(true);
    cam->SetOrthographicSize(5);
    cam->SetBackgroundColor(p.background);

    // The letter circle: bones on a ring, a trail between the selected ones, sparkles.
    SceneObject* circle = SceneObject::Create("Letter circle");
    circle->GetTransform().SetPosition({0, -3.65f, 0});
    auto* ring = circle->AddComponent<ShapeRenderer>();
    ring->SetKind(ShapeKind::Ellipse);
    ring->SetSize({2.5f, 2.5f});
    ring->SetColor(p.surface);
    ring->SetSortingLayer(0);
    const char* letters[] = {"T", "A", "V", "O", "L"};
    std::vector<Vec3> bonePositions;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and goes counter-clockwise in steps of 72 degrees. Bone 0 is at local
        // (0, 0.8) and bone 1, at 162 degrees, near (-0.76, 0.25).
        float ang = kPi / 2 + i * 2 * kPi / 5;
        SceneObject* bone = SceneObject::Create(std::string("Bone ") + letters[i], circle);
        bone->GetTransform().SetLocalPosition({std::cos(ang) * 0.8f, std::sin(ang) * 0.8f, 0});
        auto* body = bone->AddComponent<ShapeRenderer>();
        body->SetKind(ShapeKind::Ellipse);
        body->SetSize({0.62f, 0.62f});
        bool vowel = letters[i][0] == 'A' || letters[i][0] == 'O';
        // The first two bones count as selected and are tested first, so the vowel A at index 1
        // gets the accent colour. Of the others O gets the highlight, V and L the foreground.
        body->SetColor(i < 2 ? p.accent : vowel ? p.highlight : p.foreground);
        body->SetSortingLayer(1);
        auto* letter = bone->AddComponent<TextMesh>();
        letter->SetText(letters[i]);
        letter->SetFontSize(0.4f);
        letter->SetColor(p.surface);
        letter->SetSortingLayer(2);
        auto* col = bone->AddComponent<CircleCollider2D>();
        // Half of the 0.62 body size, so the touch area matches the drawn disc.
        col->SetRadius(0.31f);
        // World position, with the circle's offset included: bone 0 gives y = 0.8 - 3.65 = -2.85.
        // The trail and the sparkles are not children of the circle, so local positions would put
        // them in the wrong place.
        bonePositions.push_back(bone->GetTransform().Position());
    }
    SceneObject* trail = SceneObject::Create("Trail");
    auto* line = trail->AddComponent<LineRenderer>();
    // The points are copies taken at build time. Moving the circle or a bone later does not move
    // the line.
    line->SetPositions({bonePositions[0], bonePositions[1]});
    line->SetWidth(0.12f, 0.12f);
    line->SetColors(p.accent, p.accent);
    // Shares sorting layer 1 with the bone bodies, and the order of -1 set next ranks it inside
    // that layer. The letters are a layer higher.
    line->SetSortingLayer(1);
    line->SetOrderInLayer(-1);

    SceneObject* sparkle = SceneObject::Create("Sparkles");
    sparkle->GetTransform().SetPosition(bonePositions[1]);
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->Main().startColorA = p.coin;
    ps->Main().startColorB = p.accent;
    ps->Main().rateOverTime = 10;
    ps->Main().radius = 0.3f;
    ps->Main().sizeMin = 0.08f;
    ps->Main().sizeMax = 0.18f;
    ps->Main().speedMin = 0.4f;
    ps->Main().speedMax = 1.2f;
    ps->SetSortingLayer(0);
    ps->SetOrderInLayer(1);
    // Runs the system half a second ahead so that the first frame already shows sparkles, about 5
    // at a rate of 10 per second.
    ps->Simulate(0.5f);

    // The second bone breathes; the ring turns slowly.
    SceneObject* second = circle->Child(1);
    // Child index 1 is bone A because the bones are the circle's first children, in loop order. A
    // child added before them would shift the index. Scaling leaves the bone's position alone, so
    // the trail still ends at its centre.
    Tw::Scale(&second->GetTransform(), 1.15f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

// Adds the sections from top to bottom. Layout groups place the items inside a section, while the
// y values passed to AtTop place the sections themselves.
void BuildInterface() {
    const Palette& p = Theme::Current();
    Canvas* canvas = Widgets::CreateCanvas("Gallery canvas");
    SceneObject* root = &canvas->Owner();

    Text* title = Widgets::CreateText(root, "Title", "Tavolin", Theme::kTextDisplay, {1000, 120}, p.foreground,
                                      TextAnchor::MiddleCenter, true);
    AtTop(&title->Owner(), 0, 30);
    Text* sub = Widgets::CreateText(root, "Subtitle", "Interface gallery", Theme::kTextBody, {1000, 60}, p.muted);
    AtTop(&sub->Owner(), 0, 140);

    // Shapes.
    Heading(root, "SHAPES", 205);
    SceneObject* shapes = Widgets::CreateElement(root, "Shapes", {980, 150});
    AtTop(shapes, 0, 255);
    auto* row = shapes->AddComponent<HorizontalLayoutGroup>();
    // The six shapes take 780 units and the five gaps 110, together 890 of the 980 available.
    // Another 120 wide shape would not fit.
    row->SetSpacing(22);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    Widgets::CreateShape(shapes, "Circle", {120, 120}, p.accent, ShapeKind::Ellipse);
    Widgets::CreateShape(shapes, "Ring", {120, 120}, p.highlight, ShapeKind::Ellipse, 0, 14);
    Widgets::CreateShape(shapes, "Rounded", {150, 120}, p.foreground, ShapeKind::RoundedRectangle, 32);
    Widgets::CreateShape(shapes, "Outline", {150, 120}, p.accent, ShapeKind::RoundedRectangle, 32, 8);
    Widgets::CreateShape(shapes, "Star", {120, 120}, p.coin, ShapeKind::Star);
    Image* radial = Widgets::CreateShape(shapes, "Radial fill", {120, 120}, p.positive, ShapeKind::Ellipse);
    radial->SetType(ImageType::Filled);
    radial->SetFillMethod(FillMethod::Radial360);
    radial->SetFillAmount(0.7f);
    // Swings between the 0.7 set above and 0.15, taking 1.6 seconds each way.
    Tw::Fill(radial, 0.15f, 1.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    // Palette.
    Heading(root, "PALETTE", 415);
    SceneObject* swatches = Widgets::CreateElement(root, "Palette", {980, 90});
    AtTop(swatches, 0, 465);
    auto* sw = swatches->AddComponent<HorizontalLayoutGroup>();
    // Twelve swatches of 64 and eleven gaps of 16 make 944, which still fits in 980.
    sw->SetSpacing(16);
    sw->SetChildAlignment(TextAnchor::MiddleCenter);
    // Shows six colours of both palettes side by side, whichever of them is the current theme.
    for (const Palette* pal : {&Theme::Light(), &Theme::Dark()})
        for (Color c : {pal->background, pal->surface, pal->foreground, pal->accent, pal->highlight, pal->coin})
            Widgets::CreateShape(swatches, "Swatch", {64, 64}, c, ShapeKind::Ellipse, 0, 0)->SetMaterial(nullptr);

    // Texts.
    Heading(root, "TEXT", 570);
    SceneObject* texts = Widgets::CreateElement(root, "Texts", {980, 360});
    AtTop(texts, 0, 620);
    auto* col = texts->AddComponent<VerticalLayoutGroup>();
    // Three rows of 58, one of 76, one of 48 and four gaps of 10 add up to 338. The rows therefore
    // end at 958, just above the next heading at 970.
    col->SetSpacing(10);
    col->SetChildAlignment(TextAnchor::UpperLeft);
    Widgets::CreateText(texts, "Latin", "Find every word in the grid", Theme::kTextBody, {980, 58}, p.foreground, TextAnchor::MiddleLeft);
    // This row and the next show letters outside basic Latin, among them the dotted capital and
    // dotless small Turkish i, so a font without them is noticed here.
    Widgets::CreateText(texts, "Cyrillic", "Съешь же ещё этих мягких булок", Theme::kTextBody, {980, 58}, p.foreground, TextAnchor::MiddleLeft);
    Widgets::CreateText(texts, "Turkish", "Işık, ğüşöç — İSTANBUL ılık", Theme::kTextBody, {980, 58}, p.foreground, TextAnchor::MiddleLeft);
    Text* bold = Widgets::CreateText(texts, "Bold", "DAILY PUZZLE", Theme::kTextTitle, {980, 76}, p.surface, TextAnchor::MiddleLeft, true);
    // An outlined look from a shared material (every text given it changes with it).
    MaterialPtr outlined = Material::Create("Outlined text");
    outlined->SetColor("_OutlineColor", p.accent);
    outlined->SetFloat("_OutlineWidth", 5);
    bold->SetMaterial(outlined);
    Text* link = Widgets::CreateText(texts, "Link", "Read the <link=\"terms\">terms</link> and <link=\"policy\">privacy policy</link>",
                                     Theme::kTextCaption, {980, 48}, p.muted, TextAnchor::MiddleLeft);
    // Lets pointer hits reach this text, which holds the two link tags.
    link->SetRaycastTarget(true);

    // Buttons.
    Heading(root, "BUTTONS", 970);
    SceneObject* buttons = Widgets::CreateElement(root, "Buttons", {980, 130});
    AtTop(buttons, 0, 1020);
    auto* brow = buttons->AddComponent<HorizontalLayoutGroup>();
    brow->SetSpacing(30);
    brow->SetChildAlignment(TextAnchor::MiddleCenter);
    Button* play = Widgets::CreateButton(buttons, "Play", "PLAY", {300, 120});
    // At its largest the button is 318 wide, 18 more than at rest, which is less than the gap of
    // 30 to its neighbour.
    Tw::Scale(&play->GetTransform(), 1.06f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Button* off = Widgets::CreateButton(buttons, "Disabled", "LOCKED", {300, 120});
    off->SetInteractable(false);
    Image* outlineBtn = Widgets::CreateShape(buttons, "Secondary", {300, 120}, p.foreground, ShapeKind::RoundedRectangle, 60, 6);
    // A Button can be added to a plain shape too. The label is a child stretched over the shape,
    // so it follows the shape's size.
    outlineBtn->Owner().AddComponent<Button>();
    Text* sec = Widgets::CreateText(&outlineBtn->Owner(), "Label", "HELP", Theme::kTextBody, {300, 120}, p.foreground, TextAnchor::MiddleCenter, true);
    sec->Rect()->Stretch();

    // A crossword-like grid of cells and a row of chips that fit their text.
    Heading(root, "LAYOUT", 1160);
    SceneObject* grid = Widgets::CreateElement(root, "Grid", {560, 230});
    auto* grt = RT(grid);
    // Anchored to the canvas's top-left corner, unlike the centred sections. The chips use the
    // top-right corner, so the two blocks move apart on a wider canvas.
    grt->SetAnchors({0, 1}, {0, 1});
    grt->SetPivot({0, 1});
    grt->SetAnchoredPosition({50, -1215});
    auto* gl = grid->AddComponent<GridLayoutGroup>();
    gl->SetCellSize({100, 100});
    gl->SetSpacing({12, 12});
    // Five columns of 100 with four gaps of 12 take 548 of the 560 width, and ten cells make two
    // rows, 212 high.
    gl->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 5);
    const char* word = "WORDSLOOMX";
    for (int i = 0; i < 10; ++i) {
        // The first row, WORDS, is open and filled. The second row is closed: outlined cells whose
        // letters exist but have zero alpha.
        bool open = i < 5;
        Image* cell = Widgets::CreateShape(grid, "Cell", {100, 100}, open ? p.foreground : p.surface, ShapeKind::RoundedRectangle, 20,
                                           open ? 0 : 5);
        // Replaces the surface colour passed at creation, so the outline of a closed cell is drawn
        // in the muted colour.
        if (!open) cell->SetColor(p.muted);
        Text* t = Widgets::CreateText(&cell->Owner(), "Letter", std::string(1, word[i]), 56, {100, 100}, open ? p.surface : p.muted,
                                      TextAnchor::MiddleCenter, true);
        t->Rect()->Stretch();
        if (!open) t->SetAlpha(0);
    }
    SceneObject* chips = Widgets::CreateElement(root, "Chips", {380, 230});
    auto* crt = RT(chips);
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetPivot({1, 1});
    crt->SetAnchoredPosition({-50, -1215});
    auto* vcol = chips->AddComponent<VerticalLayoutGroup>();
    vcol->SetSpacing(14);
    vcol->SetChildAlignment(TextAnchor::UpperRight);
    for (const char* name : {"Daily", "Missions", "Kitchen"}) {
        Image* chip = Widgets::CreateShape(chips, name, {100, 66}, p.highlight, ShapeKind::RoundedRectangle, 33);
        auto* h = chip->Owner().AddComponent<HorizontalLayoutGroup>();
        h->SetPadding({28, 28, 8, 8});
        h->SetChildControl(true, true);
        // The fitter sizes the chip from its label plus the padding, so the 100 by 66 given to the
        // chip and the 10 by 10 given to the label are only starting sizes. A longer name makes a
        // wider chip.
        chip->Owner().AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::PreferredSize, ContentSizeFitter::Fit::PreferredSize);
        Widgets::CreateText(&chip->Owner(), "Label", name, Theme::kTextCaption, {10, 10}, p.onAccent, TextAnchor::MiddleCenter, true);
    }
    // A coin that hops between two places.
    Image* coin = Widgets::CreateShape(root, "Coin", {70, 70}, p.coin, ShapeKind::Ellipse);
    auto* coinRt = coin->Rect();
    coinRt->SetAnchors({0, 1}, {0, 1});
    coinRt->SetAnchoredPosition({640, -1240});
    // The scale tween runs twice for 0.4 seconds, down to 0.7 and back, so it ends together with
    // the 0.8 second move. Each pass closes with a 0.3 second pause. The return pass plays
    // backwards and opens with that pause, so the coin rests 0.6 seconds at x = 780 and turns
    // round at once at 640.
    Tweens::NewSequence()
        .Append(Tw::AnchorPosX(coinRt, 780, 0.8f).SetEase(Ease::InOutQuad))
        .Join(Tw::Scale(&coin->GetTransform(), 0.7f, 0.4f).SetLoops(2, LoopType::Yoyo))
        .AppendInterval(0.3f)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

void Gallery::Register() {
    // The Scene argument goes unused because Build puts its objects into the active scene.
    SceneManager::Register(kSceneName, [](Scene&) { Build(); });
}

void Gallery::Build() {
    // Comes before the two builders, so it has run by the time the first object is created.
    Presentation::EnsureInstalled();
    BuildWorld();
    BuildInterface();
}

// Positions, sizes and tween kinds depend only on the index, so equal arguments give an equal load
// from run to run. Each call adds another canvas and removes nothing, so loads add up.
void Gallery::AddStress(int elements, int tweens) {
    const Palette& p = Theme::Current();
    Canvas* canvas = Widgets::CreateCanvas("Stress canvas", 10);
    SceneObject* root = &canvas->Owner();
    std::vector<RectTransform*> targets;
    for (int i = 0; i < elements; ++i) {
        // Multiplying by 97 and 61 before the remainder scatters neighbours over x from -500 to
        // 499 and y from -900 to 899. Index 5 lands at (-15, -595).
        float x = static_cast<float>((i * 97) % 1000) - 500, y = static_cast<float>((i * 61) % 1800) - 900;
        SceneObject* o;
        // One element in five is a text, with 37 different strings in turn. The others are shapes.
        if (i % 5 == 4) {
            o = &Widgets::CreateText(root, "T", "Word " + std::to_string(i % 37), 30, {160, 40}, p.foreground)->Owner();
        } else {
            ShapeKind k = i % 3 == 0 ? ShapeKind::Ellipse : ShapeKind::RoundedRectangle;
            // The remainder binds before the multiplication and the sum: index 6 is 40 + 6 * 6 =
            // 76 wide and 40 + 1 * 6 = 46 high.
            o = &Widgets::CreateShape(root, "S", {40.0f + i % 7 * 6, 40.0f + i % 5 * 6}, i % 2 ? p.accent : p.highlight, k, 12)->Owner();
        }
        RT(o)->SetAnchoredPosition({x, y});
        targets.push_back(RT(o));
    }
    // The check for an empty list keeps the remainder below from dividing by zero when no elements
    // were asked for.
    for (int i = 0; i < tweens && !targets.empty(); ++i) {
        // With more tweens than elements the targets are used again. With 10 elements, target 0
        // gets tweens 0, 10 and 20, of kinds 0, 2 and 0.
        RectTransform* t = targets[static_cast<std::size_t>(i) % targets.size()];
        switch (i % 4) {
            case 0: Tw::AnchorPosY(t, t->AnchoredPosition().y + 40, 0.7f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tw::Scale(t, 1.3f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
            // Incremental loops add another half turn each time instead of swinging back, and the
            // linear ease keeps the speed even where loops meet.
            case 2: Tw::LocalRotateZ(t, 180, 1.2f).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear); break;
            default:
                // An element without a Graphic gets no tween here, yet the index still counts
                // towards the requested number.
                if (auto* g = t->Owner().GetComponent<Graphic>()) Tw::Fade(g, 0.2f, 0.9f).SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
}

}  // namespace loom
