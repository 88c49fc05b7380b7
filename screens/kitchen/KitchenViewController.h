#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/main/MainButtonController.h"

namespace loom {
class Animator;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace loom
namespace Zv {
class TimeManager;
}
class DishComponentController;
class DotsObjectController;
class StatePersister;
class UIButton;

// The Kitchen page of the start scene: one kitchen at a time, its dish picture over its frame, its
// dish components as buttons, a timer block with the coins cooked so far and a share button. The
// arrows slide to the next or previous kitchen; page dots show where the player is. For an open
// kitchen the shared main button is the kitchen's action: Cook starts the timer, Cooking counts down,
// Claim pays the dish and starts the next one.
//
// Cooking lives only on the game clock (Zv::TimeManager), as the stamp "<kitchen id>KitchenCookStartedTimer":
// stamped at Cook, deleted at Claim, so a dish keeps cooking while the game is closed. The page's
// own record of each kitchen's state (Cook / Cooking / Claim) lasts as long as the scene.
//
// A stamp that cannot be read, or that lies in the future (a clock moved backwards), starts the
// cooking again from now, with a warning: it never pays a dish that was not cooked. A claim pays only
// a dish whose time has run out, once.
//
// The page also carries the kitchen tutorial's steps between the Kitchen tab and the Home tab: the
// light moves to the main button once the kitchen is shown, and to the Home tab after Cook.
class KitchenViewController : public loom::Component {
public:
    using State = KitchenManager::State;
    using KitchenObject = KitchenManager::KitchenObject;

    static constexpr const char* kMaskOffset = "_MaskOffset";
    static constexpr const char* kRect = "_Rect";
    static constexpr float kTutorialStepDelay = 0.5f;  // unscaled seconds
    static constexpr float kTailMoveTime = 0.5f;
    static constexpr float kTailAmplitude = 2;
    static constexpr float kTailPeriod = 2;
    static constexpr float kComponentsBlockTime = 0.1f;

    // ---- Scene references (set by KitchenPageBuilder) -----------------------------------------------
    // Builds one component button under the components block.
    std::function<DishComponentController*(loom::SceneObject* parent)> _componentPrefab;
    loom::Handle<DotsObjectController> _dots;
    loom::Handle<loom::SceneObject> _infoTextObject;
    loom::Handle<loom::Text> _infoText;
    loom::Handle<loom::Text> _infoTextUpper;  // kitchens marked "subscription"
    loom::Handle<loom::SceneObject> _timerBlock;
    loom::Handle<loom::Text> _coinText;
    loom::Handle<UIButton> _leftArrow;
    loom::Handle<UIButton> _rightArrow;
    loom::Handle<loom::Image> _mainImage;
    loom::Handle<loom::Image> _mainImageFrame;
    loom::Handle<loom::RectTransform> _mainImageContainer;
    loom::Handle<loom::RectTransform> _componentsContainer;
    loom::Handle<loom::Transform> _homeButton;  // the Home tab, for the tutorial light
    loom::Handle<loom::SceneObject> _shareButton;
    loom::Handle<loom::Text> _shareText;
    loom::Handle<loom::SceneObject> _infoBG;
    loom::Handle<loom::SceneObject> _infoBGClosed;  // the reveal offer with its price
    loom::Handle<loom::SceneObject> _infoBGOpened;  // the revealed level
    loom::Handle<loom::RectTransform> _infoBGHvost;  // the panel's tail, under the component
    loom::Handle<loom::Text> _priceText;
    loom::Handle<loom::Text> _levelText;
    loom::Handle<loom::Animator> animator;
    loom::MaterialPtr _mainImageMaterial;

    float _kitchenFullMoveTime = 0.18f;
    float _timeInfoTextDisappear = 0.6f;
    float _startImageOffset = 0.3f;
    float _startImageOffsetTime = 1.0f;

    // ---- Page operations -----------------------------------------------------------------------
    // Rebuilds the page for kitchen `newKitchenIndex` (-1: the one shown).
    void UpdateView(int newKitchenIndex);
    bool IsCurrentKitchenOpened() const;
    bool IsKitchenOpened(int index) const;
    void UpdateMainButtonAppearance();
    // The Kitchen tab's badge: shown while a dish waits to be claimed or a kitchen was just opened.
    void UpdateKitchenKlichnik();
    // The badge to update (the Kitchen tab's).
    loom::Handle<loom::SceneObject> _kitchenKlichnik;

