/*
 * Shows one kitchen at a time and takes its dish from Cook through Cooking to Claim. A stored time
 * stamp per kitchen, kept through the TimeManager, decides whether the dish is cooking or ready;
 * _kitchenStateList and _cookedList remember what was last shown. UpdateView is the centre: nearly
 * every action changes the stamp, the records or _currentKitchenIndex and then calls it to rebuild
 * the page and restart the countdown. Presses of the shared main button arrive through a static
 * event, and the slides between kitchens, the countdown and the tutorial steps run as routines.
 */
#include "screens/kitchen/KitchenViewController.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/os/Log.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/TvConstants.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/SoundManager.h"
#include "game/services/TextCase.h"
#include "game/services/TimeManager.h"
#include "game/state/MyDebug.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/DotsObjectController.h"
#include "game/views/TutorialLightController.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/kit/ComponentPictures.h"
#include "game/views/kit/PopupKit.h"
#include "screens/kitchen/DishComponentController.h"
#include "screens/kitchen/KitchenPictures.h"
#include "screens/missions/MissionsManager.h"
#include "screens/popups/MainCaptionController.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

using TutorialState = TvConstants::KitchenTutorialState;
using ButtonState = MainButtonController::State;

// Gives null when there is no Toolbox or its light is not set, so callers test the result before
// use.
TutorialLightController* Light() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->tutorialLightController.Get() : nullptr;
}

// Does nothing when either the light or the target is missing; the tutorial then advances without
// a highlight. The depth of the target is dropped, as the light is placed by x and y.
void ShowLightAt(const loom::Transform* target, bool big) {
    TutorialLightController* light = Light();
    if (!light || !target) return;
    const loom::Vec3 p = target->Position();
    light->ShowAt({p.x, p.y}, big);
}

void PlayButtonSound() {
    if (SoundManager* sound = PopupKit::Sound()) sound->PlayButtonSound();
}

// The local day of the month (1 to 31) of a moment.
int DayOfMonth(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_mday;
}


// The stored stamp can be read as a number: an unreadable value answers whatever default it is asked with.
bool StampReadable(std::string_view key) {
    // The key is asked for twice with different defaults, since one default could equal a real
    // value. A stored 0 passes the first test, a stored INT_MIN passes the second, and an
    // unreadable value echoes INT_MIN and then 0 and so fails both.
    const std::string stored = Zv::TimeManager::GetKeyForDeviceTimeStamp(key);
    return loom::SecurePreferences::GetInt(stored, INT_MIN) != INT_MIN || loom::SecurePreferences::GetInt(stored, 0) != 0;
}

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------------

void KitchenViewController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) {
        _sp = toolbox->statePersister.Get();
        _km = toolbox->kitchenManager;
    }
    // A material already assigned is kept. It must exist before UpdateView runs, because that
    // writes the picture's region into it and the countdown moves its mask.
    if (!_mainImageMaterial) _mainImageMaterial = loom::Material::Create("KitchenDish");
    if (loom::Image* image = _mainImage.Get()) image->SetMaterial(_mainImageMaterial);
    // -1 is the empty look of the dish, the same value ResetMainImageAppearance uses for one that
    // is not cooked.
    SetMaskOffset(-1);
}

void KitchenViewController::OnEnable() { Subscribe(true); }
void KitchenViewController::OnDisable() { Subscribe(false); }
void KitchenViewController::OnDestroy() { Subscribe(false); }

// The flag makes repeated calls harmless: OnDisable followed by OnDestroy removes the handler
// once, and it cannot be added twice, which would run each press of the main button twice.
void KitchenViewController::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) MainButtonController::buttonEvents.Add({this, &KitchenViewController::OnMainButtonPressed});
    else MainButtonController::buttonEvents.Remove({this, &KitchenViewController::OnMainButtonPressed});
}

void KitchenViewController::Start() { StartRoutine(StartPage()); }

// On the first start scene of a run the kitchen manager is made with the scene and reads its
// database on its first frame: the page waits for it that long.
loom::Routine KitchenViewController::StartPage() {
    // One frame is waited at most. If the database is still not loaded after it, NumberOfKitchens
    // decides what follows, and with no kitchens UpdateView shows the fallback text.
    if (!(Km() && Km()->IsDBLoaded())) co_await loom::NextFrame{};
    // The page opens on the first kitchen: its pictures are painted on the painter thread beside
    // the scene's first frame (drawn under the loading cover), and the page is filled on the next.
    if (KitchenManager* km = Km(); km && NumberOfKitchens() > 0) {
        KitchenPictures::PaintAhead(km->GetKitchenStruct(0));
        co_await loom::NextFrame{};
    }
    loom::RectTransform* container = _mainImageContainer.Get();
    const loom::RectTransform* page = Owner().TransformAs<loom::RectTransform>();
    const float pageWidth = page ? page->GetRect().width : 1080;
    // The distance that takes the centred picture fully off the page: half of each width. A
    // container 600 wide on a page 1080 wide gives 300 + 540 = 840. SwitchRoutine slides by this
    // amount, so it is worked out before the arrows are set up.
    _mainImageMoveOffset = (container ? container->GetRect().width / 2 : 0) + pageWidth / 2;
    if (DotsObjectController* dots = _dots.Get()) dots->CreateWithPagesNumber(NumberOfKitchens());
    if (loom::Text* price = _priceText.Get()) price->SetText(std::to_string(StatePersister::PriceForKitchenHint()));
    if (loom::Text* share = _shareText.Get()) share->SetText(fmt::format("+{}", StatePersister::ShareReward()));
    _currentKitchenIndex = 0;
    // The text is hidden before UpdateView and judged again after it, because UpdateView(-1) shows
    // it just when there are no kitchens. The last check covers a first kitchen that is not
    // opened, and also an empty list, for which IsKitchenOpened(0) is false.
    ShowInfoTextObject(false);
    UpdateView(-1);
    UpdateSwitchKitchenButtons();
    UpdateKitchenKlichnik();
    if (!IsKitchenOpened(0)) ShowInfoTextObject(true);
}

