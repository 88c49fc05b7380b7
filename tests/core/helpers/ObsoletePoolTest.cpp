/*
 * Exercises the older object pool, its manager and the references that expire when a pooled object
 * is returned. The fixture registers a template whose copies carry a Tracker on the root and on a
 * child, and each pool callback appends a tagged entry to one shared list, so tests can compare
 * the exact order of calls. Pools name their template by string, so it must be registered before
 * the first copy is made. Frames are run only where a test waits for Start or for a destroyed
 * object to go away.
 */
#include "core/helpers/Obsolete/IPoolCallback.h"
#include "core/helpers/Obsolete/ObjectPool.h"
#include "core/helpers/Obsolete/PoolManager.h"
#include "core/helpers/Obsolete/PoolableObjectInfo.h"
#include "core/helpers/PoolableReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system/Exceptions.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Templates.h"

namespace {

using namespace Modules::General::Obsolete;
using Modules::General::HelperClasses::PoolableObject;
using Modules::General::HelperClasses::PoolableReference;

// Points at the running test's list. It is set in SetUp and null again after TearDown, so pool
// callbacks may run only between the two.
std::vector<std::string>* gCalls = nullptr;

// Writes each callback with its tag, such as "child.create", which shows who was told: creation
// and return reach the child too, while pop and push reach only the root.
class Tracker : public loom::Component, public IPoolCallback {
public:
    explicit Tracker(std::string tag) : tag_(std::move(tag)) {}
    void OnCreateFromPool() override { gCalls->push_back(tag_ + ".create"); }
    void OnReturnToPool() override { gCalls->push_back(tag_ + ".return"); }
    void OnPop() override { gCalls->push_back(tag_ + ".pop"); }
    void OnPush() override { gCalls->push_back(tag_ + ".push"); }

private:
    std::string tag_;
};

class ObsoletePoolTest : public testing::Test {
protected:
    void SetUp() override {
        gCalls = &calls_;
        // The builder names its object "made" so that a test can see the pool rename the copy.
        // PoolableObject is the marker that PoolableReference relies on to notice a return.
        loom::Templates::Register("ObsoleteDot", [](loom::SceneObject* parent) {
            loom::SceneObject* dot = loom::SceneObject::Create("made", parent);
            dot->AddComponent<Tracker>("root");
            dot->AddComponent<PoolableObject>();
            loom::SceneObject::Create("child", dot)->AddComponent<Tracker>("child");
            return dot;
        });
    }
    void TearDown() override {
        loom::Templates::Unregister("ObsoleteDot");
        gCalls = nullptr;
    }

    std::vector<std::string> calls_;
    // Declared after the list, so it is destroyed first, while the list still exists.
    loom::TestDriver driver_;
};

TEST_F(ObsoletePoolTest, PopOnEmptyPoolExtendsOnlyWhenAllowed) {
    auto* pool = loom::SceneObject::Create("Dots")->AddComponent<ObjectPool>();
    pool->poolTemplate = "ObsoleteDot";
    // Extending is off by default, so an empty pool answers null even though its template is
    // known.
    EXPECT_EQ(pool->Pop(), nullptr);

    pool->autoExtend = true;
    loom::SceneObject* seen = nullptr;
    loom::SceneObject* dot = pool->Pop([&seen](loom::SceneObject* o) { seen = o; });
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(seen, dot);
    EXPECT_EQ(dot->Name(), "ObsoleteDot");
    // The template does not add this component; the pool does. It links the copy to its pool, and
    // ReturnToPool is later given nothing but the object.
    ASSERT_NE(dot->GetComponent<PoolableObjectInfo>(), nullptr);
    EXPECT_EQ(dot->GetComponent<PoolableObjectInfo>()->poolReference.Get(), pool);
    EXPECT_FALSE(dot->GetComponent<PoolableObjectInfo>()->inPool);
    // Children and the object itself hear the creation, then the object its own pop.
    EXPECT_EQ(calls_, (std::vector<std::string>{"root.create", "child.create", "root.pop"}));
}

TEST_F(ObsoletePoolTest, PushParksAndPopReusesTheCopy) {
    auto* pool = loom::SceneObject::Create("Dots")->AddComponent<ObjectPool>();
    pool->poolTemplate = "ObsoleteDot";
    pool->preInstantiateCount = 2;
    driver_.RunFrames(1);  // Start: two copies parked under the pool's own object
    EXPECT_EQ(pool->GetObjectsCount(), 2);
    EXPECT_EQ(pool->currentCount, 2);
    // Forgets the creation calls of the two prepared copies; the second clear drops the pop,
    // leaving only what the return causes.
    calls_.clear();

    loom::SceneObject* dot = pool->Pop();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->ActiveSelf());
    EXPECT_EQ(pool->currentCount, 1);

    calls_.clear();
    ObjectPoolHelper::ReturnToPool(dot);
    EXPECT_EQ(calls_, (std::vector<std::string>{"root.return", "child.return", "root.push"}));
    EXPECT_FALSE(dot->ActiveSelf());
    EXPECT_TRUE(dot->GetComponent<PoolableObjectInfo>()->inPool);
    EXPECT_EQ(dot->GetTransform().Parent(), &pool->GetTransform());
    // A parked copy is inactive, a child of the pool's object and moved far away on z.
    EXPECT_EQ(dot->GetTransform().Position(), (loom::Vec3{0, 0, -1000}));
    EXPECT_EQ(pool->currentCount, 2);
    // Returning twice parks it once.
    ObjectPoolHelper::ReturnToPool(dot);
    EXPECT_EQ(pool->GetObjectsCount(), 2);
    // Two copies are parked at this point, and the one returned last comes out first.
    EXPECT_EQ(pool->Pop(), dot);
}

