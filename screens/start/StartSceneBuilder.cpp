/*
 * Builds the start scene in code: camera, canvas, pages, bars, main button and popups, all wired
 * to one StartSceneButtonManager. The canvas root is kept inactive while the parts are made, and
 * the manager receives them through its Bind calls, its hooks and a few direct fields. The pager
 * has to be bound before the tab bar is built, since the tabs ask the manager for their pages.
 * Coloured parts are entered in the colour changer's lists as they are created. Waking the root at
 * the end starts the controllers with their references in place.
 */
#include "screens/start/StartSceneBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/kitchen/KitchenManager.h"
#include "game/services/SoundManager.h"
#include "game/state/Toolbox.h"
#include "game/views/ColorManager.h"
#include "game/views/TutorialLightController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/bonus/DailyBonusPopupBuilder.h"
#include "screens/bonus/DailyBonusPopupController.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/colors/StartSceneColorSchemeChanger.h"
#include "screens/help/HelpPopupBuilder.h"
#include "screens/layout/CanvasLayoutController.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/ScreenWidgets.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"
#include "screens/popups/SettingsController.h"
#include "screens/popups/SettingsPopupBuilder.h"
#include "screens/missions/MissionsManager.h"
#include "screens/popups/DiamondRewardPopupController.h"
#include "screens/popups/MainCaptionController.h"
#include "screens/start/DebugPanel.h"
#include "screens/start/StartPageKit.h"
#include "screens/start/StartPages.h"
#include "screens/start/StartSceneButtonManager.h"
#include "screens/boot/ScreensToolbox.h"

