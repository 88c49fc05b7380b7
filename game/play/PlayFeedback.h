#pragma once

#include <string>
#include <string_view>

// What the play screen asks of the game's services besides the state and the content: sounds, the
// haptic tap, the level reports, the clock's named timestamps, the notification permission and the
// translation of terms. The default does nothing (a term translates to itself); the game's start-up
// installs one over its services, tests install recorders.
class PlayFeedback {
public:
    virtual ~PlayFeedback() = default;

    virtual void PlaySelectionSound() {}
    virtual void PlayWordSolvedSound() {}
    virtual void PlayWrongWordSound() {}
    virtual void PlayEndLevelSound() {}
    virtual void PlayCoinDropSound() {}
    virtual void StopMusic() {}
    virtual void PlayMainGameMusic() {}
    virtual void LightImpact();  // a light haptic impact of the platform

    virtual void LogLevelStart(int /*level*/) {}
    virtual void LogLevelFinish(int /*level*/) {}
    virtual void LogDailyLevelStart(int /*day*/) {}
    virtual void LogDailyLevelFinish(int /*day*/) {}

    virtual void ResetTimeStampForKey(std::string_view /*key*/) {}
    virtual void AskForNotificationsPermission() {}
    virtual std::string Translate(std::string_view term) { return std::string(term); }

    // The one in use (a do-nothing instance until one is set; the caller keeps it alive).
    static PlayFeedback& Current();
    static void SetCurrent(PlayFeedback* feedback);
};
