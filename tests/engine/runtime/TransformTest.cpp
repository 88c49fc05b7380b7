/*
 * Checks how a transform combines its local values with its parent's, what reparenting preserves,
 * and how a derived transform type takes the place of the standard one. Expected poses are worked
 * out by hand.
 */
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"

#include <gtest/gtest.h>

namespace {

using loom::SceneObject;
using loom::Vec3;

// The tolerance absorbs rounding from the rotation and scale arithmetic.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldFollowsParentPositionRotationAndScale) {
    loom::TestDriver driver;
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C", parent);
    auto& p = parent->GetTransform();
    auto& c = child->GetTransform();
    p.SetLocalPosition({10, 0, 1});
    p.SetLocalRotationZ(90);
    p.SetLocalScale({2, 2, 1});
    c.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (10, 0) to (10, 2).
    ExpectNear(c.Position(), {10, 2, 1});
    EXPECT_FLOAT_EQ(c.RotationZ(), 90);
    ExpectNear(c.LossyScale(), {2, 2, 1});
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({3, 4, 0})), {3, 4, 0});

    c.SetPosition({10, 6, 1});
    // The same steps undone: (10, 6) less (10, 0) is (0, 6), turned back it is (6, 0), and halved
    // (3, 0).
    ExpectNear(c.LocalPosition(), {3, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPoseOnlyWhenAsked) {
    loom::TestDriver driver;
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    auto* x = SceneObject::Create("X");
    a->GetTransform().SetLocalPosition({5, 5, 0});
    b->GetTransform().SetLocalScale({2, 2, 2});
    b->GetTransform().SetLocalPosition({-1, 0, 0});
    x->GetTransform().SetLocalPosition({1, 1, 0});

    x->SetParent(a, true);
    ExpectNear(x->GetTransform().Position(), {1, 1, 0});
    // Keeping the world position means 1 - 5 = -4 on both axes.
    ExpectNear(x->GetTransform().LocalPosition(), {-4, -4, 0});

    x->SetParent(b, true);
    ExpectNear(x->GetTransform().Position(), {1, 1, 0});
    // The parent's scale of 2 is cancelled by 0.5. The local position becomes (1 - -1) / 2 = 1 and
    // 1 / 2 = 0.5.
    ExpectNear(x->GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f});

    // With false the local values stay as they are, so the object jumps to 5 + 1 and 5 + 0.5.
    x->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectNear(x->GetTransform().LocalPosition(), {1, 0.5f, 0});
    ExpectNear(x->GetTransform().Position(), {6, 5.5f, 0});
}

// A derived transform picked at creation, as the interface toolkit does.
class TaggedTransform : public loom::Transform {
public:
    int parentChanges = 0;

protected:
    void OnParentChanged() override { ++parentChanges; }
};

TEST(Transform, DerivedTransformChosenAtCreation) {
    loom::TestDriver driver;
    auto* parent = SceneObject::Create("P");
    auto* obj = SceneObject::Create<TaggedTransform>("T", parent);
    auto* tagged = obj->TransformAs<TaggedTransform>();
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(obj->GetComponent<loom::Transform>(), tagged);
    EXPECT_EQ(obj->GetComponent<TaggedTransform>(), tagged);
    EXPECT_EQ(parent->TransformAs<TaggedTransform>(), nullptr);
    obj->SetParent(nullptr);
    // Only the later SetParent counts; being created under a parent does not call the hook.
    EXPECT_EQ(tagged->parentChanges, 1);
}

}  // namespace
