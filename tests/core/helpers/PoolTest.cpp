/*
 * Takes units from named pools, gives them back and takes them again on a running engine,
 * comparing counts, parents and active states after each step. The tests reach one shared
 * PoolManager through Instance(), so each works under a pool name of its own, and the last one
 * uses the default pool. The fixture registers the template that scene units are built from and
 * removes it afterwards. Where destruction matters, a frame is run before handles or anchors are
 * looked at.
 */
#include "core/helpers/Pool/PoolManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Templates.h"

namespace {

using Modules::General::Pool::IPoolRestorable;
using Modules::General::Pool::Pool;
using Modules::General::Pool::PoolManager;
using Modules::General::Pool::PoolUnitStateType;

// Counts calls to Restore, so a test can tell one reset from none or two.
class Coin : public loom::Component, public IPoolRestorable {
public:
    int restored = 0;
    void Restore() override { ++restored; }
};

class CoinChild : public loom::Component, public IPoolRestorable {
public:
    int restored = 0;
    void Restore() override { ++restored; }
};

class PoolTest : public testing::Test {
protected:
    void SetUp() override {
        // The counters sit on two levels, Coin on the unit and CoinChild on its child, so a reset
        // of the unit alone can be told from one that walks the whole subtree.
        loom::Templates::Register("PoolTestCoin", [](loom::SceneObject* parent) {
            loom::SceneObject* coin = loom::SceneObject::Create("Coin", parent);
            coin->AddComponent<Coin>();
            loom::SceneObject::Create("Shine", coin)->AddComponent<CoinChild>();
            return coin;
        });
    }
    void TearDown() override { loom::Templates::Unregister("PoolTestCoin"); }

    // As a member it is built before SetUp and destroyed after TearDown, so the engine exists
    // while the template is registered and unregistered.
    loom::TestDriver driver_;
};

TEST_F(PoolTest, HandsOutReturnsAndGrows) {
    PoolManager& manager = PoolManager::Instance();
    Pool& pool = manager.MakePool("coins");
    // Asking for a name that already exists returns the same pool.
    EXPECT_EQ(&manager.MakePool("coins"), &pool);

    loom::SceneObject* first = pool.TakeSceneObject("PoolTestCoin");
    loom::SceneObject* second = pool.TakeSceneObject("PoolTestCoin");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.CreatedCount(), 2);
    EXPECT_EQ(first->GetTransform().Parent(), manager.WorkAnchor());
    EXPECT_TRUE(first->ActiveInHierarchy());

    // Back to the pool: hidden under the idle anchor, its own restorable components reset.
    EXPECT_TRUE(pool.Restore(first));
    EXPECT_EQ(first->GetTransform().Parent(), manager.IdleAnchor());
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(first->GetComponent<Coin>()->restored, 1);
    EXPECT_EQ(first->Child(0)->GetComponent<CoinChild>()->restored, 0);
    // Restoring an idle unit changes nothing.
    EXPECT_TRUE(pool.Restore(first));
    EXPECT_EQ(first->GetComponent<Coin>()->restored, 1);

    // The idle unit is handed out again before the pool grows.
    EXPECT_EQ(pool.TakeSceneObject("PoolTestCoin"), first);
    EXPECT_TRUE(first->ActiveInHierarchy());
    // Still 2: the take reused the idle unit. The next take finds none idle, so the count rises to
    // 3.
    EXPECT_EQ(pool.CreatedCount(), 2);
    loom::SceneObject* third = pool.TakeSceneObject("PoolTestCoin");
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(pool.CreatedCount(), 3);
    const auto& group = pool.GetUnitGroup("PoolTestCoin");
    EXPECT_EQ(group.workList().size(), 3u);
    EXPECT_TRUE(group.idleList().empty());
}

