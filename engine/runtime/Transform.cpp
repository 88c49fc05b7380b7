/*
 * Computes 2D placement from local position, z rotation and scale, carrying depth as a separate
 * scale and offset. World values are worked out on each read by walking up the parents, so their
 * cost grows with depth. World setters convert into the parent's terms and go through the local
 * setters, which store the value and then call OnLocalChanged. Hierarchy changes are forwarded to
 * the owning SceneObject, which holds the actual links.
 */
#include "engine/runtime/Transform.h"

#include "engine/runtime/SceneObject.h"

#include <cmath>

namespace loom {

// The product applies o first and this second. With a scale of 2 and tx 10 here, an o that only
// shifts x by 3 gives tx = 2 * 3 + 10 = 16.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.zScale = zScale * o.zScale;
    r.tz = zScale * o.tz + tz;
    return r;
}

Affine2 Affine2::Inverse() const {
    Affine2 r;
    float det = a * d - b * c;
    // A flattened matrix, such as one with x scale 0, has no inverse, so a and d become 0 instead
    // of dividing by almost nothing.
    if (std::abs(det) < 1e-20f) {
        r.a = r.d = 0;
    } else {
        float inv = 1.0f / det;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
    }
    // Undoes the translation through the inverted axes: scale 2 with tx 10 inverts to scale 0.5
    // with tx -5, which takes 16 back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.zScale = std::abs(zScale) < 1e-20f ? 0 : 1.0f / zScale;
    r.tz = -r.zScale * tz;
    return r;
}

Transform::Transform() = default;

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    OnLocalChanged();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    OnLocalChanged();
}

void Transform::SetLocalRotationZ(float degrees) {
    localEuler_.z = degrees;
    OnLocalChanged();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    OnLocalChanged();
}

// Scales first, then rotates, then translates. (a, b) is the image of the x axis and (c, d) that
// of the y axis: at 90 degrees with scale (2, 1), the point (1, 0) lands on (0, 2) before
// translation. The x and y angles play no part.
Affine2 Transform::LocalMatrix() const {
    float radians = localEuler_.z * kDeg2Rad;
    float cs = std::cos(radians), sn = std::sin(radians);
    Affine2 m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.zScale = localScale_.z;
    m.tz = localPosition_.z;
    return m;
}

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each parent multiplies from the left, so the local matrix is applied first and the root's
    // last.
    for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::Position() const {
    Affine2 m = WorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 position) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

// Sums the degrees without wrapping, so 270 under a parent at 180 reads as 450.
float Transform::RotationZ() const {
    float angle = localEuler_.z;
    for (Transform* p = Parent(); p; p = p->Parent()) angle += p->localEuler_.z;
    return angle;
}

void Transform::SetRotationZ(float degrees) {
    Transform* parent = Parent();
    SetLocalRotationZ(degrees - (parent ? parent->RotationZ() : 0.0f));
}

void Transform::SetEulerAngles(Vec3 degrees) {
    Transform* parent = Parent();
    // Only z is made relative to the parent; x and y are stored as given.
    SetLocalEulerAngles({degrees.x, degrees.y, degrees.z - (parent ? parent->RotationZ() : 0.0f)});
}

// Multiplies scales axis by axis and ignores rotation, so it cannot express the skew of a rotated
// child under an uneven scale.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Transform* Transform::Parent() const {
    SceneObject* parent = Owner().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Owner().SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const { return Owner().ChildCount(); }

Transform* Transform::GetChild(std::size_t index) const {
    SceneObject* child = Owner().Child(index);
    return child ? &child->GetTransform() : nullptr;
}

Transform* Transform::Root() const {
    SceneObject* o = &Owner();
    while (o->Parent()) o = o->Parent();
    return &o->GetTransform();
}

// Follows one child name per segment, so "Body/Arm" looks for Body here and then Arm below it. The
// first match in sibling order is final: a second Body is not tried when the first has no Arm. An
// empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (std::size_t i = 0; i < at->ChildCount(); ++i) {
            Transform* child = at->GetChild(i);
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::SiblingIndex() const { return Owner().SiblingIndex(); }

void Transform::SetSiblingIndex(std::size_t index) { Owner().SetSiblingIndex(index); }

void Transform::SetAsLastSibling() { Owner().SetSiblingIndex(SIZE_MAX); }

}  // namespace loom
