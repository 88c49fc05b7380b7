#pragma once

#include "engine/runtime/Handle.h"
#include "game/services/Singleton.h"

class StatePersister;
class WordsDBManager;
class SoundManager;
class LevelsDBManager;
class KitchenManager;
class CrosswordsDBManager;
class SpecialOfferManager;
class CoinCounter;
class TutorialLightController;

// The game's locator: one slot per manager. Each manager writes itself into its slot; callers read
// the slots and never own what they find (a slot reads as empty once its object is destroyed). The
// screens keep the slots of their own managers (missions, scene switcher) in a component on the same
// object (ScreensToolbox).
class Toolbox : public Singleton<Toolbox> {
public:
    loom::Handle<StatePersister> statePersister;
    loom::Handle<WordsDBManager> wordsDBManager;
    loom::Handle<SoundManager> soundManager;
    loom::Handle<LevelsDBManager> levelsDBManager;
    loom::Handle<KitchenManager> kitchenManager;
    loom::Handle<CrosswordsDBManager> crosswordsDbManager;
    loom::Handle<SpecialOfferManager> specialOfferManager;
    loom::Handle<CoinCounter> coinsBlockUIController;  // the coin counter on screen
    loom::Handle<TutorialLightController> tutorialLightController;

    // The T component of the locator's object, added when it has none.
    template <class T>
    static T* RegisterComponent() {
        Toolbox* toolbox = Instance();
        if (!toolbox) return nullptr;
        if (T* existing = toolbox->GetComponent<T>()) return existing;
        return toolbox->Owner().template AddComponent<T>();
    }
};
