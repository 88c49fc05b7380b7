#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

// The tutorial spotlight with its pointing hand. Registers itself as Toolbox::tutorialLightController
// and survives scene loads.
class TutorialLightController : public loom::Component {
public:
    void ShowAt(loom::Vec2 position, bool big);

    bool Shown() const { return shown_; }
    bool Big() const { return big_; }
    loom::Vec2 Position() const { return position_; }

protected:
    void Awake() override;

private:
    bool shown_ = false;
    bool big_ = false;
    loom::Vec2 position_;
};
