#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Camera;
class Canvas;
class Text;
}  // namespace loom

// Tells which link of its object's text was pressed: when the pointer goes down inside the text on
// a link (written <link="id">text</link>), onLinkClick is raised with the link's id, text and index.
// Interface texts on a screen canvas are hit in screen space, without a camera.
class TextLinkHandle : public loom::Component {
public:
    using LinkEvent = loom::Event<const std::string& /*linkID*/, const std::string& /*linkText*/, int /*linkIndex*/>;

    loom::Handle<loom::Text> m_TextComponent;
    loom::Handle<loom::Camera> m_Camera;
    loom::Handle<loom::Canvas> m_Canvas;

    LinkEvent& onLinkClick() { return _mOnLinkClick; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    LinkEvent _mOnLinkClick;
};
