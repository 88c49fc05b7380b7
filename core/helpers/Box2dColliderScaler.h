#pragma once

#include "engine/render/Physics2D.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/RectTransform.h"

namespace Modules::General {

// Keeps a 2D box collider the size of a rectangle: size = the rectangle's size, offset = its centre
// (in the rect transform's local space), refitted whenever the rectangle's dimensions change.
class Box2dColliderScaler final : public loom::Component {
public:
    loom::Handle<loom::RectTransform> rootTransform;
    loom::Handle<loom::BoxCollider2D> rootCollider;

    // The editor's reset: missing references come from the own object, then the collider is fitted.
    void Reset();
    void Fit();

protected:
    void Awake() override { Reset(); }
    void LateUpdate() override;

private:
    loom::Rect fitted_{};
};

}  // namespace Modules::General
