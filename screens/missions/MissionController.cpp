/*
 * Shows one mission as a row: its description, then either a progress bar or a claim button, and
 * the reward. Values are written from currentMission in one place, and the static helpers turn a
 * mission into text and fill. After a claim the row flies out, swaps to the next mission on the
 * animator's out-of-screen event and accepts presses again on the returned event; without a
 * running animator the same steps happen at once. Language changes rewrite the words without
 * touching the numbers.
 */
#include "screens/missions/MissionController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/TextCase.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/missions/MissionsManager.h"
#include "screens/boot/ScreensToolbox.h"

namespace {
// True when the text holds at least one of the known placeholders, written as "{[name]}".
bool HasParameter(const std::string& text) {
    for (const char* name : MissionController::kParameters)
        if (text.find(std::string("{[") + name + "]}") != std::string::npos) return true;
    return false;
}
}  // namespace

// A description without a translation is returned as it stands, with no target filled in.
// Otherwise the chosen text, translated or English, goes through parameter replacement.
std::string MissionController::DescriptionText(const Mission& mission) {
    std::optional<std::string> text = Localization::TryGetTranslation(mission.description);
    if (!text) return mission.description;
    if (!HasParameter(*text)) {
        // A translation that lost its target: the English text says it rather than a text without it.
        Localization::Options english;
        english.overrideLanguage = TvConstants::Languages::en;
        std::optional<std::string> fallback = Localization::TryGetTranslation(mission.description, english);
        if (fallback && HasParameter(*fallback)) {
            // Kept for the whole run so that each pair of description and language is logged once,
            // however often rows are refreshed.
            static std::set<std::pair<std::string, int>> logged;
            if (logged.emplace(mission.description, static_cast<int>(Localization::CurrentLanguage())).second)
                loom::Log::Warning("MissionController: \"" + mission.description + "\" has no target in this language, English shown");
            text = std::move(fallback);
        }
    }
    const std::string target = std::to_string(mission.targetValue);
    std::map<std::string, std::string> parameters;
    // All the names get the same target, so a translation may use whichever placeholder it likes.
    for (const char* name : kParameters) parameters[name] = target;
    return Localization::ApplyParameters(*text, parameters);
}

// Progress is rounded down and not below zero: 3.9 of 10 reads "3/10" and -1 reads "0/10". There
// is no upper cap here.
std::string MissionController::ProgressText(const Mission& mission) {
    const float progress = std::max(0.0f, mission.currentProgress);
    return fmt::format("{}/{}", static_cast<long long>(std::floor(progress)), mission.targetValue);
}

float MissionController::ProgressFill(const Mission& mission) {
    // A target of zero or less counts as full, which also avoids the division. Otherwise 5 of 20
    // gives 0.25.
    if (mission.targetValue <= 0) return 1.0f;
    return std::clamp(mission.currentProgress / static_cast<float>(mission.targetValue), 0.0f, 1.0f);
}

std::string MissionController::ClaimCaption() {
    Toolbox* toolbox = Toolbox::Instance();
    const StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    // Upper-casing depends on the language, so the player's is passed on, or English while no
    // persister exists.
    return TextCase::ToUpper(LocalizedTerms::UI::Claim(), sp ? sp->currentLanguage : TvConstants::Languages::en);
}

void MissionController::Awake() {
    // Awake adds the listener once; the handle keeps an event from reaching a destroyed row.
    if (loom::Animator* a = animator.Get(); a && !eventsBound_) {
        eventsBound_ = true;
        a->EventRaised().Add([h = loom::Handle<MissionController>(this)](const std::string& name) {
            if (MissionController* row = h.Get()) row->OnAnimationEvent(name);
        });
    }
}

void MissionController::OnEnable() { Subscribe(true); }
void MissionController::OnDisable() { Subscribe(false); }
void MissionController::OnDestroy() { Subscribe(false); }

void MissionController::Subscribe(bool on) {
    // Enable, disable and destroy all come through here, and the flag keeps the static event from
    // holding this row twice or after it is gone.
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) StatePersister::OnLanguageChanged.Add({this, &MissionController::OnLanguageChanged});
    else StatePersister::OnLanguageChanged.Remove({this, &MissionController::OnLanguageChanged});
}