// Matters on the way back to the app while a dish cooks. The countdown subtracts frame times,
// which do not account for the time spent away, so UpdateView reads the remaining seconds from the
// clock again and may find the dish finished.
void KitchenViewController::OnApplicationPause(bool paused) {
    if (paused) return;
    MainButtonController* button = MainButton();
    if (!button || !button->IsCookingState()) return;
    UpdateView(-1);
    ResetMainImageAppearance();
    button->ShowText();
}

// ---- Services ------------------------------------------------------------------------------------

MainButtonController* KitchenViewController::MainButton() const {
    if (MainButtonController* button = button_.Get()) return button;
    MainButtonController* button = MainButtonController::InstanceIfExist();
    if (!button) button = loom::SceneObject::FindComponent<MainButtonController>();
    button_ = button;
    return button;
}

// The main button is shared between start pages, so its viewState tells whether it currently
// serves this one. UpdateView and the countdown ask this before they change a finished dish to
// Claim.
bool KitchenViewController::MainButtonOnKitchenPage() const {
    MainButtonController* button = MainButton();
    return button && button->viewState == TvConstants::StartSceneViewState::Kitchen;
}

// Same pattern as MainButton: cached handle, Toolbox, then a scene search. Awake may have stored
// an empty handle if the manager was not there yet, and this fills it in later.
KitchenManager* KitchenViewController::Km() const {
    if (KitchenManager* km = _km.Get()) return km;
    Toolbox* toolbox = Toolbox::Instance();
    KitchenManager* km = toolbox ? toolbox->kitchenManager.Get() : nullptr;
    if (!km) km = loom::SceneObject::FindComponent<KitchenManager>(true);
    _km = km;
    return km;
}

Zv::TimeManager* KitchenViewController::Clock() const { return Zv::TimeManager::Instance(); }

int KitchenViewController::NumberOfKitchens() const {
    KitchenManager* km = Km();
    return km ? km->NumberOfKitchens() : 0;
}

bool KitchenViewController::KitchenTutorial() const {
    return _sp && _sp->Session().gameState == TvConstants::GameState::TutorialKitchen;
}

bool KitchenViewController::TutorialIn(TutorialState state) const {
    return KitchenTutorial() && _sp->Session().kitchenTutorialState == state;
}

// Levels count from 1, and the last one is included: with 500 crosswords, 500 passes and 501 does
// not. The info panel uses this to avoid selling the number of a level that cannot be played.
bool KitchenViewController::LevelPlayable(int level) const {
    if (level < 1) return false;
    Toolbox* toolbox = Toolbox::Instance();
    const CrosswordsDBManager* crosswords = toolbox ? toolbox->crosswordsDbManager.Get() : nullptr;
    const int count = crosswords ? crosswords->GetCrosswordsQuantity() : 0;
    return count < 1 || level <= count;  // without the crosswords loaded, any positive level
}

// ---- Queries -------------------------------------------------------------------------------------

bool KitchenViewController::IsKitchenOpened(int index) const {
    KitchenManager* km = Km();
    if (!km || index < 0 || index >= km->NumberOfKitchens()) return false;
    const KitchenObject kitchen = km->GetKitchenStruct(index);
    return kitchen.subscription || km->IsKitchenOpened(kitchen.id);
}

bool KitchenViewController::IsCurrentKitchenOpened() const { return IsKitchenOpened(_currentKitchenIndex); }

// Seconds left for the dish of any kitchen. A bad index gives 0, which looks the same as finished,
// so IsCooked first requires an open kitchen. Without a clock the full cooking time is returned,
// so that nothing appears ready.
int KitchenViewController::GetCurrentCookingTimeLeft(int index) const {
    KitchenManager* km = Km();
    Zv::TimeManager* clock = Clock();
    if (!km || index < 0 || index >= km->NumberOfKitchens()) return 0;
    const KitchenObject kitchen = km->GetKitchenStruct(index);
    if (!clock) return kitchen.timeToProduce;
    return clock->FireTimeWithTimeInterval(kitchen.timeToProduce, KitchenManager::CookTimerName(kitchen.id));
}

// The stamp has to exist as well as have run out: its presence is what marks a dish as started,
// and a claim removes it. The key is that of the kitchen UpdateView last showed.
bool KitchenViewController::IsCooked() const {
    Zv::TimeManager* clock = Clock();
    return IsCurrentKitchenOpened() && clock && clock->IsReady() && clock->HasKey(_kitchenCookTmKey) &&
           GetCurrentCookingTimeLeft(_currentKitchenIndex) <= 0;
}

// True from the press of Cook until the claim, since the stamp stays in place after the time has
// run out. The remaining time tells the two phases apart.
bool KitchenViewController::IsCookingOrReady(const KitchenObject& kitchen) const {
    Zv::TimeManager* clock = Clock();
    return clock && clock->HasKey(KitchenManager::CookTimerName(kitchen.id));
}

// A kitchen without a record counts as Claim. UpdateView therefore plays the change to Claim just
// for a kitchen it had recorded in another state; for a first showing,
// UpdateMainButtonKitchenState has already set the button from the clock.
bool KitchenViewController::IsKitchenInClaimState() const {
    auto it = _kitchenStateList.find(_kitchenStruct.id);
    return it == _kitchenStateList.end() || it->second == State::Claim;
}

