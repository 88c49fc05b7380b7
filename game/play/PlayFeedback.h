#pragma once

#include <string>
#include <string_view>

// What the play screen asks of the game's services besides the state and the content: sounds
// (SoundManager), the haptic tap, the level reports (the game's analytics manager), the clock's
// named timestamps (Zv::TimeManager), the notification permission and the translation of terms
// (Localization) and the hint-price factors (SpecialOfferManager). The base class calls those services; tests install recorders in its place.
class PlayFeedback {
public:
    virtual ~PlayFeedback() = default;

    virtual void PlaySelectionSound();
    virtual void PlayWordSolvedSound();
    virtual void PlayWrongWordSound();
    virtual void PlayEndLevelSound();
    virtual void PlayCoinDropSound();
    virtual void PlayHintSound();
    virtual void StopMusic();
    virtual void PlayMainGameMusic();
    virtual void LightImpact();  // a light haptic impact of the platform

    virtual void LogLevelStart(int level);
    virtual void LogLevelFinish(int level);
    virtual void LogDailyLevelStart(int day);
    virtual void LogDailyLevelFinish(int day);
    virtual void LogHintUsed(std::string_view type, int level);
    virtual void LogTutorialStepStarted(int step);
    virtual void LogTutorialFinished();

    // The price factors of the special offer running now (1 without one).
    virtual float HintsPriceFactor();
    virtual float SpecialHintsPriceFactor();

    virtual void ResetTimeStampForKey(std::string_view key);
    virtual void AskForNotificationsPermission();
    virtual std::string Translate(std::string_view term);

    // The one in use (the services unless one is set; the caller keeps it alive).
    static PlayFeedback& Current();
    static void SetCurrent(PlayFeedback* feedback);
};
