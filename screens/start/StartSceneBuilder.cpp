#include "screens/start/StartSceneBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/SoundManager.h"
#include "game/services/TextCase.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/TutorialLightController.h"
#include "screens/popups/DiamondRewardPopupController.h"
#include "screens/popups/MainCaptionController.h"
#include "screens/bonus/DailyBonusPopupBuilder.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "game/views/ColorManager.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/daily/DailyPageBuilder.h"
#include "screens/daily/DailyViewController.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"
#include "screens/missions/MissionsManager.h"
#include "screens/start/StartSceneButtonManager.h"

namespace StartSceneBuilder {
namespace {

using loom::Color;
using loom::Image;
using loom::RectTransform;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::TextAnchor;
using loom::Vec2;
namespace W = loom::Widgets;
using Page = TvConstants::StartSceneViewState;

constexpr float kTabBarHeight = 210;
constexpr float kTabWidth = 270;
constexpr float kMainButtonBottom = 420;
constexpr const char* kTitle = "TAVOLIN";

RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }

template <class T>
void Bind(SceneObject* object, T* target, void (T::*method)()) {
    auto* button = object->GetComponent<loom::Button>();
    if (!button) return;
    button->OnClick().Add([h = loom::Handle<T>(target), method] {
        if (T* t = h.Get()) (t->*method)();
    });
}

std::string Upper(const std::string& text) {
    Toolbox* toolbox = Toolbox::Instance();
    StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    return TextCase::ToUpper(text, sp ? sp->currentLanguage : TvConstants::Languages::en);
}

// A row of letter tiles spelling the game's name: dark tiles with light letters (the light look's logo)
// or the reverse.
SceneObject* Logo(SceneObject* parent, const std::string& name, Color tile, Color letter, float y) {
    const std::string title = kTitle;
    const float size = 118, gap = 12;
    const float width = static_cast<float>(title.size()) * (size + gap) - gap;
    SceneObject* logo = W::CreateElement(parent, name, {width, size + 40}, {0, y});
    for (std::size_t i = 0; i < title.size(); ++i) {
        const float x = -width / 2 + size / 2 + static_cast<float>(i) * (size + gap);
        const float lift = (i % 2 == 0) ? 10.0f : -10.0f;
        Image* t = W::CreateShape(logo, fmt::format("Tile{}", title[i]), {size, size}, tile, ShapeKind::RoundedRectangle, 28);
        t->Rect()->SetAnchoredPosition({x, lift});
        t->SetRaycastTarget(false);
        Text* l = W::CreateText(&t->Owner(), "Letter", std::string(1, title[i]), 76, {size, size}, letter,
                                TextAnchor::MiddleCenter, true);
        l->Rect()->Stretch();
        l->SetRaycastTarget(false);
    }
    return logo;
}

// The letter ring of the Home page: the game's letter circle at rest, as a promise of play.
void LetterRing(SceneObject* parent, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    SceneObject* ring = W::CreateElement(parent, "LetterRing", {560, 560}, {0, 30});
    const std::string letters = "WORDS";
    const float radius = 175;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const float angle = 1.5707963f + static_cast<float>(i) * 6.2831853f / static_cast<float>(letters.size());
        Image* bone = W::CreateShape(ring, fmt::format("Bone{}", letters[i]), {150, 150}, palette.darkColor, ShapeKind::Ellipse);
        bone->Rect()->SetAnchoredPosition({radius * std::cos(angle), radius * std::sin(angle)});
        bone->SetRaycastTarget(false);
        Text* letter = W::CreateText(&bone->Owner(), "Letter", std::string(1, letters[i]), 84, {150, 150},
                                     palette.lightColor, TextAnchor::MiddleCenter, true);
        letter->Rect()->Stretch();
        letter->SetRaycastTarget(false);
        colors->_imagesToBeBlack.push_back(bone);
        colors->_textsToBeWhite.push_back(letter);
    }
    Image* halo = W::CreateShape(ring, "Halo", {560, 560}, palette.darkColor, ShapeKind::Ellipse, 0, 8);
    halo->SetRaycastTarget(false);
    halo->Owner().SetSiblingIndex(0);
    colors->_imagesToBeBlack.push_back(halo);
}

// A page slot whose content is built elsewhere in the game: a card with the page's name.
void PlaceholderPage(SceneObject* content, const std::string& title, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Image* card = W::CreateShape(content, "Card", {860, 760}, palette.darkColor, ShapeKind::RoundedRectangle, 56, 8);
    card->Rect()->SetAnchoredPosition({0, 160});
    card->SetRaycastTarget(false);
    colors->_imagesToBeBlack.push_back(card);
    Text* text = W::CreateText(&card->Owner(), "Title", Upper(title), loom::Theme::kTextTitle, {760, 120},
                               palette.darkColor, TextAnchor::MiddleCenter, true);
    text->Rect()->SetAnchoredPosition({0, 40});
    colors->_textsToBeBlack.push_back(text);
}