std::optional<KitchenViewController::State> KitchenViewController::RecordedState(const std::string& kitchenID) const {
    auto it = _kitchenStateList.find(kitchenID);
    if (it == _kitchenStateList.end()) return std::nullopt;
    return it->second;
}

float KitchenViewController::MaskOffset() const {
    return _mainImageMaterial ? _mainImageMaterial->GetFloat(kMaskOffset, -1) : -1;
}

bool KitchenViewController::InfoPanelShown() const {
    const loom::SceneObject* panel = _infoBG.Get();
    return panel && panel->ActiveSelf();
}

std::vector<DishComponentController*> KitchenViewController::Components() const {
    std::vector<DishComponentController*> out;
    for (const auto& c : _components)
        if (c) out.push_back(c.Get());
    return out;
}

std::string KitchenViewController::CoinText() const {
    const loom::Text* text = _coinText.Get();
    return text ? text->GetText() : std::string();
}

// Rounds to the nearest coin, with halves going to the even number in the default rounding mode:
// half of 5 is 2.5 and gives 2, half of 7 is 3.5 and gives 4.
int KitchenViewController::CookedReward(float a, int reward) {
    return static_cast<int>(std::nearbyint(a * static_cast<float>(reward)));
}

// Maps elapsed time onto the range from offset to 1, so the picture starts partly filled and still
// ends full. With offset 0.2, 30 seconds left of 120: 0.2 + 0.8 * 90 / 120 = 0.8. A total of 0 or
// less gives 1, which also avoids the division.
float KitchenViewController::CookedShare(float offset, float left, float total) {
    if (total <= 0) return 1;
    return offset + (1 - offset) * (total - left) / total;
}

// ---- The page --------------------------------------------------------------------------------------