TEST_F(ObsoletePoolTest, ManagerFindsOrMakesPoolsAndCloneUsesThem) {
    PoolManager& manager = PoolManager::Instance();
    EXPECT_EQ(&PoolManager::Instance(), &manager);
    // FindPool only searches. The pool appears with the first Clone, named after the template plus
    // "Pool" and placed under the manager.
    EXPECT_EQ(manager.FindPool("ObsoleteDot"), nullptr);

    loom::SceneObject* clone = ObjectPoolHelper::Clone("ObsoleteDot");
    ASSERT_NE(clone, nullptr);
    ObjectPool* pool = manager.FindPool("ObsoleteDot");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Owner().Name(), "ObsoleteDotPool");
    EXPECT_EQ(pool->Owner().Parent(), &manager.Owner());
    // A pool made on demand starts empty, so it must be allowed to extend or Clone could not get a
    // copy from it.
    EXPECT_TRUE(pool->autoExtend);
    EXPECT_EQ(manager.PoolForObject("ObsoleteDot"), pool);

    ObjectPoolHelper::ReturnToPool(clone);
    // Getting the same pointer back proves that the returned copy was reused, not built anew.
    EXPECT_EQ(ObjectPoolHelper::Clone("ObsoleteDot"), clone);

    // Without pooling: a plain copy that is destroyed on return.
    loom::SceneObject* plain = ObjectPoolHelper::Clone("ObsoleteDot", false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<PoolableObjectInfo>(), nullptr);
    // The object is destroyed only once a frame has run, and the raw pointer is useless
    // afterwards, so the handle is what gets checked.
    loom::Handle<loom::SceneObject> plainHandle(plain);
    ObjectPoolHelper::ReturnToPool(plain);
    driver_.RunFrames(1);
    EXPECT_FALSE(plainHandle);

    manager.RemoveObjectPool(pool);
    EXPECT_EQ(manager.FindPool("ObsoleteDot"), nullptr);
}

TEST_F(ObsoletePoolTest, ManagerGathersItsPoolsAndSkipsBadOnes) {
    loom::SceneObject* root = loom::SceneObject::Create("Managed");
    // Keeping the root inactive delays the manager's Awake until its pools and their templates are
    // in place.
    root->SetActive(false);
    auto* good = loom::SceneObject::Create("Good", root)->AddComponent<ObjectPool>();
    good->poolTemplate = "ObsoleteDot";
    auto* duplicate = loom::SceneObject::Create("Duplicate", root)->AddComponent<ObjectPool>();
    duplicate->poolTemplate = "ObsoleteDot";
    loom::SceneObject::Create("Empty", root)->AddComponent<ObjectPool>();
    auto* manager = root->AddComponent<PoolManager>();
    root->SetActive(true);  // Awake
    // Of three pools one is kept: the first with a given template wins, and the one without a
    // template is skipped.
    EXPECT_EQ(manager->pools.size(), 1u);
    EXPECT_EQ(manager->FindPool("ObsoleteDot"), good);
}

TEST_F(ObsoletePoolTest, CreateWithoutTemplateThrows) {
    auto* pool = loom::SceneObject::Create("Nameless")->AddComponent<ObjectPool>();
    // Makes Pop try to build a copy, which is an error without a template name, not a null result.
    pool->autoExtend = true;
    EXPECT_THROW(pool->Pop(), Modules::General::InvalidOperationException);
}

TEST_F(ObsoletePoolTest, PoolableReferenceExpiresOnReturnAndReuse) {
    auto* pool = loom::SceneObject::Create("Dots")->AddComponent<ObjectPool>();
    pool->poolTemplate = "ObsoleteDot";
    pool->autoExtend = true;
    loom::SceneObject* dot = pool->Pop();
    Tracker* tracker = dot->GetComponent<Tracker>();

    PoolableReference<Tracker> reference(tracker);
    EXPECT_EQ(reference.Get(), tracker);
    pool->Push(dot);
    // The tracker still exists inside the parked copy; the reference expires because that use of
    // it has ended.
    EXPECT_EQ(reference.Get(), nullptr);

    EXPECT_EQ(pool->Pop(), dot);
    // Taken during the second use. After another push and pop the object and the pointer are the
    // same and active, yet Get returns null, so a reference is bound to one use and not to the
    // object's state.
    PoolableReference<Tracker> again(tracker);
    pool->Push(dot);
    EXPECT_EQ(pool->Pop(), dot);  // out and in use again: a new use
    EXPECT_EQ(again.Get(), nullptr);

    // Objects without the poolable marker never expire when allowed.
    auto* loose = loom::SceneObject::Create("Loose")->AddComponent<Tracker>("loose");
    PoolableReference<Tracker> looseReference;
    // The second argument accepts an object without the marker; setting null empties the
    // reference.
    looseReference.Set(loose, true);
    EXPECT_EQ(looseReference.Get(), loose);
    looseReference.Set(nullptr);
    EXPECT_EQ(looseReference.Get(), nullptr);
}

}  // namespace
