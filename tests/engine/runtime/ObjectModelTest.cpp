/*
 * Drives objects and components frame by frame through a TestDriver and checks which callbacks
 * arrive, and in what order. Recorder components write to a log owned by the test, which is
 * compared as a whole, so an extra or misplaced callback fails too. Calls such as AddComponent and
 * SetActive take effect at once, while Destroy marks its target and the removal comes at the end
 * of a frame. The later tests cover handles, searches, the hierarchy and engine shutdown.
 */
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using loom::SceneObject;

// Writes every callback it gets into a shared log as "<tag>.<Callback>".
class Recorder : public loom::Component {
public:
    Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { log_.push_back(tag_ + "." + what); }
    std::vector<std::string>& log_;
    std::string tag_;
};

// Has no behaviour of its own, for tests that only need a component to find or to point at.
class Plain : public loom::Component {};

using Log = std::vector<std::string>;

TEST(ObjectModel, LifecycleOrderOverFrames) {
    Log log;  // outlives the driver, whose teardown still logs
    loom::TestDriver driver;
    auto* obj = SceneObject::Create("A");
    obj->AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));  // at once on an active object
    // Start is owed once, before the first Update, so two frames give one Start but two Update and
    // LateUpdate pairs.
    driver.RunFrames(2);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));

    log.clear();
    loom::Destroy(obj);
    EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
    EXPECT_EQ(SceneObject::Find("A"), obj);
    // An object marked for destruction still gets the full last frame. OnDisable comes before
    // OnDestroy, and only then does the name lookup stop finding it.
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
}

TEST(ObjectModel, InactiveObjectDefersAwakeUntilActivated) {
    Log log;  // outlives the driver, whose teardown still logs
    loom::TestDriver driver;
    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child", parent);
    // The parent must go inactive before the component is added. The child keeps its own active
    // flag but is inactive through its parent, and that is enough to hold Awake back.
    parent->SetActive(false);
    child->AddComponent<Recorder>(log, "c");
    driver.RunFrames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));

    log.clear();
    parent->SetActive(false);
    // Read before any frame runs, which shows that OnDisable is delivered inside SetActive.
    EXPECT_EQ(log, (Log{"c.OnDisable"}));
    driver.RunFrames(1);
    parent->SetActive(true);
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"})) << "Start runs once only";
}

