#pragma once

// Routes the primary pointer to the topmost element under it: interface graphics that are raycast
// targets (highest canvas first, then the last drawn), else world objects with a 2D collider (through
// the main camera). Sends down, up, click, enter, exit and drag events to the handler interfaces of
// PointerEvents.h. Can be switched off (no touch reaches any control) and on. One per engine; runs every
// frame once the presentation systems are installed.

#include "engine/math/Math.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace loom {

class Engine;
class SceneObject;
class Graphic;
class Text;

class EventSystem {
public:
    // The event system of the current engine.
    static EventSystem& Current();

    bool Enabled() const { return enabled_; }
    // Switching off releases a press in progress (the pressed element gets up and exit, no click).
    void SetEnabled(bool enabled);
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The topmost object under a screen point (pixels, origin bottom left), or null.
    SceneObject* RaycastTop(Vec2 screenPoint) const;
    // Everything under the point, topmost first.
    std::vector<SceneObject*> RaycastAll(Vec2 screenPoint) const;
    bool IsPointerOverInterface() const;
    SceneObject* Hovered() const { return hovered_.Get(); }
    SceneObject* Pressed() const { return pressed_.Get(); }

    // One frame of pointer routing (the installed frame hook calls it).
    void Process();
    void Reset();

private:
    void Release(bool click);
    void SetHovered(SceneObject* target);

    bool enabled_ = true;
    float dragThreshold_ = 10;
    PointerEventData data_;
    Handle<SceneObject> hovered_, pressed_, dragTarget_, clickTarget_;
    Handle<Text> pressedText_;
    bool wasHeld_ = false;
};

// Handler lookup: the first object from `start` up through its parents with a component implementing T.
template <class T>
T* FindHandler(SceneObject* start, SceneObject** owner = nullptr);

}  // namespace loom

#include "engine/runtime/SceneObject.h"

namespace loom {
template <class T>
T* FindHandler(SceneObject* start, SceneObject** owner) {
    for (SceneObject* o = start; o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<T*>(c)) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}
}  // namespace loom
