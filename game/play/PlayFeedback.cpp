#include "game/play/PlayFeedback.h"

namespace {
PlayFeedback gSilent;
PlayFeedback* gCurrent = &gSilent;
}  // namespace

PlayFeedback& PlayFeedback::Current() { return *gCurrent; }

void PlayFeedback::SetCurrent(PlayFeedback* feedback) { gCurrent = feedback ? feedback : &gSilent; }