namespace StartSceneBuilder {
namespace {

using loom::Image;
using loom::RectTransform;
using loom::SceneObject;
using loom::ShapeKind;
using loom::Text;
using loom::TextAnchor;
namespace W = loom::Widgets;
using Page = TvConstants::StartSceneViewState;

// Shared by the tab bar's size and the pager's inset, so a change moves both together and the
// pages still end where the tabs begin.
constexpr float kTabBarHeight = 210;
constexpr float kTabWidth = 270;
constexpr float kMainButtonBottom = 420;

RectTransform* RT(SceneObject* o) { return o->TransformAs<RectTransform>(); }

template <class T, class F>
void OnClick(SceneObject* object, T* target, F action) {
    auto* button = object->GetComponent<loom::Button>();
    // An object without a button is skipped silently, so the button component has to be added
    // before this call.
    if (!button) return;
    // The button keeps this callback and may outlive the target; the handle then yields null and
    // the click does nothing. The action is stored by value for the same reason.
    button->OnClick().Add([h = loom::Handle<T>(target), action] {
        if (T* t = h.Get()) action(*t);
    });
}

loom::Camera* BuildCamera() {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<loom::Camera>();
    camera->SetMain(true);
    // The colour is read once here. Build hands this camera to the colour changer, which takes
    // care of it from then on.
    camera->SetBackgroundColor(ColorManager::Palette().lightColor);
    return camera;
}

// The pager: the registered pages side by side at full width, moved by their anchored x; each page
// fills its slot.
void BuildPager(std::vector<std::unique_ptr<StartPage>> pages, const StartPageContext& scene) {
    SceneObject* pager = W::CreateElement(scene.content, "Pages", {1080, 1920});
    RT(pager)->Stretch(0, kTabBarHeight, 0, 240);
    StartSceneButtonManager::PagerRefs refs;
    // Page values count from one and slots from zero, hence the subtraction.
    const int home = static_cast<int>(Page::Home) - 1;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int slot = static_cast<int>(i);
        SceneObject* view = W::CreateElement(pager, std::string(pages[i]->Name()) + "View", {1080, 1470});
        RT(view)->SetAnchors({0, 0}, {1, 1});
        RT(view)->SetSizeDelta({0, 0});
        // Pages before Home wait one width to the left, later ones to the right. If Home is slot
        // 2, slots 0 and 1 sit at -1080 and slot 3 at 1080. The manager places them again once it
        // knows the real width.
        RT(view)->SetAnchoredPosition({slot == home ? 0.0f : (slot < home ? -1080.0f : 1080.0f), 0});
        // The page builds into this inner object and animates it, while the manager moves the
        // outer view. Kept apart, the slide-in of the content and the pager's own movement do not
        // overwrite each other's x.
        SceneObject* content = W::CreateElement(view, "Content", {1080, 1470});
        RT(content)->Stretch();
        // The pages get the same scene references; just the content slot differs, so a copy is
        // changed and the shared one stays as it was.
        StartPageContext context = scene;
        context.content = content;
        refs.views.push_back(RT(view));
        // A page without an animator still adds a null entry, which keeps this list in step with
        // the views: the manager reads both with the same index.
        refs.animators.push_back(pages[i]->Build(context));
    }
    // Ownership passes to the manager, and only after the loop, because the loop still calls the
    // pages.
    refs.pages = std::move(pages);
    scene.manager->BindPager(std::move(refs));
}

// The caption over the pages, through the main caption controller.
void BuildCaption(SceneObject* root, StartSceneButtonManager* manager, StartSceneColorSchemeChanger* colors) {
    MainCaptionController* caption = MainCaptionController::Create(root);
    if (!caption) return;
    colors->_textsToBeBlack.push_back(caption->_captionText);
    // The manager knows nothing of the caption controller; it calls this hook with the page. The
    // handle covers a caption that is destroyed before the manager.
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

// The top bar (menu, help, coins) and the shared main button.
void BuildTopBarAndMainButton(SceneObject* root, StartSceneButtonManager* manager, StartSceneColorSchemeChanger* colors) {
    // The bar, its two buttons, the coin block and the main button may each be missing. What is
    // missing is left unwired and the rest still works.
    ScreenWidgets::TopBar top = ScreenWidgets::BuildTopBar(root);
    if (top.bar) {
        if (RectTransform* menu = top.bar->_menuButton.Get()) {
            OnClick(&menu->Owner(), manager, [](StartSceneButtonManager& m) { m.MenuButtonPressed(); });
            colors->_menuButtonImage = menu->GetComponent<Image>();
        }
        if (RectTransform* help = top.bar->_helpButton.Get())
            OnClick(&help->Owner(), manager, [](StartSceneButtonManager& m) { m.HelpButtonPressed(); });
    }
    if (top.coins) manager->_coinsNumberText = top.coins->coinsText;
    if (MainButtonController* mainButton = ScreenWidgets::BuildMainButton(root, kMainButtonBottom)) {
        // The cast gives null when the body is some other kind of graphic, and then the colour
        // changer gets no image for it.
        colors->_startButtonImage = dynamic_cast<Image*>(mainButton->_mainButtonBody.Get());
        colors->_startButtonText = mainButton->_buttonText;
    }
}

// The settings button beside help, hidden until the scene has a settings popup to open.
void BuildSettingsButton(SceneObject* parent, StartSceneButtonManager* manager, StartSceneColorSchemeChanger* colors) {
    const auto palette = ColorManager::Palette();
    Image* body = W::CreateShape(parent, "SettingsButton", {116, 116}, palette.darkColor, ShapeKind::Ellipse);
    body->Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});
    body->Rect()->SetAnchoredPosition({-150, TopMenuBarController::SHOW_POS_Y});
    auto* button = body->Owner().AddComponent<UIButton>();
    button->SetTintTransition(false);
    // A press is shown by scaling the body. The wheel and the hub are its children, so they scale
    // along with it.
    button->objectsToScale.push_back(body->Rect());
    Image* wheel = W::CreateShape(&body->Owner(), "Wheel", {64, 64}, palette.lightColor, ShapeKind::Ellipse, 0, 12);
    wheel->SetRaycastTarget(false);
    Image* hub = W::CreateShape(&body->Owner(), "Hub", {18, 18}, palette.lightColor, ShapeKind::Ellipse);
    hub->SetRaycastTarget(false);
    // The body goes on one list and its drawing on the opposite one, so that the symbol keeps its
    // contrast when the scheme swaps the two colours.
    colors->_imagesToBeBlack.push_back(body);
    colors->_imagesToBeWhite.push_back(wheel);
    colors->_imagesToBeWhite.push_back(hub);
    OnClick(&body->Owner(), manager, [](StartSceneButtonManager& m) { m.SettingsButtonPressed(); });
    // Stays off here because the popups are built later; the manager's Start turns it on if a
    // settings popup was bound by then.
    body->Owner().SetActive(false);
    manager->_settingsButton = &body->Owner();
}

