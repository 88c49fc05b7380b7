#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

class StatePersister;

// The play scene's buttons, counters and popups: the level caption, the coin counter, the hint
// badges, the fader, the menu, the found-component and first-time extra-word popups and the
// button back to the kitchen.
class MainSceneButtonManager : public loom::Component {
public:
    using Callback = std::function<void()>;

    loom::Handle<loom::SceneObject> _foundComponentPopup;
    loom::Handle<loom::SceneObject> _firstTimeExtraPopup;
    loom::Handle<loom::SceneObject> _menu;
    loom::Handle<loom::SceneObject> _kitchenBackButton;

    void UpdateLevelNumberText();
    void UpdateCoins();
    void UpdateHintsNumberAndCosts();
    // After `delay`, fades the fader to full opacity (FaderOff: transparency) in 0.5 s, then calls back.
    void FaderOn(float delay, Callback callback = nullptr);
    void FaderOff(float delay, Callback callback = nullptr);
    void HideMenuIfOpen();
    void ShowFoundComponentPopup(const std::string& word, int picture);
    void ForceEnableKlichnik();
    void ShowFirstTimeExtraPopup(const std::string& word);

    const std::string& LevelCaption() const { return levelCaption_; }
    const std::string& CoinsText() const { return coinsText_; }
    float FaderAlpha() const { return faderAlpha_; }
    bool KitchenButtonShown() const { return kitchenButton_; }
    const std::string& FoundComponentWord() const { return foundWord_; }
    int FoundComponentPicture() const { return foundPicture_; }
    const std::string& FirstTimeExtraWord() const { return extraWord_; }
    int HintsBadge() const { return hintsBadge_; }
    int SpecialHintsBadge() const { return specialHintsBadge_; }
    // The price texts; empty while the matching badge shows a count.
    const std::string& HintPriceText() const { return hintPriceText_; }
    const std::string& SuperHintPriceText() const { return superHintPriceText_; }

private:
    StatePersister* Sp() const;
    loom::Routine Fade(float delay, float to, Callback callback);

    std::string levelCaption_;
    std::string coinsText_;
    float faderAlpha_ = 0;
    bool kitchenButton_ = false;
    std::string foundWord_;
    int foundPicture_ = -1;
    std::string extraWord_;
    int hintsBadge_ = 0;
    int specialHintsBadge_ = 0;
    std::string hintPriceText_;
    std::string superHintPriceText_;
    loom::RoutineRef fade_;
};
