/*
 * Checks two kinds of lazily obtained single instances: components living on scene objects, and
 * settings read from JSON files in an assets folder. Both keep their state per type, beyond the
 * life of one test, so the fixtures reset the types they use before a test body runs. The
 * component tests work through an engine driver and run a frame after a destroy or a scene load
 * before looking at the result. The settings tests point the assets folder at a temporary one,
 * write files there and put the folder back afterwards.
 */
#include "core/helpers/ScriptableSingleton.h"
#include "core/helpers/SingletonBehaviour.h"

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Modules::General;

struct Made : SingletonBehaviour<Made> {};
struct Placed : SingletonBehaviour<Placed> {};
struct Twice : SingletonBehaviour<Twice> {};
// Goes through the same AddComponent path as the others but answers false, which keeps it out of
// both the instance count and the registered instance.
struct OptedOut : SingletonBehaviour<OptedOut> {
    bool IsSingletonObject() const override { return false; }
};

class SingletonBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two tests destroy the instance of Made or Placed. Without a reset the destroyed mark
        // would carry over, and Instance() would answer null in the next test of the same process.
        EngineSingleton<Made>::ResetForTesting();
        EngineSingleton<Placed>::ResetForTesting();
        EngineSingleton<Twice>::ResetForTesting();
        EngineSingleton<OptedOut>::ResetForTesting();
    }
    // Built with the fixture, so it exists before SetUp, and each test gets a new one.
    loom::TestDriver driver_;
};

TEST_F(SingletonBehaviourTest, MadeOnDemandUnderThePersistentRootOnce) {
    // These lookups must come before Instance(): they show that merely asking creates neither a
    // component nor the root object.
    EXPECT_EQ(Made::InstanceIfExist(), nullptr);
    EXPECT_EQ(loom::SceneObject::Find("AutoSingletons", true), nullptr);
    EXPECT_FALSE(Made::HasFoundInstance());

    Made* made = Made::Instance();
    ASSERT_NE(made, nullptr);
    loom::SceneObject* root = loom::SceneObject::Find("AutoSingletons", true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 1u);
    // The child is named after the class, which is why other tests can search for that name to
    // prove nothing was created.
    EXPECT_EQ(root->Child(0)->Name(), "Made");
    EXPECT_EQ(&made->Owner(), root->Child(0));
    EXPECT_EQ(root->GetScene(), &driver_.GetEngine().PersistentScene());
    EXPECT_EQ(Made::Instance(), made);
    EXPECT_EQ(Made::InstanceIfExist(), made);
    EXPECT_TRUE(Made::HasFoundInstance());

    // It survives a scene load.
    loom::SceneManager::Register("SingletonTestScene", [](loom::Scene&) {});
    loom::SceneManager::LoadScene("SingletonTestScene");
    driver_.RunFrames(1);
    EXPECT_EQ(Made::Instance(), made);
}

TEST_F(SingletonBehaviourTest, PlacedInstanceIsUsedAndNeverRecreatedAfterItWasDestroyed) {
    loom::SceneObject* object = loom::SceneObject::Create("Holder");
    Placed* placed = object->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), placed);
    // Creation on demand would have left an object called "Placed"; its absence shows that the
    // component on "Holder" was found instead.
    EXPECT_EQ(loom::SceneObject::Find("Placed", true), nullptr);

    loom::Destroy(object);
    driver_.RunFrames(1);
    EXPECT_TRUE(EngineSingleton<Placed>::DestroySingletonCalled());
    EXPECT_EQ(Placed::Instance(), nullptr);
    // Asked twice, because the first null answer must not clear the mark and let the second call
    // create an object.
    EXPECT_EQ(Placed::Instance(), nullptr);
    EXPECT_EQ(loom::SceneObject::Find("Placed", true), nullptr);
    EXPECT_EQ(loom::SceneObject::Find("AutoSingletons", true), nullptr);

    // A later placed one is counted but the destroyed mark stays for the run.
    loom::SceneObject::Create("Again")->AddComponent<Placed>();
    // The count went 1, 0 and back to 1; had the destroyed component not been subtracted it would
    // be 2.
    EXPECT_EQ(EngineSingleton<Placed>::GlobalInstanceCount(), 1);
}

