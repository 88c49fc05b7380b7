#include "screens/play/PlaySceneBuilder.h"

#include <string>

#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/play/MainGameManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/ExcellentPopupController.h"
#include "game/views/GooLineController.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/TutorialLightController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/WordsViewController.h"
#include "screens/popups/FoundComponentController.h"
#include "game/views/small/WinPartsPool.h"
#include "screens/boot/SceneSwitcherController.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "game/views/ColorManager.h"
#include "screens/colors/MainSceneColorSchemeChanger.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"
#include "screens/popups/SettingsController.h"
#include "screens/popups/SettingsPopupBuilder.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/play/PlaySceneViews.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/popups/WinBGObjectsController.h"
#include "screens/popups/WinPopupController.h"

using namespace loom;

namespace {

constexpr int kCanvasOrder = 10;
constexpr float kGameButton = 150;

RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }

void Place(SceneObject* o, Vec2 anchor, Vec2 at) {
    RectTransform* rt = RT(o);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(at);
}

template <class C>
Handle<C> H(C* c) {
    return Handle<C>(c);
}

// Runs `action` on the component when the button is clicked, while the component lives.
template <class C, class F>
void OnClick(Button* button, C* target, F action) {
    button->OnClick().Add([h = H(target), action] {
        if (C* c = h.Get()) action(*c);
    });
}

Text* Label(SceneObject* parent, const std::string& name, const std::string& text, float size, Vec2 box, Color color,
            bool bold = true, TextAnchor anchor = TextAnchor::MiddleCenter) {
    Text* t = Widgets::CreateText(parent, name, text, size, box, color, anchor, bold);
    t->SetRaycastTarget(false);
    return t;
}

Image* Shape(SceneObject* parent, const std::string& name, Vec2 size, Color color, ShapeKind kind, Vec2 at = {},
             float corner = 0, float border = 0) {
    Image* image = Widgets::CreateShape(parent, name, size, color, kind, corner, border);
    image->Rect()->SetAnchoredPosition(at);
    image->SetRaycastTarget(false);
    return image;
}

// A pressable round game button (black in the light look) with an icon drawn in white.
struct RoundButton {
    Image* body = nullptr;
    UIButton* button = nullptr;
};

RoundButton MakeRoundButton(SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 at,
                            LocalObjectsColorSchemeChanger* colors, float size = kGameButton) {
    const auto palette = ColorManager::Palette();
    RoundButton out;
    out.body = Widgets::CreateShape(parent, name, {size, size}, palette.darkColor, ShapeKind::Ellipse);
    Place(&out.body->Owner(), anchor, at);
    out.button = out.body->Owner().AddComponent<UIButton>();
    out.button->SetTintTransition(false);
    out.button->objectsToScale.push_back(out.body->Rect());
    out.body->Owner().AddComponent<CanvasGroup>();
    (void)colors;
    return out;
}

// A round count badge at the button's upper right.
SceneObject* Badge(SceneObject* button, Text** number, LocalObjectsColorSchemeChanger* colors) {
    Image* badge = Shape(button, "Badge", {64, 64}, Theme::Light().negative, ShapeKind::Ellipse, {54, 54});
    Image* ring = Shape(&badge->Owner(), "Ring", {64, 64}, ColorManager::Palette().lightColor, ShapeKind::Ellipse, {}, 0, 5);
    colors->_imagesToBeWhite.push_back(ring);
    *number = Label(&badge->Owner(), "Number", "", 36, {64, 64}, Color::White());
    return &badge->Owner();
}

// A price pill under the button: a coin and the price.
SceneObject* Price(SceneObject* button, Text** cost, LocalObjectsColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Image* pill = Shape(button, "Price", {130, 52}, palette.lightColor, ShapeKind::RoundedRectangle, {0, -86}, 26);
    Image* outline = Shape(&pill->Owner(), "Outline", {130, 52}, palette.darkColor, ShapeKind::RoundedRectangle, {}, 26, 4);
    colors->_imagesToBeWhite.push_back(pill);
    colors->_imagesToBeBlack.push_back(outline);
    Shape(&pill->Owner(), "Coin", {34, 34}, Theme::Light().coin, ShapeKind::Ellipse, {-36, 0});
    *cost = Label(&pill->Owner(), "Cost", "", 32, {80, 52}, palette.darkColor, true, TextAnchor::MiddleLeft);
    (*cost)->Rect()->SetAnchoredPosition({22, 0});
    colors->_textsToBeBlack.push_back(*cost);
    return &pill->Owner();
}

