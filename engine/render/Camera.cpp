#include "engine/render/Camera.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <vector>

namespace loom {

namespace {

// Every camera there is, so that the main one is found without walking the scenes (several times a
// frame).
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> all;
    return all;
}

// Whether a walk over the active objects of the current engine's loaded scenes comes to `camera`.
bool Reachable(const Camera& camera) {
    const SceneObject& owner = camera.Owner();
    if (!owner.ActiveInHierarchy()) return false;
    const SceneObject* top = &owner;
    while (top->Parent()) top = top->Parent();
    const Scene* scene = top->GetScene();
    if (!scene || !Engine::Current().HasLoaded(*scene)) return false;
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        if (scene->Root(i) == top) return true;
    return false;
}

}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() {
    auto& all = AllCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::Main() {
    // Nearly always one camera is in play: it is the answer whatever its mark.
    Camera* only = nullptr;
    int inPlay = 0;
    for (Camera* c : AllCameras()) {
        if (!c->Enabled() || !Reachable(*c)) continue;
        only = c;
        if (++inPlay > 1) break;
    }
    if (inPlay <= 1) return only;
    // With several, the scenes' order decides.
    Camera* first = nullptr;
    for (Camera* c : SceneObject::FindComponents<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->main_) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetMain(bool main) {
    if (main)
        for (Camera* c : SceneObject::FindComponents<Camera>(true)) c->main_ = false;
    main_ = main;
}

void Camera::OnDestroy() { main_ = false; }

float Camera::Aspect() const { return Screen::Aspect(); }

float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::Height()) / (2 * orthographicSize_); }

Vec2 Camera::ViewSize() const { return {2 * orthographicSize_ * Aspect(), 2 * orthographicSize_}; }

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 c = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + Screen::Width() / 2.0f, (w.y - c.y) * ppu + Screen::Height() / 2.0f, w.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec3 c = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {(s.x - Screen::Width() / 2.0f) / ppu + c.x, (s.y - Screen::Height() / 2.0f) / ppu + c.y, s.z + c.z};
}

Mat2x3 Camera::WorldToDrawing() const {
    Vec3 c = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {ppu, 0, 0, -ppu, Screen::Width() / 2.0f - c.x * ppu, Screen::Height() / 2.0f + c.y * ppu};
}

}  // namespace loom
