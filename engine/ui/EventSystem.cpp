/*
 * Turns each frame's pointer state into calls on handler components found by walking up from the
 * object under the pointer. Process updates the position and the hovered object first, then
 * handles press, drag and release in that order, so a press and release reported in one frame
 * still form a click. The press remembers separate targets for up, click and drag, and Release
 * uses and clears them. Targets are kept in handles and looked up again before use, because a
 * callback may destroy objects.
 */
#include "engine/ui/EventSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderers.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace loom {

EventSystem& EventSystem::Current() {
    // Without a presentation, callers share one static instance, so the returned reference is
    // valid either way.
    Presentation* p = Presentation::EnsureInstalled();
    static EventSystem fallback;
    return p ? p->Events() : fallback;
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<SceneObject*> out;
    auto batches = CollectInterface();
    // Batches and their items are walked backwards, because what is drawn last lies on top and
    // must come first in the result.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b)
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it)
            if (it->blocksRaycasts && it->graphic->RaycastTarget() && it->graphic->Raycast(screenPoint))
                out.push_back(&it->graphic->Owner());
    if (Camera* cam = Camera::Main()) {
        Vec3 w = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        auto hits = Physics2D::OverlapPointAll({w.x, w.y});
        // Pairs compare by sorting layer first and by order within the layer second. A collider
        // without a renderer gets layer -100000 and so falls behind drawn objects, and the stable
        // sort keeps the query's order for ties.
        auto key = [](Collider2D* c) {
            Renderer2D* r = c->GetComponent<Renderer2D>();
            return r ? std::make_pair(r->SortingLayer(), r->OrderInLayer()) : std::make_pair(-100000, 0);
        };
        std::stable_sort(hits.begin(), hits.end(), [&](Collider2D* a, Collider2D* b) { return key(a) > key(b); });
        for (auto* c : hits) out.push_back(&c->Owner());
    }
    return out;
}

SceneObject* EventSystem::RaycastTop(Vec2 screenPoint) const {
    auto all = RaycastAll(screenPoint);
    return all.empty() ? nullptr : all.front();
}

// Tests interface graphics only; a world collider under the pointer does not count.
bool EventSystem::IsPointerOverInterface() const {
    Vec2 pos = Screen::FromTopLeft(Input::PointerPosition());
    for (auto& b : CollectInterface())
        for (auto& item : b.items)
            if (item.blocksRaycasts && item.graphic->RaycastTarget() && item.graphic->Raycast(pos)) return true;
    return false;
}

void EventSystem::SetEnabled(bool enabled) {
    // Only the change from on to off releases anything. The release comes before the hover is
    // cleared, so the pressed element gets its up event before its exit.
    if (enabled_ && !enabled) {
        Release(false);
        SetHovered(nullptr);
    }
    enabled_ = enabled;
}

// Forgets the pointer state without sending up, exit or end-drag events. The enabled flag and the
// drag threshold are kept.
void EventSystem::Reset() {
    hovered_.Reset();
    pressed_.Reset();
    pressedText_.Reset();
    dragTarget_.Reset();
    clickTarget_.Reset();
    data_ = {};
    wasHeld_ = false;
}

void EventSystem::SetHovered(SceneObject* target) {
    SceneObject* old = hovered_.Get();
    if (old == target) return;
    SceneObject* oldOwner = nullptr;
    SceneObject* newOwner = nullptr;
    // Enter and exit go to the objects that own the handlers, not to the graphics hit. Moving from
    // a button's background to its label finds the same owner twice, so neither event is sent.
    auto* exitH = old ? FindHandler<IPointerExitHandler>(old, &oldOwner) : nullptr;
    auto* enterH = target ? FindHandler<IPointerEnterHandler>(target, &newOwner) : nullptr;
    // Stored before the callbacks run, so a handler that asks for the hovered object sees the new
    // one.
    hovered_ = target;
    data_.pointerEnter = target;
    if (exitH && oldOwner != newOwner) exitH->OnPointerExit(data_);
    if (enterH && (oldOwner != newOwner || !exitH)) {
        SceneObject* check = nullptr;
        // The handler may have been destroyed by the exit callback.
        if (FindHandler<IPointerEnterHandler>(target, &check) == enterH) enterH->OnPointerEnter(data_);
    }
}

