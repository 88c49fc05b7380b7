#pragma once

namespace loom {
class Canvas;
class SceneObject;
}  // namespace loom
class HelpPopupController;

// The how-to-play popup: nine pages, each a drawn picture with its "HelpTexts/Text<n>" line, arrows,
// page dots and the big Next button, in the current colour scheme and following it.
namespace HelpPopupBuilder {

constexpr const char* kTemplateName = "HelpPopup";
constexpr int kPages = 9;
// The pages the scenes open on: the daily page's help, and the kitchen page's and the play scene's.
constexpr int kPageDaily = 4;
constexpr int kPageKitchen = 5;

// The popup under `parent` (active; call Setup on it next).
HelpPopupController* Build(loom::SceneObject* parent);
// Registers Build as the object template kTemplateName (again is harmless).
void RegisterTemplate();
// Makes the popup from its template under `parent` and sets it up on page `index`.
HelpPopupController* Open(loom::SceneObject* parent, loom::Canvas* canvas, int index);

}  // namespace HelpPopupBuilder