void MissionController::OnLanguageChanged() {
    // Only the words change with the language; the numbers stay as the row shows them.
    if (loom::Text* caption = _claimText.Get()) caption->SetText(ClaimCaption());
    if (!currentMission) return;
    shownDescription_ = DescriptionText(*currentMission);
    if (loom::Text* text = _description.Get()) text->SetText(shownDescription_);
}

void MissionController::UpdateValuesFromCurrentMission() {
    const Mission* mission = currentMission.get();
    if (!mission) {
        // A row without a mission (a table shorter than the page) stays empty and shows no button.
        shownDescription_.clear();
        if (loom::Text* text = _description.Get()) text->SetText("");
        if (loom::SceneObject* bar = _progressBar.Get()) bar->SetActive(false);
        if (loom::SceneObject* claim = _claimButton.Get()) claim->SetActive(false);
        if (loom::Text* reward = _rewardText.Get()) reward->SetText("");
        return;
    }
    shownDescription_ = DescriptionText(*mission);
    if (loom::Text* text = _description.Get()) text->SetText(shownDescription_);
    if (loom::Text* caption = _claimText.Get()) caption->SetText(ClaimCaption());
    const bool done = IsDone(*mission);
    // The bar and the claim button exclude each other. When the mission is done, the progress text
    // and fill keep their old values, since the bar that is switched off isn't refreshed.
    if (loom::SceneObject* bar = _progressBar.Get()) bar->SetActive(!done);
    if (loom::SceneObject* claim = _claimButton.Get()) claim->SetActive(done);
    if (!done) {
        if (loom::Text* progress = _progressText.Get()) progress->SetText(ProgressText(*mission));
        if (loom::Image* fill = _movingBar.Get()) fill->SetFillAmount(ProgressFill(*mission));
    }
    if (loom::Text* reward = _rewardText.Get()) reward->SetText(std::to_string(mission->rewardValue));
}

void MissionController::UpdateValuesFromNextMission() {
    // nextMission isn't cleared, so both members refer to the same record until a new one is
    // assigned.
    currentMission = nextMission;
    UpdateValuesFromCurrentMission();
}

bool MissionController::ShowsClaimButton() const {
    const loom::SceneObject* claim = _claimButton.Get();
    // Looks at the button's own switch, so the answer doesn't depend on whether the page above it
    // is active.
    return claim && claim->ActiveSelf();
}

// Starts the change after a claim. The claim button is locked first, so a second press during the
// flight can't claim again, and it stays locked until the returned event.
void MissionController::FlyAwayAndChangeToNextMission() {
    moving_ = true;
    SetClaimInteractable(false);
    if (Toolbox* toolbox = Toolbox::Instance())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayMissionSound();
    loom::Animator* a = animator.Get();
    // An inactive row wouldn't play its animation, and the events that swap the mission and unlock
    // the button would not come.
    if (a && Owner().ActiveInHierarchy()) {
        a->SetTrigger(kMoveTrigger);
        return;
    }
    // Nothing to animate: the next mission takes the row at once.
    OnOutOfScreen();
    moving_ = false;
    SetClaimInteractable(true);
}

void MissionController::OnOutOfScreen() {
    // The manager may have replaced its records since the claim; the row then shows what the manager
    // holds for it now.
    MissionsManager* manager = ScreensToolbox::Missions();
    if (manager) {
        MissionPtr current = manager->GetCurrentMission(rowIndex);
        // A null record from the manager is taken over too and leaves the row empty. Without a
        // manager, the nextMission already set is used.
        if (current != nextMission) nextMission = std::move(current);
    }
    UpdateValuesFromNextMission();
}

void MissionController::OnAnimationEvent(const std::string& name) {
    // The swap happens while the row is out of sight, so the player doesn't see the text change.
    if (name == kOutOfScreenEvent) {
        OnOutOfScreen();
    } else if (name == kReturnedEvent) {
        moving_ = false;
        SetClaimInteractable(true);
    }
}

void MissionController::SetClaimInteractable(bool value) {
    if (loom::SceneObject* claim = _claimButton.Get())
        if (auto* button = claim->GetComponent<loom::Button>()) button->SetInteractable(value);
}

loom::Vec3 MissionController::GetClaimButtonPosition() const {
    const loom::SceneObject* claim = _claimButton.Get();
    // Falls back to the row's own position when there is no claim button, so callers still get a
    // usable point.
    return claim ? claim->GetTransform().Position() : GetTransform().Position();
}
