#pragma once

#include "game/content/TvConstants.h"

// What the game knows only while it runs: the play state, the loading progress of the start, the
// kind of level being played, the kitchen tutorial's step and the like. Nothing here is ever saved.
//
// The player state object (StatePersister) owns the one session of the process: it is made with
// that object at boot, so every start of the process begins with the values below, and it lives as
// long as that object. Stored player values stay on StatePersister; code that needs only the session
// includes this header and reaches it through Current() (or StatePersister::Session()).
class GameSession {
public:
    using GameState = TvConstants::GameState;
    using KitchenTutorialState = TvConstants::KitchenTutorialState;

    // The session of the game's player state object; null while there is none.
    static GameSession* Current();

    bool promoBuild = false;
    GameState gameState = GameState::StartScene;
    bool playingDailyLevel = false;  // selects the level kind of the saves
    // Back on the start scene from the daily puzzle: the start scene opens on its Daily page.
    bool dailyWasOpened = false;
    // Number of crossword levels, written by the crossword database: 0 until it starts loading
    // (unknown), 1000 while it loads, then the number of levels loaded.
    int numberOfCrosswordsLevels = 0;
    int bonesSelected = 0;

    // The start's loading, raised by the databases and the service start-up.
    bool startLevelsLoaded = false;
    bool startWordsLoaded = false;
    bool startCrosswordsLoaded = false;
    float startWordsLoadProgress = 0.0f;
    bool startPreloadCompleted = false;
    bool startOvServicesLoaded = false;

    KitchenTutorialState kitchenTutorialState = KitchenTutorialState::NoTutorial;
    int recentlyOpenedKitchen = -1;
    bool gameplayActive = false;
};
