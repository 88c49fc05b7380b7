#include <filesystem>
#include <mutex>

#include "engine/os/Paths.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/kiln/apphost/AppHost.h"
#include "platform/kiln/interop/AndroidCallbackWrappers.h"
#include "platform/kiln/io/IOException.h"
#include "platform/kiln/storage/StorageService.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;
using namespace Modules::Kiln;
using Data::StorageScope;

class KilnOnJavaTest : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        // Makes the test's thread the main one for code that compares against it.
        loom::MainThreadQueue::RecordMainThread();
    }
    void TearDown() override {
        // Dropped before the base fixture is torn down, so that no host from this test is left as
        // the current one for the next.
        Hosting::AppHost::SetInstance(nullptr);
        JniTest::TearDown();
    }
    static void AnswerText(const char* method, const std::string& value) { Control().CallStatic("setAnswerString", method, value); }
    // A message makes the method throw it; std::nullopt takes the failure away again.
    static void Throws(const char* method, const std::optional<std::string>& message) { Control().CallStatic("setThrows", method, message); }
};

TEST_F(KilnOnJavaTest, AndroidScopeRootsComeFromTheJavaStorageOncePerService) {
    AnswerText("StorageService.getInternalStoragePath", "/data/app/files");
    AnswerText("StorageService.getCacheStoragePath", "/data/app/cache");
    Storage::StorageServiceAndroid service;
    // Roaming and Local are folders below the internal path, while Cache is the cache path itself.
    // Roaming and Local therefore share one Java query, and the repeated Roaming is answered from
    // what the service kept.
    EXPECT_EQ(service.GetScopeLocation(StorageScope::Roaming), "/data/app/files/Roaming");
    EXPECT_EQ(service.GetScopeLocation(StorageScope::Local), "/data/app/files/Local");
    EXPECT_EQ(service.GetScopeLocation(StorageScope::Cache), "/data/app/cache");
    EXPECT_EQ(service.GetScopeLocation(StorageScope::Roaming), "/data/app/files/Roaming");
    EXPECT_EQ(Calls("StorageService.getInternalStoragePath"), 1);
    EXPECT_EQ(Calls("StorageService.getCacheStoragePath"), 1);
    try {
        service.GetScopeLocation(StorageScope::Undefined);
        // Reached only when nothing was thrown, in which case the catch below would be skipped and
        // the test would pass unnoticed.
        ADD_FAILURE();
    } catch (const NotImplementedException& e) {
        EXPECT_NE(std::string(e.what()).find("'$Undefined'"), std::string::npos);
    }

    // A failing getter reaches the caller; the next query asks again.
    Storage::StorageServiceAndroid another;
    // A second service is needed: the first already holds its cache path and would not ask Java
    // again.
    Throws("StorageService.getCacheStoragePath", std::string("no storage"));
    EXPECT_THROW(another.GetScopeLocation(StorageScope::Cache), Jni::JavaException);
    Throws("StorageService.getCacheStoragePath", std::nullopt);
    // The failure was not kept in place of a path, so the same service recovers.
    EXPECT_EQ(another.GetScopeLocation(StorageScope::Cache), "/data/app/cache");
}

TEST_F(KilnOnJavaTest, WithTheJvmTheDefaultHostIsTheAndroidOneWithTheAndroidStorage) {
    loom::ScopedDataFolder folder;
    loom::TestDriver driver;
    // Points the Java storage at a temporary folder, from which the files and cache paths expected
    // below are built.
    Control().CallStatic("setDataFolder", folder.Path().string());
    auto host = Hosting::AppHost::CreateDefault()->Build();
    ASSERT_NE(std::dynamic_pointer_cast<Hosting::CommonAppHostAndroid>(host), nullptr);
    // GetResult waits for the run and rethrows what it failed with, so a failure on the Java side
    // would end the test here.
    host->RunAsync().GetResult();
    EXPECT_EQ(Calls("AppHost.run"), 1);
    ASSERT_NE(std::dynamic_pointer_cast<Storage::StorageServiceAndroid>(host->StorageService()), nullptr);
    EXPECT_EQ(host->StorageService()->GetScopeLocation(StorageScope::Local), (folder.Path() / "files" / "Local").string());
    EXPECT_EQ(host->StorageService()->GetScopeLocation(StorageScope::Cache), (folder.Path() / "cache").string());
    // Ends the first host before the second is built and becomes the current instance.
    std::dynamic_pointer_cast<Hosting::CommonAppHost>(host)->ProcessAppQuit();

    // The Java side's failure fails the run; the host stays attached and not launched.
    Throws("AppHost.run", std::string("host refused"));
    auto failing = std::dynamic_pointer_cast<Hosting::CommonAppHost>(Hosting::AppHost::CreateDefault()->Build());
    try {
        failing->RunAsync().GetResult();
        ADD_FAILURE();
    } catch (const Jni::JavaException& e) {
        EXPECT_EQ(e.JavaMessage(), "host refused");
    }
    EXPECT_FALSE(failing->IsLaunched());
    EXPECT_EQ(Hosting::AppHost::Instance(), failing);
}

