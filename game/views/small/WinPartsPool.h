#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace loom {
class Canvas;
class Image;
class SceneObject;
}  // namespace loom

// Confetti falling over the win popup: while shown, each piece in turn (0 to 0.5 s apart) drops from
// the top edge at a random place, turning, and fades out at the end of its fall, then falls again.
// Hidden, every piece stops and waits off to the side.
class WinPartsPool : public loom::Component {
public:
    loom::Handle<loom::Canvas> canvas;             // the popup's canvas
    std::vector<loom::Handle<loom::Image>> parts;  // confetti pieces
    std::vector<loom::SpritePtr> partsSprs;        // confetti pictures
    float width = 0, height = 0;                   // the canvas size in canvas units, measured when shown

    // A pool of `count` pieces along the top edge of parent (stretched over a screen).
    static WinPartsPool* Create(loom::SceneObject* parent, int count = 40);

    // Every piece stops and fades out over 0.3 s; the confetti stops falling.
    void HideAllParts();
    void AnimatePart(std::size_t index);

    // Pieces started so far since the pool was last shown.
    int Started() const { return started_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    loom::Routine Confetti();

    loom::RoutineRef routine_;
    int started_ = 0;
};
