#include "game/play/PlayFeedback.h"

#include "engine/os/Os.h"

namespace {
PlayFeedback gSilent;
PlayFeedback* gCurrent = &gSilent;
}  // namespace

void PlayFeedback::LightImpact() { loom::Os::Haptic(loom::HapticStrength::Light); }

PlayFeedback& PlayFeedback::Current() { return *gCurrent; }

void PlayFeedback::SetCurrent(PlayFeedback* feedback) { gCurrent = feedback ? feedback : &gSilent; }
