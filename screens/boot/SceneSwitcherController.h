#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Tween.h"

namespace loom {
class Image;
class SceneObject;
class Text;
class SceneLoadOperation;
}  // namespace loom

// The one scene switcher of the run (its object survives every scene load; ScreensToolbox holds it as
// sceneSwitcherController). It covers the screen with a full-screen image while scenes change, loads
// the next scene with its activation held back and fills a progress bar meanwhile.
//
// The boot switch (isFirstStart) also waits for the level, word and crossword databases and the
// services: the bar shows 0.8 x the word progress (at most 0.72) until all four flags are up, then
// the cover fades in over 0.5 s and lets the scene activate. Every switch ends with the bar filling
// from 0.72 to 1 over GetDelayTime() seconds of real time, showing 1 for one frame.
//
// When a content database has ended its load without raising its flag, the boot switch shows
// ContentFailureMessage() on the loading screen in place of the bar (the switch keeps waiting: a
// later successful load still lets it through).
class SceneSwitcherController : public loom::Component {
public:
    static constexpr float EXTRA_DELAY_START_SCENE = 1.0f;
    static constexpr float EXTRA_DELAY_MAIN_SCENE = 1.0f;
    static constexpr float kBarFactor = 0.8f;
    static constexpr float kFinalFillStart = 0.72f;  // kBarFactor x 0.9
    static constexpr float kBootHideTime = 0.5f;
    static constexpr const char* kStartScene = "StartScene";

    // The scene references (set by the boot scene's builder). `barRoot` is the object shown while a
    // switch runs (the bar's own object when not given).
    void SetMainImage(loom::Image* image);
    void SetProgressBar(loom::Image* bar, loom::SceneObject* barRoot = nullptr);
    // The line that shows a content failure on the loading screen (optional).
    void SetMessageText(loom::Text* text);
    loom::Image* MainImage() const { return _mainImage.Get(); }
    loom::Image* ProgressBar() const { return _progressBar.Get(); }

    // True from the moment a hide starts until a show starts.
    bool SceneHided() const { return sceneHided_; }

    // Starts a switch; returns at once (the routine's first step runs inside this call).
    void SwitchScene(const std::string& sceneToLoad, bool isFirstStart);
    // Fades the cover in (HideScene) or out (ShowScene) over `animationTime` seconds. Starting one
    // stops a fade still running, whose callback and event never come.
    void HideScene(float animationTime, std::function<void()> callback = {});
    void ShowScene(float animationTime, std::function<void()> callback = {});

    // The level, word and crossword databases and the services have all raised their loaded flags.
    bool IsWeightResourcesLoaded() const;
    float GetDelayTime() const;

    void NotifySceneShown();
    void NotifySceneHided();
    loom::Event<> onSceneShowComplete;
    loom::Event<> onSceneHideComplete;

    // True while a switch runs (from SwitchScene until the bar is disabled).
    bool IsSwitching() const { return switching_; }
    const std::string& SceneToLoad() const { return _sceneToLoad; }
    // The names of the content databases whose load ended without their flag, as the player reads
    // them ("" when none failed).
    std::string ContentFailureMessage() const;

protected:
    void Awake() override;

private:
    loom::Routine RunSwitchSceneProcess();
    void SetFill(float value);
    void Fade(float toAlpha, float animationTime, bool show, std::function<void()> callback);
    void UpdateFailureMessage();

    loom::Handle<loom::Image> _mainImage;
    loom::Handle<loom::Image> _progressBar;
    loom::Handle<loom::SceneObject> barRoot_;
    loom::Handle<loom::Text> _messageText;
    bool switching_ = false;
    bool failureLogged_ = false;
    bool sceneHided_ = false;
    std::shared_ptr<loom::SceneLoadOperation> _sceneLoading;
    bool _isFirstStart = false;
    std::string _sceneToLoad;
    loom::TweenPtr fade_;
    loom::RoutineRef routine_;
};