void KitchenViewController::UpdateView(int newKitchenIndex) {
    const int count = NumberOfKitchens();
    if (newKitchenIndex != -1) {
        if (newKitchenIndex < 0 || newKitchenIndex >= count) {
            loom::Log::Warning(fmt::format("KVC: there is no kitchen {} (of {}); kitchen {} stays shown", newKitchenIndex,
                                           count, _currentKitchenIndex));
        } else {
            _currentKitchenIndex = newKitchenIndex;
            if (DotsObjectController* dots = _dots.Get()) dots->SwitchToPage(_currentKitchenIndex);
            UpdateSwitchKitchenButtons();
            if (!IsKitchenOpened(_currentKitchenIndex)) ShowInfoTextObject(true);
        }
    }
    // Covers a list that has become shorter or empty since the index was set.
    if (_currentKitchenIndex >= count) _currentKitchenIndex = 0;

    // The old countdown must end before a new one can start below; otherwise two routines would
    // both subtract frame time from _cookingTimeLeft and it would run at double speed.
    StopCooking();
    for (const auto& c : _components)
        if (c) {
            c->Owner().SetActive(false);  // out of the row's layout at once; destroyed at the frame's end
            loom::Destroy(&c->Owner());
        }
    _components.clear();
    // The panel belongs to a component button that has just been destroyed, so it closes with
    // them.
    HideInfoPanel();
    if (loom::SceneObject* timer = _timerBlock.Get()) timer->SetActive(false);
    if (loom::SceneObject* share = _shareButton.Get()) share->SetActive(false);

    KitchenManager* km = Km();
    if (!km || count == 0) {
        // No kitchens to show (the database could not be read): the page says how kitchens are found.
        _kitchenStruct = {};
        _kitchenCookTmKey.clear();
        if (loom::Text* upper = _infoTextUpper.Get()) upper->Owner().SetActive(false);
        if (loom::Text* lower = _infoText.Get()) lower->SetText(LocalizedTerms::UI::FeedTheBrains());
        ShowInfoTextObject(true);
        return;
    }

    // The struct and its timer key are set together and before the calls below: CheckStamp and
    // IsCooked read the key, and both must concern the same kitchen.
    _kitchenStruct = km->GetKitchenStruct(_currentKitchenIndex);
    const bool open = IsCurrentKitchenOpened();
    _kitchenCookTmKey = KitchenManager::CookTimerName(_kitchenStruct.id);
    // The stamp is repaired before anything asks for the remaining time, so the state chosen below
    // rests on a usable value.
    if (open) CheckStamp();
    UpdateMainButtonKitchenState(_kitchenStruct);

    if (loom::Image* frame = _mainImageFrame.Get()) frame->SetSprite(KitchenPictures::FramePicture(_kitchenStruct.frameSprite));
    if (loom::Image* dish = _mainImage.Get()) {
        loom::SpritePtr picture = KitchenPictures::DishPicture(_kitchenStruct.openedSprite);
        // The shader gets the picture's vertical place in its texture as fractions: a region at y
        // 256, 512 high, in a texture 1024 high gives 0.25 and 0.5. The region is read before the
        // sprite is moved into the image, and the height is held to at least 1 for the division.
        const loom::Rect region = picture->Region();
        const float height = static_cast<float>(std::max(1, picture->Pixels().height));
        _mainImageMaterial->SetVector(kRect, {0, region.y / height, 0, region.height / height});
        dish->SetSprite(std::move(picture));
    }

    if (MainCaptionController* caption = loom::SceneObject::FindComponent<MainCaptionController>()) {
        const auto language = _sp ? _sp->currentLanguage : TvConstants::Languages::en;
        // Falls back from the current language to English, and to an empty caption if neither name
        // exists.
        auto name = _kitchenStruct.kitchenName.find(TvConstants::LanguageName(language));
        if (name == _kitchenStruct.kitchenName.end()) name = _kitchenStruct.kitchenName.find("en");
        caption->SetKitchenCaption(name != _kitchenStruct.kitchenName.end() ? TextCase::ToUpper(name->second, language) : "");
    }

    if (open) {
        MyDebug::Log("KVC: The kitchen is open");
        Zv::TimeManager* clock = Clock();
        // A stamp means a dish was started; whether it is still cooking or ready depends on the
        // time left. Without one the kitchen is free to cook.
        if (clock && clock->HasKey(_kitchenCookTmKey)) {
            if (loom::SceneObject* timer = _timerBlock.Get()) timer->SetActive(true);
            _cookingTimeLeft = static_cast<float>(clock->FireTimeWithTimeInterval(_kitchenStruct.timeToProduce, _kitchenCookTmKey));
            if (_cookingTimeLeft <= 0) {
                MyDebug::Log("KVC: Cooking completed");
                MainButtonController* button = MainButton();
                if (button && button->IsCookingState()) button->SetText(TvConstants::ConvertSecondsToString(0));
                if (loom::Text* coins = _coinText.Get())
                    coins->SetText(fmt::format("{}/{}", _kitchenStruct.reward, _kitchenStruct.reward));
                _cookingReward = _kitchenStruct.reward;
                // Runs once per dish, when a recorded Cook or Cooking turns into Claim. On later
                // redraws the record is already Claim, so the button does not play its close and
                // open movement again. The cooked flag is set before the button update because
                // that update fills the picture from it.
                if (MainButtonOnKitchenPage() && !IsKitchenInClaimState()) {
                    _kitchenStateList[_kitchenStruct.id] = State::Claim;
                    _cookedList[_kitchenStruct.id] = true;
                    UpdateMainButtonKitchenState(_kitchenStruct);
                    if (button) button->MainButtonCloseOpen();
                }
                // The share button is offered with a finished dish, as long as the stored day
                // number differs from today's; OnShareFinished stores it.
                if (_sp && _sp->KitchenSharedDayNumber() != DayOfMonth(_sp->Now()))
                    if (loom::SceneObject* share = _shareButton.Get()) share->SetActive(true);
            } else {
                cookingCor_ = StartRoutine(UpdateTimerAndRewardAndMasksCorutine());
                // Raises the starting fill smoothly from 0 to _startImageOffset while the
                // countdown reads it frame by frame. The address of _imageOffset serves as the
                // tween's target, so KillTweensOf can find an earlier tween. The handles stop the
                // tween from writing to a page that has been destroyed.
                loom::Tweens::KillTweensOf(&_imageOffset);
                loom::Tweens::Value(0, _startImageOffset, _startImageOffsetTime, [h = loom::Handle<KitchenViewController>(this)](float v) {
                    if (h) h->_imageOffset = v;
                }).SetTarget(&_imageOffset, [h = loom::Handle<KitchenViewController>(this)] { return static_cast<bool>(h); });
                // Recorded before the button update, since that update follows the record and not
                // the clock when there is one.
                _kitchenStateList[_kitchenStruct.id] = State::Cooking;
                UpdateMainButtonKitchenState(_kitchenStruct);
            }
        } else {
            _kitchenStateList[_kitchenStruct.id] = State::Cook;
            if (MainButtonOnKitchenPage()) UpdateMainButtonKitchenState(_kitchenStruct);
        }
    }

    // A subscription kitchen has no ingredients to find, so it shows the upper text and builds no
    // component buttons. The other kitchens show the lower text and one button per component.
    if (_kitchenStruct.subscription) {
        if (loom::Text* upper = _infoTextUpper.Get()) {
            upper->SetText(LocalizedTerms::UI::SubscrActiveDishText());
            upper->Owner().SetActive(true);
        }
        if (loom::Text* lower = _infoText.Get()) lower->Owner().SetActive(false);
    } else {
        if (loom::Text* upper = _infoTextUpper.Get()) upper->Owner().SetActive(false);
        if (loom::Text* lower = _infoText.Get()) {
            lower->SetText(LocalizedTerms::UI::FeedTheBrains());
            lower->Owner().SetActive(true);
        }
        loom::SceneObject* block = _componentsContainer ? &_componentsContainer->Owner() : nullptr;
        for (std::size_t i = 0; i < _kitchenStruct.components.size() && block && _componentPrefab; ++i) {
            const KitchenManager::DishComponent& component = _kitchenStruct.components[i];
            DishComponentController* button = _componentPrefab(block);
            if (!button) continue;
            // The picture is drawn for the component's id; a component without a picture gets the plain tile.
            const bool pictured = component.fullPic != KitchenManager::kNoPicture;
            button->InitWithPics(KitchenPictures::ComponentFramePicture(component.emptyPic),
                                 ComponentPictures::Picture(pictured ? component.id : std::string()), component.level);
            // The button keeps its index and a pointer to this page, by which a press can be led
            // back to ComponentButtonPressed.
            button->componentIndex = static_cast<int>(i);
            button->kitchenViewController = this;
            // Three looks: a component that is opened, one whose level number is known, and one
            // that is left as InitWithPics made it.
            if (km->IsComponentOpened(component.id)) button->OpenComponent();
            else if (km->IsComponentLevelNumberOpened(component.id)) button->RemoveKlichnik();
            _components.emplace_back(button);
        }
    }

    if (TutorialIn(TutorialState::ShowingKitchenButton)) {
        if (TutorialLightController* light = Light()) light->Hide();
        StartRoutine(TutorialCookButtonStep());
    }
}