struct Record {
    int a = 0;
};
// Found by the JSON library through the type's namespace. `at` throws on a missing key and
// `get<int>` on a text, which is how {"a":"one"} fails further down.
void from_json(const nlohmann::json& j, Record& r) { r.a = j.at("a").get<int>(); }

// What the Java side's call of onComplete raised, when anything.
std::optional<std::string> Complete(const Jni::JavaTypedObject& target, const std::vector<Argument>& arguments) {
    // The proxy is passed on as a plain Object: the descriptor selects the Java method's parameter
    // type, and one carrying the callback's own interface would look for another overload.
    return Control().CallStatic<std::optional<std::string>>("complete", Jni::JavaTypedObject{target.object, "Ljava/lang/Object;"},
                                                            Arguments(arguments));
}

TEST_F(KilnOnJavaTest, JavaCallbackWrappersAnswerOnTheCallingJavaThread) {
    using namespace InteropServices::AndroidJni;
    // The callbacks run on the plug-in's thread while the list belongs to this one.
    std::mutex mutex;
    std::vector<std::string> seen;
    const auto note = [&](const std::string& what) {
        std::lock_guard lock(mutex);
        seen.push_back(what + "@" + CurrentJavaThreadName());
    };
    auto done = std::make_shared<VoidCallbackWrapper>([&] { note("void"); });
    auto flag = std::make_shared<BooleanCallbackWrapper>([&](bool v) { note(v ? "true" : "false"); });
    auto number = std::make_shared<Int32CallbackWrapper>([&](std::int32_t v) { note(std::to_string(v)); });
    auto text = std::make_shared<StringCallbackWrapper>([&](std::string v) { note("text " + v); });
    auto json = std::make_shared<JsonCallbackWrapper<Record>>([&](Record r) { note("a=" + std::to_string(r.a)); });

    EXPECT_EQ(Complete(done->AsArgument(), {}), std::nullopt);
    EXPECT_EQ(Complete(flag->AsArgument(), {true}), std::nullopt);
    EXPECT_EQ(Complete(number->AsArgument(), {-7}), std::nullopt);
    EXPECT_EQ(Complete(text->AsArgument(), {std::optional<std::string>("Işık 😀")}), std::nullopt);
    EXPECT_EQ(Complete(json->AsArgument(), {std::optional<std::string>(R"({"a":1})")}), std::nullopt);
    // The order of the calls is the order of the entries, and each bears the plug-in's thread: the
    // wrappers do not move the answer to the main thread.
    EXPECT_EQ(seen, (std::vector<std::string>{"void@plug-in", "true@plug-in", "-7@plug-in", "text Işık 😀@plug-in", "a=1@plug-in"}));
    EXPECT_EQ(Control().CallStatic<std::optional<std::string>>("interfacesOf", Jni::JavaTypedObject{json->AsArgument().object, "Ljava/lang/Object;"}),
              "org.kiln.foundation.callbacks.HostJsonCallback");

    // Text that does not decode fails in the Java caller; the callback is not called.
    std::string deep(70, '[');
    deep += std::string(70, ']');
    // Three ways to fail: no JSON at all, an object whose field has the wrong type, and nesting
    // that goes too deep.
    for (const std::string& bad : {std::string("not json"), std::string(R"({"a":"one"})"), deep}) {
        const auto raised = Complete(json->AsArgument(), {std::optional<std::string>(bad)});
        ASSERT_TRUE(raised.has_value()) << bad;
        // rfind with position 0 looks at the start only, so this asks whether the text begins with
        // "java.lang.".
        EXPECT_EQ(raised->rfind("java.lang.", 0), 0u) << *raised;
    }
    // Still the five entries from above, so none of the bad texts reached the callback.
    EXPECT_EQ(seen.size(), 5u);

    // A wrapper made for a named interface implements that one instead.
    auto probe = std::make_shared<StringCallbackWrapper>("org.tavolin.jni.ProbeStringCallback", [&](std::string v) { note("probe " + v); });
    const auto argument = probe->AsArgument();
    // The JNI form of the interface name: slashes for dots, between L and a semicolon.
    EXPECT_EQ(argument.descriptor, "Lorg/tavolin/jni/ProbeStringCallback;");
    EXPECT_EQ(Control().CallStatic<std::optional<std::string>>("interfacesOf", Jni::JavaTypedObject{argument.object, "Ljava/lang/Object;"}),
              "org.tavolin.jni.ProbeStringCallback");
    auto missing = std::make_shared<VoidCallbackWrapper>("org.tavolin.jni.NoSuchInterface", [] {});
    // Making the wrapper with an unknown interface name succeeds; the lookup fails when the proxy
    // is asked for.
    EXPECT_THROW(missing->AsArgument(), Jni::JavaException);

    // Java holding the proxy keeps the wrapper: dropped here, it still answers.
    Control().CallStatic("keep", "probe", Jni::JavaTypedObject{argument.object, "Ljava/lang/Object;"});
    // Drops the test's own pointer to the wrapper. The lambda lives inside the wrapper, so the
    // answer below is possible only if the proxy keeps it alive.
    probe.reset();
    EXPECT_EQ(Complete(argument, {std::optional<std::string>("still here")}), std::nullopt);
    EXPECT_EQ(seen.back(), "probe still here@plug-in");
}

}  // namespace
