#pragma once

// An orthographic camera: it looks at the world around its position, showing `orthographicSize` world
// units from the centre to the top edge; the width follows the screen's aspect. It also clears the frame
// with its background colour. Screen points here are pixels with the origin at the bottom left (y up),
// which is also where interface elements live.

#include "engine/math/Mat2x3.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

namespace loom {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    // The camera marked main, else the first active one; null when there is none.
    static Camera* Main();

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size > 0 ? size : 0.01f; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    float Aspect() const;
    bool IsMain() const { return main_; }
    void SetMain(bool main);

    float PixelsPerUnit() const;
    Vec2 ViewSize() const;  // world units
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World to screen pixels with the origin at the top left (the drawing space).
    Mat2x3 WorldToDrawing() const;

protected:
    void OnDestroy() override;

private:
    float orthographicSize_ = 5;
    Color background_ = Color::FromHex(0xF6F1E7);
    bool main_ = false;
};

}  // namespace loom
