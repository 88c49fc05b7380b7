#pragma once

// 2D overlap tests of world objects: circle and box colliders, point and circle queries, and trigger
// contacts (enter, stay, exit) between colliders when at least one of a pair is a trigger. Contacts are
// found once per frame by the presentation systems.

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <utility>
#include <vector>

namespace loom {

class Collider2D;

struct ITriggerHandler2D {
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

class Collider2D : public Component {
public:
    ~Collider2D() override { SetTrigger(false); }
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool v) {
        if (v != trigger_) triggers_ += v ? 1 : -1;
        trigger_ = v;
    }
    // How many trigger colliders there are (in any scene or engine).
    static int TriggerCount() { return triggers_; }
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 o) { offset_ = o; }
    Vec2 WorldCenter() const;
    virtual bool OverlapPoint(Vec2 world) const = 0;
    virtual bool Overlaps(const Collider2D& other) const = 0;
    // Bounding circle (world) used by the pair tests.
    virtual float WorldRadius() const = 0;

protected:
    Vec2 offset_{};

private:
    bool trigger_ = false;
    static inline int triggers_ = 0;
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    float WorldRadius() const override;
    bool OverlapPoint(Vec2 world) const override;
    bool Overlaps(const Collider2D& other) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Rect WorldRect() const;  // axis-aligned, scaled by the object's scale
    float WorldRadius() const override;
    bool OverlapPoint(Vec2 world) const override;
    bool Overlaps(const Collider2D& other) const override;

private:
    Vec2 size_{1, 1};
};

class Physics2D {
public:
    static Collider2D* OverlapPoint(Vec2 world);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius);

    // Finds this frame's trigger contacts and sends enter / stay / exit (called once per frame).
    void Step();
    std::size_t ContactCount() const { return contacts_.size(); }

private:
    std::vector<std::pair<Handle<Collider2D>, Handle<Collider2D>>> contacts_;
};

}  // namespace loom
