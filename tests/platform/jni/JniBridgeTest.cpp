/*
 * Tests the bridge from C++ to Java plug-in classes against a running JVM, using a Java control
 * class that scripts what the plug-ins return or throw. An anchor type selects a singleton, whose
 * first successful use fixes its Java class; later calls go through that class, and Java
 * exceptions come back as C++ errors. The last part checks which threads are attached to the JVM
 * before, during and after a call.
 */
#include <thread>

#include "core/runtime/ThreadDispatcher.h"
#include "engine/runtime/TestDriver.h"
#include "platform/qbkit/QbActivity.h"
#include "platform/qbkit/QbAndroidJavaSingletone.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;

// Without a registration the anchor name is used twice, as package part and class: Utilities gives
// com.qbkit.Utilities.Utilities.
struct Utilities {
    static constexpr const char* AnchorName = "Utilities";
};
// Names no existing Java class and is never registered, so its use keeps failing.
struct NoSuchPlugin {
    static constexpr const char* AnchorName = "NoSuchPlugin";
};
// Has an anchor of its own because the singleton's state belongs to the template argument; a name
// registered here does not affect Utilities.
struct Registered {
    static constexpr const char* AnchorName = "Registered";
};
// Registered only after a first use has failed.
struct RegisteredLate {
    static constexpr const char* AnchorName = "RegisteredLate";
};

using BridgeTest = JniTest;

TEST_F(BridgeTest, ClassNamesComeFromTheAnchorOrItsRegistration) {
    // Has to come before the first call, which looks up the class and keeps it.
    QbAndroidJavaSingletone<Registered>::RegisterClassName("QbNetworkReachability");
    EXPECT_EQ(QbAndroidJavaSingletone<Registered>::JavaClassName(), "com.qbkit.QbNetworkReachability.QbNetworkReachability");
    EXPECT_EQ(QbAndroidJavaSingletone<Utilities>::JavaClassName(), "com.qbkit.Utilities.Utilities");
    EXPECT_EQ(QbAndroidJavaSingletone<Registered>::CallStatic<std::int32_t>("QbNetworkReachabilityNetworkStatus"), 2);
    // Registering after the first use changes nothing.
    QbAndroidJavaSingletone<Registered>::RegisterClassName("Utilities");
    EXPECT_EQ(QbAndroidJavaSingletone<Registered>::CallStatic<std::int32_t>("QbNetworkReachabilityNetworkStatus"), 2);
}

TEST_F(BridgeTest, AClassMissingAtFirstUseIsAnErrorAndTheNextUseTriesAgain) {
    try {
        // Nothing is registered yet, so the name built from the anchor is looked up and not found;
        // the Java message carries that full name.
        QbAndroidJavaSingletone<RegisteredLate>::CallStatic<std::optional<std::string>>("UtilitiesGetAmazonAdvertisingId");
        FAIL() << "no error";
    } catch (const Jni::JavaException& error) {
        EXPECT_EQ(error.ClassName(), "java.lang.ClassNotFoundException");
        EXPECT_EQ(error.JavaMessage(), "com.qbkit.RegisteredLate.RegisteredLate");
    }
    // The failed lookup was not kept, so a registration still takes effect here, unlike one made
    // after a successful use.
    QbAndroidJavaSingletone<RegisteredLate>::RegisterClassName("Utilities");
    EXPECT_EQ(QbAndroidJavaSingletone<RegisteredLate>::CallStatic<std::optional<std::string>>("UtilitiesGetAmazonAdvertisingId"), "");
    EXPECT_THROW(QbAndroidJavaSingletone<NoSuchPlugin>::Instance(), Jni::JavaException);
}

TEST_F(BridgeTest, JavaExceptionsBecomeCppErrorsAndTheNextCallWorks) {
    using Plugin = QbAndroidJavaSingletone<Utilities>;
    // The exception stays scripted for this method until it is cleared with a null message below.
    Control().CallStatic("setThrows", "UtilitiesGetMetaDataInt", "no manifest");
    try {
        Plugin::CallStatic<std::int32_t>("UtilitiesGetMetaDataInt", "splash");
        FAIL() << "no error";
    } catch (const Jni::JavaException& error) {
        EXPECT_STREQ(error.what(), "java.lang.IllegalStateException: no manifest");
    }
    Control().CallStatic("setThrows", "UtilitiesGetMetaDataInt", std::optional<std::string>());
    Control().CallStatic("setAnswerInt", "UtilitiesGetMetaDataInt", 2);
    EXPECT_EQ(Plugin::CallStatic<std::int32_t>("UtilitiesGetMetaDataInt", "splash"), 2);
    // A method that is not there is an error too.
    EXPECT_THROW(Plugin::CallStatic("UtilitiesNoSuchMethod"), Jni::JavaException);
    // JNI allows hardly any call while an exception is pending, so this works only if the failed
    // method lookup cleared its own.
    EXPECT_EQ(Plugin::CallStatic<std::int32_t>("UtilitiesGetMetaDataInt", "splash"), 2);
}

