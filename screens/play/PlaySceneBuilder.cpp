/*
 * Puts the play scene together and wires its parts. Build makes the world and the canvas, adds the
 * bars, buttons, popups and menus while both roots are inactive, then binds the controllers to one
 * another and switches the roots on. Creating and binding are separate stages because the
 * references run in circles: the game manager needs the button manager and the word view, and both
 * of those need the game manager. Callbacks aimed at scene objects hold handles and test them on
 * each call. FitCamera is plain arithmetic, used whenever the layout signals a fit.
 */
#include "screens/play/PlaySceneBuilder.h"

#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/play/MainGameManager.h"
#include "game/state/Toolbox.h"
#include "game/views/CharsStackViewController.h"
#include "game/views/ColorManager.h"
#include "game/views/ExcellentPopupController.h"
#include "game/views/SuperHintPopupController.h"
#include "game/views/TutorialLightController.h"
#include "game/views/TutorialMessagePopupController.h"
#include "game/views/UIPensilHint.h"
#include "game/views/WordsViewController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "screens/colors/MainSceneColorSchemeChanger.h"
#include "screens/layout/CanvasLayoutController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/menu/MenuBuilder.h"
#include "screens/menu/MenuController.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/play/PlayButtonsBuilder.h"
#include "screens/play/PlayPopupsBuilder.h"
#include "screens/play/PlaySceneViews.h"
#include "screens/play/PlayTopBarBuilder.h"
#include "screens/play/PlayWidgets.h"
#include "screens/play/PlayWorldBuilder.h"
#include "screens/popups/ExtraPopupController.h"
#include "screens/popups/FoundComponentController.h"
#include "screens/popups/SettingsController.h"
#include "screens/popups/SettingsPopupBuilder.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/popups/WinPopupController.h"
#include "screens/boot/ScreensToolbox.h"

using namespace loom;
using namespace PlayWidgets;

namespace {

constexpr int kCanvasOrder = 10;

// Looks the switcher up on each call, so the callbacks below need not keep a pointer to it. The
// result may be null, and each caller tests for that.
SceneSwitcherController* Switcher() { return ScreensToolbox::Switcher(); }

}  // namespace

// Keeps the visible world width when the window is narrower than 9:16. The width goes with size
// times aspect, so the size grows by 0.5625 / aspect: at an aspect of 0.45 it is multiplied by
// 1.25. Wider windows keep the reference size.
PlayScene::CameraFit PlayScene::FitCamera(float aspect) {
    constexpr float kReferenceAspect = 1080.0f / 1920.0f;
    // Written as !(aspect > 0) so that NaN is caught along with zero and negative values; an
    // aspect of zero would otherwise give an infinite size below.
    if (!(aspect > 0) || aspect >= kReferenceAspect) return {kOrthographicSize, 0};
    const float ortho = kOrthographicSize * kReferenceAspect / aspect;
    return {ortho, -(ortho - kOrthographicSize)};
}