// A small pill button with a caption (share, video).
Button* PillButton(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 at,
                   Color color, Text** label) {
    Image* body = Widgets::CreateShape(parent, name, size, color, ShapeKind::RoundedRectangle, size.y / 2);
    body->Rect()->SetAnchoredPosition(at);
    auto* button = body->Owner().AddComponent<UIButton>();
    button->SetTintTransition(false);
    button->objectsToScale.push_back(body->Rect());
    body->Owner().AddComponent<CanvasGroup>();
    Text* text = Label(&body->Owner(), "Label", caption, Theme::kTextBody, size, Color::White());
    text->Rect()->Stretch();
    if (label) *label = text;
    return button;
}

// A filled bar with a track.
Image* Bar(SceneObject* parent, const std::string& name, Vec2 size, Vec2 at, Color track, Color fill) {
    Image* back = Shape(parent, name, size, track, ShapeKind::RoundedRectangle, at, size.y / 2);
    Image* bar = Shape(&back->Owner(), "Fill", size, fill, ShapeKind::RoundedRectangle, {}, size.y / 2);
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0);
    return bar;
}

// A chest drawn from shapes: the box, its lid, bands and the lock.
SceneObject* Chest(SceneObject* parent, const std::string& name, float size, Vec2 at) {
    SceneObject* chest = Widgets::CreateElement(parent, name, {size, size}, at);
    const float u = size / 100.0f;
    const Color wood = Color::FromHex(0xB5652B), dark = Color::FromHex(0x7A3E16), gold = Theme::Light().coin;
    Shape(chest, "Box", {96 * u, 58 * u}, wood, ShapeKind::RoundedRectangle, {0, -18 * u}, 8 * u);
    Shape(chest, "Lid", {100 * u, 40 * u}, dark, ShapeKind::RoundedRectangle, {0, 28 * u}, 16 * u);
    Shape(chest, "BandLeft", {12 * u, 96 * u}, gold, ShapeKind::Rectangle, {-30 * u, 0});
    Shape(chest, "BandRight", {12 * u, 96 * u}, gold, ShapeKind::Rectangle, {30 * u, 0});
    Shape(chest, "Lock", {22 * u, 26 * u}, gold, ShapeKind::RoundedRectangle, {0, 6 * u}, 5 * u);
    Shape(chest, "Keyhole", {6 * u, 10 * u}, dark, ShapeKind::RoundedRectangle, {0, 4 * u}, 3 * u);
    return chest;
}

// A gold coin.
Image* Coin(SceneObject* parent, const std::string& name, float size, Vec2 at) {
    Image* coin = Shape(parent, name, {size, size}, Theme::Light().coin, ShapeKind::Ellipse, at);
    Shape(&coin->Owner(), "Rim", {size * 0.66f, size * 0.66f}, Color::FromHex(0xE0A526), ShapeKind::Ellipse, {}, 0,
          size * 0.07f);
    return coin;
}

// A full-screen popup layer: a cover of the page colour and a content group over it.
SceneObject* PopupLayer(SceneObject* parent, const std::string& name, LocalObjectsColorSchemeChanger* colors,
                        CanvasGroup** content, float coverAlpha) {
    SceneObject* layer = Widgets::CreateElement(parent, name, {1080, 1920});
    RT(layer)->Stretch();
    Image* cover = Widgets::CreateShape(layer, "Cover", {1080, 1920}, ColorManager::Palette().lightColor, ShapeKind::Rectangle, 0);
    cover->Rect()->Stretch();
    colors->_imagesToBeWhite.push_back(cover);
    cover->SetAlpha(coverAlpha);
    SceneObject* body = Widgets::CreateElement(layer, "Content", {1080, 1920});
    RT(body)->Stretch();
    *content = body->AddComponent<CanvasGroup>();
    return body;
}

}  // namespace

