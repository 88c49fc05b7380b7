/*
 * Runs the helpers that search, place, layer, draw and destroy scene objects against small
 * hierarchies built inside each test. The fixture's driver provides the engine and the scene the
 * objects land in, and a frame is run by hand where a destroyed object has to be gone. Searches
 * are tried with inactive objects and null roots, transforms with shifted and scaled parents, and
 * drawing through the bounding box of the vertices left in a draw list. The material test runs
 * without the driver.
 */
#include "core/helpers/EngineClassesExtension.h"
#include "core/helpers/SceneObjectExtension.h"

#include "core/system/Exceptions.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Modules::General;
using loom::SceneObject;

// Holds no data of its own, because the tests only compare which instance was found.
struct Marker : loom::Component {};

class SceneObjectExtensionTest : public ::testing::Test {
protected:
    loom::TestDriver driver_;
};

TEST_F(SceneObjectExtensionTest, SearchesChildrenAndParents) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject* a1 = SceneObject::Create("A1", a);
    SceneObject* b = SceneObject::Create("B", root);
    Marker* onA1 = a1->AddComponent<Marker>();
    Marker* onB = b->AddComponent<Marker>();
    // Switching off A also makes A1 inactive in the hierarchy, which separates the helpers that
    // look at inactive objects from the engine's own search.
    a->SetActive(false);

    EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(root), onA1);  // inactive included, depth first
    EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(nullptr), nullptr);
    Marker* found = nullptr;
    EXPECT_TRUE(SceneObjectExtension::TryGetComponentInChildren(*root, found));
    EXPECT_EQ(found, onB);  // the engine's search skips inactive objects
    std::vector<Marker*> all;
    SceneObjectExtension::FindComponentsInChildren(root, all);
    EXPECT_EQ(all, (std::vector<Marker*>{onA1, onB}));

    Marker* onRoot = root->AddComponent<Marker>();
    // The first search starts at the object itself and finds its own marker. The second starts one
    // level up, passes A, which has none, and ends at the root.
    EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(a1), onA1);
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Marker>(*a1), onRoot);
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Marker>(*root), nullptr);  // even though it has one

    Marker* slot = nullptr;
    SceneObject* bare = SceneObject::Create("Bare");
    // The first call adds the component and fills the slot. The second returns the same one, and
    // the size of 1 below shows that no duplicate was added.
    Marker* added = SceneObjectExtension::GetRequiredComponent(*bare, slot);
    EXPECT_NE(added, nullptr);
    EXPECT_EQ(slot, added);
    EXPECT_EQ(SceneObjectExtension::GetRequiredComponent(*bare, slot), added);
    EXPECT_EQ(bare->GetComponents<Marker>().size(), 1u);
}

TEST_F(SceneObjectExtensionTest, LayersAndSortingRecursively) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root);
    auto* sprite = child->AddComponent<loom::SpriteRenderer>();
    // The canvas sits on the root and the sprite on the child, so the walk has to treat the
    // starting object as well as its children, and both kinds of component.
    auto* canvas = root->AddComponent<loom::Canvas>();
    sprite->SetOrderInLayer(4);
    canvas->SetSortingOrder(6);
    SceneObjectExtension::SetLayerRecursively(root, 5);
    EXPECT_EQ(child->Layer(), 5);
    SceneObjectExtension::SetSortingLayerRecursively(root, 3);
    EXPECT_EQ(sprite->SortingLayer(), 3);
    EXPECT_EQ(sprite->OrderInLayer(), 4);  // no order given: kept
    EXPECT_EQ(canvas->SortingOrder(), 6);
    // With an order given, the old values 4 and 6 are both replaced by 9.
    SceneObjectExtension::SetSortingLayerRecursively(root, 2, 9);
    EXPECT_EQ(sprite->OrderInLayer(), 9);
    EXPECT_EQ(canvas->SortingOrder(), 9);
    // A null root is accepted; the check is simply that the call returns.
    SceneObjectExtension::SetLayerRecursively(nullptr, 1);
}

