#include "engine/render/Camera.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Screen.h"

namespace loom {

Camera* Camera::Main() {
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
