#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/utsname.h>

#include "engine/os/Files.h"
#include "core/runtime/ThreadDispatcher.h"
#include "engine/os/Paths.h"
#include "platform/kiln/JniPersistentStorageBackend.h"
#include "platform/networking/ReachabilityAndroid.h"
#include "platform/utilities/DeviceInfo.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;
using namespace Modules::Networking;
using Modules::Kiln::JniPersistentStorageBackend;
using Modules::Kiln::PersistentStorage;

using ServicesTest = JniTest;

TEST_F(ServicesTest, ThePluginsReachabilityRaisesOncePerChange) {
    const auto plugin = JavaClass::ForName("com.qbkit.QbNetworkReachability.QbNetworkReachability");
    // Set before the handler exists, so that its first status is NotReachable and the later change
    // to 2 is a real one.
    plugin.CallStatic("setNetworkStatus", 0);
    ReachabilityHandler handler([](Reachability::Setter setter) { return std::make_unique<ReachabilityAndroid>(std::move(setter)); });
    std::vector<std::string> seen;
    // The lambda writes to the list from the plug-in's thread without a lock, so the test must
    // drain the switchboard before it reads the list.
    handler.NetworkReachabilityStatusChanged().Add([&](NetworkStatus status) {
        seen.push_back(std::to_string(static_cast<int>(status)) + "@" + CurrentJavaThreadName());
    });
    EXPECT_EQ(handler.GetNetworkStatus(), NetworkStatus::NotReachable);  // offline at first: no event
    EXPECT_EQ(Calls("QbNetworkReachabilityInit"), 1);

    plugin.CallStatic("setNetworkStatus", 2);
    Control().CallStatic("drain");
    // An empty result means that the callback raised nothing in Java. The list still has one entry
    // afterwards, because a repeated status 2 is no change.
    EXPECT_EQ(Fire("QbNetworkReachabilityInit", {2}), std::nullopt);  // the same report again
    EXPECT_EQ(seen, std::vector<std::string>{"2@plug-in"});
    EXPECT_EQ(handler.GetNetworkStatus(), NetworkStatus::ReachableViaWiFi);
    plugin.CallStatic("setNetworkStatus", 1);
    Control().CallStatic("drain");
    EXPECT_EQ(seen, (std::vector<std::string>{"2@plug-in", "1@plug-in"}));
}

TEST_F(ServicesTest, TheSystemReleaseComesFromTheBuildClassOnAnyThread) {
    loom::TestDriver driver;
    ThreadDispatcher::ResetForTests();
    ThreadDispatcher::Initialize();
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    using Modules::General::HelperClasses::DeviceInfo;
    EXPECT_EQ(DeviceInfo::OperationSystemVersion(), names.release);
    std::string offMain;
    // Starts as JNI_OK, so that the JNI_EDETACHED expected below can only have come from GetEnv.
    jint state = JNI_OK;
    // A thread that the Java VM does not know must be attached before it can call Java, and
    // detached again before it ends. GetEnv then answers JNI_EDETACHED, which shows that the
    // version call left no attachment behind.
    std::thread reader([&] {
        offMain = DeviceInfo::OperationSystemVersion();
        JNIEnv* env = nullptr;
        state = Jni::JavaRuntime::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    });
    // The join also orders the thread's writes to offMain and state before the reads that follow.
    reader.join();
    EXPECT_EQ(offMain, names.release);
    EXPECT_EQ(state, JNI_EDETACHED);
    ThreadDispatcher::ResetForTests();
}

class PersistentStorageOnJavaTest : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        Control().CallStatic("setDataFolder", folder.Path().string());
        PersistentStorage::SetBackend(std::make_shared<JniPersistentStorageBackend>());
    }
    void TearDown() override {
        PersistentStorage::SetBackend(nullptr);
        JniTest::TearDown();
    }
    std::filesystem::path File() const { return folder.Path() / "persistent_storage.json"; }
    static void Activity(const char* method, bool value) { JavaClass::ForName("org.loom.player.Activity").CallStatic(method, value); }

    loom::ScopedDataFolder folder;
};

TEST_F(PersistentStorageOnJavaTest, ValuesSurviveARestartAndTextsCrossExactly) {
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "");
    // The length 10 is given because a plain C string would end at the NUL after three characters.
    // NUL and the four-byte emoji are the cases where JNI's modified UTF-8 differs from standard
    // UTF-8. Each text serves as key and value, so both directions are covered.
    const std::string texts[] = {std::string("nul\0inside", 10), "emoji \xF0\x9F\x98\x80", "Кириллица", "Iıİi ğüşöç"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(PersistentStorage::Set(text, text));
    }
    ASSERT_TRUE(PersistentStorage::Set("kc_uid", "u-1"));
    EXPECT_TRUE(std::filesystem::exists(File()));

    // A restart: a new back-end reads the file again.
    PersistentStorage::SetBackend(std::make_shared<JniPersistentStorageBackend>());
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "u-1");
    for (const std::string& text : texts) EXPECT_EQ(PersistentStorage::Get(text), text);

    EXPECT_TRUE(PersistentStorage::Remove("kc_uid"));
    // Removing a key that was never set counts as success.
    EXPECT_TRUE(PersistentStorage::Remove("never-set"));
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "");
}

TEST_F(PersistentStorageOnJavaTest, NoActivityGivesEmptyAndFalseAndAThrowingOpenReachesTheCaller) {
    ASSERT_TRUE(PersistentStorage::Set("kept", "yes"));
    // With null preferences the calls answer with an empty text or false and do not throw. An
    // exception raised while opening, as set up further down, passes through to the caller
    // instead.
    Activity("setPreferencesNull", true);
    EXPECT_EQ(PersistentStorage::Get("kept"), "");
    EXPECT_FALSE(PersistentStorage::Set("kept", "no"));
    EXPECT_FALSE(PersistentStorage::Remove("kept"));
    Activity("setPreferencesNull", false);
    JavaClass::ForName("org.loom.player.Activity").CallStatic("setPreferencesFailure", "storage gone");
    EXPECT_THROW(PersistentStorage::Set("kept", "no"), Jni::JavaException);
    EXPECT_THROW(PersistentStorage::Get("kept"), Jni::JavaException);
    // An empty optional arrives as a Java null and clears the failure.
    JavaClass::ForName("org.loom.player.Activity").CallStatic("setPreferencesFailure", std::optional<std::string>());
    // The old value shows that none of the refused calls to Set and Remove reached the file.
    EXPECT_EQ(PersistentStorage::Get("kept"), "yes");
}

TEST_F(PersistentStorageOnJavaTest, AnUnreadableFileIsSetAsideNotOverwritten) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Get opens the file. The closing brace is left out to make the JSON unreadable.
    std::ofstream(File()) << "{\"kc_uid\": 5";
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "");
    EXPECT_EQ(loom::Files::Read(folder.Path() / "persistent_storage.json.corrupt").value_or(""), "{\"kc_uid\": 5");
    // With the damaged file moved aside, the storage starts over and takes new values.
    EXPECT_TRUE(PersistentStorage::Set("kc_uid", "u-2"));
    EXPECT_EQ(PersistentStorage::Get("kc_uid"), "u-2");
}

}  // namespace