struct Tab {
    SceneObject* button = nullptr;
    Image* icon = nullptr;
    Text* label = nullptr;
};

// The icons of the tabs, drawn from shapes in the foreground colour.
Image* DrawIcon(SceneObject* tab, Page page, Color ink, StartSceneColorSchemeChanger* colors) {
    SceneObject* holder = W::CreateElement(tab, "Icon", {90, 90}, {0, 34});
    const auto part = [&](const std::string& name, Vec2 size, Vec2 pos, ShapeKind kind, float radius, float border = 0) {
        Image* i = W::CreateShape(holder, name, size, ink, kind, radius, border);
        i->Rect()->SetAnchoredPosition(pos);
        i->SetRaycastTarget(false);
        colors->_imagesToBeBlack.push_back(i);
        return i;
    };
    Image* main = nullptr;
    switch (page) {
        case Page::Daily:
            main = part("Frame", {76, 70}, {0, -6}, ShapeKind::RoundedRectangle, 14, 7);
            part("Top", {76, 18}, {0, 20}, ShapeKind::RoundedRectangle, 8);
            part("PegL", {10, 20}, {-20, 32}, ShapeKind::RoundedRectangle, 5);
            part("PegR", {10, 20}, {20, 32}, ShapeKind::RoundedRectangle, 5);
            part("Dot", {18, 18}, {-12, -14}, ShapeKind::RoundedRectangle, 4);
            break;
        case Page::Missions:
            main = part("Star", {88, 88}, {0, 0}, ShapeKind::Star, 0);
            break;
        case Page::Home: {
            Image* roof = part("Roof", {58, 58}, {0, 14}, ShapeKind::RoundedRectangle, 8);
            roof->GetTransform().SetLocalRotationZ(45);
            main = part("Body", {64, 50}, {0, -18}, ShapeKind::RoundedRectangle, 8);
            break;
        }
        case Page::Kitchen:
            main = part("Pot", {80, 52}, {0, -12}, ShapeKind::RoundedRectangle, 22);
            part("Lid", {92, 12}, {0, 22}, ShapeKind::RoundedRectangle, 6);
            part("Knob", {20, 16}, {0, 33}, ShapeKind::RoundedRectangle, 6);
            part("HandleL", {14, 10}, {-46, -2}, ShapeKind::RoundedRectangle, 4);
            part("HandleR", {14, 10}, {46, -2}, ShapeKind::RoundedRectangle, 4);
            break;
        case Page::Undefined:
            break;
    }
    return main;
}

SceneObject* Badge(SceneObject* tab) {
    Image* badge = W::CreateShape(tab, "Badge", {30, 30}, loom::Theme::Light().negative, ShapeKind::Ellipse);
    badge->Rect()->SetAnchoredPosition({44, 74});
    badge->SetRaycastTarget(false);
    badge->Owner().SetActive(false);
    return &badge->Owner();
}

}  // namespace

void EnsureManagers() {
    Toolbox* toolbox = Toolbox::Instance();
    if (!toolbox) return;
    if (!ColorManager::instance) {
        SceneObject* object = SceneObject::Create("ColorManager");
        object->SetActive(false);
        auto* colors = object->AddComponent<ColorManager>();
        colors->lightColor = loom::Theme::LightColor();
        colors->darkColor = loom::Theme::DarkColor();
        colors->disabledColor = loom::Theme::DisabledColor();
        colors->grayColorLight = loom::Theme::GrayLight();
        colors->grayColorDark = loom::Theme::GrayDark();
        object->SetActive(true);
    }
    if (!toolbox->soundManager) loom::DontDestroyOnLoad(SceneObject::Create("SoundManager")->AddComponent<SoundManager>());
    if (!toolbox->missionsManager && !SceneObject::FindComponent<MissionsManager>(true))
        SceneObject::Create("MissionsManager")->AddComponent<MissionsManager>();
    if (!toolbox->kitchenManager && !SceneObject::FindComponent<KitchenManager>(true))
        SceneObject::Create("KitchenManager")->AddComponent<KitchenManager>();
    if (!toolbox->tutorialLightController)
        SceneObject::Create("TutorialLight")->AddComponent<TutorialLightController>();
}

