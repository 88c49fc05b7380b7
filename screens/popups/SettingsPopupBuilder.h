#pragma once

namespace loom {
class SceneObject;
}
class ResetProgressPopupController;
class SettingsController;

// The settings popup and the reset confirmation it opens, in the look shown and following it.
//
// Names for tests, under the settings popup "SettingsPopup": "Panel/Language/Left", ".../Right",
// ".../Flag", "Panel/Switches/Music", ".../Sound", ".../Colour", ".../Notifications",
// "Panel/Privacy", "Panel/Reset", "Panel/Close"; under "ResetProgressPopup": "Panel/Yes/..." (the big
// button) and "Panel/Close".
namespace SettingsPopupBuilder {

// The settings popup under `parent` (an element over the whole 1080 x 1920 canvas), inactive;
// activating it opens it. Registers the reset popup's template.
SettingsController* Build(loom::SceneObject* parent);

// The reset confirmation under `parent`, active.
ResetProgressPopupController* BuildResetPopup(loom::SceneObject* parent);
// Registers BuildResetPopup as the template SettingsController::kResetPopupTemplate.
void RegisterResetTemplate();

}  // namespace SettingsPopupBuilder