TEST_F(SingletonBehaviourTest, MadeInstanceDestroyedStaysGone) {
    Made* made = Made::Instance();
    loom::Destroy(&made->Owner());
    driver_.RunFrames(1);
    EXPECT_EQ(Made::Instance(), nullptr);
    loom::SceneObject* root = loom::SceneObject::Find("AutoSingletons", true);
    ASSERT_NE(root, nullptr);
    // Destroying the instance takes away its own object only, and the shared root stays, now
    // empty.
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(SingletonBehaviourTest, SecondPlacedInstanceStaysUnregistered) {
    // Order matters here: the component added first becomes the registered one, the second only
    // raises the count.
    Twice* first = loom::SceneObject::Create("A")->AddComponent<Twice>();
    Twice* second = loom::SceneObject::Create("B")->AddComponent<Twice>();
    EXPECT_EQ(EngineSingleton<Twice>::GlobalInstanceCount(), 2);
    EXPECT_EQ(Twice::Instance(), first);
    // Destroys the component alone, not the object "B" it sits on.
    loom::Destroy(second);
    driver_.RunFrames(1);
    EXPECT_EQ(Twice::Instance(), first);  // the count went 2 -> 1, the instance stays
    // If losing the surplus component set the mark, Instance() could go null although the first is
    // still alive.
    EXPECT_FALSE(EngineSingleton<Twice>::DestroySingletonCalled());
}

TEST_F(SingletonBehaviourTest, OptingOutSkipsTheBookkeeping) {
    loom::SceneObject::Create("O")->AddComponent<OptedOut>();
    EXPECT_EQ(EngineSingleton<OptedOut>::GlobalInstanceCount(), 0);
    EXPECT_EQ(OptedOut::InstanceIfExist(), nullptr);
}

// ---- settings assets ----

struct QueueSettings : ScriptableSingleton<QueueSettings> {
    int retries = 3;
    std::string name = "default";
    // Lists the members that JSON keys are matched to by name.
    MODULES_FIELDS(QueueSettings, retries, name)
};
struct AbsentSettings : ScriptableSingleton<AbsentSettings> {
    int value = 11;
};
struct ProbedSettings : ScriptableSingleton<ProbedSettings> {
    int value = 5;
};

class ScriptableSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path, so tests of this fixture do not read each other's
        // files.
        root_ = std::filesystem::temp_directory_path() /
                ("scriptable-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Needed before Write, since an output stream does not create missing folders.
        std::filesystem::create_directories(root_ / "Settings");
        loom::Paths::SetAssetsFolder(root_);
        QueueSettings::ResetForTesting();
        AbsentSettings::ResetForTesting();
        ProbedSettings::ResetForTesting();
    }
    void TearDown() override {
        // The path is put back before the folder is deleted, so the engine is not left pointing at
        // a folder that is gone.
        loom::Paths::ResetAssetsFolder();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the next line loads it. An existing file is replaced.
        std::ofstream(root_ / "Settings" / (name + ".json")) << text;
    }
    std::filesystem::path root_;
};

TEST_F(ScriptableSingletonTest, LoadsTheAssetByClassNameOnce) {
    Write("QueueSettings", R"({"retries": 7})");
    EXPECT_EQ(QueueSettings::FileName(), "QueueSettings");
    QueueSettings& settings = QueueSettings::Instance();
    EXPECT_EQ(settings.retries, 7);
    EXPECT_EQ(settings.name, "default");  // keys the asset lacks keep the defaults
    Write("QueueSettings", R"({"retries": 9})");
    // The file now says 9, but the loaded object is kept: same address, and retries is still 7.
    EXPECT_EQ(&QueueSettings::Instance(), &settings);
    EXPECT_EQ(QueueSettings::Instance().retries, 7);
}

TEST_F(ScriptableSingletonTest, MissingAssetGivesOneWarningAndTheDefaults) {
    // Must exist before the first Instance() call, because the warning is logged during that call.
    loom::LogCapture capture;
    AbsentSettings& settings = AbsentSettings::Instance();
    EXPECT_EQ(settings.value, 11);
    EXPECT_EQ(&AbsentSettings::Instance(), &settings);
    EXPECT_TRUE(AbsentSettings::DoesInstanceExist());
    // Counting all warnings and then those with the text shows that the single warning is this
    // one, despite three calls.
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning, "No instance of AbsentSettings found, using default values"), 1u);
}

TEST_F(ScriptableSingletonTest, ProbingAMissingAssetMakesNothing) {
    loom::LogCapture capture;
    EXPECT_FALSE(ProbedSettings::DoesInstanceExist());
    EXPECT_EQ(capture.Lines().size(), 0u);
    // The earlier negative answer is not remembered, so a file that appears later is found.
    Write("ProbedSettings", "{}");
    EXPECT_TRUE(ProbedSettings::DoesInstanceExist());
}

TEST_F(ScriptableSingletonTest, MalformedAssetCountsAsAbsent) {
    // The array is never closed, so parsing fails and retries falls back to its default of 3.
    Write("QueueSettings", "[1, 2");
    loom::LogCapture capture;
    EXPECT_EQ(QueueSettings::Instance().retries, 3);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning, "No instance of QueueSettings"), 1u);
    EXPECT_EQ(capture.Count(loom::LogLevel::Error), 1u);  // the loader names the file
}

}  // namespace
