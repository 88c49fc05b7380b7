/*
 * Computes the paths, alphas and angles of the win popup's decorations; it draws nothing and
 * offers the results through Objects(). Enabling picks a kind and starts a routine that adds
 * objects one by one, each sent off by Move. Update advances them every frame and calls Move again
 * for an object that has arrived, until HideAllObjects fades them all out.
 */
#include "screens/popups/WinBGObjectsController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/os/Random.h"
#include "engine/runtime/Time.h"

// The kind has to be chosen before the routine starts, because Move reads it. Clearing fadeLeft_
// drops a fade that was cut short by disabling.
void WinBGObjectsController::OnEnable() {
    _creatingObjects = false;
    _flyingObjects.clear();
    fadeLeft_ = 0;
    SelectNewObjectType();
    creating_ = StartRoutine(MakeObjectsFly());
}

// The kind is kept on purpose of the next show, which compares against it.
void WinBGObjectsController::OnDisable() {
    _flyingObjects.clear();
    _creatingObjects = false;
    creating_ = {};
}

void WinBGObjectsController::SelectNewObjectType() {
    // Draws again until the kind differs from the last one. At first that is -1, so the first draw
    // is accepted.
    int kind = loom::Random::Range(0, 4);
    while (kind == _objectsType) kind = loom::Random::Range(0, 4);
    _objectsType = kind;
}

loom::Routine WinBGObjectsController::MakeObjectsFly() {
    _creatingObjects = true;
    // At least 1, which also keeps the division below from dividing by zero. With 10 objects one
    // appears every 0.2 s and all are there after 2 s.
    const int count = std::max(_objectsNumber, 1);
    for (int i = 0; i < count; ++i) {
        co_await loom::WaitSeconds{2.0f / static_cast<float>(count)};
        _flyingObjects.emplace_back();
        // The reference is used up before the next wait; a later emplace_back may move the
        // vector's storage.
        Move(_flyingObjects.back());
    }
    _creatingObjects = false;
    creating_ = {};
}

// Gives a new or finished object a fresh random path. Off-screen ends lie 50 beyond the edge: for
// a height of 1280, a balloon goes from y = -690 to 690.
void WinBGObjectsController::Move(FlyingObject& o) {
    const float w = _selfSize.x, h = _selfSize.y;
    o.elapsed = 0;
    o.wait = 0;
    o.alpha = 0;
    o.shown = true;
    switch (_objectsType) {
        case Balloon:
            o.from = {loom::Random::Range(-50 - w / 2, w / 2), -50 - h / 2};
            o.to = {o.from.x, h / 2 + 50};
            o.duration = loom::Random::Range(3.5f, 30.0f);
            break;
        case Butterfly: {
            o.from = {loom::Random::Range(-w / 2, w / 2), loom::Random::Range(-h / 2, h / 2)};
            switch (loom::Random::Range(0, 4)) {
                case 0: o.to = {-50 - w / 2, loom::Random::Range(-h / 2, h / 2)}; break;
                case 1: o.to = {loom::Random::Range(-w / 2, w / 2), h / 2 + 50}; break;
                case 2: o.to = {w / 2 + 50, loom::Random::Range(-h / 2, h / 2)}; break;
                default: o.to = {loom::Random::Range(-w / 2, w / 2), -50 - h / 2}; break;
            }
            const float dx = o.to.x - o.from.x, dy = o.to.y - o.from.y;
            // Degrees from straight up, negative to the right: dx = 100, dy = 100 gives -45, and
            // dx = -100, dy = -100 gives 135.
            const float a = std::atan2(std::abs(dx), dy) * 180.0f / std::numbers::pi_v<float>;
            o.angle = dx > 0 ? -a : a;
            // Update leaves the alpha at 0 during the wait, so the butterfly is not seen until it
            // sets off.
            o.wait = 2.4f;
            o.duration = loom::Random::Range(3.0f, 7.0f);
            break;
        }
        case Fish: {
            const bool right = loom::Random::Range(0, 2) == 0;
            const float y = loom::Random::Range(-h / 2, h / 2);
            o.from = {right ? -50 - w / 2 : w / 2 + 50, y};
            o.to = {right ? w / 2 + 50 : -w / 2 - 50, y};
            o.duration = loom::Random::Range(5.0f, 20.0f);
            o.bobOffset = static_cast<float>(loom::Random::Range(-150, 150));
            o.bobDuration = loom::Random::Range(1.0f, 2.5f);
            break;
        }
        default:  // flower: pops up in place, then somewhere else
            // Equal ends keep the flower in place while the usual movement code merely measures
            // its time.
            o.from = o.to = {loom::Random::Range(-w / 2, w / 2), loom::Random::Range(-h / 2, h / 2)};
            o.shown = false;
            o.wait = loom::Random::Range(0.0f, 1.0f);
            o.duration = 2.0f;
            break;
    }
    o.position = o.from;
}

void WinBGObjectsController::Update() {
    const float dt = loom::Time::DeltaTime();
    // While fading, objects stand still and share one alpha, which falls from 1 to 0 in 0.2 s;
    // then the list is emptied.
    if (fadeLeft_ > 0) {
        fadeLeft_ -= dt;
        for (FlyingObject& o : _flyingObjects) o.alpha = std::max(0.0f, fadeLeft_ / 0.2f);
        if (fadeLeft_ <= 0) _flyingObjects.clear();
        return;
    }
    for (FlyingObject& o : _flyingObjects) {
        if (o.wait > 0) {
            o.wait -= dt;
            if (o.wait <= 0 && _objectsType == Flower) o.shown = true;
            continue;
        }
        o.alpha = std::min(1.0f, o.alpha + dt / 0.5f);
        o.elapsed += dt;
        float u = std::min(o.elapsed / o.duration, 1.0f);
        if (_objectsType == Butterfly) u = u * u;  // ease-in quadratic
        o.position = {o.from.x + (o.to.x - o.from.x) * u, o.from.y + (o.to.y - o.from.y) * u};
        if (_objectsType == Fish) {
            // Swings between from.y and from.y + bobOffset, one way per bobDuration. With elapsed
            // 3 and bobDuration 2, phase is 1.5, back is 0.5, and the fish is halfway.
            const float phase = std::fmod(o.elapsed / o.bobDuration, 2.0f);
            const float back = phase > 1 ? 2 - phase : phase;
            o.position.y = o.from.y + o.bobOffset * (0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * back));
        }
        // Reuses the object in place, so the vector does not change during the loop.
        if (o.elapsed >= o.duration) Move(o);
    }
}

void WinBGObjectsController::HideAllObjects() {
    // Stopped first, so that no new object joins during the fade.
    if (creating_) StopRoutine(creating_);
    creating_ = {};
    _creatingObjects = false;
    if (!_flyingObjects.empty()) fadeLeft_ = 0.2f;
}