TEST_F(SceneObjectExtensionTest, TransformNamesPositionsAndScales) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B", a);
    SceneObject* c = SceneObject::Create("C", b);
    EXPECT_EQ(TransformExtension::FullTransformName(&c->GetTransform()), "/A/B/C");
    EXPECT_EQ(TransformExtension::FullTransformName(&a->GetTransform()), "/A");
    EXPECT_EQ(TransformExtension::FullTransformName(nullptr), "");

    a->GetTransform().SetLocalPosition({10, 0, 0});
    // The parent chain puts C's origin at x = 10, so a global x of 3 needs a local x of 3 - 10 =
    // -7.
    TransformExtension::SetGlobalPositionX(c->GetTransform(), 3);
    EXPECT_FLOAT_EQ(c->GetTransform().Position().x, 3);
    EXPECT_FLOAT_EQ(c->GetTransform().LocalPosition().x, -7);
    TransformExtension::SetLocalPositionY(c->GetTransform(), 2);
    EXPECT_FLOAT_EQ(c->GetTransform().LocalPosition().y, 2);

    a->GetTransform().SetLocalScale({2, 2, 2});
    // The parents scale by 2, so a global scale of 1 needs a local scale of 1 / 2 = 0.5.
    EngineClassesExtension::SetGlobalScale(c->GetTransform(), {1, 1, 1});
    EXPECT_FLOAT_EQ(c->GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(c->GetTransform().LossyScale().y, 1.0f);

    // A zero in the parent chain leaves nothing to divide by. The tiny substitute makes the
    // quotient overflow to infinity, so callers get an infinite scale here, not an exception.
    b->GetTransform().SetLocalScale({0, 1, 1});
    EngineClassesExtension::SetGlobalScale(c->GetTransform(), {1, 1, 1});
    EXPECT_TRUE(std::isinf(c->GetTransform().LocalScale().x));  // divided by the smallest float

    // The second argument becomes the local z, while x and y go to 0. The scale returns to 1,
    // which also clears the infinity left by the step before.
    EngineClassesExtension::LocalReset(c->GetTransform(), 4);
    EXPECT_EQ(c->GetTransform().LocalPosition(), (loom::Vec3{0, 0, 4}));
    EXPECT_EQ(c->GetTransform().LocalScale(), (loom::Vec3{1, 1, 1}));

    SceneObject* panel = SceneObject::Create<loom::RectTransform>("Panel");
    auto* rect = panel->TransformAs<loom::RectTransform>();
    // Anchors and scale start away from the expected values, so the checks fail if the helper
    // leaves them alone. Anchors from 0 to 1 with zero offset make the rectangle cover its parent.
    rect->SetAnchors({0.2f, 0.2f}, {0.4f, 0.4f});
    rect->SetLocalScale({3, 3, 3});
    EngineClassesExtension::FillParent(*rect);
    EXPECT_EQ(rect->AnchorMin(), (loom::Vec2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (loom::Vec2{1, 1}));
    EXPECT_EQ(rect->OffsetMax(), (loom::Vec2{0, 0}));
    EXPECT_EQ(rect->LocalScale(), (loom::Vec3{1, 1, 1}));
}

TEST_F(SceneObjectExtensionTest, RootComponentOfAScenePrefersActiveOnes) {
    loom::Scene& scene = driver_.GetEngine().ActiveScene();
    SceneObject* hidden = SceneObject::Create("Hidden");
    Marker* inactiveOne = hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    // With no active marker in the scene, the inactive one is the fallback. Once an active one
    // exists it wins, although it was created later.
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(scene), inactiveOne);
    Marker* active = SceneObject::Create("Shown")->AddComponent<Marker>();
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(scene), active);
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(driver_.GetEngine().PersistentScene()), nullptr);

    // Every loaded one, inactive included, until it is asked to go.
    EXPECT_EQ(EngineClassesExtension::GetAllObjectsInScene<Marker>().size(), 2u);
    // No frame is run after this: the list has to leave the object out as soon as its destruction
    // is requested.
    loom::Destroy(inactiveOne);
    EXPECT_EQ(EngineClassesExtension::GetAllObjectsInScene<Marker>(), std::vector<Marker*>{active});

    EXPECT_THROW(EngineClassesExtension::Instantiate<Marker>("No/Such", nullptr), ArgumentException);
    EXPECT_TRUE(ObjectExtension::IsNull(static_cast<const loom::Object*>(nullptr)));
    EXPECT_FALSE(ObjectExtension::IsNull(active));
    // Taken before the destruction, since the raw pointer may still be read until the frame runs
    // but not afterwards. The handle can be asked at both times.
    loom::Handle<Marker> handle = active;
    EngineClassesExtension::SafeDestroy(&active->Owner());
    EXPECT_TRUE(ObjectExtension::IsNull(active));  // asked to be destroyed
    driver_.RunFrames(1);
    EXPECT_TRUE(ObjectExtension::IsNull(handle));
    int plain = 0;
    EXPECT_FALSE(ObjectExtension::IsNull(&plain));
}

