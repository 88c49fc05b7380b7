#include "screens/play/MainSceneButtonManager.h"

#include <algorithm>

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "game/content/WordText.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {
std::string Identity(const std::string& term) { return term; }
MainSceneButtonManager::Translator gTranslator = &Identity;
}  // namespace

void MainSceneButtonManager::SetTranslator(Translator translator) { gTranslator = translator ? translator : &Identity; }

StatePersister* MainSceneButtonManager::Sp() const {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

void MainSceneButtonManager::UpdateLevelNumberText() {
    StatePersister* sp = Sp();
    if (!sp) return;
    if (sp->playingDailyLevel)
        levelCaption_ = WordText::ToUpper(gTranslator("UI/Daily"), sp->currentLanguage);
    else
        levelCaption_ = gTranslator("UI/LVL") + " " + std::to_string(sp->CurrentLevel());
}

void MainSceneButtonManager::UpdateCoins() {
    if (StatePersister* sp = Sp()) coinsText_ = std::to_string(sp->AllCoins());
}

void MainSceneButtonManager::UpdateHintsNumberAndCosts() {
    if (StatePersister* sp = Sp()) {
        hintsBadge_ = sp->Hints();
        specialHintsBadge_ = sp->SpecialHints();
    }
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
    extraWord_ = word;
    if (loom::SceneObject* popup = _firstTimeExtraPopup.Get()) popup->SetActive(true);
}