TEST(ObjectModel, DisabledComponentIsAwakeButNotEnabled) {
    Log log;  // outlives the driver, whose teardown still logs
    loom::TestDriver driver;
    auto* obj = SceneObject::Create("A");
    auto* rec = obj->AddComponent<Recorder>(log, "a");
    // AddComponent has already delivered Awake and OnEnable by now, so disabling adds OnDisable.
    // Start stays owed and comes in the first frame after the component is enabled again.
    rec->SetEnabled(false);
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    log.clear();
    rec->SetEnabled(true);
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(ObjectModel, ComponentAddedDuringUpdateStartsNextFrame) {
    Log log;  // outlives the driver, whose teardown still logs
    loom::TestDriver driver;
    // Adds one Recorder from inside Update, and the flag stops a second one in the next frame. The
    // newcomer wakes at once but joins the frame passes only in the next frame; otherwise its
    // LateUpdate would come before its Start.
    struct Spawner : loom::Component {
        Log* log;
        explicit Spawner(Log* l) : log(l) {}
        void Update() override {
            if (!spawned) Owner().AddComponent<Recorder>(*log, "n");
            spawned = true;
        }
        bool spawned = false;
    };
    SceneObject::Create("S")->AddComponent<Spawner>(&log);
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"n.Awake", "n.OnEnable"})) << "no LateUpdate before its Start";
    driver.RunFrames(1);
    EXPECT_EQ(log, (Log{"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

TEST(ObjectModel, DestroyComponentAndChildrenAtEndOfFrame) {
    Log log;  // outlives the driver, whose teardown still logs
    loom::TestDriver driver;
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root);
    child->AddComponent<Recorder>(log, "child");
    auto* own = root->AddComponent<Recorder>(log, "root");
    driver.RunFrames(1);
    log.clear();

    loom::Destroy(own);
    loom::Destroy(own);  // twice is harmless
    // The component can still be looked up until the frame ends, so code running in the same frame
    // may see one that is already marked.
    EXPECT_EQ(root->GetComponent<Recorder>(), own);
    driver.RunFrames(1);
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->ComponentCount(), 1u) << "only the transform is left";

    log.clear();
    loom::Destroy(&root->GetTransform());  // refused
    loom::Destroy(root);
    driver.RunFrames(1);
    // The root's own Recorder went in the earlier frame, so only the child's callbacks remain. The
    // child was never destroyed directly: it goes with its parent.
    EXPECT_EQ(log, (Log{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(driver.GetEngine().ActiveScene().RootCount(), 0u);
}

// With 0.1 s steps, four frames make 0.4 s, short of the 0.5 s delay. Ten frames at time scale 0
// add nothing, and two more bring the total to 0.6 s. Both checks stay clear of exactly 0.5, where
// rounding could decide the result.
TEST(ObjectModel, DelayedDestroyUsesScaledTime) {
    loom::TestDriver driver(0.1);
    loom::Handle<SceneObject> obj = SceneObject::Create("Later");
    loom::Destroy(obj, 0.5f);
    driver.RunFrames(4);
    EXPECT_TRUE(obj);
    loom::Time::SetTimeScale(0);
    driver.RunFrames(10);
    EXPECT_TRUE(obj);
    loom::Time::SetTimeScale(1);
    driver.RunFrames(2);
    EXPECT_FALSE(obj);
}

TEST(ObjectModel, HandlesReadEmptyAfterDestroy) {
    loom::TestDriver driver;
    auto* obj = SceneObject::Create("A");
    auto* child = SceneObject::Create("B", obj);
    loom::Handle<SceneObject> hObj = obj;
    loom::Handle<SceneObject> hChild = child;
    loom::Handle<Plain> hComp = child->AddComponent<Plain>();
    // Handles to a base type and copied handles follow the same component, so all of them must
    // turn empty together when it dies.
    loom::Handle<loom::Component> asBase = hComp;
    loom::Handle<Plain> copy = hComp;
    EXPECT_TRUE(hObj && hChild && hComp && asBase);
    EXPECT_EQ(asBase.As<Plain>().Get(), hComp.Get());
    // Converting to a type the component does not have gives an empty handle.
    EXPECT_FALSE(asBase.As<Recorder>());

    loom::Destroy(obj);
    EXPECT_TRUE(hComp) << "still alive until the end of the frame";
    EXPECT_TRUE(hObj->IsDestroyRequested());
    driver.RunFrames(1);
    EXPECT_FALSE(hObj);
    // Only the parent was passed to Destroy, yet handles to its child and to the child's component
    // are empty as well.
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(copy);
    EXPECT_EQ(asBase.Get(), nullptr);
    EXPECT_TRUE(hObj == hObj);
    // A handle whose target died and one that was never assigned both test false; WasSet tells
    // them apart.
    EXPECT_TRUE(hObj.WasSet());
    EXPECT_FALSE(loom::Handle<SceneObject>().WasSet());
}

// A polymorphic interface a component implements.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};
// IGreeter does not derive from Component, so a handle to it has to find the component behind an
// interface pointer. With two polymorphic bases, the two pointers to one object usually differ in
// address.
struct Greeter : loom::Component, IGreeter {
    int Greet() const override { return 7; }
};

TEST(ObjectModel, HandleToAnInterfaceFollowsTheComponent) {
    loom::TestDriver driver;
    auto* obj = SceneObject::Create("G");
    loom::Handle<IGreeter> greeter = static_cast<IGreeter*>(obj->AddComponent<Greeter>());
    ASSERT_TRUE(greeter);
    EXPECT_EQ(greeter->Greet(), 7);
    EXPECT_EQ(obj->GetComponent<IGreeter>(), greeter.Get());
    loom::Destroy(obj);
    driver.RunFrames(1);
    EXPECT_FALSE(greeter);
}

TEST(ObjectModel, FindByNameAndType) {
    loom::TestDriver driver;
    auto* a = SceneObject::Create("Same");
    auto* b = SceneObject::Create("Other");
    auto* hidden = SceneObject::Create("Hidden", b);
    auto* pa = a->AddComponent<Plain>();
    auto* ph = hidden->AddComponent<Plain>();
    auto* persistent = SceneObject::Create("Kept");
    auto* pk = persistent->AddComponent<Plain>();
    // The persistent object leaves the active scene, but the searches below must still reach it.
    loom::DontDestroyOnLoad(persistent);
    hidden->SetActive(false);

    EXPECT_EQ(SceneObject::Find("Same"), a);
    // Inactive objects are skipped unless the second argument is true.
    EXPECT_EQ(SceneObject::Find("Hidden"), nullptr);
    EXPECT_EQ(SceneObject::Find("Hidden", true), hidden);
    EXPECT_EQ(SceneObject::Find("Kept"), persistent);
    EXPECT_EQ(SceneObject::Find("Nope"), nullptr);
    EXPECT_EQ(SceneObject::FindComponent<Plain>(), pa);
    EXPECT_EQ(SceneObject::FindComponents<Plain>(), (std::vector<Plain*>{pa, pk}));
    // Comparing vectors checks the order as well: the active scene's components come first and the
    // persistent one last.
    EXPECT_EQ(SceneObject::FindComponents<Plain>(true), (std::vector<Plain*>{pa, ph, pk}));
    EXPECT_EQ(SceneObject::FindComponent<Greeter>(), nullptr);
}

TEST(ObjectModel, ComponentLookupsInHierarchy) {
    loom::TestDriver driver;
    auto* root = SceneObject::Create("Root");
    auto* mid = SceneObject::Create("Mid", root);
    auto* leafA = SceneObject::Create("LeafA", mid);
    auto* leafB = SceneObject::Create("LeafB", mid);
    // The tree is Root with Mid below it, and LeafA and LeafB below Mid. Root carries the Greeter,
    // LeafA one Plain and LeafB two, so results show both the search direction and the order.
    auto* inRoot = root->AddComponent<Greeter>();
    auto* inA = leafA->AddComponent<Plain>();
    auto* inB = leafB->AddComponent<Plain>();
    auto* inB2 = leafB->AddComponent<Plain>();

    EXPECT_EQ(root->GetComponentInChildren<Plain>(), inA);
    EXPECT_EQ(root->GetComponentsInChildren<Plain>(), (std::vector<Plain*>{inA, inB, inB2}));
    EXPECT_EQ(leafB->GetComponents<Plain>(), (std::vector<Plain*>{inB, inB2}));
    EXPECT_EQ(leafB->GetComponentInParent<Greeter>(), inRoot);
    EXPECT_EQ(inB->GetComponentInParent<Plain>(), inB) << "its own object first";
    leafA->SetActive(false);
    // With LeafA inactive the search moves on to LeafB instead of giving up; passing true brings
    // LeafA's component back.
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), inB);
    EXPECT_EQ(root->GetComponentInChildren<Plain>(true), inA);
    mid->SetActive(false);
    // LeafB was not switched off itself. Its inactive ancestor Mid is what counts, so the lookup
    // goes by the state in the hierarchy.
    EXPECT_EQ(leafB->GetComponentInParent<Plain>(), nullptr) << "its own object is inactive now";
    EXPECT_EQ(leafB->GetComponentInParent<Plain>(true), inB);
    // The path starts below the transform it is called on, so Root is not part of it. Mid is
    // inactive here, which shows that this lookup ignores the active state, unlike the component
    // searches.
    EXPECT_EQ(root->GetTransform().Find("Mid/LeafB"), &leafB->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Mid/Nope"), nullptr);
}

TEST(ObjectModel, ReparentingMovesActivationAndRefusesCycles) {
    Log log;  // outlives the driver, whose teardown still logs
    loom::TestDriver driver;
    auto* off = SceneObject::Create("Off");
    off->SetActive(false);
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B", a);
    b->AddComponent<Recorder>(log, "b");
    // Drops the Awake and OnEnable from adding the component, leaving only what reparenting
    // causes.
    log.clear();

    // Moving under an inactive parent disables the component at once, although b's own flag stays
    // on. That flag is why detaching b below enables it again without a SetActive call.
    b->SetParent(off);
    EXPECT_EQ(log, (Log{"b.OnDisable"}));
    EXPECT_EQ(off->Child(0), b);
    EXPECT_EQ(a->ChildCount(), 0u);

    off->SetParent(b);  // b is a child of off: refused
    // Accepting the call would close a loop in which off and b are each other's ancestor.
    EXPECT_EQ(off->Parent(), nullptr);

    b->SetParent(nullptr);
    EXPECT_EQ(log, (Log{"b.OnDisable", "b.OnEnable"}));
    // An object without a parent becomes a root of the active scene.
    EXPECT_EQ(b->GetScene(), &driver.GetEngine().ActiveScene());
}

TEST(ObjectModel, SiblingOrder) {
    loom::TestDriver driver;
    auto* p = SceneObject::Create("P");
    auto* x = SceneObject::Create("X", p);
    auto* y = SceneObject::Create("Y", p);
    auto* z = SceneObject::Create("Z", p);
    // The order goes from x, y, z to z, x, y, and after the next move to z, y, x.
    z->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), z);
    EXPECT_EQ(x->SiblingIndex(), 1u);
    x->GetTransform().SetAsLastSibling();
    EXPECT_EQ(p->Child(1), y);
    EXPECT_EQ(p->Child(2), x);
}

// The exception must not escape RunFrames, and the component is not switched off for throwing:
// Update runs in each of the three frames, so the count reaches 3.
TEST(ObjectModel, ExceptionInUpdateIsContained) {
    loom::TestDriver driver;
    struct Thrower : loom::Component {
        int runs = 0;
        void Update() override {
            ++runs;
            throw std::runtime_error("boom");
        }
    };
    auto* t = SceneObject::Create("T")->AddComponent<Thrower>();
    driver.RunFrames(3);
    EXPECT_EQ(t->runs, 3);
}

TEST(ObjectModel, OwnerIsKnownInTheConstructor) {
    loom::TestDriver driver;
    struct Named : loom::Component {
        std::string seen;
        // Owner is called from a member initialiser, so the link to the object has to exist before
        // the component's constructor runs, not be filled in afterwards.
        Named() : seen(Owner().Name()) {}
    };
    EXPECT_EQ(SceneObject::Create("Me")->AddComponent<Named>()->seen, "Me");
}

TEST(ObjectModel, EngineShutdownDestroysEverything) {
    Log log;
    {
        loom::TestDriver driver;
        auto* kept = SceneObject::Create("Kept");
        kept->AddComponent<Recorder>(log, "k");
        loom::DontDestroyOnLoad(kept);
        SceneObject::Create("Plain")->AddComponent<Recorder>(log, "p");
        driver.RunFrames(1);
        log.clear();
    }
    // Sorting leaves the order between the two objects open; the test only asks that each callback
    // arrives exactly once.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"k.OnDestroy", "k.OnDisable", "p.OnDestroy", "p.OnDisable"}));
}

}  // namespace