// The bounding box of what a draw list holds.
loom::Rect Bounds(const loom::DrawList& list) {
    // The box starts inside out, so the first vertex sets all four edges. An empty list would give
    // a negative width and height.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : list.Vertices()) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(SceneObjectExtensionTest, RenderDrawsTheRenderersAtTheGivenPose) {
    auto device = loom::RenderDevice::CreateHeadless(64, 64);
    SceneObject* go = SceneObject::Create("Go");
    go->GetTransform().SetPosition({5, 5, 0});
    SceneObject* child = SceneObject::Create("Piece", go);
    // One unit to the right of its parent; this offset is what the expected boxes below depend on.
    child->GetTransform().SetPosition({6, 5, 0});
    auto* shape = child->AddComponent<loom::ShapeRenderer>();
    shape->SetKind(loom::ShapeKind::Rectangle);
    shape->SetSize({4, 2});
    struct Case {
        const char* name;
        loom::Vec3 position;
        float rotation;
        loom::Vec3 scale;
        loom::Rect bounds;  // x, y, width, height
    };
    // The given position replaces the parent's, and the child keeps its offset of 1, so its centre
    // is 10 + 1 = 11 in all three cases. A 4 by 2 shape then starts at x = 11 - 2 = 9. At double
    // scale it starts at 11 - 4 = 7, and after a quarter turn, now 2 wide, at 11 - 1 = 10. Scale
    // and rotation act on the shape about its own centre and do not move the offset.
    const Case cases[] = {
        {"moved", {10, 0, 0}, 0, {1, 1, 1}, {9, -1, 4, 2}},
        {"scaled", {10, 0, 0}, 0, {2, 2, 1}, {7, -2, 8, 4}},
        {"turned", {10, 0, 0}, 90, {1, 1, 1}, {10, -2, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, otherwise the box would also include the vertices of earlier
        // cases.
        loom::DrawList list;
        loom::RenderContext context{*device, list, loom::Mat2x3{}, 1, 1};
        SceneObjectExtension::Render(go, context, c.position, c.rotation, c.scale);
        const loom::Rect r = Bounds(list);
        // Compared with a tolerance because rotation goes through floating-point arithmetic.
        EXPECT_NEAR(r.x, c.bounds.x, 1e-3f);
        EXPECT_NEAR(r.y, c.bounds.y, 1e-3f);
        EXPECT_NEAR(r.width, c.bounds.width, 1e-3f);
        EXPECT_NEAR(r.height, c.bounds.height, 1e-3f);
    }
    loom::DrawList none;
    loom::RenderContext context{*device, none, loom::Mat2x3{}, 1, 1};
    SceneObjectExtension::Render(nullptr, context, {}, 0);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(child->GetTransform().Position(), (loom::Vec3{6, 5, 0}));  // the scene itself is left as it was
}

TEST(MaterialExtension, LightmapFallsBackToAmbientOcclusion) {
    auto material = loom::Material::Create();
    EXPECT_FALSE(MaterialExtension::IsAOMaterial(*material));
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(*material), nullptr);
    // Setting a null texture on a material without a lightmap must not fail.
    MaterialExtension::SetLightmapTexture(*material, nullptr);
    auto sprite = std::make_shared<loom::Sprite>();
    // Giving the material this texture is what makes it count as an AO material, and with no
    // lightmap present the same texture is returned in its place.
    material->SetTexture("_AO", sprite);
    EXPECT_TRUE(MaterialExtension::IsAOMaterial(*material));
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(*material), sprite);
}

}  // namespace
