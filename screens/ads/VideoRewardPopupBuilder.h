#pragma once

namespace loom {
class SceneObject;
}  // namespace loom
class VideoRewardPopupController;

// The video reward popup in the product's look: a dimmed cover, a card with the title, a coin and the
// reward, the big "watch" button and a close button, coloured for the current scheme.
namespace VideoRewardPopupBuilder {

constexpr const char* kTemplateName = "VideoRewardPopup";

// The popup under `parent` (a canvas or an element stretched over one).
VideoRewardPopupController* Build(loom::SceneObject* parent);
// Registers Build as the object template kTemplateName (again is harmless).
void RegisterTemplate();

}  // namespace VideoRewardPopupBuilder