// UpdateView can start this more than once during the delay. The state is checked again after the
// wait, so the first routine to wake moves the tutorial on and the rest end without effect. The
// wait runs on real time, so a changed time scale does not stretch it.
loom::Routine KitchenViewController::TutorialCookButtonStep() {
    co_await loom::WaitSecondsRealtime{kTutorialStepDelay};
    if (!TutorialIn(TutorialState::ShowingKitchenButton)) co_return;
    _sp->Session().kitchenTutorialState = TutorialState::ShowingKitchenCookButton;
    MyDebug::Log(fmt::format("Tutorial kitchen: {}",
                             TvConstants::KitchenTutorialStateName(TutorialState::ShowingKitchenCookButton)));
    if (MainButtonController* button = MainButton()) ShowLightAt(&button->GetTransform(), true);
}

// Started by CookButtonPressed after the tutorial dish begins to cook. It checks again that the
// tutorial is still running, as that can change during the wait.
loom::Routine KitchenViewController::TutorialHomeButtonStep() {
    co_await loom::WaitSecondsRealtime{kTutorialStepDelay};
    if (!KitchenTutorial()) co_return;
    _sp->Session().kitchenTutorialState = TutorialState::ShowingHomeButton;
    MyDebug::Log(fmt::format("Tutorial kitchen: {}",
                             TvConstants::KitchenTutorialStateName(TutorialState::ShowingHomeButton)));
    ShowLightAt(_homeButton.Get(), false);
}

// Restarts a dish whose stamp is unreadable or later than the present, which can happen when the
// device clock is moved back. The player waits the full time again but does not lose the dish.
// Nothing is judged until the clock is ready, as the elapsed time could not be relied on before.
void KitchenViewController::CheckStamp() {
    Zv::TimeManager* clock = Clock();
    if (!clock || !clock->IsReady() || !clock->HasKey(_kitchenCookTmKey)) return;
    if (!StampReadable(_kitchenCookTmKey)) {
        loom::Log::Warning(fmt::format("KVC: the cooking stamp of {} cannot be read; the dish starts cooking again now", _kitchenStruct.id));
        clock->ResetTimeStampForKey(_kitchenCookTmKey);
    } else if (clock->ElapsedTimeForKey(_kitchenCookTmKey) < 0) {
        loom::Log::Warning(fmt::format("KVC: the cooking stamp of {} lies in the future; the dish starts cooking again now", _kitchenStruct.id));
        clock->ResetTimeStampForKey(_kitchenCookTmKey);
    }
}

// Sets the look of the main button from the recorded state, and asks the clock just when there is
// no record. IsCooked looks at the current kitchen, so the argument has to be that kitchen too. A
// closed kitchen without a record matches no branch and leaves the button as it is.
void KitchenViewController::UpdateMainButtonKitchenState(const KitchenObject& kitchen) {
    MainButtonController* button = MainButton();
    if (!button || !button->IsKitchenState()) return;
    auto recorded = _kitchenStateList.find(kitchen.id);
    const bool hasRecord = recorded != _kitchenStateList.end();
    if (hasRecord && recorded->second == State::Cook) {
        button->SetCookState();
        button->SetInteractable(true);
        button->MainButtonResetColor();
    } else if (hasRecord && recorded->second == State::Cooking) {
        button->SetCookingState();
        // Cooking cannot be interrupted or pressed again; the button shows the countdown in this
        // state.
        button->SetInteractable(false);
        button->MainButtonSetDisabledColor();
    } else if ((hasRecord && recorded->second == State::Claim) || (!hasRecord && IsCooked())) {
        button->SetClaimState();
        button->SetInteractable(true);
        button->MainButtonResetColor();
        ResetMainImageAppearance();
    }
}

void KitchenViewController::UpdateMainButtonAppearance() {
    MainButtonController* button = MainButton();
    if (button && IsCurrentKitchenOpened() && GetCurrentCookingTimeLeft(_currentKitchenIndex) > 0 && IsCookingOrReady())
        button->MainButtonSetDisabledColor();
}

void KitchenViewController::UpdateKitchenKlichnik() {
    loom::SceneObject* badge = _kitchenKlichnik.Get();
    if (!badge) return;
    KitchenManager* km = Km();
    // The badge is lit for a finished dish or for a kitchen opened recently; both use an index,
    // where a negative value means none.
    const bool ready = km && km->CheckIfKitchenReady() >= 0;
    badge->SetActive(ready || (_sp && _sp->Session().recentlyOpenedKitchen >= 0));
}

// Puts the picture at one of its two end looks, 1 for full and -1 for empty. The cooked record
// wins over the clock, so after a claim the picture empties at once. The fill tween is ended so
// that it does not go on changing the offset.
void KitchenViewController::ResetMainImageAppearance() {
    auto cooked = _cookedList.find(_kitchenStruct.id);
    const bool full = cooked != _cookedList.end() ? cooked->second : IsCooked();
    loom::Tweens::KillTweensOf(&_imageOffset);
    SetMaskOffset(full ? 1.0f : -1.0f);
}

void KitchenViewController::SetMaskOffset(float value) {
    if (_mainImageMaterial) _mainImageMaterial->SetFloat(kMaskOffset, value);
}

void KitchenViewController::StopCooking() {
    if (cookingCor_) StopRoutine(cookingCor_);
    cookingCor_ = {};
}

