/*
 * Creates the three scenes and the objects they share: a holder with the state object and the
 * content databases, and a canvas with the loading screen. Register puts the reset hooks in place
 * and hands the builders to SceneManager. A builder first checks the toolbox for the state object
 * and the switcher, so whichever scene starts first makes them and a later one finds the state
 * object there. The boot scene starts behind an opaque cover and leaves the move to the start
 * scene to its loader, while a scene started directly gets the cover hidden.
 */
#include "screens/scenes/GameScenes.h"

#include "core/helpers/GUIDMapper.h"
#include "core/runtime/ThreadDispatcher.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/LevelsDBManager.h"
#include "game/content/WordsDBManager.h"
#include "game/kitchen/KitchenManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/missions/MissionsManager.h"
#include "screens/boot/ScreensToolbox.h"

using namespace loom;

namespace GameScenes {

namespace {

constexpr int kSwitcherSortingOrder = 1000;

void CreateManagers() {
    SceneObject* managers = SceneObject::Create("Managers");
    DontDestroyOnLoad(managers);
    // The state object comes first and is put in the toolbox before the databases are added, so it
    // can already be found there while they are created. The callers test this same toolbox entry
    // to avoid making a second set.
    auto* sp = managers->AddComponent<StatePersister>();
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->statePersister = sp;
    managers->AddComponent<LevelsDBManager>();
    managers->AddComponent<WordsDBManager>();
    managers->AddComponent<CrosswordsDBManager>();
}

// The loading screen: the full-screen cover (opaque at boot), over it the title, the bar and the
// line that names a content failure.
void CreateSwitcher(bool coverShown) {
    const Palette& p = Theme::Current();
    Canvas* canvas = Widgets::CreateCanvas("SceneSwitcher", kSwitcherSortingOrder);
    SceneObject* root = &canvas->Owner();
    Image* cover = FullScreen(root, "Cover", p.background);
    // Only the alpha is changed, so the cover keeps the palette's background colour. Hidden means
    // both alpha 0 and an inactive object.
    Color c = cover->GetColor();
    c.a = coverShown ? 1.0f : 0.0f;
    cover->SetColor(c);
    cover->Owner().SetActive(coverShown);

    SceneObject* loading = Widgets::CreateElement(root, "Loading", {1080, 1920});
    loading->GetComponent<RectTransform>()->Stretch();
    Widgets::CreateText(loading, "Title", "Tavolin", Theme::kTextDisplay, {900, 160}, p.foreground, TextAnchor::MiddleCenter, true)
        ->Rect()->SetAnchoredPosition({0, 200});
    Widgets::CreateShape(loading, "BarTrack", {720, 36}, p.surface, ShapeKind::RoundedRectangle, 18)
        ->Rect()->SetAnchoredPosition({0, -300});
    // Same size and place as the track, and created after it so that it lies on top. The fill
    // amount runs from 0 to 1: at 0.5 the bar covers 360 of its 720 units.
    Image* bar = Widgets::CreateShape(loading, "Bar", {720, 36}, p.accent, ShapeKind::RoundedRectangle, 18);
    bar->Rect()->SetAnchoredPosition({0, -300});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0);
    // A child of the root and not of the loading group, so it can be shown while that group is
    // inactive. It takes the bar's place at -300.
    Text* message = Widgets::CreateText(root, "Message", "", Theme::kTextBody, {900, 300}, p.negative, TextAnchor::MiddleCenter);
    message->Rect()->SetAnchoredPosition({0, -300});
    message->Owner().SetActive(false);
    loading->SetActive(false);

    auto* switcher = root->AddComponent<SceneSwitcherController>();
    switcher->SetMainImage(cover);
    switcher->SetProgressBar(bar, loading);
    switcher->SetMessageText(message);
}

}  // namespace

Image* FullScreen(SceneObject* parent, const std::string& name, Color color) {
    Image* image = Widgets::CreateShape(parent, name, {1080, 1920}, color, ShapeKind::Rectangle, 0);
    image->Rect()->Stretch();
    return image;
}

void EnsurePersistentObjects() {
    Toolbox* toolbox = Toolbox::Instance();
    // The two checks are separate, so if just one of the pair is missing, that one alone is made.
    // Without a toolbox neither is created.
    if (toolbox && !toolbox->statePersister) CreateManagers();
    if (toolbox && !ScreensToolbox::Switcher()) CreateSwitcher(false);
}

void BuildBoot(Scene&) {
    Toolbox* toolbox = Toolbox::Instance();
    if (toolbox && !toolbox->statePersister) CreateManagers();
    if (toolbox && !ScreensToolbox::Switcher()) CreateSwitcher(true);
    SceneObject* boot = SceneObject::Create("Boot");
    auto* loader = boot->AddComponent<NextSceneLoader>();
    loader->_sceneToLoad = kStartScene;
}

void BeforeFirstScene() {
    Modules::General::ThreadDispatcher::Initialize();
    Modules::General::GUIDMapper::RuntimeInitialize();
}

void InstallResetHooks() {
    // The hooks look their targets up when they run and capture none, so they may be installed
    // before any scene exists. A target that is absent by then is skipped.
    StatePersister::resetHooks.recreateAllMissions = [] {
        if (MissionsManager* missions = ScreensToolbox::Missions()) missions->RecreateAllMissions(true);
    };
    StatePersister::resetHooks.loadOpenedKitchensAndComponents = [] {
        Toolbox* toolbox = Toolbox::Instance();
        if (KitchenManager* kitchens = toolbox ? toolbox->kitchenManager.Get() : nullptr) kitchens->LoadOpenedKitchensAndComponents();
    };
    // Under the cover, as every way back to the start scene.
    StatePersister::resetHooks.switchScene = [](std::string_view scene) {
        SceneSwitcherController* switcher = ScreensToolbox::Switcher();
        if (!switcher) return;
        // The switch waits for the end of the fade. The scene name is copied into a string because
        // the view may not live that long, and the handle is tested again in case the switcher has
        // been destroyed meanwhile.
        switcher->HideScene(SceneSwitcherController::kBootHideTime, [h = Handle<SceneSwitcherController>(switcher),
                                                                     name = std::string(scene)] {
            if (SceneSwitcherController* sw = h.Get()) sw->SwitchScene(name, false);
        });
    };
}

void Register() {
    InstallResetHooks();
    SceneManager::Register(kBoot, BuildBoot);
    SceneManager::Register(kStartScene, BuildStartScene);
    SceneManager::Register(kMainScene, BuildMainScene);
}

}  // namespace GameScenes