TEST_F(PoolTest, ComponentsAndPlainObjects) {
    Pool& pool = PoolManager::Instance().MakePool("mixed");
    Coin* coin = pool.TakeObject<Coin>("PoolTestCoin");
    ASSERT_NE(coin, nullptr);
    // The pool is given the component, not its scene object, and still finds the unit it belongs
    // to.
    EXPECT_TRUE(pool.Restore(coin));
    EXPECT_EQ(coin->restored, 1);
    EXPECT_EQ(pool.TakeObject<Coin>("PoolTestCoin"), coin);

    auto text = pool.TakeObject<std::string>(7);
    ASSERT_NE(text, nullptr);
    *text = "reused";
    EXPECT_TRUE(pool.Restore(text));
    EXPECT_EQ(pool.TakeObject<std::string>(7), text);
    EXPECT_NE(pool.TakeObject<std::string>(7), text);  // grows
    // One coin and two strings: the count runs over the groups of the pool together.
    EXPECT_EQ(pool.CreatedCount(), 3);

    // A target this pool did not make, or no template at all.
    auto foreign = std::make_shared<std::string>();
    EXPECT_FALSE(pool.Restore(foreign));
    loom::SceneObject* stranger = loom::SceneObject::Create("Stranger");
    EXPECT_FALSE(pool.Restore(stranger));
    loom::LogCapture capture;
    // An unknown template and an empty name both give null instead of throwing.
    EXPECT_EQ(pool.TakeSceneObject("NoSuchTemplate"), nullptr);
    EXPECT_EQ(pool.TakeSceneObject(""), nullptr);
}

TEST_F(PoolTest, ClearKeepsWorkingUnitsUnlessAsked) {
    PoolManager& manager = PoolManager::Instance();
    Pool& pool = manager.MakePool("clear");
    loom::SceneObject* working = pool.TakeSceneObject("PoolTestCoin");
    loom::SceneObject* idle = pool.TakeSceneObject("PoolTestCoin");
    pool.Restore(idle);
    // Handles are used because a raw pointer could not be tested once its object has been
    // destroyed.
    loom::Handle<loom::SceneObject> idleHandle(idle);
    loom::Handle<loom::SceneObject> workingHandle(working);

    // Clearing without force drops the idle unit and returns false because one is still working.
    // The created count falls from 2 to 1 and the group stays.
    EXPECT_FALSE(pool.Clear(false));
    EXPECT_EQ(pool.GroupCount(), 1u);
    EXPECT_EQ(pool.CreatedCount(), 1);
    driver_.RunFrames(1);
    EXPECT_FALSE(idleHandle);
    EXPECT_TRUE(workingHandle);

    manager.ClearPool("clear", false);
    EXPECT_EQ(manager.GetPool("clear"), &pool);  // a working unit keeps the pool
    // From here the manager no longer knows the pool, so the reference taken at the start must not
    // be used again.
    manager.ClearPool("clear", true);
    EXPECT_EQ(manager.GetPool("clear"), nullptr);
    driver_.RunFrames(1);
    EXPECT_FALSE(workingHandle);
}

TEST_F(PoolTest, ManagerAnchorsAndSecondTemplateRefused) {
    PoolManager& manager = PoolManager::Instance();
    ASSERT_NE(manager.Root(), nullptr);
    EXPECT_EQ(manager.Root()->Name(), "PoolManager");
    EXPECT_EQ(manager.WorkAnchor()->Owner().Name(), "Work");
    EXPECT_EQ(manager.IdleAnchor()->Owner().Name(), "Idle");
    // The inactive anchor is what hides idle units: an object below it cannot be active in the
    // hierarchy.
    EXPECT_FALSE(manager.IdleAnchor()->Owner().ActiveSelf());
    Pool* defaultPool = &manager.GetDefaultPool();
    // The default pool is also reachable by name.
    EXPECT_EQ(defaultPool, manager.GetPool("Pool"));

    loom::LogCapture capture;
    auto& group = manager.GetDefaultPool().GetUnitGroup("PoolTestCoin");
    group.SetTemplate("Other");
    EXPECT_EQ(group.objectTemplate(), "PoolTestCoin");
    EXPECT_TRUE(capture.Contains("You can't reset the template!"));

    // Restore switch: off for this group, so components are not reset.
    manager.GetDefaultPool().SetRestoreComponentsForObject("PoolTestCoin", false);
    Coin* coin = manager.GetDefaultPool().TakeObject<Coin>("PoolTestCoin");
    manager.GetDefaultPool().Restore(coin);
    EXPECT_EQ(coin->restored, 0);

    // Anchors destroyed from outside are made again.
    loom::Destroy(manager.Root());
    driver_.RunFrames(1);
    PoolManager& again = PoolManager::Instance();
    EXPECT_EQ(&again, &manager);
    ASSERT_NE(again.IdleAnchor(), nullptr);
    EXPECT_FALSE(again.IdleAnchor()->Owner().ActiveSelf());
}

}  // namespace