loom::Routine KitchenViewController::UpdateTimerAndRewardAndMasksCorutine() {
    bool first = true;
    while (true) {
        // The first pass does not subtract, because UpdateView has just read the time from the
        // clock.
        if (!first) _cookingTimeLeft -= loom::Time::DeltaTime();
        first = false;
        if (_cookingTimeLeft < 0) {
            // The handle is cleared before UpdateView, whose StopCooking would otherwise stop this
            // very routine while it runs. UpdateView then asks the clock again: if that still
            // shows time left, it starts a new countdown, otherwise the dish becomes ready.
            cookingCor_ = {};
            if (MainButtonOnKitchenPage()) UpdateView(-1);
            co_return;
        }
        const float total = static_cast<float>(_kitchenStruct.timeToProduce);
        // One share drives both the coins and the mask, so they stay in step: a share of 0.8 with
        // a reward of 50 shows 40/50 and sets the mask to 0.8. The coins are for show; the claim
        // pays the full reward.
        const float a = CookedShare(_imageOffset, _cookingTimeLeft, total);
        _cookingReward = CookedReward(a, _kitchenStruct.reward);
        MainButtonController* button = MainButton();
        if (button && button->IsCookingState())
            button->SetText(TvConstants::ConvertSecondsToString(static_cast<int>(std::floor(_cookingTimeLeft))));
        if (loom::Text* coins = _coinText.Get()) coins->SetText(fmt::format("{}/{}", _cookingReward, _kitchenStruct.reward));
        SetMaskOffset(a);
        co_await loom::NextFrame{};
    }
}

// ---- Cook and claim --------------------------------------------------------------------------------

void KitchenViewController::OnMainButtonPressed(MainButtonController::State state) {
    // Cook is ignored while the tutorial is in ShowingKitchenButton, until TutorialCookButtonStep
    // has moved it on to the cook button. A claim is accepted in any tutorial state.
    if (state == ButtonState::Claim) ClaimButtonPressed();
    else if (state == ButtonState::Cook && !TutorialIn(TutorialState::ShowingKitchenButton)) CookButtonPressed();
}

void KitchenViewController::CookButtonPressed() {
    Zv::TimeManager* clock = Clock();
    if (!IsCurrentKitchenOpened() || !clock) return;
    // Writing the stamp again would throw away the time already cooked.
    if (clock->HasKey(_kitchenCookTmKey)) {
        loom::Log::Warning(fmt::format("KVC: {} is already cooking; Cook is ignored", _kitchenStruct.id));
        return;
    }
    if (MainButtonController* button = MainButton()) button->MainButtonCloseOpen();
    // The record and the stamp are both written before UpdateView, which reads the stamp to start
    // the countdown. The offset goes back to 0 so the new dish does not start at the fill of the
    // last one.
    _kitchenStateList[_kitchenStruct.id] = State::Cooking;
    PlayButtonSound();
    clock->ResetTimeStampForKey(_kitchenCookTmKey);
    if (_sp) _sp->SetCookButtonPressedNumber(_sp->CookButtonPressedNumber() + 1);
    _imageOffset = 0;
    UpdateView(-1);
    if (TutorialIn(TutorialState::ShowingKitchenCookButton)) {
        if (TutorialLightController* light = Light()) light->Hide();
        // The tutorial is marked as shown as soon as the dish starts cooking, before its last step
        // has pointed to the home button.
        _sp->SetKitchenTutorialShowed(true);
        StartRoutine(TutorialHomeButtonStep());
    }
}

void KitchenViewController::ClaimButtonPressed() {
    Zv::TimeManager* clock = Clock();
    // Only a dish whose time has run out is paid, and its stamp goes with the payment: a second
    // press (or a clock moved back) finds nothing to pay.
    if (!clock || !IsCooked()) {
        loom::Log::Warning(fmt::format("KVC: nothing cooked in {} to claim", _kitchenStruct.id));
        UpdateView(-1);
        return;
    }
    MainButtonController* button = MainButton();
    if (button) button->MainButtonCloseOpen();
    // Both records change before the picture is reset, since ResetMainImageAppearance goes by the
    // cooked flag and would otherwise leave it full.
    _kitchenStateList[_kitchenStruct.id] = State::Cook;
    _cookedList[_kitchenStruct.id] = false;
    ResetMainImageAppearance();
    PlayButtonSound();
    // The stamp is removed and saved before the coins are given. If the app ends in between, the
    // dish is not left ready to be paid a second time.
    clock->RemoveKey(_kitchenCookTmKey);
    loom::SecurePreferences::Save();
    const loom::Vec3 from = button ? button->GetTransform().Position() : loom::Vec3{};
    PopupKit::RewardCoins(_kitchenStruct.reward, from, 1, 0.5f);
    if (_sp) _sp->SetBurgersCooked(_sp->BurgersCooked() + 1);
    if (MissionsManager* missions = ScreensToolbox::Missions()) missions->CheckMissionsForCompletition();
    UpdateView(-1);
    // The next dish starts by itself after a claim, except in the tutorial. It has to come after
    // the stamp is removed, or CookButtonPressed would take the dish for one still cooking.
    if (!KitchenTutorial()) CookButtonPressed();
}

// ---- Switching kitchens ----------------------------------------------------------------------------

void KitchenViewController::UpdateSwitchKitchenButtons() {
    const int count = NumberOfKitchens();
    if (UIButton* left = _leftArrow.Get()) left->Owner().SetActive(_currentKitchenIndex != 0 && count > 0);
    if (UIButton* right = _rightArrow.Get()) right->Owner().SetActive(_currentKitchenIndex < count - 1);
}

void KitchenViewController::SetArrowsInteractable(bool value) {
    if (UIButton* left = _leftArrow.Get()) left->SetInteractable(value);
    if (UIButton* right = _rightArrow.Get()) right->SetInteractable(value);
}

// The tutorial keeps the player on the current kitchen, and a press during a slide is dropped, as
// a second SwitchRoutine would move the index and the same pictures at once.
void KitchenViewController::LeftButtonPressed() {
    if (KitchenTutorial() || switching_ || _currentKitchenIndex <= 0) return;
    HideInfoPanel();
    StartRoutine(SwitchRoutine(-1));
}

void KitchenViewController::RightButtonPressed() {
    if (KitchenTutorial() || switching_ || _currentKitchenIndex >= NumberOfKitchens() - 1) return;
    HideInfoPanel();
    StartRoutine(SwitchRoutine(+1));
}

