/*
 * Runs a scene change as one coroutine: SwitchScene starts the asynchronous load with activation
 * held back, and RunSwitchSceneProcess polls it once a frame, releases it and then plays out the
 * bar. The boot path reads the loaded flags on GameSession and releases the scene from the hide
 * fade's completion; the other path releases it directly and leaves the cover alone. HideScene and
 * ShowScene share Fade, which keeps the one running tween in fade_. Scene objects are reached
 * through handles tested before use, so a missing cover, bar or text drops its visual part and the
 * switch still proceeds.
 */
#include "screens/boot/SceneSwitcherController.h"

#include <algorithm>

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/LevelsDBManager.h"
#include "game/content/WordsDBManager.h"
#include "game/state/GameSession.h"
#include "game/state/Toolbox.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

constexpr float kAlmostFull = 0.999f;

const GameSession* Session() { return GameSession::Current(); }

}  // namespace

// A switcher that wakes later overwrites the slot, so the registered switcher need not be the one
// running a given routine; the boot path allows for that.
void SceneSwitcherController::Awake() {
    if (ScreensToolbox* slots = ScreensToolbox::Instance()) slots->sceneSwitcherController = this;
    loom::DontDestroyOnLoad(this);
}

void SceneSwitcherController::SetMainImage(loom::Image* image) { _mainImage = image; }

void SceneSwitcherController::SetProgressBar(loom::Image* bar, loom::SceneObject* barRoot) {
    _progressBar = bar;
    barRoot_ = barRoot ? barRoot : (bar ? &bar->Owner() : nullptr);
}

void SceneSwitcherController::SetMessageText(loom::Text* text) { _messageText = text; }

void SceneSwitcherController::SetFill(float value) {
    if (loom::Image* bar = _progressBar.Get()) bar->SetFillAmount(value);
}

void SceneSwitcherController::SwitchScene(const std::string& sceneToLoad, bool isFirstStart) {
    _isFirstStart = isFirstStart;
    _sceneToLoad = sceneToLoad;
    _sceneLoading = loom::SceneManager::LoadSceneAsync(sceneToLoad);
    if (!_sceneLoading) return;  // not a registered scene; the scene manager logged it
    // One routine at a time may drive the bar and switching_. The replaced one stops where it
    // waits and never reaches its own closing steps.
    if (routine_) StopRoutine(routine_);
    if (loom::SceneObject* root = barRoot_.Get()) root->SetActive(true);
    // Must come before StartRoutine, whose first step already polls this load. The routine takes
    // progress 0.9 as loaded and waiting for activation.
    _sceneLoading->SetAllowSceneActivation(false);
    switching_ = true;
    routine_ = StartRoutine(RunSwitchSceneProcess());
    if (!routine_) {
        // The switcher is inactive: let the load go through rather than hold it for ever.
        _sceneLoading->SetAllowSceneActivation(true);
        switching_ = false;
    }
}

loom::Routine SceneSwitcherController::RunSwitchSceneProcess() {
    // A copy of its own keeps the routine on the load it began with, even when a later SwitchScene
    // call replaces _sceneLoading.
    const std::shared_ptr<loom::SceneLoadOperation> loading = _sceneLoading;
    if (_isFirstStart) {
        while (loading->Progress() < 0.9f || !IsWeightResourcesLoaded()) {
            const GameSession* session = Session();
            // Only the word progress moves the boot bar: 0.5 shows as 0.4. Without a session the
            // bar stays at 0 and the loop goes on waiting.
            SetFill(kBarFactor * (session ? session->startWordsLoadProgress : 0.0f));
            UpdateFailureMessage();
            co_await loom::NextFrame{};
        }
        // The flags may have risen since the last pass, so this extra call clears a stale message
        // and brings the bar back before the fade.
        UpdateFailureMessage();
        SceneSwitcherController* switcher = ScreensToolbox::Switcher();
        if (!switcher) switcher = this;
        // Activation is released by the fade's completion, when the cover is opaque, not by the
        // wait below, which only delays the final fill. The lambda shares ownership of the load.
        // Without a cover the callback runs inside this call.
        switcher->HideScene(kBootHideTime, [loading] { loading->SetAllowSceneActivation(true); });
        co_await loom::WaitSeconds{kBootHideTime};
    } else {
        while (loading->Progress() < 0.9f) {
            SetFill(kBarFactor * loading->Progress());
            co_await loom::NextFrame{};
        }
        loading->SetAllowSceneActivation(true);
    }

    // Time is taken from a fixed start instead of summed per frame, so a long frame during
    // activation uses up the fill rather than extending it. With d = 1, 0.5 s gives 0.72 + 0.5 x
    // 0.28 = 0.86. A zero d would leave at the first test, before the division.
    const double t0 = loom::Time::RealtimeSinceStartup();
    const float d = GetDelayTime();
    for (;;) {
        const double elapsed = loom::Time::RealtimeSinceStartup() - t0;
        if (elapsed >= d) break;
        // Kept below 1 while filling (a clock a hair short of d would otherwise round to a full bar),
        // so the full bar is shown for exactly one frame.
        SetFill(std::min(kFinalFillStart + static_cast<float>(elapsed) * (1.0f - kFinalFillStart) / d, kAlmostFull));
        co_await loom::NextFrame{};
    }
    SetFill(1.0f);
    co_await loom::NextFrame{};
    if (loom::SceneObject* root = barRoot_.Get()) root->SetActive(false);
    switching_ = false;
    // Cleared so that the next SwitchScene does not try to stop a finished routine.
    routine_ = {};
}