PlayScene PlayScene::Build() {
    PlayScene s;
    const auto palette = ColorManager::Palette();
    if (!ColorManager::instance) SceneObject::Create("ColorManager")->AddComponent<ColorManager>();

    // ---- World: camera, grid, selected letters, letter circle, trail ---------------------------------
    SceneObject* world = SceneObject::Create("World");
    world->SetActive(false);  // references first, then the controllers wake
    s.camera = SceneObject::Create("Main Camera", world)->AddComponent<Camera>();
    s.camera->SetMain(true);
    s.camera->SetOrthographicSize(kOrthographicSize);
    s.camera->SetBackgroundColor(palette.lightColor);

    SceneObject* grid = SceneObject::Create("WordsView", world);
    grid->GetTransform().SetPosition({0, kGridCentreY, 0});
    s.words = grid->AddComponent<WordsViewController>();
    s.words->rectSize = {1040, 900};

    SceneObject* circle = SceneObject::Create("Circle", world);
    circle->GetTransform().SetPosition({0, kCircleCentreY, 0});
    circle->GetTransform().SetLocalScale({kCircleScale, kCircleScale, 1});
    auto* plate = circle->AddComponent<ShapeRenderer>();
    plate->SetKind(ShapeKind::Ellipse);
    plate->SetSize({8.9f, 8.9f});
    plate->SetColor(palette.darkColor.WithAlpha(0.07f));
    plate->SetSortingLayer(0);
    SceneObject* bones = SceneObject::Create("Bones", circle);
    SceneObject* centre = SceneObject::Create("CentralBone", circle);
    SceneObject* trail = SceneObject::Create("GooLines", world);
    ObjectPool* pool = GooLineController::CreateDotPool(world, 0);

    SceneObject* stackObject = SceneObject::Create("CharsStack", world);
    stackObject->GetTransform().SetPosition({0, kStackY, 0});
    s.stack = stackObject->AddComponent<CharsStackViewController>();

    // ---- Canvas -------------------------------------------------------------------------------------
    s.canvas = Widgets::CreateCanvas("Canvas", kCanvasOrder);
    SceneObject* root = &s.canvas->Owner();
    root->SetActive(false);
    auto* colors = root->AddComponent<MainSceneColorSchemeChanger>();
    s.colors = colors;
    colors->_cameraToChangeColor = s.camera;
    colors->_wordsViewController = s.words;
    colors->_circlePlate = plate;
    if (s.stack->TextObject()) colors->_charsStackView = s.stack->TextObject();

    ScreenWidgets::TopBar top = ScreenWidgets::BuildTopBar(root);
    s.topBar = top.bar;
    s.coins = top.coins;
    Text* level = Label(&top.bar->Owner(), "LevelText", "", Theme::kTextBody, {420, 90}, palette.darkColor);
    Place(&level->Owner(), {0.5f, 1}, {0, TopMenuBarController::SHOW_POS_Y});
    top.bar->_coinsLevelText = &level->Owner();
    colors->_lvlNumberText = level;
    s.backButton = &top.bar->_backButton->Owner();
    colors->_backButtonImage = s.backButton->GetComponent<Image>();
    colors->_menuButtonImage = top.bar->_menuButton->Owner().GetComponent<Image>();
    Image* klichnik = Shape(s.backButton, "Badge", {34, 34}, Theme::Light().negative, ShapeKind::Ellipse, {42, 42});
    klichnik->Owner().SetActive(false);

    // The game buttons beside the letter circle.
    SceneObject* panel = Widgets::CreateElement(root, "GameButtons", {1080, 760});
    RectTransform* panelRt = RT(panel);
    panelRt->SetAnchors({0, 0}, {1, 0});
    panelRt->SetPivot({0.5f, 0});
    panelRt->SetSizeDelta({0, 760});
    panelRt->SetAnchoredPosition({0, 0});
    const Vec2 bottomCentre{0.5f, 0};

    RoundButton shuffle = MakeRoundButton(panel, "Shuffle", bottomCentre, {-420, 560}, colors);
    colors->_shuffleImage = shuffle.body;
    {  // two crossing arrows
        Image* a = Shape(&shuffle.body->Owner(), "ArrowA", {80, 10}, palette.lightColor, ShapeKind::RoundedRectangle, {0, 12}, 5);
        a->GetTransform().SetLocalRotationZ(-20);
        Image* b = Shape(&shuffle.body->Owner(), "ArrowB", {80, 10}, palette.lightColor, ShapeKind::RoundedRectangle, {0, -12}, 5);
        b->GetTransform().SetLocalRotationZ(20);
        Image* ha = Shape(&shuffle.body->Owner(), "HeadA", {26, 26}, palette.lightColor, ShapeKind::Star, {40, -2});
        Image* hb = Shape(&shuffle.body->Owner(), "HeadB", {26, 26}, palette.lightColor, ShapeKind::Star, {40, 26});
        for (Image* i : {a, b, ha, hb}) colors->_imagesToBeWhite.push_back(i);
    }
    s.shuffleButton = &shuffle.body->Owner();

    RoundButton ask = MakeRoundButton(panel, "Ask", bottomCentre, {-420, 330}, colors, 120);
    colors->_askImage = ask.body;
    colors->_textsToBeWhite.push_back(Label(&ask.body->Owner(), "Icon", "?", 64, {120, 120}, palette.lightColor));

    RoundButton extra = MakeRoundButton(panel, "ExtraWords", bottomCentre, {-420, 130}, colors, 140);
    colors->_extraPanelImage = extra.body;
    Text* extraIcon = Label(&extra.body->Owner(), "Icon", "+", 72, {140, 140}, palette.lightColor);
    colors->_extraPanelText = extraIcon;
    s.extraButton = &extra.body->Owner();

    RoundButton hint = MakeRoundButton(panel, "Hint", bottomCentre, {420, 560}, colors);
    colors->_hintPanelImage = hint.body;
    {  // a bulb
        Image* bulb = Shape(&hint.body->Owner(), "Bulb", {64, 64}, palette.lightColor, ShapeKind::Ellipse, {0, 10});
        Image* base = Shape(&hint.body->Owner(), "Base", {30, 22}, palette.lightColor, ShapeKind::RoundedRectangle, {0, -32}, 6);
        colors->_imagesToBeWhite.push_back(bulb);
        colors->_imagesToBeWhite.push_back(base);
    }
    Text* hintsNumber = nullptr;
    Text* hintsCost = nullptr;
    SceneObject* hintsBadge = Badge(&hint.body->Owner(), &hintsNumber, colors);
    SceneObject* hintsPrice = Price(&hint.body->Owner(), &hintsCost, colors);
    s.hintButton = &hint.body->Owner();

    RoundButton super = MakeRoundButton(panel, "SuperHint", bottomCentre, {420, 330}, colors);
    {
        Image* star = Shape(&super.body->Owner(), "Star", {84, 84}, palette.lightColor, ShapeKind::Star, {0, 0});
        colors->_imagesToBeWhite.push_back(star);
    }
    colors->_imagesToBeBlack.push_back(super.body);
    Text* superNumber = nullptr;
    Text* superCost = nullptr;
    SceneObject* superBadge = Badge(&super.body->Owner(), &superNumber, colors);
    SceneObject* superPrice = Price(&super.body->Owner(), &superCost, colors);
    s.superHintButton = &super.body->Owner();
    colors->_hintPanelText = hintsCost;

    // The fader over the buttons.
    Image* fader = Widgets::CreateShape(root, "Fader", {1080, 1920}, palette.lightColor, ShapeKind::Rectangle, 0);
    fader->Rect()->Stretch();
    fader->SetAlpha(0);
    colors->_imagesToBeWhite.push_back(fader);

    // ---- Popups -------------------------------------------------------------------------------------
    SceneObject* popups = Widgets::CreateElement(root, "PopupsTop", {1080, 1920});
    RT(popups)->Stretch();
    s.popupsTop = popups;

    // Message toast over the grid's foot.
    s.message = ShowMessagePopupController::Build(popups, 40);

    // Cheer-up word and tutorial message.
    SceneObject* cheer = &ExcellentPopupController::Create(popups)->Owner();
    Place(cheer, {0.5f, 0.5f}, {0, 40});
    TutorialMessagePopupController* tutorialPopup = TutorialMessagePopupController::Create(popups);
    SceneObject* tutorial = &tutorialPopup->Owner();
    Place(tutorial, {0.5f, 0.5f}, {0, 40});
    if (Toolbox* toolbox = Toolbox::Instance(); toolbox && !toolbox->tutorialLightController)
        TutorialLightController::Create();

    // First extra word.
    SceneObject* firstExtra = Widgets::CreateElement(popups, "FirstExtraWord", {1080, 1920});
    RT(firstExtra)->Stretch();
    {
        Image* dim = Widgets::CreateShape(firstExtra, "Dim", {1080, 1920}, palette.darkColor.WithAlpha(0.55f), ShapeKind::Rectangle, 0);
        dim->Rect()->Stretch();
        Image* card = Widgets::CreateShape(firstExtra, "Card", {860, 560}, palette.lightColor, ShapeKind::RoundedRectangle,
                                           Theme::kCornerLarge);
        colors->_imagesToBeWhite.push_back(card);
        Text* title = Label(&card->Owner(), "Title", "EXTRA WORD", Theme::kTextTitle, {760, 90}, palette.darkColor);
        title->Rect()->SetAnchoredPosition({0, 180});
        colors->_textsToBeBlack.push_back(title);
        Text* word = Label(&card->Owner(), "Word", "", Theme::kTextDisplay, {760, 130}, Theme::Light().accent);
        word->Rect()->SetAnchoredPosition({0, 50});
        Text* note = Label(&card->Owner(), "Note", "Words outside the grid fill the extra-words box with coins.",
                           Theme::kTextCaption, {720, 100}, palette.darkColor, false);
        note->SetWrap(true);
        note->Rect()->SetAnchoredPosition({0, -60});
        colors->_textsToBeBlack.push_back(note);
        Text* okLabel = nullptr;
        Button* ok = PillButton(&card->Owner(), "OK", "OK", {300, 110}, {0, -190}, Theme::Light().accent, &okLabel);
        (void)okLabel;
        firstExtra->SetActive(false);
        auto* firstExtraText = word;
        auto* view = firstExtra->AddComponent<FirstExtraWordView>();
        view->word = firstExtraText;
        s.buttons = root->AddComponent<MainSceneButtonManager>();
        view->buttons = s.buttons;
        OnClick(ok, s.buttons, [](MainSceneButtonManager& b) { b.ExtraboxFirstTimeButtonPressed(); });
    }
    MainSceneButtonManager* buttons = s.buttons;

    // Found dish component.
    SceneObject* found = &FoundComponentController::Create(popups)->Owner();

    // Extra-words popup.
    CanvasGroup* extraContent = nullptr;
    SceneObject* extraLayer = Widgets::CreateElement(popups, "ExtraPopup", {1080, 1920});
    RT(extraLayer)->Stretch();
    extraLayer->SetActive(false);
    SceneObject* extraBody = PopupLayer(extraLayer, "Layer", colors, &extraContent, 0.97f);
    s.extra = extraLayer->AddComponent<ExtraPopupController>();
    auto* extraView = extraLayer->AddComponent<ExtraPopupView>();
    extraView->popup = s.extra;
    extraView->content = extraContent;
    {
        Text* title = Label(extraBody, "Title", "EXTRA WORDS", Theme::kTextTitle, {900, 100}, palette.darkColor);
        Place(&title->Owner(), {0.5f, 0.5f}, {0, 560});
        colors->_textsToBeBlack.push_back(title);
        Chest(extraBody, "Box", 300, {0, 300});
        Image* pill = Shape(extraBody, "Amount", {420, 120}, palette.darkColor, ShapeKind::RoundedRectangle, {0, 60}, 60);
        colors->_imagesToBeBlack.push_back(pill);
        Coin(&pill->Owner(), "Coin", 80, {-150, 0});
        Text* kolvo = Label(&pill->Owner(), "Kolvo", "0", Theme::kTextTitle, {320, 110}, palette.lightColor);
        kolvo->Rect()->SetAnchoredPosition({40, 0});
        kolvo->SetAutoSize(true, 30);
        colors->_textsToBeWhite.push_back(kolvo);
        extraView->kolvoText = kolvo;
        Image* progress = Bar(extraBody, "Progress", {760, 44}, {0, -70}, palette.darkColor.WithAlpha(0.15f), Theme::Light().positive);
        extraView->progress = progress;
        Text* videoLabel = nullptr;
        Button* video = PillButton(extraBody, "Video", "", {340, 110}, {-190, -220}, Theme::Light().highlight, &videoLabel);
        extraView->videoButton = &video->Owner();
        extraView->videoBonusText = videoLabel;
        OnClick(video, s.extra, [](ExtraPopupController& p) { p.VideoButtonPressed(); });
        Text* shareLabel = nullptr;
        Button* share = PillButton(extraBody, "Share", "", {340, 110}, {190, -220}, Theme::Light().accent, &shareLabel);
        extraView->sharingButton = &share->Owner();
        extraView->sharingBonusText = shareLabel;
        OnClick(share, s.extra, [](ExtraPopupController& p) { p.ShareButtonPressed(); });
        BigButtonAnimationController* collect = ScreenWidgets::BuildBigButton(extraBody, "COLLECT", 560);
        RT(&collect->Owner())->SetAnchoredPosition({0, -420});
        extraView->collectButton = collect;
        if (auto* pressable = collect->_button.Get())
            OnClick(pressable, s.extra, [](ExtraPopupController& p) { p.CollectButtonPressed(); });
    }

    // Win popup with its background decorations.
    CanvasGroup* winContent = nullptr;
    SceneObject* winLayer = Widgets::CreateElement(popups, "WinPopup", {1080, 1920});
    RT(winLayer)->Stretch();
    winLayer->SetActive(false);
    SceneObject* winBackdrop = Widgets::CreateElement(winLayer, "Backdrop", {1080, 1920});
    RT(winBackdrop)->Stretch();
    {
        Image* cover = Widgets::CreateShape(winBackdrop, "Cover", {1080, 1920}, palette.lightColor, ShapeKind::Rectangle, 0);
        cover->Rect()->Stretch();
        colors->_imagesToBeWhite.push_back(cover);
    }
    SceneObject* bgObjects = Widgets::CreateElement(winBackdrop, "BGObjects", {1080, 1920});
    RT(bgObjects)->Stretch();
    bgObjects->SetActive(false);
    s.winBackground = bgObjects->AddComponent<WinBGObjectsController>();
    s.winBackground->_selfSize = {1080, 1920};
    bgObjects->AddComponent<WinBGObjectsView>()->controller = s.winBackground;
    SceneObject* winBody = Widgets::CreateElement(winLayer, "Content", {1080, 1920});
    RT(winBody)->Stretch();
    winContent = winBody->AddComponent<CanvasGroup>();
    s.win = winLayer->AddComponent<WinPopupController>();
    s.win->_winBgObjectsController = s.winBackground;
    auto* winView = winLayer->AddComponent<WinPopupView>();
    winView->popup = s.win;
    winView->content = winContent;
    {
        WinPartsPool* parts = WinPartsPool::Create(winBackdrop, 40);
        SceneObject* confetti = &parts->Owner();
        confetti->SetActive(false);
        winView->confetti = confetti;

        Text* caption = Label(winBody, "Caption", "", Theme::kTextDisplay, {1000, 140}, palette.darkColor);
        caption->SetAutoSize(true, 40);
        Place(&caption->Owner(), {0.5f, 0.5f}, {0, 620});
        colors->_textsToBeBlack.push_back(caption);
        winView->caption = caption;
        Text* sub = Label(winBody, "SubCaption", "", Theme::kTextTitle, {1000, 90}, Theme::Light().positive);
        Place(&sub->Owner(), {0.5f, 0.5f}, {0, 500});
        winView->subCaption = sub;
        Text* cheerUp = Label(winBody, "CheerUp", "", Theme::kTextBody, {1000, 80}, palette.darkColor, false);
        Place(&cheerUp->Owner(), {0.5f, 0.5f}, {0, 400});
        colors->_textsToBeBlack.push_back(cheerUp);
        winView->cheerUp = cheerUp;

        // The chest bar of the regular face.
        SceneObject* chestBlock = Widgets::CreateElement(winBody, "ChestRegular", {900, 400}, {0, 60});
        winView->chestContainer = chestBlock;
        Chest(chestBlock, "ChestLittle", 130, {-330, 0});
        winView->fillBar = Bar(chestBlock, "FillChest", {560, 56}, {80, 0}, palette.darkColor.WithAlpha(0.15f), Theme::Light().coin);
        Text* count = Label(chestBlock, "Count", "", Theme::kTextBody, {560, 70}, palette.darkColor);
        count->Rect()->SetAnchoredPosition({80, -80});
        colors->_textsToBeBlack.push_back(count);
        winView->chestCount = count;

        // The chest that appears when it is full, with its amount.
        SceneObject* chestNode = Chest(winBody, "ChestNode", 360, {0, 130});
        chestNode->SetActive(false);
        winView->chestNode = chestNode;
        Image* amountPill = Shape(chestNode, "AmountPill", {240, 100}, palette.darkColor, ShapeKind::RoundedRectangle, {0, -230}, 50);
        colors->_imagesToBeBlack.push_back(amountPill);
        Coin(&amountPill->Owner(), "Coin", 66, {-70, 0});
        Text* amount = Label(&amountPill->Owner(), "Amount", "", Theme::kTextTitle, {140, 90}, palette.lightColor);
        amount->Rect()->SetAnchoredPosition({36, 0});
        colors->_textsToBeWhite.push_back(amount);
        winView->chestAmount = amount;

        // The daily face's reward.
        SceneObject* daily = Widgets::CreateElement(winBody, "YouWinDaily", {900, 300}, {0, 120});
        winView->dailyContainer = daily;
        Coin(daily, "Coin", 200, {-120, 0});
        Text* dailyAmount = Label(daily, "Amount", "", Theme::kTextDisplay, {320, 160}, palette.darkColor, true, TextAnchor::MiddleLeft);
        dailyAmount->Rect()->SetAnchoredPosition({140, 0});
        colors->_textsToBeBlack.push_back(dailyAmount);
        winView->dailyAmount = dailyAmount;

        BigButtonAnimationController* next = ScreenWidgets::BuildBigButton(winBody, "NEXT", 560);
        RT(&next->Owner())->SetAnchoredPosition({0, -330});
        winView->nextButton = next;
        if (auto* b = next->_button.Get()) OnClick(b, s.win, [](WinPopupController& p) { p.NextButtonPressed(); });
        BigButtonAnimationController* claim = ScreenWidgets::BuildBigButton(winBody, "COLLECT", 600);
        RT(&claim->Owner())->SetAnchoredPosition({0, -330});
        winView->claimButton = claim;
        if (auto* b = claim->_button.Get()) OnClick(b, s.win, [](WinPopupController& p) { p.ClaimButtonPressed(); });
        BigButtonAnimationController* ok = ScreenWidgets::BuildBigButton(winBody, "OK", 560);
        RT(&ok->Owner())->SetAnchoredPosition({0, -330});
        winView->dailyOkButton = ok;
        if (auto* b = ok->_button.Get()) OnClick(b, s.win, [](WinPopupController& p) { p.OkButtonPressed(); });

        SceneObject* x2 = Widgets::CreateElement(winBody, "X2", {600, 30}, {0, -440});
        winView->x2Holder = x2;
        winView->x2Bar = Bar(x2, "X2Bar", {600, 26}, {}, palette.darkColor.WithAlpha(0.15f), Theme::Light().highlight);
        x2->SetActive(false);

        Text* shareLabel = nullptr;
        Button* share = PillButton(winBody, "Share", "", {400, 110}, {0, -580}, Theme::Light().accent, &shareLabel);
        shareLabel->Rect()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        shareLabel->Rect()->SetSizeDelta({140, 100});
        shareLabel->Rect()->SetAnchoredPosition({110, 0});
        Label(&share->Owner(), "Caption", "SHARE", Theme::kTextBody, {220, 100}, Color::White())
            ->Rect()->SetAnchoredPosition({-60, 0});
        winView->shareButton = &share->Owner();
        winView->shareText = shareLabel;
        OnClick(share, s.win, [](WinPopupController& p) { p.ShareButtonPressed(); });
    }

    // The super-hint picker (world space, where the selected letters stand) and the hint pencil.
    SceneObject* pickerObject = SceneObject::Create("SuperHintPopup", world);
    pickerObject->GetTransform().SetPosition({0, kStackY, 0});
    pickerObject->SetActive(false);
    auto* picker = pickerObject->AddComponent<SuperHintPopupController>();
    picker->wordsViewController = s.words;
    picker->gameBtnsContainer = panel;
    auto* pencil = SceneObject::Create("Pencil", world)->AddComponent<UIPensilHint>();
    s.words->_superHintPopup = picker;

    // ---- The play screen ------------------------------------------------------------------------------
    s.game = SceneObject::Create("MainGameManager", world)->AddComponent<MainGameManager>();
    MainGameManager* game = s.game;
    game->_wordsViewController = s.words;
    game->_bonesContainer = bones;
    game->_centralBone = centre;
    game->_buttonsManager = buttons;
    game->_charsStackView = s.stack;
    game->_gooLinesContainer = trail;
    game->_gooPool = &pool->Owner();
    game->_extraButtonTransform = s.extraButton;
    game->_excellentPopup = cheer;
    game->_tutorialMessagePopup = tutorial;
    game->_backButton = s.backButton;
    game->_upperCoin = &top.coins->coin->Owner();
    game->_hintButton = s.hintButton;
    game->_superHintButton = s.superHintButton;
    game->_superHintPopup = picker;
    game->_uiPensilHint = pencil;
    Image* fullBox = Shape(s.extraButton, "FullBadge", {40, 40}, Theme::Light().positive, ShapeKind::Ellipse, {50, 50});
    fullBox->Owner().SetActive(false);
    game->_extraButtonInfoImage = &fullBox->Owner();
    s.words->_mainGameManager = game;

    // ---- Buttons' manager -----------------------------------------------------------------------------
    buttons->_mainGameManager = game;
    buttons->_winPopupController = s.win;
    buttons->_extraPopupController = s.extra;
    buttons->_showMessagePopup = s.message;
    buttons->_foundComponentPopup = found;
    tutorialPopup->_buttonManager = buttons;
    buttons->_firstTimeExtraPopup = firstExtra;
    buttons->_kitchenBackButton = &klichnik->Owner();
    buttons->_hintSuperPopup = pickerObject;
    // The top bar stands over the play popups (its close button closes the extra-words popup, the
    // coins land on its counter); the side menu and the popups opened from it stand over the bar.
    top.bar->GetTransform().SetAsLastSibling();
    SceneObject* over = Widgets::CreateElement(root, "PopupsOver", {1080, 1920});
    RT(over)->Stretch();
    buttons->_popupsTopContainer = over;
    buttons->_mainCanvas = s.canvas;
    game->_mainCanvasTr = over;
    MenuController* menu = MenuBuilder::Build(over, s.canvas);
    buttons->_menu = &menu->Owner();
    SettingsController* settings = SettingsPopupBuilder::Build(over);
    buttons->_settingsController = &settings->Owner();
    menu->onShowSettings.Add([h = loom::Handle<SceneObject>(&settings->Owner())] {
        if (SceneObject* o = h.Get()) o->SetActive(true);
    });
    picker->onConfirm.Add([h = H(buttons)] {
        if (MainSceneButtonManager* b = h.Get()) b->ConfirmHintSuper();
    });
    TopMenuBarController* bar = s.topBar;
    buttons->setTopBarMainState = [h = H(bar)] {
        if (TopMenuBarController* b = h.Get()) b->SetMainState();
    };
    buttons->setTopBarExtraWordsState = [h = H(bar)](MainSceneButtonManager::Callback open,
                                                     MainSceneButtonManager::Callback close) {
        if (TopMenuBarController* b = h.Get()) b->SetExtraWordsPopupState(std::move(open), std::move(close));
        else if (open) open();
    };
    s.extra->setTopBarCloseDisabled = [h = H(bar)](bool disabled) {
        if (TopMenuBarController* b = h.Get()) b->disableClosePopupButton = disabled;
    };
    s.extra->closeThroughTopBar = [h = H(bar)] {
        if (TopMenuBarController* b = h.Get()) b->PopupClose();
    };
    auto switcher = [] {
        Toolbox* toolbox = Toolbox::Instance();
        return toolbox ? toolbox->sceneSwitcherController.Get() : nullptr;
    };
    buttons->hideScene = [switcher](MainSceneButtonManager::Callback done) {
        if (SceneSwitcherController* sw = switcher()) sw->HideScene(SceneSwitcherController::kBootHideTime, std::move(done));
        else if (done) done();
    };
    buttons->switchToStartScene = [switcher] {
        if (SceneSwitcherController* sw = switcher()) sw->SwitchScene(SceneSwitcherController::kStartScene, false);
    };
    s.win->hideScene = [switcher] {
        if (SceneSwitcherController* sw = switcher()) sw->HideScene(SceneSwitcherController::kBootHideTime);
    };

    // Presses.
    OnClick(shuffle.button, buttons, [](MainSceneButtonManager& b) { b.Shuffle(); });
    OnClick(hint.button, buttons, [](MainSceneButtonManager& b) { b.HintButtonPressed(); });
    OnClick(super.button, buttons, [](MainSceneButtonManager& b) { b.HintSuperButtonPressed(); });
    OnClick(ask.button, buttons, [](MainSceneButtonManager& b) { b.AskButtonPressed(); });
    OnClick(extra.button, buttons, [](MainSceneButtonManager& b) { b.ExtraboxButtonPressed(); });
    if (auto* b = s.backButton->GetComponent<UIButton>())
        OnClick(b, buttons, [](MainSceneButtonManager& m) { m.BackButtonPressed(); });
    if (auto* b = top.bar->_menuButton->Owner().GetComponent<UIButton>())
        OnClick(b, buttons, [](MainSceneButtonManager& m) { m.MenuButtonPressed(); });
    if (auto* b = top.bar->_helpButton->Owner().GetComponent<UIButton>())
        OnClick(b, buttons, [](MainSceneButtonManager& m) { m.HelpButtonPressed(); });
    if (auto* b = top.bar->_closeButton->Owner().GetComponent<UIButton>())
        OnClick(b, bar, [](TopMenuBarController& t) { t.PopupClose(); });

    auto* view = root->AddComponent<PlayButtonsView>();
    view->buttons = buttons;
    view->levelText = level;
    view->hintsNumber = hintsNumber;
    view->hintsSuperNumber = superNumber;
    view->hintsCost = hintsCost;
    view->hintsSuperCost = superCost;
    view->hintsBadge = hintsBadge;
    view->hintsSuperBadge = superBadge;
    view->hintsPrice = hintsPrice;
    view->hintsSuperPrice = superPrice;
    view->fader = fader;
    view->shuffleButton = s.shuffleButton;
    view->bounced = {s.shuffleButton, s.hintButton, s.superHintButton};


    world->SetActive(true);
    root->SetActive(true);
    return s;
}