// The emoji lie outside the 16-bit range and take two UTF-16 units each, and the zero byte must
// not end the text. In the broken input, the lone C3 becomes one replacement character and the
// parenthesis after it survives, while the three bytes of an encoded surrogate become three.
TEST_F(BridgeTest, TextsCrossExactlyAndNullPassesAsNone) {
    using Plugin = QbAndroidJavaSingletone<Utilities>;
    const std::string texts[] = {
        std::string("a\0b", 3), "emoji \xF0\x9F\x98\x80 and \xF0\x9F\x8C\x8D", "Привет, мир", "İstanbul ılık ĞÜŞÖÇ", "", "\"quoted\"\n\\",
    };
    for (const std::string& text : texts) {
        Control().CallStatic("setAnswerString", "UtilitiesGetGooglePlayAdvertisingId", text);
        EXPECT_EQ(Plugin::CallStatic<std::optional<std::string>>("UtilitiesGetGooglePlayAdvertisingId"), text);
    }
    // Null and the empty text are different answers, so null must arrive as nullopt.
    Control().CallStatic("setAnswerString", "UtilitiesGetGooglePlayAdvertisingId", std::optional<std::string>());
    EXPECT_EQ(Plugin::CallStatic<std::optional<std::string>>("UtilitiesGetGooglePlayAdvertisingId"), std::nullopt);
    // Broken UTF-8 arrives as replacement characters, never as bytes Java cannot hold.
    EXPECT_EQ(Jni::Utf16ToUtf8(Jni::Utf8ToUtf16("x\xC3\x28y\xED\xA0\x80")), "x\xEF\xBF\xBD(y\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

class AttachTest : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        // Clears what an earlier test left, so that Initialize starts from a fresh state on this
        // thread.
        ThreadDispatcher::ResetForTests();
        ThreadDispatcher::Initialize();
    }
    void TearDown() override {
        ThreadDispatcher::ResetForTests();
        JniTest::TearDown();
    }
    // GetEnv only reports whether the calling thread is attached; it never attaches it, so asking
    // does not disturb the result.
    static jint EnvState() {
        JNIEnv* env = nullptr;
        return Jni::JavaRuntime::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
    }
    loom::TestDriver driver;
};

TEST_F(AttachTest, AnUnknownThreadIsAttachedForTheCallOnlyAndAJavaThreadStaysAttached) {
    using Plugin = QbAndroidJavaSingletone<Utilities>;
    Control().CallStatic("setAnswerInt", "UtilitiesGetMetaDataInt", 5);
    // -1 is neither JNI_OK (0) nor JNI_EDETACHED (-2), so a value that was never set fails the
    // checks.
    jint during = -1, after = -1, before = -1;
    std::int32_t answer = 0;
    std::thread([&] {
        before = EnvState();
        // The new thread is unknown to the JVM. It is attached while the function runs and
        // detached afterwards, as this call was what attached it.
        ThreadDispatcher::CheckThreadAttach([&] {
            during = EnvState();
            answer = Plugin::CallStatic<std::int32_t>("UtilitiesGetMetaDataInt", "k");
        });
        after = EnvState();
    }).join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(after, JNI_EDETACHED);

    // A plug-in's own thread calls back into C++, which calls Java again: it stays attached.
    jint pluginAfter = -1;
    std::string thread;
    // This runs on a thread that Java started and that has Java frames below it. Detaching it
    // after the inner call would break the return into Java, so the state is read right after that
    // call.
    Keep("cb", QbAndroidJavaCallback::ProxyCallback(std::function<void()>([&] {
        Plugin::CallStatic<std::int32_t>("UtilitiesGetMetaDataInt", "k");
        pluginAfter = EnvState();
        thread = CurrentJavaThreadName();
    }), -1));
    EXPECT_EQ(Fire("cb", {}), std::nullopt);
    EXPECT_EQ(pluginAfter, JNI_OK);
    EXPECT_EQ(thread, "plug-in");
}

}  // namespace
