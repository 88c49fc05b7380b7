#pragma once

#include "engine/math/Mat2x3.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

#include <cstddef>
#include <string_view>

namespace loom {

// 2D affine map with a separate depth: x' = a*x + c*y + tx, y' = b*x + d*y + ty, z' = zScale*z + tz.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float zScale = 1, tz = 0;

    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zScale * p.z + tz}; }
    Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, zScale * v.z}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    Mat2x3 XY() const { return {a, b, c, d, tx, ty}; }  // the drawing part
    Affine2 Inverse() const;                    // identity-like zeros when singular
};

// Position, rotation and scale of a scene object relative to its parent, and the object's place in
// the hierarchy. Every scene object has exactly one, made with it; the interface toolkit derives its
// rect transform from this class and picks it at creation (SceneObject::Create<RectTransform>(...)).
//
// Rotation is kept as Euler angles in degrees; the world transform is 2D, so only the z angle turns
// things (x and y are stored for callers that read them back).
class Transform : public Component {
public:
    Transform();

    // Local (relative to the parent).
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    float LocalRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    // World.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    float RotationZ() const;  // sum of the z angles up the chain
    void SetRotationZ(float degrees);
    Vec3 EulerAngles() const { return {localEuler_.x, localEuler_.y, RotationZ()}; }
    void SetEulerAngles(Vec3 degrees);
    Vec3 LossyScale() const;  // product of the scales up the chain
    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }
    void Rotate(float zDegrees) { SetLocalRotationZ(localEuler_.z + zDegrees); }

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Mat2x3 WorldMatrix2D() const { return WorldMatrix().XY(); }
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec3 TransformVector(Vec3 local) const { return WorldMatrix().ApplyVector(local); }
    Vec3 InverseTransformVector(Vec3 world) const { return WorldMatrix().Inverse().ApplyVector(world); }

    // Hierarchy (the children belong to the owner's scene object; these read through it).
    Transform* Parent() const;
    // worldPositionStays: keep the world position, rotation and scale by adjusting the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    Transform* Root() const;
    // Child by name, or by a path of names separated by '/' ("Panel/Button"); nullptr when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    // Hooks for derived transforms.
    virtual void OnLocalChanged() {}
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}

private:
    friend class SceneObject;
    friend class Engine;

    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace loom
