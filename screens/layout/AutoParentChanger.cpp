/*
 * Activation records each object's parent and moves it under the holder; deactivation undoes this
 * by index, so objectsToMove must keep its order while the component is active.
 */
#include "screens/layout/AutoParentChanger.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

void AutoParentChanger::OnEnable() {
    if (!parent) {
        loom::SceneObject* self = &Owner();
        loom::SceneObject* above = self->Parent();
        loom::SceneObject* holder = loom::Widgets::CreateElement(above, self->Name() + "ObjectsParent");
        if (auto* rect = holder->TransformAs<loom::RectTransform>()) rect->Stretch();
        holder->SetSiblingIndex(self->SiblingIndex() + 1);
        parent = holder;
    }
    objectsParent.clear();
    for (const auto& o : objectsToMove) {
        loom::SceneObject* object = o.Get();
        // The parent is recorded before the move, or the holder itself would be stored. A vanished
        // object still gets an empty entry, which keeps both lists aligned.
        objectsParent.emplace_back(object ? object->Parent() : nullptr);
        if (object) object->SetParent(parent.Get(), true);
    }
}

void AutoParentChanger::OnDisable() {
    for (std::size_t i = 0; i < objectsToMove.size() && i < objectsParent.size(); ++i) {
        loom::SceneObject* object = objectsToMove[i].Get();
        loom::SceneObject* previous = objectsParent[i].Get();
        if (object && previous) object->SetParent(previous, true);
    }
}