void SceneSwitcherController::Fade(float toAlpha, float animationTime, bool show, std::function<void()> callback) {
    if (fade_) fade_->Kill();  // a stopped fade never completes: no callback, no event
    fade_.reset();
    loom::Image* cover = _mainImage.Get();
    // Without a cover the callback runs at once, inside the call, and neither completion event is
    // raised.
    if (!cover) {
        if (callback) callback();
        return;
    }
    loom::Handle<loom::Image> coverHandle(cover);
    loom::Handle<SceneSwitcherController> self(this);
    auto& tween = loom::Tw::Fade(cover, toAlpha, animationTime);
    tween.OnComplete([coverHandle, self, show, callback = std::move(callback)] {
        SceneSwitcherController* me = self.Get();
        // Dropped before the callback runs: a callback that starts another fade stores its tween
        // in fade_, and a later reset would lose it.
        if (me) me->fade_.reset();
        if (show) {
            // The cover goes first, then the callback, then the event, so listeners find the scene
            // already uncovered.
            if (loom::Image* c = coverHandle.Get()) c->Owner().SetActive(false);
            if (callback) callback();
            if (me) me->NotifySceneShown();
        } else {
            if (callback) callback();
            if (me) me->NotifySceneHided();
        }
    });
    fade_ = tween.Ref();
}

void SceneSwitcherController::HideScene(float animationTime, std::function<void()> callback) {
    sceneHided_ = true;
    // A completed show leaves the cover inactive, so it has to be switched on before it can fade
    // in.
    if (loom::Image* cover = _mainImage.Get()) cover->Owner().SetActive(true);
    Fade(1.0f, animationTime, false, std::move(callback));
}

void SceneSwitcherController::ShowScene(float animationTime, std::function<void()> callback) {
    sceneHided_ = false;
    Fade(0.0f, animationTime, true, std::move(callback));
}

bool SceneSwitcherController::IsWeightResourcesLoaded() const {
    const GameSession* session = Session();
    return session && session->startLevelsLoaded && session->startWordsLoaded && session->startCrosswordsLoaded &&
           session->startOvServicesLoaded;
}

float SceneSwitcherController::GetDelayTime() const {
    return _sceneToLoad == kStartScene ? EXTRA_DELAY_START_SCENE : EXTRA_DELAY_MAIN_SCENE;
}

void SceneSwitcherController::NotifySceneShown() {
    if (onSceneShowComplete.Count() > 0) onSceneShowComplete.Raise();
}

void SceneSwitcherController::NotifySceneHided() {
    if (onSceneHideComplete.Count() > 0) onSceneHideComplete.Raise();
}

std::string SceneSwitcherController::ContentFailureMessage() const {
    const GameSession* session = Session();
    Toolbox* toolbox = Toolbox::Instance();
    if (!session || !toolbox) return {};
    // A database counts as failed once it has had its start and is no longer loading, yet its flag
    // is still down (a missing or malformed asset ends its load that way).
    std::string names;
    auto add = [&names](const char* name) { names += names.empty() ? name : std::string(", ") + name; };
    // Levels are judged by the flag alone, while words and crosswords must also have stopped
    // loading. A manager that is not registered is not named. Two failures read as "words,
    // crosswords".
    if (const LevelsDBManager* levels = toolbox->levelsDBManager.Get(); levels && !session->startLevelsLoaded)
        add("levels");
    if (const WordsDBManager* words = toolbox->wordsDBManager.Get();
        words && !words->IsLoading() && !session->startWordsLoaded)
        add("words");
    if (const CrosswordsDBManager* crosswords = toolbox->crosswordsDbManager.Get();
        crosswords && !crosswords->IsLoading() && !session->startCrosswordsLoaded)
        add("crosswords");
    if (names.empty()) return {};
    return "The game content (" + names + ") could not be loaded. Please reinstall the game.";
}

void SceneSwitcherController::UpdateFailureMessage() {
    // Judge only once the scene load itself has arrived: before that the databases may not have
    // had their start yet.
    const bool judge = _sceneLoading && _sceneLoading->Progress() >= 0.9f;
    const std::string message = judge ? ContentFailureMessage() : std::string();
    // This runs every frame of the boot wait; the latch, never lowered in this class, keeps the
    // log to one entry.
    if (!message.empty() && !failureLogged_) {
        loom::Log::Error("[SceneSwitcherController] " + message);
        failureLogged_ = true;
    }
    if (loom::Text* text = _messageText.Get()) {
        text->SetText(message);
        text->Owner().SetActive(!message.empty());
    }
    if (loom::SceneObject* root = barRoot_.Get()) root->SetActive(message.empty());
}
