/*
 * Tests circles and upright boxes for overlap, answers point and circle queries, and reports
 * trigger contacts. Shapes are worked out from the transform at each call, so there is no cached
 * geometry to refresh. Step compares the pairs touching now with those kept in contacts_ from the
 * step before, and through Notify tells both sides of a pair that contact began, goes on or ended.
 */
#include "engine/render/Physics2D.h"

#include "engine/runtime/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace loom {
namespace {

// A circle stays a circle under uneven scale by taking the larger axis; the sign is dropped, so a
// scale of (2, -3) gives 3.
float MaxScale(const Transform& t) {
    Vec3 s = t.LossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleRect(Vec2 c, float r, const Rect& rect) {
    // The nearest point of the rectangle decides. For centre (5, 0), radius 2 and a box with x 0
    // to 4 and y -1 to 1, that is (4, 0), at distance 1, so they overlap. A centre inside gives
    // distance 0, and touching counts.
    float nx = std::clamp(c.x, rect.x, rect.x + rect.width), ny = std::clamp(c.y, rect.y, rect.y + rect.height);
    float dx = c.x - nx, dy = c.y - ny;
    return dx * dx + dy * dy <= r * r;
}

// The kind is 0 for enter, 1 for stay and anything else for exit.
void Notify(Collider2D& self, Collider2D& other, int kind) {
    for (auto* h : self.Owner().GetComponents<ITriggerHandler2D>()) {
        // Switched-off components hear nothing; a handler that is not a Component has no such
        // state and is called.
        if (auto* c = dynamic_cast<Component*>(h); c && !c->IsActiveAndEnabled()) continue;
        if (kind == 0) h->OnTriggerEnter2D(other);
        else if (kind == 1) h->OnTriggerStay2D(other);
        else h->OnTriggerExit2D(other);
    }
}

}  // namespace

Vec2 Collider2D::WorldCenter() const {
    Vec3 p = GetTransform().TransformPoint({offset_.x, offset_.y, 0});
    return {p.x, p.y};
}

float CircleCollider2D::WorldRadius() const { return radius_ * MaxScale(GetTransform()); }

bool CircleCollider2D::OverlapPoint(Vec2 w) const { return Vec2::Distance(w, WorldCenter()) <= WorldRadius(); }

bool CircleCollider2D::Overlaps(const Collider2D& other) const {
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&other)) return CircleRect(WorldCenter(), WorldRadius(), box->WorldRect());
    return Vec2::Distance(WorldCenter(), other.WorldCenter()) <= WorldRadius() + other.WorldRadius();
}

// The box stays aligned to the axes whatever the rotation: only scale and the transformed centre
// go in. Absolute values keep the size positive under a mirrored scale.
Rect BoxCollider2D::WorldRect() const {
    Vec3 s = GetTransform().LossyScale();
    Vec2 size{std::fabs(size_.x * s.x), std::fabs(size_.y * s.y)};
    Vec2 c = WorldCenter();
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

float BoxCollider2D::WorldRadius() const {
    Rect r = WorldRect();
    // Half the diagonal, the circle round the whole box: 3 by 4 gives 2.5.
    return std::sqrt(r.width * r.width + r.height * r.height) / 2;
}

bool BoxCollider2D::OverlapPoint(Vec2 w) const {
    Rect r = WorldRect();
    return w.x >= r.x && w.x <= r.x + r.width && w.y >= r.y && w.y <= r.y + r.height;
}

bool BoxCollider2D::Overlaps(const Collider2D& other) const {
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&other)) return WorldRect().Overlaps(box->WorldRect());
    // Hands the mixed case to the other shape. The circle recognises a box and answers itself, so
    // the call does not bounce back.
    return other.Overlaps(*this);
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    auto all = OverlapPointAll(world);
    // When several colliders lie under the point, the first in FindComponents order wins, not the
    // one drawn on top.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) {
    std::vector<Collider2D*> out;
    for (auto* c : SceneObject::FindComponents<Collider2D>())
        if (c->IsActiveAndEnabled() && c->OverlapPoint(world)) out.push_back(c);
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius) {
    std::vector<Collider2D*> out;
    for (auto* c : SceneObject::FindComponents<Collider2D>()) {
        if (!c->IsActiveAndEnabled()) continue;
        bool hit = false;
        if (auto* box = dynamic_cast<BoxCollider2D*>(c)) hit = CircleRect(center, radius, box->WorldRect());
        else hit = Vec2::Distance(center, c->WorldCenter()) <= radius + c->WorldRadius();
        if (hit) out.push_back(c);
    }
    return out;
}

void Physics2D::Step() {
    // Contacts need a trigger: with none anywhere and none left to end, there is nothing to find.
    if (Collider2D::TriggerCount() == 0 && contacts_.empty()) return;
    std::vector<Collider2D*> all;
    for (auto* c : SceneObject::FindComponents<Collider2D>())
        if (c->IsActiveAndEnabled()) all.push_back(c);
    // Pairs are held as handles because contacts outlive the step, and a collider may be gone by
    // the next one.
    std::vector<std::pair<Handle<Collider2D>, Handle<Collider2D>>> now;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            Collider2D* a = all[i];
            Collider2D* b = all[j];
            if (!a->IsTrigger() && !b->IsTrigger()) continue;
            // Colliders on the same object never form a contact with each other.
            if (&a->Owner() == &b->Owner()) continue;
            if (a->Overlaps(*b)) now.emplace_back(a, b);
        }
    // Order within a pair is ignored, since a collider may come earlier or later in the walk from
    // one step to the next.
    auto same = [](const auto& p, const auto& q) {
        return (p.first == q.first && p.second == q.second) || (p.first == q.second && p.second == q.first);
    };
    // The contacts are swapped before any handler runs, and the loops walk local copies, so a
    // handler that changes contacts_ does not disturb them.
    auto old = contacts_;
    contacts_ = now;
    for (auto& p : now) {
        bool existed = std::any_of(old.begin(), old.end(), [&](auto& q) { return same(p, q); });
        if (!p.first || !p.second) continue;
        Notify(*p.first, *p.second, existed ? 1 : 0);
        // Tested again because the first handler may have destroyed either collider.
        if (p.first && p.second) Notify(*p.second, *p.first, existed ? 1 : 0);
    }
    // Exits come after all enters and stays. A collider switched off since the last step is not in
    // the new pairs, so its contacts end here; a pair with a destroyed side is dropped without a
    // call.
    for (auto& q : old) {
        bool still = std::any_of(now.begin(), now.end(), [&](auto& p) { return same(p, q); });
        if (still || !q.first || !q.second) continue;
        Notify(*q.first, *q.second, 2);
        if (q.first && q.second) Notify(*q.second, *q.first, 2);
    }
}

}  // namespace loom
