/*
 * Turns a pointer press into a link event. Awake finds the text on the same object; LateUpdate
 * then tests the press against the text's rectangle first and its links second, and raises the
 * event for a hit. Without a text component presses are ignored.
 */
#include "game/views/small/TextLinkHandle.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

void TextLinkHandle::Awake() {
    m_TextComponent = GetComponent<loom::Text>();
    if (m_TextComponent) {
        // Every canvas covers the screen, so an interface text is hit without a camera.
        m_Canvas = GetComponentInParent<loom::Canvas>(true);
        m_Camera.Reset();
    } else {
        m_Camera = loom::Camera::Main();
    }
}

void TextLinkHandle::LateUpdate() {
    if (!loom::Input::PointerDown()) return;
    loom::Text* text = m_TextComponent.Get();
    if (!text) return;
    loom::RectTransform* rt = text->Rect();
    if (!rt) return;
    // Both hit tests need this converted point, not the raw pointer position.
    const loom::Vec2 point = loom::Screen::FromTopLeft(loom::Input::PointerPosition());
    if (!rt->ContainsWorldPoint(point)) return;
    const int index = text->FindLinkAt(point);
    if (index < 0) return;
    const auto& links = text->Links();
    // Guards the indexing below in case the list is shorter than the index found.
    if (index >= static_cast<int>(links.size())) return;
    _mOnLinkClick.Raise(links[static_cast<std::size_t>(index)].id, links[static_cast<std::size_t>(index)].text, index);
}