// The order of creation matters: builders that register colours need `colors`, and popups that
// answer presses need `buttons`. The returned struct holds pointers to the main parts.
PlayScene PlayScene::Build() {
    PlayScene s;
    // The builders below read ColorManager::Palette(), so an instance is made first if there is
    // none.
    if (!ColorManager::instance) SceneObject::Create("ColorManager")->AddComponent<ColorManager>();

    // The regions: world space, then over it the canvas with the top bar, the game buttons and the
    // popups. Everything stays inactive until the references are bound.
    PlayWorldBuilder::World world = PlayWorldBuilder::Build();
    s.camera = world.camera;
    s.words = world.words;
    s.stack = world.stack;

    s.canvas = Widgets::CreateCanvas("Canvas", kCanvasOrder);
    SceneObject* root = &s.canvas->Owner();
    // Switched off before components are added, so nothing under it goes live with half its
    // references set.
    root->SetActive(false);
    // Made before the buttons and popups because their builders push onto its lists.
    s.colors = root->AddComponent<MainSceneColorSchemeChanger>();
    MainSceneColorSchemeChanger* colors = s.colors;

    // The bars and the game buttons keep to the safe area. A window narrower than the reference shape
    // widens the world camera's view to keep the grid's width and keeps its bottom edge where the
    // letter circle expects it. The top bar has a safe-area rectangle of its own ("TopSafeArea", kept
    // to the same edges) since it stands between the two popup layers.
    SceneObject* safe = Widgets::CreateElement(root, "SafeArea", {1080, 1920});
    RT(safe)->Stretch();
    SceneObject* topSafe = Widgets::CreateElement(root, "TopSafeArea", {1080, 1920});
    RT(topSafe)->Stretch();
    auto* layout = root->AddComponent<CanvasLayoutController>();
    // The layout is given this rectangle; the handler below carries its offsets over to the top
    // bar's.
    layout->_contentTransform = RT(safe);
    // Handles are captured instead of raw pointers, so a call that comes after the canvas or
    // camera is gone does no harm to either half.
    layout->Fitted().Add([camera = loom::Handle<Camera>(s.camera), safeRect = loom::Handle<RectTransform>(RT(safe)),
                          topRect = loom::Handle<RectTransform>(RT(topSafe))] {
        if (RectTransform* from = safeRect.Get())
            if (RectTransform* to = topRect.Get()) {
                // Copying the offsets gives the same edges because both rectangles are stretched
                // under the same parent.
                to->SetOffsetMin(from->OffsetMin());
                to->SetOffsetMax(from->OffsetMax());
            }
        Camera* c = camera.Get();
        // The camera is tested apart from the rectangles, so a missing rectangle does not keep the
        // camera from being fitted.
        if (!c) return;
        const PlayScene::CameraFit fit = PlayScene::FitCamera(loom::Screen::Aspect());
        c->SetOrthographicSize(fit.orthographicSize);
        // The position is read first so that x and z are kept and y alone changes.
        loom::Vec3 p = c->GetTransform().Position();
        p.y = fit.centreY;
        c->GetTransform().SetPosition(p);
    });

    PlayTopBarBuilder::TopBar top = PlayTopBarBuilder::Build(topSafe);
    s.topBar = top.bar;
    s.coins = top.coins;
    s.backButton = top.backButton;

    // Built under the safe area and before the popup layers, so the popups are drawn over the
    // buttons.
    PlayButtonsBuilder::Buttons game = PlayButtonsBuilder::Build(safe, colors);
    s.shuffleButton = &game.shuffle.body->Owner();
    s.hintButton = &game.hint.body->Owner();
    s.superHintButton = &game.super.body->Owner();
    s.extraButton = &game.extra.body->Owner();

    SceneObject* popups = Widgets::CreateElement(root, "PopupsTop", {1080, 1920});
    RT(popups)->Stretch();
    s.popupsTop = popups;
    // Message toast, cheer-up word and tutorial message: below the grid, over the selected letters'
    // band (the tutorial's just above it, pointing at the letters), clear of the cells and buttons.
    s.message = ShowMessagePopupController::Build(popups, kPlayBandY);
    SceneObject* cheer = &ExcellentPopupController::Create(popups)->Owner();
    Place(cheer, {0.5f, 0.5f}, {0, kPlayBandY});
    TutorialMessagePopupController* tutorialPopup = TutorialMessagePopupController::Create(popups);
    SceneObject* tutorial = &tutorialPopup->Owner();
    Place(tutorial, {0.5f, 0.5f}, {0, kTutorialMessageY});
    // Made only when there is a toolbox that holds none yet, so a controller already registered
    // there is kept.
    if (Toolbox* toolbox = Toolbox::Instance(); toolbox && !toolbox->tutorialLightController)
        TutorialLightController::Create();
    // Needed at this point because the first-extra-word popup binds its OK press to it. Its own
    // references follow further down, once the popups and the menu exist.
    s.buttons = root->AddComponent<MainSceneButtonManager>();
    MainSceneButtonManager* buttons = s.buttons;
    SceneObject* firstExtra = PlayPopupsBuilder::BuildFirstExtraWord(popups, colors, buttons);
    SceneObject* found = &FoundComponentController::Create(popups)->Owner();
    s.extra = PlayPopupsBuilder::BuildExtra(popups, colors);
    PlayPopupsBuilder::Win win = PlayPopupsBuilder::BuildWin(popups, colors);
    s.win = win.popup;
    s.winBackground = win.background;

    // Takes the game buttons' panel as well as the world, since the panel has to be hidden while
    // the picker is open.
    PlayWorldBuilder::HintTools hints = PlayWorldBuilder::BuildHintTools(world, game.panel);
    // A child of the world root, which is still inactive, so the manager is bound before it goes
    // live.
    s.game = SceneObject::Create("MainGameManager", world.root)->AddComponent<MainGameManager>();

    // The top bar stands over the play popups (its close button closes the extra-words popup, the
    // coins land on its counter); the side menu and the popups opened from it stand over the bar.
    topSafe->GetTransform().SetAsLastSibling();
    // Has to come after the bar was moved to the end. From back to front the order is now
    // SafeArea, PopupsTop, TopSafeArea, PopupsOver; made earlier, this layer would end up behind
    // the bar.
    SceneObject* over = Widgets::CreateElement(root, "PopupsOver", {1080, 1920});
    RT(over)->Stretch();
    MenuController* menu = MenuBuilder::Build(over, s.canvas);
    SettingsController* settings = SettingsPopupBuilder::Build(over);
    // The settings popup is opened by activating its object, so the menu needs no pointer to it.
    menu->onShowSettings.Add([h = Handle<SceneObject>(&settings->Owner())] {
        if (SceneObject* o = h.Get()) o->SetActive(true);
    });

    // ---- The controllers' references ------------------------------------------------------------
    s.game->Bind({._wordsViewController = s.words,
                  ._bonesContainer = world.bones,
                  ._buttonsManager = buttons,
                  ._charsStackView = s.stack,
                  ._gooLinesContainer = world.trail,
                  ._gooPool = &world.dotPool->Owner(),
                  ._extraButtonTransform = s.extraButton,
                  ._centralBone = world.centralBone,
                  ._excellentPopup = cheer,
                  ._tutorialMessagePopup = tutorial,
                  ._backButton = s.backButton,
                  ._upperCoin = &top.coins->coin->Owner(),
                  ._mainCanvasTr = over,
                  ._hintButton = s.hintButton,
                  ._superHintButton = s.superHintButton,
                  ._extraButtonInfoImage = game.extraFullBadge,
                  ._superHintPopup = hints.picker,
                  ._uiPensilHint = hints.pencil});
    // Closes the circle: the game manager has just been given this word view.
    s.words->_mainGameManager = s.game;
    tutorialPopup->_buttonManager = buttons;

    TopMenuBarController* bar = s.topBar;
    // Besides references, the manager gets callbacks that reach the top bar and the scene
    // switcher. Note that _popupsTopContainer is the PopupsOver layer in front of the bar, while
    // s.popupsTop is the layer behind it.
    buttons->Bind({._mainGameManager = s.game,
                   ._winPopupController = s.win,
                   ._extraPopupController = s.extra,
                   ._showMessagePopup = s.message,
                   ._foundComponentPopup = found,
                   ._firstTimeExtraPopup = firstExtra,
                   ._menu = &menu->Owner(),
                   ._settingsController = &settings->Owner(),
                   ._hintSuperPopup = &hints.picker->Owner(),
                   ._tutorialMessage = tutorialPopup,
                   ._kitchenBackButton = &top.kitchenBadge->Owner(),
                   ._popupsTopContainer = over,
                   ._mainCanvas = s.canvas,
                   .setTopBarMainState =
                       [h = Handle<TopMenuBarController>(bar)] {
                           if (TopMenuBarController* b = h.Get()) b->SetMainState();
                       },
                   .setTopBarExtraWordsState =
                       [h = Handle<TopMenuBarController>(bar)](MainSceneButtonManager::Callback open,
                                                               MainSceneButtonManager::Callback close) {
                           // Without the bar the popup still opens, but `close` is dropped, as
                           // there is no bar button left to call it.
                           if (TopMenuBarController* b = h.Get()) b->SetExtraWordsPopupState(std::move(open), std::move(close));
                           else if (open) open();
                       },
                   .hideScene =
                       [](MainSceneButtonManager::Callback done) {
                           // With no switcher there is nothing to wait for, so `done` runs at once
                           // and the caller's sequence goes on.
                           if (SceneSwitcherController* sw = Switcher()) sw->HideScene(SceneSwitcherController::kBootHideTime, std::move(done));
                           else if (done) done();
                       },
                   .switchToStartScene =
                       [] {
                           if (SceneSwitcherController* sw = Switcher()) sw->SwitchScene(SceneSwitcherController::kStartScene, false);
                       }});
    // The picker's confirmation returns to the button manager, which also handles the super-hint
    // press that comes before it.
    hints.picker->onConfirm.Add([h = Handle<MainSceneButtonManager>(buttons)] {
        if (MainSceneButtonManager* b = h.Get()) b->ConfirmHintSuper();
    });
    // Lets the extra-words popup block and unblock the bar's close button without knowing the bar.
    s.extra->setTopBarCloseDisabled = [h = Handle<TopMenuBarController>(bar)](bool disabled) {
        if (TopMenuBarController* b = h.Get()) b->disableClosePopupButton = disabled;
    };
    // Calls the same PopupClose as the bar's own close button, bound below, so both ways of
    // closing follow one path.
    s.extra->closeThroughTopBar = [h = Handle<TopMenuBarController>(bar)] {
        if (TopMenuBarController* b = h.Get()) b->PopupClose();
    };
    // Unlike the button manager's hideScene, this one passes no follow-up, so the win popup is not
    // told when the hiding has finished.
    s.win->hideScene = [] {
        if (SceneSwitcherController* sw = Switcher()) sw->HideScene(SceneSwitcherController::kBootHideTime);
    };

    // These parts are passed by name, apart from the lists the builders have filled. The
    // super-hint body is not among them because it already stands in one of those lists.
    colors->Bind({._cameraToChangeColor = s.camera,
                  ._charsStackView = s.stack->TextObject(),
                  ._backButtonImage = s.backButton->GetComponent<Image>(),
                  ._menuButtonImage = top.bar->_menuButton->Owner().GetComponent<Image>(),
                  ._lvlNumberText = top.level,
                  ._shuffleImage = game.shuffle.body,
                  ._askImage = game.ask.body,
                  ._extraPanelImage = game.extra.body,
                  ._hintPanelImage = game.hint.body,
                  ._hintPanelText = game.hintsCost,
                  ._wordsViewController = s.words,
                  ._circlePlate = world.plate});

    // Presses.
    OnClick(game.shuffle.button, buttons, [](MainSceneButtonManager& b) { b.Shuffle(); });
    OnClick(game.hint.button, buttons, [](MainSceneButtonManager& b) { b.HintButtonPressed(); });
    OnClick(game.super.button, buttons, [](MainSceneButtonManager& b) { b.HintSuperButtonPressed(); });
    OnClick(game.ask.button, buttons, [](MainSceneButtonManager& b) { b.AskButtonPressed(); });
    OnClick(game.extra.button, buttons, [](MainSceneButtonManager& b) { b.ExtraboxButtonPressed(); });
    // The bar's buttons are looked up by component, so one that has no UIButton is left without a
    // handler and the build goes on. Back, menu and help go to the button manager.
    if (auto* b = s.backButton->GetComponent<UIButton>())
        OnClick(b, buttons, [](MainSceneButtonManager& m) { m.BackButtonPressed(); });
    if (auto* b = top.bar->_menuButton->Owner().GetComponent<UIButton>())
        OnClick(b, buttons, [](MainSceneButtonManager& m) { m.MenuButtonPressed(); });
    if (auto* b = top.bar->_helpButton->Owner().GetComponent<UIButton>())
        OnClick(b, buttons, [](MainSceneButtonManager& m) { m.HelpButtonPressed(); });
    // Close is answered by the bar itself, which holds the close callback it was given through
    // setTopBarExtraWordsState.
    if (auto* b = top.bar->_closeButton->Owner().GetComponent<UIButton>())
        OnClick(b, bar, [](TopMenuBarController& t) { t.PopupClose(); });

    // Gives the view the number, cost, badge and price of both hint buttons. `bounced` lists
    // shuffle and the two hints; ask and extra are not in it, so a new button has to be added
    // there if it is to be treated like those three.
    root->AddComponent<PlayButtonsView>()->Bind({.buttons = buttons,
                                                 .levelText = top.level,
                                                 .hintsNumber = game.hintsNumber,
                                                 .hintsSuperNumber = game.superNumber,
                                                 .hintsCost = game.hintsCost,
                                                 .hintsSuperCost = game.superCost,
                                                 .hintsBadge = game.hintsBadge,
                                                 .hintsSuperBadge = game.superBadge,
                                                 .hintsPrice = game.hintsPrice,
                                                 .hintsSuperPrice = game.superPrice,
                                                 .fader = game.fader,
                                                 .shuffleButton = s.shuffleButton,
                                                 .bounced = {s.shuffleButton, s.hintButton, s.superHintButton}});

    // Wiring added to this function belongs before these two calls, or components would go live
    // without it.
    world.root->SetActive(true);
    root->SetActive(true);
    return s;
}
