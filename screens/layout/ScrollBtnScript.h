#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace loom {
class Transform;
}  // namespace loom

// Press feedback for a button inside a scrolled list: the objects squeeze to scaleOffset while the
// pointer is down and spring back on release; the click itself is left to the list.
class ScrollBtnScript : public loom::Component, public loom::IPointerDownHandler, public loom::IPointerUpHandler {
public:
    std::vector<loom::Handle<loom::Transform>> objectsToScale;
    float scaleOffset = 0.9f;

    void OnPointerDown(loom::PointerEventData& e) override;
    void OnPointerUp(loom::PointerEventData& e) override;
    void Click() {}
};
