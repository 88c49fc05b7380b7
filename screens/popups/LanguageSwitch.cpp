/*
 * Carries a language change through as one coroutine on the state object. Run starts it, Switch
 * has the content reloaded under the scene cover and waits frame by frame, and the two content
 * checks then decide the outcome. On success the callback runs and the same scene is loaded again;
 * on failure the previous language is restored and the cover lifts. previous_ holds the language
 * to return to for as long as a switch is under way.
 */
#include "screens/popups/LanguageSwitch.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/WordsDBManager.h"
#include "game/services/Localization.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

SceneSwitcherController* Switcher() { return ScreensToolbox::Switcher(); }

// A cover fade that another fade stopped never calls back: the switch waits for it this long at most.
constexpr double kLongestHide = 2.0 * LanguageSwitch::kHideTime;
constexpr float kMessageHeight = -560;

}  // namespace

LanguageSwitch* LanguageSwitch::For(StatePersister& sp) {
    loom::SceneObject& owner = sp.Owner();
    LanguageSwitch* sw = owner.GetComponent<LanguageSwitch>();
    if (!sw) sw = owner.AddComponent<LanguageSwitch>();
    sw->_sp = &sp;
    return sw;
}

// Going from A to B and then to C before B is done keeps A in previous_, so a failure of C returns
// to A and not to the half-loaded B. The callback of the stopped run is not called.
void LanguageSwitch::Run(Languages previous, loom::SceneObject* messageParent, Callback onSwitched) {
    if (Running()) StopRoutine(routine_);  // the language to go back to stays the first one's
    else previous_ = previous;
    messageParent_ = messageParent;
    routine_ = StartRoutine(Switch(previous_.value_or(previous), std::move(onSwitched)));
}

// Tells only that neither manager reports a load of this language under way, not that the load
// worked; ContentHolds answers that. A missing toolbox or manager counts as settled, so the wait
// cannot hang on it.
bool LanguageSwitch::ContentSettled(Languages language) const {
    Toolbox* toolbox = Toolbox::Instance();
    if (!toolbox) return true;
    const WordsDBManager* words = toolbox->wordsDBManager.Get();
    const CrosswordsDBManager* crosswords = toolbox->crosswordsDbManager.Get();
    // A load of another language still running has not answered for this one yet.
    const bool wordsBusy = words && words->IsLoading() && words->CurrentLanguage() == language;
    const bool crosswordsBusy = crosswords && crosswords->IsLoading() && crosswords->CurrentLanguage() == language;
    return !wordsBusy && !crosswordsBusy;
}

bool LanguageSwitch::ContentHolds(Languages language) const {
    Toolbox* toolbox = Toolbox::Instance();
    if (!toolbox) return true;
    const WordsDBManager* words = toolbox->wordsDBManager.Get();
    const CrosswordsDBManager* crosswords = toolbox->crosswordsDbManager.Get();
    return (!words || (!words->IsLoading() && words->HeldLanguage() == language)) &&
           (!crosswords || (!crosswords->IsLoading() && crosswords->HeldLanguage() == language));
}

loom::Routine LanguageSwitch::Switch(Languages previous, Callback onSwitched) {
    StatePersister* sp = _sp.Get();
    if (!sp) co_return;
    const Languages target = sp->currentLanguage;
    // The scene shown is made again in the new language: the play scene with its level, or the start scene.
    const std::string scene = loom::SceneManager::ActiveScene().Name();
    loom::Log::Debug("Settings: Language changed");
    sp->ChangeWordsDBLanguage();
    if (scene != SceneSwitcherController::kStartScene) loom::Log::Debug("Settings: Switching language in-game, will reload scene");

    // Shared with the fade's callback, which may come after a second Run has stopped this
    // coroutine and its locals are gone.
    auto hidden = std::make_shared<bool>(false);
    if (SceneSwitcherController* switcher = Switcher()) switcher->HideScene(kHideTime, [hidden] { *hidden = true; });
    else *hidden = true;
    const double hideStarted = loom::Time::RealtimeSinceStartup();
    // The 1 s limit (twice kHideTime) applies to the cover alone; the wait for the content has no
    // limit.
    while (!ContentSettled(target) ||
           (!*hidden && loom::Time::RealtimeSinceStartup() - hideStarted < kLongestHide)) {
        co_await loom::NextFrame{};
    }

    // Fetched again because the state object may have been destroyed during the frames waited.
    sp = _sp.Get();
    if (!sp) co_return;
    if (!ContentHolds(target)) {
        loom::Log::Error(fmt::format("[Settings] The {} content could not be loaded; the game stays in {}",
                                     TvConstants::LanguageName(target), TvConstants::LanguageName(previous)));
        lastResult_ = false;
        // The cover stays down until the old content has settled again, so the player does not see
        // the scene before then.
        sp->ChangeLanguageTo(previous);  // the databases follow it back to the lists they held
        while (!ContentSettled(previous)) co_await loom::NextFrame{};
        if (SceneSwitcherController* switcher = Switcher()) switcher->ShowScene(kShowTime);
        ShowMessage();
        previous_.reset();
        co_return;
    }

    lastResult_ = true;
    previous_.reset();
    if (onSwitched) onSwitched();
    if (SceneSwitcherController* switcher = Switcher()) switcher->SwitchScene(scene, false);
}

void LanguageSwitch::ShowMessage() {
    // The parent is held by a handle because it may be gone by the time a load fails; the message
    // is then left out.
    loom::SceneObject* parent = messageParent_.Get();
    if (!parent) return;
    ShowMessagePopupController* toast = ShowMessagePopupController::Build(parent, kMessageHeight);
    if (toast) toast->ShowMessage(Localization::GetTranslation(kMessageTerm));
}