loom::Routine KitchenViewController::SwitchRoutine(int side) {
    switching_ = true;
    // Called before the index changes, because it compares the current kitchen with its neighbour
    // on the given side.
    MainButtonPlacement(side);
    SetArrowsInteractable(false);
    if (SoundManager* sound = PopupKit::Sound()) sound->PlaySliderSound();
    const float half = _kitchenFullMoveTime / 2;
    loom::RectTransform* picture = _mainImageContainer.Get();
    loom::RectTransform* components = _componentsContainer.Get();
    // Going right, the content leaves to the left and the new one enters from the right. With an
    // offset of 840 it runs from 0 to -840, jumps to 840 unseen and slides back to 0, each part
    // taking half of _kitchenFullMoveTime.
    const float out = side > 0 ? -_mainImageMoveOffset : _mainImageMoveOffset;
    for (loom::RectTransform* rt : {picture, components})
        if (rt) loom::Tw::AnchorPosX(rt, out, half).SetEase(loom::Ease::Linear);
    co_await loom::WaitSeconds{half};
    _currentKitchenIndex = std::clamp(_currentKitchenIndex + side, 0, std::max(0, NumberOfKitchens() - 1));
    if (DotsObjectController* dots = _dots.Get()) dots->SwitchToPage(_currentKitchenIndex);
    UpdateSwitchKitchenButtons();
    // The struct is replaced first because ResetMainImageAppearance looks up the cooked record by
    // its id. The reset comes before UpdateView so that it does not end the fill tween UpdateView
    // may start.
    _kitchenStruct = Km() ? Km()->GetKitchenStruct(_currentKitchenIndex) : KitchenObject{};
    ResetMainImageAppearance();
    UpdateView(-1);
    for (loom::RectTransform* rt : {picture, components})
        if (rt) {
            rt->SetAnchoredPosition({-out, rt->AnchoredPosition().y});
            loom::Tw::AnchorPosX(rt, 0, half).SetEase(loom::Ease::Linear);
        }
    co_await loom::WaitSeconds{half};
    SetArrowsInteractable(true);
    // Cleared last, when the pictures are back in place: arrow presses are refused until then, and
    // MoveToKitchenRoutine waits for it before the next slide.
    switching_ = false;
}

// Swaps the main button and the info text to suit the kitchen being entered. Between two open
// kitchens the button closes and opens; from open to closed it closes and the text follows after a
// delay; from closed to open the reverse happens at once; between two closed ones the text stays.
void KitchenViewController::MainButtonPlacement(int side) {
    const bool cur = IsKitchenOpened(_currentKitchenIndex);
    const bool next = IsKitchenOpened(_currentKitchenIndex + side);
    // Ends a delayed text from an earlier slide, which could otherwise appear over an open
    // kitchen.
    StopInfoText();
    MainButtonController* button = MainButton();
    if (cur && next) {
        if (button) button->MainButtonCloseOpen();
    } else if (cur) {
        if (button) button->MainButtonClose();
        infoCor = StartRoutine(InfoTextLater(_timeInfoTextDisappear));
    } else if (next) {
        if (button) button->MainButtonOpen();
        ShowInfoTextObject(false);
    } else {
        ShowInfoTextObject(true);
    }
}

loom::Routine KitchenViewController::InfoTextLater(float delay) {
    co_await loom::WaitSeconds{delay};
    // The handle is cleared because the routine is about to end, so that a later StopInfoText has
    // nothing to stop.
    infoCor = {};
    ShowInfoTextObject(true);
}

void KitchenViewController::StopInfoText() {
    if (infoCor) StopRoutine(infoCor);
    infoCor = {};
}

void KitchenViewController::ShowInfoTextObject(bool shown) {
    if (loom::SceneObject* info = _infoTextObject.Get()) info->SetActive(shown);
}

void KitchenViewController::MoveToKitchenByIndex(int index) {
    if (KitchenTutorial() || index < 0 || index >= NumberOfKitchens() || index == _currentKitchenIndex || switching_) return;
    HideInfoPanel();
    StartRoutine(MoveToKitchenRoutine(index));
}

// Slides one kitchen at a time, so going from 0 to 3 takes three slides. The index must be in
// range, as MoveToKitchenByIndex checks: SwitchRoutine clamps at the ends, and the loop would not
// end for an index beyond them. Touches stay off for the whole journey.
loom::Routine KitchenViewController::MoveToKitchenRoutine(int index) {
    if (_sp) _sp->SetTouchesEnabled(false);
    while (_currentKitchenIndex != index) {
        const int side = index > _currentKitchenIndex ? 1 : -1;
        StartRoutine(SwitchRoutine(side));
        loom::WaitWhile sliding{[this] { return switching_; }};
        co_await std::move(sliding);
    }
    if (_sp) _sp->SetTouchesEnabled(true);
}

// ---- Component info panel -------------------------------------------------------------------------

void KitchenViewController::HideInfoPanel() {
    if (loom::SceneObject* panel = _infoBG.Get()) panel->SetActive(false);
}

void KitchenViewController::InfoBGButtonPressed() { HideInfoPanel(); }

