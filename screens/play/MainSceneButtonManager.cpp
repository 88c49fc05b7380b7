#include "screens/play/MainSceneButtonManager.h"

#include <algorithm>

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "game/content/WordText.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/services/SpecialOfferManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {

SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

}  // namespace

StatePersister* MainSceneButtonManager::Sp() const {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

void MainSceneButtonManager::UpdateLevelNumberText() {
    StatePersister* sp = Sp();
    if (!sp) return;
    if (sp->playingDailyLevel)
        levelCaption_ = WordText::ToUpper(Localization::GetTranslation("UI/Daily"), sp->currentLanguage);
    else
        levelCaption_ = Localization::GetTranslation("UI/LVL") + " " + std::to_string(sp->CurrentLevel());
}

void MainSceneButtonManager::UpdateCoins() {
    if (StatePersister* sp = Sp()) coinsText_ = std::to_string(sp->AllCoins());
}

void MainSceneButtonManager::UpdateHintsNumberAndCosts() {
    StatePersister* sp = Sp();
    if (!sp) return;
    hintsBadge_ = sp->Hints();
    specialHintsBadge_ = sp->SpecialHints();
    Toolbox* toolbox = Toolbox::Instance();
    const SpecialOfferManager* offers = toolbox ? toolbox->specialOfferManager.Get() : nullptr;
    const float hintFactor = offers ? offers->GetBonusHintsPriceFactor() : 1.0f;
    const float superFactor = offers ? offers->GetBonusSpecialHintsPriceFactor() : 1.0f;
    hintPriceText_ = hintsBadge_ > 0 ? "" : std::to_string(static_cast<int>(StatePersister::HintPrice() * hintFactor));
    superHintPriceText_ =
        specialHintsBadge_ > 0 ? "" : std::to_string(static_cast<int>(StatePersister::HintSuperPrice() * superFactor));
}

void MainSceneButtonManager::FaderOn(float delay, Callback callback) {
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(Fade(delay, 1, std::move(callback)));
}

void MainSceneButtonManager::FaderOff(float delay, Callback callback) {
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(Fade(delay, 0, std::move(callback)));
}

loom::Routine MainSceneButtonManager::Fade(float delay, float to, Callback callback) {
    if (delay > 0) co_await loom::WaitSeconds{delay};
    const float from = faderAlpha_;
    float elapsed = 0;
    while (elapsed < 0.5f) {
        co_await loom::NextFrame{};
        elapsed += loom::Time::DeltaTime();
        faderAlpha_ = from + (to - from) * std::min(elapsed / 0.5f, 1.0f);
    }
    faderAlpha_ = to;
    fade_ = {};
    if (callback) callback();
}

void MainSceneButtonManager::HideMenuIfOpen() {
    if (loom::SceneObject* menu = _menu.Get(); menu && menu->ActiveSelf()) menu->SetActive(false);
}

void MainSceneButtonManager::ShowFoundComponentPopup(const std::string& word, int picture) {
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    foundWord_ = word;
    foundPicture_ = picture;
    if (StatePersister* sp = Sp()) sp->foundComponentPopupShowing = true;
    if (loom::SceneObject* popup = _foundComponentPopup.Get()) popup->SetActive(true);
}

void MainSceneButtonManager::ForceEnableKlichnik() {
    kitchenButton_ = true;
    if (loom::SceneObject* button = _kitchenBackButton.Get()) button->SetActive(true);
}

void MainSceneButtonManager::ShowFirstTimeExtraPopup(const std::string& word) {
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    extraWord_ = word;
    if (loom::SceneObject* popup = _firstTimeExtraPopup.Get()) popup->SetActive(true);
}
