/*
 * Tests switching scenes by name, keeping objects across a switch and building object trees from
 * named templates. A scene is registered with a builder function that creates its objects when the
 * load takes effect. Called outside a frame, LoadScene switches at once; called during a frame, it
 * switches when that frame ends. LoadSceneAsync returns an operation that advances over frames and
 * can be held before activation. Marker components log creation and destruction, which shows the
 * order of a switch.
 */
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/os/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using loom::SceneManager;
using loom::SceneObject;

class Marker : public loom::Component {
public:
    // The log is optional: without one the marker stays silent and only serves as a component to
    // look for.
    explicit Marker(std::vector<std::string>* log = nullptr) : log_(log) {}

protected:
    void OnDestroy() override {
        if (log_) log_->push_back(Owner().Name() + ".OnDestroy");
    }
    void Awake() override {
        if (log_) log_->push_back(Owner().Name() + ".Awake");
    }

private:
    std::vector<std::string>* log_;
};

struct SceneFixture : ::testing::Test {
    // Declared before the driver so that it is destroyed after it; markers may still log while the
    // driver shuts down.
    std::vector<std::string> log;
    loom::TestDriver driver;
    void SetUp() override {
        SceneManager::Register("First", [this](loom::Scene&) { SceneObject::Create("FirstObject")->AddComponent<Marker>(&log); });
        SceneManager::Register("Second", [this](loom::Scene&) { SceneObject::Create("SecondObject")->AddComponent<Marker>(&log); });
    }
    // The builders capture this fixture, so their registrations must not outlive it.
    void TearDown() override {
        SceneManager::Unregister("First");
        SceneManager::Unregister("Second");
    }
};

TEST_F(SceneFixture, SynchronousLoadOutsideAFrameIsImmediate) {
    EXPECT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First");
    EXPECT_NE(SceneObject::Find("FirstObject"), nullptr);
    // An unknown name is reported through the return value and leaves the active scene as it was.
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First");
}

TEST_F(SceneFixture, LoadInsideAFrameWaitsForItsEnd) {
    SceneManager::LoadScene("First");
    struct Loader : loom::Component {
        // Also serves as the guard: once it is filled, later frames do not ask for the load again.
        std::string seenAfterCall;
        void Update() override {
            if (!seenAfterCall.empty()) return;
            SceneManager::LoadScene("Second");
            seenAfterCall = SceneManager::ActiveScene().Name();
        }
    };
    auto* keeper = SceneObject::Create("Keeper");
    // Without this the load would destroy the loader along with the first scene, and its field
    // could not be read below.
    loom::DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    driver.RunFrames(1);
    EXPECT_EQ(loader->seenAfterCall, "First");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Second");
    EXPECT_EQ(SceneObject::Find("FirstObject"), nullptr);
}

TEST_F(SceneFixture, ActivationHeldAtNinetyPercentUntilAllowed) {
    SceneManager::LoadScene("First");
    int loadedEvents = 0;
    // The comparison adds 1 for the second scene and 0 for others, so the total shows that the
    // event fired exactly once.
    SceneManager::SceneLoaded().Add([&](loom::Scene& s) { loadedEvents += s.Name() == "Second"; });
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Loading may still go on, but it stops at 0.9 and the old scene stays active and intact until
    // activation is allowed.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0);
    driver.RunFrames(1);
    EXPECT_GT(op->Progress(), 0);
    EXPECT_LT(op->Progress(), 0.9f);
    driver.RunFrames(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First");
    EXPECT_NE(SceneObject::Find("FirstObject"), nullptr);

    bool completed = false;
    op->Completed().Add([&] { completed = true; });
    op->SetAllowSceneActivation(true);
    // One frame is enough to activate, since the loading part was already finished.
    driver.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Second");
    EXPECT_EQ(SceneObject::Find("FirstObject"), nullptr);
    EXPECT_NE(SceneObject::Find("SecondObject"), nullptr);
    // The old scene's objects are destroyed before the new scene's builder runs, so the two sets
    // never exist side by side.
    EXPECT_EQ(log, (std::vector<std::string>{"FirstObject.Awake", "FirstObject.OnDestroy", "SecondObject.Awake"}));
}

TEST_F(SceneFixture, PersistentObjectsSurviveALoad) {
    SceneManager::LoadScene("First");
    auto* root = SceneObject::Create("KeptRoot");
    auto* child = SceneObject::Create("KeptChild", root);
    child->AddComponent<Marker>(&log);
    loom::DontDestroyOnLoad(child);  // keeps its whole root
    // Handles are used because they turn empty when their object dies, where a raw pointer would
    // give no sign of it.
    loom::Handle<SceneObject> kept = child;
    loom::Handle<SceneObject> gone = SceneObject::Find("FirstObject");
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_EQ(root->GetScene(), &driver.GetEngine().PersistentScene());
    EXPECT_EQ(SceneManager::GetSceneByName("DontDestroyOnLoad"), root->GetScene());
    EXPECT_TRUE(child->ActiveInHierarchy());
    // New roots go to the active scene, not the persistent one.
    EXPECT_EQ(SceneObject::Create("Fresh")->GetScene(), &SceneManager::ActiveScene());
}

TEST_F(SceneFixture, TemplatesInstantiateByName) {
    loom::Templates::Register("Badge", [](SceneObject* parent) {
        auto* root = SceneObject::Create("Badge", parent);
        root->AddComponent<Marker>();
        SceneObject::Create("Icon", root);
        return root;
    });
    // Ignores the parent it is given, to show that Instantiate itself puts the result under the
    // requested parent.
    loom::Templates::Register("Stray", [](SceneObject*) { return SceneObject::Create("Stray"); });
    auto* parent = SceneObject::Create("Parent");
    // The typed form returns the component found on the new object instead of the object itself.
    auto* badge = loom::Templates::Instantiate<Marker>("Badge", parent);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Owner().Parent(), parent);
    EXPECT_EQ(badge->Owner().Child(0)->Name(), "Icon");
    EXPECT_EQ(loom::Templates::Instantiate("Stray", parent)->Parent(), parent) << "moved under the parent";

    // A missing template gives null and also a log line that names it.
    loom::LogCapture capture;
    EXPECT_EQ(loom::Templates::Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(capture.Contains("Nothing"));
    // TearDown removes only the scenes, so the templates are taken out here.
    loom::Templates::Unregister("Badge");
    loom::Templates::Unregister("Stray");
}

}  // namespace
