#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class ClipPlayer;
class Graphic;
class Text;
}  // namespace loom
class UIButton;
class StatePersister;

// The big animated button of the popups: opened by the clip "open_button" and closed by "close_button"
// (played on its ClipPlayer), the captions fading in after half the opening and out during the
// closing, colours following the colour scheme.
//
// An open asked for while one runs (or a close while one runs) is not started again; its callback runs
// when the running one ends, so that every caller hears back exactly once. A close that interrupts an
// opening (or the other way round) ends the interrupted one: its callbacks are dropped.
class BigButtonAnimationController : public loom::Component {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kOpenAnimation = "open_button";
    static constexpr const char* kCloseAnimation = "close_button";

    ~BigButtonAnimationController() override;

    loom::Handle<loom::ClipPlayer> _buttonSkeleton;  // made on this object (standard clips) when unset
    loom::Handle<loom::Graphic> _buttonBody;         // the body whose colour and alpha the button sets
    loom::Handle<loom::Text> _buttonText;
    std::vector<loom::Handle<loom::Text>> _buttonTexts;
    loom::Handle<UIButton> _button;
    bool _fixedColor = false;
    bool _inverseColor = false;
    bool opened = false;

    void OpenWithAnimation(Callback onComplete = nullptr, bool fadein = true, float timeScale = 1);
    void CloseWithAnimation(Callback onComplete = nullptr, bool fadeout = true, float timeScale = 1);

    void UpdateColor();
    void SetEnabledColor();
    void SetDisabledColor();
    void SetAnimDurations();
    void HideBG();

    std::string ButtonText() const;
    void SetButtonText(const std::string& text);
    bool Disabled() const { return _disabled; }
    void SetDisabled(bool disabled);

    bool Opening() const { return _opening; }
    bool Closing() const { return _closing; }
    float OpenDuration() const { return _buttonOpenDuration; }
    float CloseDuration() const { return _buttonCloseDuration; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<loom::Text*> Captions() const;
    void FadeCaptions(float alpha, float duration, float delay);
    void OnSchemeEvent() { UpdateColor(); }
    void Subscribe(bool on);
    void Finish(std::vector<Callback>& waiters);

    float _buttonOpenDuration = 0;
    float _buttonCloseDuration = 0;
    StatePersister* _sp = nullptr;
    bool _disabled = false;
    bool _opening = false;
    bool _closing = false;
    bool subscribed_ = false;
    std::vector<Callback> openWaiters_;
    std::vector<Callback> closeWaiters_;
};