    int GetCurrentCookingTimeLeft(int index) const;
    bool IsCooking() const { return IsCooking(_currentKitchenIndex); }
    bool IsCooking(int index) const { return GetCurrentCookingTimeLeft(index) > 0; }
    bool IsCooked() const;
    bool IsCookingOrReady() const { return IsCookingOrReady(_kitchenStruct); }
    bool IsCookingOrReady(const KitchenObject& kitchen) const;
    bool IsKitchenInClaimState() const;

    // ---- Button handlers -------------------------------------------------------------------------
    void LeftButtonPressed();
    void RightButtonPressed();
    void InfoButtonPressed();
    void InfoBGButtonPressed();
    void ShareButtonPressed();
    void OnShareFinished(bool finished);
    void ComponentButtonPressed(int index, bool canClose = true);
    void CookButtonPressed();
    void ClaimButtonPressed();
    void OnMainButtonPressed(MainButtonController::State state);
    // Slides kitchen by kitchen to `index` (nothing in the tutorial, out of range, or already there).
    void MoveToKitchenByIndex(int index);

    // ---- State -----------------------------------------------------------------------------------
    int CurrentKitchenIndex() const { return _currentKitchenIndex; }
    const KitchenObject& CurrentKitchen() const { return _kitchenStruct; }
    const std::string& CookTimerKey() const { return _kitchenCookTmKey; }
    float CookingTimeLeft() const { return _cookingTimeLeft; }
    int CookingReward() const { return _cookingReward; }
    float ImageOffset() const { return _imageOffset; }
    float MaskOffset() const;
    float MainImageMoveOffset() const { return _mainImageMoveOffset; }
    int SelectedComponent() const { return _currentSelectedComponentIndex; }
    bool InfoPanelShown() const;
    bool Switching() const { return switching_; }
    std::optional<State> RecordedState(const std::string& kitchenID) const;
    std::vector<DishComponentController*> Components() const;
    std::string CoinText() const;

    // Coins of a dish cooked to share `a` of `reward`, rounded to the nearest (a half to the even one).
    static int CookedReward(float a, int reward);
    // The share of the picture shown with `left` of `total` seconds to go, from the least share `offset`.
    static float CookedShare(float offset, float left, float total);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    loom::Routine StartPage();
    loom::Routine UpdateTimerAndRewardAndMasksCorutine();
    loom::Routine SwitchRoutine(int side);
    loom::Routine MoveToKitchenRoutine(int index);
    loom::Routine InfoTextLater(float delay);
    loom::Routine TutorialCookButtonStep();
    loom::Routine TutorialHomeButtonStep();
    loom::Routine ReopenPanelLater(int index);
    void UpdateMainButtonKitchenState(const KitchenObject& kitchen);
    void ResetMainImageAppearance();
    void SetMaskOffset(float value);
    void UpdateSwitchKitchenButtons();
    void MainButtonPlacement(int side);
    void SetArrowsInteractable(bool value);
    void HideInfoPanel();
    void ShowInfoTextObject(bool shown);
    void StopInfoText();
    void StopCooking();
    void Subscribe(bool on);
    // The stamp of the shown kitchen when it can be trusted; a stamp that cannot be read or lies in the
    // future is started again from now (with a warning).
    void CheckStamp();
    int NumberOfKitchens() const;
    bool TutorialIn(TvConstants::KitchenTutorialState state) const;
    bool KitchenTutorial() const;
    bool LevelPlayable(int level) const;
    KitchenManager* Km() const;
    MainButtonController* MainButton() const;
    bool MainButtonOnKitchenPage() const;
    Zv::TimeManager* Clock() const;

    StatePersister* _sp = nullptr;
    mutable loom::Handle<KitchenManager> _km;
    mutable loom::Handle<MainButtonController> button_;
    int _currentKitchenIndex = 0;
    KitchenObject _kitchenStruct;
    std::string _kitchenCookTmKey;
    float _cookingTimeLeft = 0;
    int _cookingReward = 0;
    float _imageOffset = 0;
    int _currentSelectedComponentIndex = -1;
    float _mainImageMoveOffset = 0;
    std::map<std::string, State> _kitchenStateList;
    std::map<std::string, bool> _cookedList;
    std::vector<loom::Handle<DishComponentController>> _components;
    loom::RoutineRef infoCor;
    loom::RoutineRef cookingCor_;
    bool switching_ = false;
    bool subscribed_ = false;
};