// Ends a press in a fixed order: up, click, text link, end of drag, then clearing. The press data
// stays intact until the last callback has run. With `click` false, only the up and end-drag
// events can be sent.
void EventSystem::Release(bool click) {
    SceneObject* pressed = pressed_.Get();
    if (pressed) {
        data_.pointerPress = pressed;
        if (auto* up = FindHandler<IPointerUpHandler>(pressed)) up->OnPointerUp(data_);
    }
    if (click && data_.eligibleForClick && clickTarget_) {
        SceneObject* under = hovered_.Get();
        SceneObject* owner = nullptr;
        auto* h = under ? FindHandler<IPointerClickHandler>(under, &owner) : nullptr;
        // The release must resolve to the same click owner as the press. Otherwise the distance
        // decides: with a threshold of 10, moving from (100, 100) to (106, 100) still clicks the
        // pressed control.
        if (h && owner == clickTarget_.Get()) {
            ++data_.clickCount;
            h->OnPointerClick(data_);
        } else if (!data_.dragging && Vec2::Distance(data_.position, data_.pressPosition) < dragThreshold_) {
            // The pointer stayed where it was pressed and the control moved from under it (a popup or
            // a page sliding in): the press is still the control's, whatever slid under the pointer.
            if (auto* target = FindHandler<IPointerClickHandler>(clickTarget_.Get())) {
                ++data_.clickCount;
                target->OnPointerClick(data_);
            }
        }
    }
    if (click && data_.eligibleForClick && pressedText_ && hovered_.Get() == &pressedText_->Owner()) {
        // A click on a link of a text: the text reports which one.
        Text* text = pressedText_.Get();
        int link = text->FindLinkAt(data_.position);
        // Press and release must fall on the same link; sliding from one link to another raises
        // nothing.
        if (link >= 0 && link == text->FindLinkAt(data_.pressPosition)) {
            TextLink info = text->Links()[static_cast<std::size_t>(link)];
            text->LinkClicked().Raise(info.id, info.text, info.index);
        }
    }
    pressedText_.Reset();
    if (data_.dragging) {
        if (SceneObject* d = dragTarget_.Get())
            if (auto* end = FindHandler<IEndDragHandler>(d)) end->OnEndDrag(data_);
    }
    data_.dragging = false;
    data_.eligibleForClick = false;
    pressed_.Reset();
    dragTarget_.Reset();
    clickTarget_.Reset();
}

void EventSystem::Process() {
    if (!enabled_) return;
    bool down = Input::PointerDown(), held = Input::PointerHeld(), up = Input::PointerUp();
    Vec2 pos = Screen::FromTopLeft(Input::PointerPosition());
    data_.delta = pos - data_.position;
    data_.position = pos;
    if (Camera* cam = Camera::Main()) data_.worldPosition = cam->ScreenToWorldPoint({pos.x, pos.y, 0});
    // A still, idle pointer skips the raycast, so an element that moves under it is not entered
    // until the pointer moves or is pressed.
    bool active = down || held || up || wasHeld_ || data_.delta.SqrLength() > 0;
    if (active) SetHovered(RaycastTop(pos));
    if (down) {
        data_.pressPosition = pos;
        data_.eligibleForClick = true;
        data_.dragging = false;
        data_.used = false;
        SceneObject* hit = hovered_.Get();
        SceneObject* owner = nullptr;
        auto* h = hit ? FindHandler<IPointerDownHandler>(hit, &owner) : nullptr;
        SceneObject* clickOwner = nullptr;
        if (hit) FindHandler<IPointerClickHandler>(hit, &clickOwner);
        SceneObject* dragOwner = nullptr;
        if (hit) FindHandler<IDragHandler>(hit, &dragOwner);
        // Up goes to the owner of the down handler, else to the click owner, else to the object
        // hit. Drag is resolved on its own: for a button inside a draggable list, the button gets
        // the press and the list the drag.
        pressed_ = owner ? owner : (clickOwner ? clickOwner : hit);
        clickTarget_ = clickOwner;
        dragTarget_ = dragOwner;
        data_.pointerPress = pressed_.Get();
        pressedText_ = hit ? hit->GetComponent<Text>() : nullptr;
        if (h) h->OnPointerDown(data_);
    }
    if (held && !down && pressed_) {
        // A drag starts once the distance reaches the threshold and cancels the click, so a press
        // ends as one or the other. If the pointer moved this frame, OnDrag follows OnBeginDrag at
        // once.
        if (!data_.dragging && dragTarget_ && Vec2::Distance(pos, data_.pressPosition) >= dragThreshold_) {
            data_.dragging = true;
            data_.eligibleForClick = false;
            if (auto* b = FindHandler<IBeginDragHandler>(dragTarget_.Get())) b->OnBeginDrag(data_);
        }
        if (data_.dragging && data_.delta.SqrLength() > 0 && dragTarget_)
            if (auto* d = FindHandler<IDragHandler>(dragTarget_.Get())) d->OnDrag(data_);
    }
    if (up) Release(true);
    wasHeld_ = held;
}

}  // namespace loom