StartScene Build() {
    EnsureManagers();
    const auto palette = ColorManager::Palette();
    StartScene out;

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<loom::Camera>();
    camera->SetMain(true);
    camera->SetBackgroundColor(palette.lightColor);

    loom::Canvas* canvas = W::CreateCanvas("StartCanvas");
    SceneObject* root = &canvas->Owner();
    out.canvas = root;
    root->SetActive(false);  // references first; the controllers wake together
    auto* colors = root->AddComponent<StartSceneColorSchemeChanger>();
    out.colors = colors;
    colors->_cameraToChangeColor = camera;

    Image* background = W::CreateShape(root, "Background", {1080, 1920}, palette.lightColor, ShapeKind::Rectangle, 0);
    background->Rect()->Stretch();
    colors->_imagesToBeWhite.push_back(background);

    // The pager: four full-width pages side by side, moved by their anchored x.
    SceneObject* pages = W::CreateElement(root, "Pages", {1080, 1920});
    RT(pages)->Stretch(0, kTabBarHeight, 0, 240);
    const char* pageNames[] = {"DailyView", "MissionsView", "HomeView", "KitchenView"};
    std::vector<SceneObject*> contents;
    auto* manager = root->AddComponent<StartSceneButtonManager>();
    out.manager = manager;
    for (int i = 0; i < StartSceneButtonManager::kPages; ++i) {
        SceneObject* view = W::CreateElement(pages, pageNames[i], {1080, 1470});
        RT(view)->SetAnchors({0, 0}, {1, 1});
        RT(view)->SetSizeDelta({0, 0});
        RT(view)->SetAnchoredPosition({i == 2 ? 0.0f : (i < 2 ? -1080.0f : 1080.0f), 0});
        SceneObject* content = W::CreateElement(view, "Content", {1080, 1470});
        RT(content)->Stretch();
        contents.push_back(content);
        manager->_viewsRT.emplace_back(RT(view));
    }

    // Daily.
    DailyViewController* daily = DailyPageBuilder::Build(contents[0]);
    manager->_dailyViewController = daily;
    manager->_viewAnimators.emplace_back(daily->animator.Get());
    colors->_textsToBeBlack.push_back(daily->_dayNumberAndTimeCouter);
    colors->_textsToBeBlack.push_back(daily->_cantPlayText);
    // Missions and kitchen: their page slots, filled by their own pages.
    PlaceholderPage(contents[1], LocalizedTerms::UI::Missions(), colors);
    manager->_viewAnimators.emplace_back(DailyPageBuilder::AddAppearAnimator(contents[1]));
    // Home: the logo in both looks, the letter ring and the links.
    SceneObject* lightLogo = Logo(contents[2], "LogoLight", palette.darkColor, palette.lightColor, 500);
    SceneObject* darkLogo = Logo(contents[2], "LogoDark", palette.lightColor, palette.darkColor, 500);
    darkLogo->SetActive(false);
    colors->_lightLogo = lightLogo;
    colors->_darkLogo = darkLogo;
    LetterRing(contents[2], colors);
    Text* links = W::CreateText(contents[2], "Links", "<link=\"policy\">Privacy</link>   \xC2\xB7   <link=\"terms\">Terms</link>",
                                loom::Theme::kTextCaption, {700, 60}, palette.darkColor, TextAnchor::MiddleCenter);
    links->Rect()->SetAnchors({0.5f, 0}, {0.5f, 0});
    links->Rect()->SetAnchoredPosition({0, 30});
    colors->_textsToBeBlack.push_back(links);
    links->LinkClicked().Add([h = loom::Handle<StartSceneButtonManager>(manager)](const std::string& id, const std::string& text, int index) {
        if (h) h->OnLinkSelection(id, text, index);
    });
    manager->_viewAnimators.emplace_back(DailyPageBuilder::AddAppearAnimator(contents[2]));
    PlaceholderPage(contents[3], LocalizedTerms::UI::Kitchen(), colors);
    manager->_viewAnimators.emplace_back(DailyPageBuilder::AddAppearAnimator(contents[3]));

    // The caption over the pages.
    if (MainCaptionController* caption = MainCaptionController::Create(root)) {
        colors->_textsToBeBlack.push_back(caption->_captionText);
        manager->hooks.setCaptionState = [h = loom::Handle<MainCaptionController>(caption)](Page page) {
            MainCaptionController* c = h.Get();
            if (!c) return;
            switch (page) {
                case Page::Daily: c->SetDailyState(); break;
                case Page::Missions: c->SetMissionsState(); break;
                case Page::Home: c->SetHomeState(); break;
                case Page::Kitchen: c->SetKitchenState(); break;
                case Page::Undefined: break;
            }
        };
    }

    // The top bar and the main button.
    ScreenWidgets::TopBar top = ScreenWidgets::BuildTopBar(root);
    if (top.bar) {
        if (RectTransform* menu = top.bar->_menuButton.Get()) {
            Bind(&menu->Owner(), manager, &StartSceneButtonManager::MenuButtonPressed);
            colors->_menuButtonImage = menu->GetComponent<Image>();
        }
        if (RectTransform* help = top.bar->_helpButton.Get()) Bind(&help->Owner(), manager, &StartSceneButtonManager::HelpButtonPressed);
    }
    if (top.coins) manager->_coinsNumberText = top.coins->coinsText;
    MainButtonController* mainButton = ScreenWidgets::BuildMainButton(root, kMainButtonBottom);

    // The tab bar.
    SceneObject* bar = W::CreateElement(root, "Tabs", {1080, kTabBarHeight});
    RT(bar)->SetAnchors({0, 0}, {1, 0});
    RT(bar)->SetPivot({0.5f, 0});
    RT(bar)->SetSizeDelta({0, kTabBarHeight});
    RT(bar)->SetAnchoredPosition({0, 0});
    Image* highlight = W::CreateShape(bar, "Highlight", {224, 62}, palette.darkColor, ShapeKind::RoundedRectangle, 31);
    highlight->Rect()->SetAnchoredPosition({0, -46});
    highlight->SetRaycastTarget(false);
    colors->_imagesToBeBlack.push_back(highlight);
    manager->_bottomPanel = highlight->Rect();
    manager->_bottomButtons = bar;

    const Page tabPages[] = {Page::Daily, Page::Missions, Page::Home, Page::Kitchen};
    const std::string tabTitles[] = {LocalizedTerms::UI::Daily(), LocalizedTerms::UI::Missions(), LocalizedTerms::UI::Home(),
                                     LocalizedTerms::UI::Kitchen()};
    const char* tabNames[] = {"Daily", "Missions", "Home", "Kitchen"};
    void (StartSceneButtonManager::*handlers[])() = {&StartSceneButtonManager::DailyButtonPressed, &StartSceneButtonManager::MissionsButtonPressed,
                                                     &StartSceneButtonManager::HomeButtonPressed, &StartSceneButtonManager::KitchenButtonPressed};
    for (int i = 0; i < StartSceneButtonManager::kPages; ++i) {
        SceneObject* tab = W::CreateElement(bar, tabNames[i], {kTabWidth, kTabBarHeight});
        RT(tab)->SetAnchoredPosition({(static_cast<float>(i) - 1.5f) * kTabWidth, 0});
        Image* hit = tab->AddComponent<Image>();
        hit->SetColor({0, 0, 0, 0});
        auto* button = tab->AddComponent<UIButton>();
        button->SetTintTransition(false);
        Image* icon = DrawIcon(tab, tabPages[i], palette.darkColor, colors);
        if (icon) button->objectsToScale.push_back(RT(icon->Owner().Parent()));
        Text* label = W::CreateText(tab, "Label", Upper(tabTitles[i]), 30, {212, 62}, palette.lightColor,
                                    TextAnchor::MiddleCenter, true);
        label->Rect()->SetAnchoredPosition({0, -46});
        label->SetAutoSize(true, 18);
        label->SetRaycastTarget(false);
        manager->_bottomPanelText.emplace_back(label);
        colors->_buttonPanelTexts.emplace_back(label);
        colors->_buttonPanelImages.emplace_back(icon);
        Bind(tab, manager, handlers[i]);
        if (tabPages[i] == Page::Daily) {
            Text* timer = W::CreateText(tab, "Timer", "", 30, {230, 62}, palette.darkColor, TextAnchor::MiddleCenter, true);
            timer->Rect()->SetAnchoredPosition({0, -46});
            timer->SetRaycastTarget(false);
            timer->Owner().SetActive(false);
            manager->_dailyTimerOnButtonText = timer;
            manager->_dailyKlichnik = Badge(tab);
        } else if (tabPages[i] == Page::Kitchen) {
            manager->_kitchenKlichnik = Badge(tab);
        }
    }

    // Popups made at run time go over everything else.
    SceneObject* popups = W::CreateElement(root, "Popups", {1080, 1920});
    RT(popups)->Stretch();
    manager->_popupContainer = popups;
    manager->mainCanvas = canvas;
    if (MenuController* menu = MenuBuilder::Build(popups, canvas)) manager->_menu = &menu->Owner();
    if (DailyBonusPopupController* bonus = DailyBonusPopupBuilder::Build(popups)) manager->_dailyBonusPopup = &bonus->Owner();
    HelpPopupBuilder::RegisterTemplate();
    manager->hooks.showDiamondReward = [](SceneObject* container, int rewardValue) {
        return DiamondRewardPopupController::Create(container, rewardValue) != nullptr;
    };
    manager->hooks.showHelp = [](SceneObject* container, loom::Canvas* mainCanvas, int startPage) {
        HelpPopupBuilder::Open(container, mainCanvas, startPage);
    };

    if (mainButton) {
        colors->_startButtonImage = dynamic_cast<Image*>(mainButton->_mainButtonBody.Get());
        colors->_startButtonText = mainButton->_buttonText;
    }
    root->SetActive(true);
    return out;
}

}  // namespace StartSceneBuilder
