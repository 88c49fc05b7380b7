#pragma once

// Pointer events that the event system sends to components: implement the handler interfaces on a
// component of an interface element (with a raycast target graphic) or of a world object with a 2D
// collider. Handlers are looked for on the hit object first, then up its parents.

#include "engine/math/Math.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Component.h"

#include <functional>
#include <vector>

namespace loom {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin bottom left (interface world space)
    Vec2 pressPosition;
    Vec2 delta;
    Vec3 worldPosition;  // through the main camera
    SceneObject* pointerEnter = nullptr;  // object under the pointer
    SceneObject* pointerPress = nullptr;  // object that took the press
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

enum class PointerEventType { PointerDown, PointerUp, PointerClick, PointerEnter, PointerExit, BeginDrag, Drag, EndDrag };

// Callbacks for pointer events added at run time (to any object, no class of its own needed).
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    void Add(PointerEventType type, Callback callback) { entries_.push_back({type, std::move(callback)}); }
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }

    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(PointerEventType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(PointerEventType::PointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }

private:
    void Fire(PointerEventType type, PointerEventData& e) {
        auto copy = entries_;
        for (auto& entry : copy)
            if (entry.first == type && entry.second) entry.second(e);
    }
    std::vector<std::pair<PointerEventType, Callback>> entries_;
};

}  // namespace loom
