#pragma once

#include <string>

class StatePersister;

// The settings records the game hands to the service layer before its start-up queue runs, and the
// start of the game's ad facade once the queue has completed.
class GameServiceSettings {
public:
    GameServiceSettings() = delete;

    // Registers, as singletons of the global container: the analytics settings (Firebase, then Adjust
    // back-end), the advertising settings (test network, then the mediation network; the game's player
    // facts; the state object's advertising test data) and the A/B settings (the project name and the
    // state object's five test-data objects). A later call in the same process refills the records
    // registered by the first one instead of registering again.
    static void Register(StatePersister& sp, const std::string& projectName);
    // Once the services have started: routes the game's hub events (the match counts) to the analytics
    // hub, then starts the game's ad facade.
    static void InitializeAdsFacade();
    // Hands the game's hub events to the bound analytics hub, those kept so far first; nothing while no
    // hub is bound.
    static void InstallAnalyticsSink();
    // Makes Register and InitializeAdsFacade the state object's start-up hooks.
    static void Install();
    // The A/B manifest's base URL for this run (a launch option); empty: the build's endpoint.
    static void SetAbEndpoint(std::string endpoint);
    // The record classes of the settings and test data and the queued analytics services, known to the type registry by full class name.
    static void RegisterRecordTypes();
};
