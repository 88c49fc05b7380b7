#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Graphic;
struct Palette;
}  // namespace loom

// Keeps a popup's graphics in the colours of the look shown (light or dark): each list takes one role
// of the palette. Only the colour changes: the alpha a graphic is fading through stays as it is.
// Colours when shown and on every colour-scheme change while shown.
class PopupColors : public loom::Component {
public:
    std::vector<loom::Handle<loom::Graphic>> surfaces;     // cards and panels
    std::vector<loom::Handle<loom::Graphic>> foregrounds;  // texts and icons on them
    std::vector<loom::Handle<loom::Graphic>> muted;        // secondary texts, idle shapes

    ~PopupColors() override;

    void Apply();
    static const loom::Palette& Shown();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool on);
    bool subscribed_ = false;
};
