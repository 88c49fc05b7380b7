#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/MissionsDB.h"

namespace loom {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace loom

// One row of the Missions page: the mission's text with its target filled in, the progress bar with
// "progress/target" until the target is reached and then the claim button, and the coin reward.
//
// The row holds shared handles to the missions manager's records, so a record the manager changes in
// place (progress, price) stays readable; the texts change only when the row is refilled. After a
// claim the row keeps showing the claimed mission while its "move" animation carries it out of view,
// and takes the next one at the animation's out-of-screen event. A record the manager replaced in the
// meantime (a reset of progress rebuilds every record) is not shown: the row then takes the manager's
// current mission of its row.
class MissionController : public loom::Component {
public:
    using Mission = MissionsDB::MissionStruct;
    using MissionPtr = std::shared_ptr<Mission>;

    static constexpr const char* kMoveTrigger = "move";
    static constexpr const char* kOutOfScreenEvent = "OutOfScreen";
    static constexpr const char* kReturnedEvent = "Returned";  // the row is back in place
    // The parameters of the description texts; each is the mission's target.
    static constexpr std::array<const char*, 4> kParameters = {"DAYS", "LEVEL", "BURGERS", "HINTS"};

    loom::Handle<loom::Text> _description;
    loom::Handle<loom::SceneObject> _progressBar;
    loom::Handle<loom::Image> _movingBar;
    loom::Handle<loom::SceneObject> _claimButton;
    loom::Handle<loom::Text> _claimText;  // the claim button's caption
    loom::Handle<loom::Text> _rewardText;
    loom::Handle<loom::Text> _progressText;
    loom::Handle<loom::Animator> animator;
    int rowIndex = 0;

    MissionPtr currentMission;
    MissionPtr nextMission;

    // The description in the current language with the target filled in; the description itself when
    // it is no term of the tables (the mission that stands in when every mission is done).
    static std::string DescriptionText(const Mission& mission);
    // "progress/target", the progress as a whole number.
    static std::string ProgressText(const Mission& mission);
    // The bar's fill: progress over target, within 0 and 1 (full for a target of zero or below).
    static float ProgressFill(const Mission& mission);
    // The claim button's caption in the current language.
    static std::string ClaimCaption();
    static bool IsDone(const Mission& mission) { return mission.currentProgress >= static_cast<float>(mission.targetValue); }

    void UpdateValuesFromCurrentMission();
    void UpdateValuesFromNextMission();
    // The claim's send-off: the mission sound and the "move" animation.
    void FlyAwayAndChangeToNextMission();
    // Called by the row's animation once the row is out of view.
    void OnOutOfScreen();
    loom::Vec3 GetClaimButtonPosition() const;

    // Between a claim and the row's return: the row takes no second claim.
    bool Moving() const { return moving_; }
    // The texts shown now (for tests and the page's checks).
    const std::string& ShownDescription() const { return shownDescription_; }
    bool ShowsClaimButton() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void OnLanguageChanged();
    void OnAnimationEvent(const std::string& name);
    void SetClaimInteractable(bool value);

    bool subscribed_ = false;
    bool eventsBound_ = false;
    bool moving_ = false;
    std::string shownDescription_;
};
