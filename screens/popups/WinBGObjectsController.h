#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

// The win popup's background decorations: one kind per show (balloons rising, butterflies crossing,
// fish swimming, flowers popping up), never the same kind twice in a row, looping until hidden.
// Positions are in the controller's own rectangle, centre at 0.
class WinBGObjectsController : public loom::Component {
public:
    enum Kind { Balloon = 0, Butterfly = 1, Fish = 2, Flower = 3 };

    struct FlyingObject {
        loom::Vec2 position;
        loom::Vec2 from, to;
        float duration = 1, elapsed = 0, wait = 0;  // wait: seconds before the move starts
        float alpha = 0;
        float bobOffset = 0, bobDuration = 1;  // fish only
        float angle = 0;                        // butterflies turn toward their exit
        bool shown = true;
        bool fading = false;
    };

    int _objectsNumber = 10;
    loom::Vec2 _selfSize{720, 1280};

    void HideAllObjects();

    int ObjectsType() const { return _objectsType; }
    const std::vector<FlyingObject>& Objects() const { return _flyingObjects; }
    bool CreatingObjects() const { return _creatingObjects; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SelectNewObjectType();
    loom::Routine MakeObjectsFly();
    void Move(FlyingObject& object);

    int _objectsType = -1;
    std::vector<FlyingObject> _flyingObjects;
    bool _creatingObjects = false;
    loom::RoutineRef creating_;
    float fadeLeft_ = 0;
};