// With canClose, a press on the selected component closes the panel, and a press on another one
// reopens it there after a short pause. Without it, the panel is simply shown or refreshed for the
// index, as ReopenPanelLater and InfoButtonPressed need.
void KitchenViewController::ComponentButtonPressed(int index, bool canClose) {
    if (index < 0 || index >= static_cast<int>(_components.size()) || !_components[static_cast<std::size_t>(index)]) return;
    const bool shown = InfoPanelShown();
    if (canClose && shown && index == _currentSelectedComponentIndex) {
        HideInfoPanel();
        return;
    }
    if (canClose && shown) {
        // The buttons are blocked until ReopenPanelLater runs, so that further presses cannot
        // start more of these routines.
        for (const auto& c : _components)
            if (c && c->_button) c->_button->SetInteractable(false);
        StartRoutine(ReopenPanelLater(index));
        return;
    }
    _currentSelectedComponentIndex = index;
    DishComponentController* component = _components[static_cast<std::size_t>(index)].Get();
    loom::RectTransform* tail = _infoBGHvost.Get();
    if (tail) {
        // The tail points at the component: its x in the panel's space.
        const float x = component->Owner().TransformAs<loom::RectTransform>()->WorldBounds().Center().x;
        const loom::RectTransform* parent = tail->Owner().Parent() ? tail->Owner().Parent()->TransformAs<loom::RectTransform>() : nullptr;
        // The world distance from the parent's centre is divided by the parent's scale to get a
        // local one: a component at 700, a centre at 540 and a scale of 0.5 give 160 / 0.5 = 320.
        // A scale of 0 skips the division.
        const float localX = parent ? x - parent->WorldBounds().Center().x : x;
        const float scale = parent ? parent->GetTransform().LossyScale().x : 1;
        const float target = scale != 0 ? localX / scale : localX;
        loom::Tweens::KillTweensOf(tail);
        // If the panel was already visible, the tail swings to the new component; if it is just
        // opening, the tail is put in place at once.
        if (shown) {
            loom::Tw::AnchorPosX(tail, target, kTailMoveTime).SetEase(loom::Ease::OutElastic, kTailAmplitude, kTailPeriod);
            if (loom::SceneObject* panel = _infoBG.Get()) panel->SetActive(false);
        } else {
            tail->SetAnchoredPosition({target, tail->AnchoredPosition().y});
        }
    }
    const KitchenManager::DishComponent* data =
        index < static_cast<int>(_kitchenStruct.components.size()) ? &_kitchenStruct.components[static_cast<std::size_t>(index)] : nullptr;
    const bool playable = data && LevelPlayable(data->level);
    if (data && !playable)
        loom::Log::Warning(fmt::format("KVC: the component {} lies in level {}, which is not among the levels; its level is not offered",
                                       data->id, data->level));
    if (loom::Text* level = _levelText.Get()) level->SetText(playable ? std::to_string(data->level) : "-");
    if (loom::SceneObject* panel = _infoBG.Get()) panel->SetActive(true);
    KitchenManager* km = Km();
    // A component whose level cannot be played is treated as revealed and shows "-", so the closed
    // side of the panel, with its paid hint, does not appear for it.
    const bool revealed = !playable || (km && data && km->IsComponentLevelNumberOpened(data->id));
    if (revealed) component->RemoveKlichnik();
    if (loom::SceneObject* opened = _infoBGOpened.Get()) opened->SetActive(revealed);
    if (loom::SceneObject* closed = _infoBGClosed.Get()) closed->SetActive(!revealed);
}

loom::Routine KitchenViewController::ReopenPanelLater(int index) {
    co_await loom::WaitSeconds{kComponentsBlockTime};
    for (const auto& c : _components)
        if (c && c->_button && !c->opened) c->_button->SetInteractable(true);
    ComponentButtonPressed(index, false);
}

void KitchenViewController::InfoButtonPressed() {
    PlayButtonSound();
    KitchenManager* km = Km();
    const int index = _currentSelectedComponentIndex;
    if (!_sp || !km || index < 0 || index >= static_cast<int>(_kitchenStruct.components.size())) return;
    const KitchenManager::DishComponent& component = _kitchenStruct.components[static_cast<std::size_t>(index)];
    // Checked before any coins are taken: a number already known, or a level that cannot be
    // played, costs nothing.
    if (km->IsComponentLevelNumberOpened(component.id) || !LevelPlayable(component.level)) return;
    if (_sp->AllCoins() < StatePersister::PriceForKitchenHint()) return;
    _sp->SpendCoins(StatePersister::PriceForKitchenHint());
    _sp->NeedToUpdateCoinsNumber();
    km->OpenComponentLevelNumber(component.id);
    // Shown again after the manager has recorded the number, so the panel now takes its opened
    // side. canClose is false because the same component is selected, and a normal press would
    // close the panel.
    ComponentButtonPressed(index, false);
}

// ---- Sharing ---------------------------------------------------------------------------------------

void KitchenViewController::ShareButtonPressed() {
    PlayButtonSound();
    if (!_sp) return;
    const std::string text =
        Localization::ReplaceParameter(LocalizedTerms::ShareKitchen(), "COINS", std::to_string(StatePersister::ShareReward()));
    // The answer may come after the page is gone, so the callback holds a handle and does nothing
    // if it is empty.
    _sp->Share(text, [h = loom::Handle<KitchenViewController>(this)](bool finished) {
        if (KitchenViewController* page = h.Get()) page->OnShareFinished(finished);
    });
}

void KitchenViewController::OnShareFinished(bool finished) {
    if (!finished || !_sp) return;
    MyDebug::Log("Kitchen view: Finished sharing");
    const int today = DayOfMonth(_sp->Now());
    if (_sp->KitchenSharedDayNumber() == today) return;  // one shared reward a day
    loom::SceneObject* share = _shareButton.Get();
    // Paid before the button is hidden, with the coins starting from its place, or from the origin
    // if there is no button. Storing the day then keeps UpdateView from offering the button again
    // today.
    PopupKit::RewardCoins(StatePersister::ShareReward(), share ? share->GetTransform().Position() : loom::Vec3{}, 1, 0.5f);
    if (share) share->SetActive(false);
    _sp->SetKitchenSharedDayNumber(today);
}