// The tab bar: one tab a page, with the page's icon and label, and the highlight under the selected one.
void BuildTabBar(const StartPageContext& scene) {
    const auto palette = ColorManager::Palette();
    StartSceneButtonManager* manager = scene.manager;
    StartSceneColorSchemeChanger* colors = scene.colors;
    SceneObject* bar = W::CreateElement(scene.content, "Tabs", {1080, kTabBarHeight});
    RT(bar)->SetAnchors({0, 0}, {1, 0});
    RT(bar)->SetPivot({0.5f, 0});
    RT(bar)->SetSizeDelta({0, kTabBarHeight});
    RT(bar)->SetAnchoredPosition({0, 0});
    // Made before the tabs, so it is the first child of the bar and is drawn beneath the labels.
    Image* highlight = W::CreateShape(bar, "Highlight", {224, 62}, palette.darkColor, ShapeKind::RoundedRectangle, 31);
    highlight->Rect()->SetAnchoredPosition({0, -46});
    highlight->SetRaycastTarget(false);
    colors->_imagesToBeBlack.push_back(highlight);

    StartSceneButtonManager::TabBarRefs refs{highlight->Rect(), bar, {}};
    int index = 0;
    // The tabs follow this fixed list rather than the pager's vector; its order has to agree with
    // the page values, because the manager derives a tab's index from them.
    for (Page slot : {Page::Daily, Page::Missions, Page::Home, Page::Kitchen}) {
        StartPage* page = manager->PageAt(slot);
        // Centres the four tabs on the bar: with a width of 270 they land at -405, -135, 135 and
        // 405. The index advances even for a page that is absent, so the other tabs keep their
        // places.
        const float x = (static_cast<float>(index++) - 1.5f) * kTabWidth;
        if (!page) continue;
        SceneObject* tab = W::CreateElement(bar, page->Name(), {kTabWidth, kTabBarHeight});
        RT(tab)->SetAnchoredPosition({x, 0});
        Image* hit = tab->AddComponent<Image>();
        // Invisible, but still a raycast target: the whole tab area takes the press, not just the
        // drawn icon and label.
        hit->SetColor({0, 0, 0, 0});
        auto* button = tab->AddComponent<UIButton>();
        button->SetTintTransition(false);
        SceneObject* holder = W::CreateElement(tab, "Icon", {90, 90}, {0, 34});
        Image* icon = page->DrawTabIcon(holder, palette.darkColor, colors);
        // Scaling the holder instead of the returned image moves the icon's parts together, and
        // works for a page that returns null.
        button->objectsToScale.push_back(RT(holder));
        Text* label = W::CreateText(tab, "Label", StartPageKit::Upper(page->TabLabel()), 30, {212, 62}, palette.lightColor,
                                    TextAnchor::MiddleCenter, true);
        label->Rect()->SetAnchoredPosition({0, -46});
        label->SetAutoSize(true, 18);
        label->SetRaycastTarget(false);
        refs.labels.push_back(label);
        // Text and image are added in pairs, a null icon included, so the same index in both lists
        // means the same tab.
        colors->_buttonPanelTexts.emplace_back(label);
        colors->_buttonPanelImages.emplace_back(icon);
        // The slot is captured instead of the page pointer. The manager owns the pages, so the
        // page is looked up at the time of the press.
        OnClick(tab, manager, [slot](StartSceneButtonManager& m) {
            if (StartPage* p = m.PageAt(slot)) p->TabPressed(m);
        });
        // Comes after the icon and label, so whatever a page adds is drawn above them.
        page->DecorateTab(tab, scene);
    }
    manager->BindTabBar(refs);
}

// Popups made at run time go over everything else: the side menu, the daily bonus, help and the daily
// coin reward.
void BuildPopups(SceneObject* popups, loom::Canvas* canvas, StartSceneButtonManager* manager) {
    // The three popup entries start as null and are filled in when their builder returns one.
    StartSceneButtonManager::PopupRefs refs{popups, canvas, nullptr, nullptr, nullptr};
    MenuController* menu = MenuBuilder::Build(popups, canvas);
    if (menu) refs.menu = &menu->Owner();
    if (DailyBonusPopupController* bonus = DailyBonusPopupBuilder::Build(popups)) refs.dailyBonus = &bonus->Owner();
    SettingsController* settings = SettingsPopupBuilder::Build(popups);
    refs.settings = &settings->Owner();
    // The menu opens the settings through this event and not through the manager. The handle makes
    // a late event harmless if the popup has gone.
    if (menu) menu->onShowSettings.Add([h = loom::Handle<SceneObject>(refs.settings)] {
        if (SceneObject* s = h.Get()) s->SetActive(true);
    });
    manager->BindPopups(refs);
    HelpPopupBuilder::RegisterTemplate();
    // False tells the manager that no popup was made, and it then reports the closing itself so
    // that the start routine goes on.
    manager->hooks.showDiamondReward = [](SceneObject* container, int rewardValue, std::function<void()> onClosed) {
        return DiamondRewardPopupController::Create(container, rewardValue, std::move(onClosed)) != nullptr;
    };
    manager->hooks.showHelp = [](SceneObject* container, loom::Canvas* mainCanvas, int startPage) {
        HelpPopupBuilder::Open(container, mainCanvas, startPage);
    };
}

}  // namespace

