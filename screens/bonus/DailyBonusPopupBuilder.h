#pragma once

namespace loom {
class SceneObject;
}
class DailyBonusPopupController;

// Builds the daily bonus popup under `parent` (a canvas of the 1080 x 1920 reference resolution, or an
// element stretched over one): a dimmed cover, the card with the title, three digit cards, the message,
// the doubling bar and the big button, in the current colour scheme and following it. The popup is
// made inactive; activating its object opens it, and it deactivates itself after Collect.
namespace DailyBonusPopupBuilder {

DailyBonusPopupController* Build(loom::SceneObject* parent);

}  // namespace DailyBonusPopupBuilder