void EnsureManagers() {
    // Nothing is created without the toolbox, since the checks below need it to tell which
    // managers already exist.
    Toolbox* toolbox = Toolbox::Instance();
    if (!toolbox) return;
    if (!ColorManager::instance) {
        SceneObject* object = SceneObject::Create("ColorManager");
        // Adding the component to an inactive object holds back its waking until the five colours
        // are set; otherwise it could start with unset ones.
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
    // Two checks are needed: a manager may exist in the scene without being reachable through the
    // toolbox yet, and a second one must not be made beside it. The kitchen manager below is
    // guarded in the same way.
    if (!ScreensToolbox::Missions() && !SceneObject::FindComponent<MissionsManager>(true))
        SceneObject::Create("MissionsManager")->AddComponent<MissionsManager>();
    if (!toolbox->kitchenManager && !SceneObject::FindComponent<KitchenManager>(true))
        SceneObject::Create("KitchenManager")->AddComponent<KitchenManager>();
    if (!toolbox->tutorialLightController)
        SceneObject::Create("TutorialLight")->AddComponent<TutorialLightController>();
}

StartScene Build() {
    // Has to come first: the camera, the background and the other parts below take their colours
    // from the colour manager's palette.
    EnsureManagers();
    StartScene out;
    loom::Camera* camera = BuildCamera();

    loom::Canvas* canvas = W::CreateCanvas("StartCanvas");
    SceneObject* root = &canvas->Owner();
    out.canvas = root;
    root->SetActive(false);  // references first; the controllers wake together
    auto* colors = root->AddComponent<StartSceneColorSchemeChanger>();
    out.colors = colors;
    colors->_cameraToChangeColor = camera;
    // A direct child of the canvas and not of the safe area, so it also fills the margins that the
    // safe area leaves free.
    Image* background = W::CreateShape(root, "Background", {1080, 1920}, ColorManager::Palette().lightColor, ShapeKind::Rectangle, 0);
    background->Rect()->Stretch();
    colors->_imagesToBeWhite.push_back(background);

    // Everything but the background and the popups keeps to the safe area; a change of the window's
    // shape re-lays the pager and the tab highlight.
    SceneObject* safe = W::CreateElement(root, "SafeArea", {1080, 1920});
    RT(safe)->Stretch();
    out.content = safe;
    auto* layout = root->AddComponent<CanvasLayoutController>();
    layout->_contentTransform = RT(safe);

    auto* manager = root->AddComponent<StartSceneButtonManager>();
    out.manager = manager;
    // The layout controller reports when it has fitted the content. The manager then measures
    // again, because the distance between pages depends on the canvas width.
    layout->Fitted().Add([h = loom::Handle<StartSceneButtonManager>(manager)] {
        if (StartSceneButtonManager* m = h.Get()) m->Relayout();
    });
    // Created before the pages because their context must carry the pointer; its place in the
    // drawing order is settled further down.
    SceneObject* popups = W::CreateElement(root, "Popups", {1080, 1920});
    RT(popups)->Stretch();
    const StartPageContext scene{safe, popups, canvas, manager, colors};

    // Binds the pages to the manager, which the tab bar below relies on: with no pages bound it
    // would find none and make no tabs.
    BuildPager(StartPages::Registered(), scene);
    BuildCaption(safe, manager, colors);
    BuildTopBarAndMainButton(safe, manager, colors);
    BuildSettingsButton(safe, manager, colors);
    BuildTabBar(scene);
    popups->SetSiblingIndex(root->ChildCount() - 1);  // over the pages, the bars and the main button
    BuildPopups(popups, canvas, manager);
    // Other builds make no panel, and the manager's pointer to it stays unset.
    if (loom::Log::IsDebugBuild()) manager->_debugPanel = DebugPanel::Build(popups, manager);

    // From here the controllers can run. Whatever they read when they wake must be wired above
    // this line.
    root->SetActive(true);
    return out;
}

}  // namespace StartSceneBuilder
