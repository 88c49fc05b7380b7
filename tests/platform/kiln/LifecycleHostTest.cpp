/*
 * Tests the order in which lifecycle handlers and host plug-ins are called, and what a host does
 * with its container, its storage and the active-host slot. Recorder and Plugin append a line to a
 * log the test owns, so one list comparison checks both which calls came and in what order. The
 * dispatcher tests drive the walks directly; the host tests build a host, run it, and send pause,
 * resume and quit through it. The active host is process-wide state, so HostTest clears it after
 * every test. The storage test follows a model from configuration through a pause to a file on
 * disk and back.
 */
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/TestDriver.h"
#include "platform/kiln/apphost/AppHost.h"
#include "platform/kiln/storage/StorageService.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Modules::Kiln::Hosting;
using Modules::General::Task;
using Modules::General::TaskCompletionSource;

namespace {

using Log = std::vector<std::string>;

// Keeps a reference to the log, so the log must outlive the handler. Several recorders share one
// log to show their relative order.
struct Recorder : IAppLifecycleHandler {
    Recorder(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void OnAppLaunch() override { Note("launch"); }
    void OnAppResume() override { Note("resume"); }
    void OnAppPause() override { Note("pause"); }
    void OnAppQuit() override { Note("quit"); }
    // The entry is written before the throw, so a failing call still shows up in the log. The
    // during callback runs after a launch that did not fail, while the dispatcher is still inside
    // its walk.
    void Note(const std::string& what) {
        log.push_back(name + " " + what);
        if (what == failOn) throw std::runtime_error(name + " failed to " + what);
        if (what == "launch" && during) during();
    }
    std::string name;
    Log& log;
    std::string failOn;
    std::function<void()> during;
};

TEST(LifecycleDispatcherTest, WalksByLayerAndOrderForwardAndBack) {
    Log log;
    AppLifecycleDispatcher dispatcher;
    auto a = std::make_shared<Recorder>("a", log), b = std::make_shared<Recorder>("b", log),
         c = std::make_shared<Recorder>("c", log);
    AppLifecycleDispatcherExtensions::Add(dispatcher, a, AppHostLayer::Application, 5);
    AppLifecycleDispatcherExtensions::Add(dispatcher, b, AppHostLayer::PostInternal, -1000);
    AppLifecycleDispatcherExtensions::Add(dispatcher, c, AppHostLayer::Application, -3);
    // A second add does not move the handler or change its descriptor: a stays at Application with
    // order 5, and the count stays 3.
    AppLifecycleDispatcherExtensions::Add(dispatcher, a, AppHostLayer::Internal, 0);  // same handler: ignored
    EXPECT_EQ(dispatcher.Count(), 3u);
    dispatcher.EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppLaunch(); });
    dispatcher.EnumerateBackward([](IAppLifecycleHandler& h) { h.OnAppPause(); });
    // Within Application the lower order goes first, so c with -3 comes before a with 5. The
    // backward walk is the exact reverse, which lets pausing undo launching in the opposite order.
    EXPECT_EQ(log, (Log{"b launch", "c launch", "a launch", "a pause", "c pause", "b pause"}));
    dispatcher.Remove(std::make_shared<Recorder>("never", log));  // never added: nothing
    EXPECT_EQ(dispatcher.Count(), 3u);
}

TEST(LifecycleDispatcherTest, ChangesDuringAWalkWaitAndAFailingWalkStillEnds) {
    Log log;
    AppLifecycleDispatcher dispatcher;
    auto a = std::make_shared<Recorder>("a", log), late = std::make_shared<Recorder>("late", log);
    AppLifecycleDispatcherExtensions::Add(dispatcher, a);
    // These changes are made from inside the walk, so they are held back until it ends. That is
    // why late is not found here and gets no launch in this walk.
    a->during = [&] {
        dispatcher.Remove(a);
        AppLifecycleDispatcherExtensions::Add(dispatcher, a, 7);  // removal then addition: present, new descriptor
        AppLifecycleDispatcherExtensions::Add(dispatcher, late);
        EXPECT_FALSE(dispatcher.Contains(std::shared_ptr<IAppLifecycleHandler>(late)));
    };
    dispatcher.EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppLaunch(); });
    EXPECT_EQ(log, (Log{"a launch"}));
    EXPECT_TRUE(dispatcher.Contains(std::shared_ptr<IAppLifecycleHandler>(late)));
    // Order 7 shows that the held changes were applied in the order they were made. Had the
    // addition come first, it would have been ignored as a duplicate, and the removal would then
    // have left a out.
    EXPECT_EQ(dispatcher.TryGetDescriptor(a)->Order(), 7);

    a->during = nullptr;
    a->failOn = "launch";
    EXPECT_THROW(dispatcher.EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppLaunch(); }), std::runtime_error);
    EXPECT_FALSE(dispatcher.IsInProgress());  // ended, so later changes apply at once
    // Removing late leaves a alone in the dispatcher, so the quit walk below starts from a known
    // set.
    dispatcher.Remove(late);
    EXPECT_EQ(dispatcher.Count(), 1u);

    log.clear();
    auto m = std::make_shared<Recorder>("m", log), z = std::make_shared<Recorder>("z", log);
    // With orders 7, 8 and 9 for a, m and z, the backward walk goes z, m, a. The failing m sits in
    // the middle to show that a handler after it is still reached.
    AppLifecycleDispatcherExtensions::Add(dispatcher, m, 8);
    AppLifecycleDispatcherExtensions::Add(dispatcher, z, 9);
    m->failOn = "quit";
    std::vector<std::exception_ptr> failures;
    // The safe walk collects exceptions instead of stopping at the first. a still has failOn set
    // to launch, so its quit does not throw and m gives the single failure.
    dispatcher.EnumerateBackwardSafely([](IAppLifecycleHandler& h) { h.OnAppQuit(); }, failures);
    EXPECT_EQ(log, (Log{"z quit", "m quit", "a quit"}));
    EXPECT_EQ(failures.size(), 1u);
}

struct PluginLog {
    Log entries;
};

// The number makes each instantiation a class of its own. Plug-ins are told apart by class, so two
// with the same N cannot be added to one builder.
template <int N>
struct Plugin : IAppHostPlugin {
    Plugin(std::string name, AppHostLayer layer, PluginLog& log) : name(std::move(name)), layer(layer), log(log) {}
    AppHostLayer Layer() const override { return layer; }
    void Setup(IAppHostBuilder&) override {}
    // Logs when configuring starts, not when it ends. With a gate the returned task stays open
    // until the test sets its result; without one it is already complete.
    Task<> ConfigureAsync(IAppHost&) override {
        log.entries.push_back(name + " configure");
        return gate ? gate->GetTask() : Task<>::CompletedTask();
    }
    Task<> RunAsync(IAppHost&) override {
        log.entries.push_back(name + " run");
        return Task<>::CompletedTask();
    }
    std::string name;
    AppHostLayer layer;
    PluginLog& log;
    std::shared_ptr<TaskCompletionSource<>> gate;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { loom::MainThreadQueue::RecordMainThread(); }
    // A host left attached would make the next test fail when it tries to attach its own.
    void TearDown() override { AppHost::SetInstance(nullptr); }
    loom::ScopedDataFolder folder;
    loom::LogCapture capture;
};

TEST_F(HostTest, PluginsRunHighestLayerFirstAndConfigureBeforeRunning) {
    PluginLog log;
    CommonAppHostBuilder builder;
    auto a = std::make_shared<Plugin<0>>("A", AppHostLayer::Application, log);
    auto b = std::make_shared<Plugin<1>>("B", AppHostLayer::Internal, log);
    auto c = std::make_shared<Plugin<2>>("C", AppHostLayer::PostInternal, log);
    auto d = std::make_shared<Plugin<3>>("D", AppHostLayer::Application, log);
    a->gate = std::make_shared<TaskCompletionSource<>>();
    for (PluginPtr p : std::vector<PluginPtr>{a, b, c, d}) builder.AddPlugin(p);
    // A2 has another name and instance but the same class as A, and the class is what counts.
    EXPECT_THROW(builder.AddPlugin(std::make_shared<Plugin<0>>("A2", AppHostLayer::Application, log)),
                 Modules::General::InvalidOperationException);
    // A null plug-in is accepted without an exception and adds nothing to the entries expected
    // below.
    builder.AddPlugin(nullptr);
    Log handlerLog;
    auto handler = std::make_shared<Recorder>("h", handlerLog);
    builder.AddAppLifecycleHandler(handler);
    auto host = std::dynamic_pointer_cast<CommonAppHost>(builder.Build());
    auto run = host->RunAsync();
    // B and C have finished their layers, each configured and then run, before Application begins.
    // A's gate is still open, so RunAsync has returned with D not yet configured.
    EXPECT_EQ(log.entries, (Log{"B configure", "B run", "C configure", "C run", "A configure"}));
    a->gate->TrySetResult();  // A finishes later: D waited for it
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    // Inside a layer all plug-ins are configured before the first one runs, one at a time and in
    // the order they were added. So D configure comes between A configure and A run.
    EXPECT_EQ(log.entries, (Log{"B configure", "B run", "C configure", "C run", "A configure", "D configure", "A run", "D run"}));
    EXPECT_EQ(handlerLog, (Log{"h launch", "h resume"}));
    EXPECT_EQ(AppHost::Instance(), host);

    host->ProcessAppPause();
    host->ProcessAppPause();  // a second pause in a row: nothing
    host->ProcessAppResume();
    handler->failOn = "quit";
    EXPECT_THROW(host->ProcessAppQuit(), Modules::General::AggregateException);
    // The second pause in a row left no entry. The last h pause comes from quitting, because the
    // host was in the resumed state and is paused before it quits.
    EXPECT_EQ(handlerLog, (Log{"h launch", "h resume", "h pause", "h resume", "h pause", "h quit"}));
    // The host gives up the active slot even though a handler failed while quitting.
    EXPECT_EQ(AppHost::Instance(), nullptr);
}

TEST_F(HostTest, HubRemovesEmptyChunksAndAnswersByClass) {
    PluginLog log;
    AppHostPluginsHub hub;
    auto c = std::make_shared<Plugin<2>>("C", AppHostLayer::PostInternal, log);
    hub.AddPlugin(c);
    EXPECT_FALSE(hub.ContainsPlugin<Plugin<5>>());
    EXPECT_FALSE(hub.RemovePlugin<Plugin<5>>());
    // Asking with a plug-in object compares the instance, so another object of the same class does
    // not count as contained.
    EXPECT_FALSE(hub.ContainsPlugin(PluginPtr(std::make_shared<Plugin<2>>("other C", AppHostLayer::PostInternal, log))));
    EXPECT_TRUE(hub.RemovePlugin(PluginPtr(c)));
    // C was the only plug-in in its layer, so the chunk goes away with it.
    EXPECT_FALSE(hub.ContainsChunk(AppHostLayer::PostInternal));
    // Getting a missing plug-in throws, while the contains and remove calls above answer false.
    EXPECT_THROW(hub.GetPlugin<Plugin<2>>(), Modules::General::KeyNotFoundException);
}

TEST_F(HostTest, OnlyOneHostIsActiveAndDetachingAnotherWarns) {
    auto first = CommonAppHostBuilder().Build();
    auto second = CommonAppHostBuilder().Build();
    AppHost::AttachAppHost(first);
    EXPECT_THROW(AppHost::AttachAppHost(second), Modules::General::InvalidOperationException);
    // RunAsync makes its host the active one, so it fails in the same way as attaching while first
    // holds the slot.
    EXPECT_THROW(second->RunAsync().GetResult(), Modules::General::InvalidOperationException);
    AppHost::DetachAppHost(second);
    EXPECT_EQ(AppHost::Instance(), first);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning, "Failed to detach application host because it is not attached."), 1u);
}

TEST_F(HostTest, ContainerCanBeSetOnlyBeforeUse) {
    auto container = std::make_shared<Modules::General::Ioc::ServiceContainer>();
    auto builder = AppHost::CreateDefault();
    builder->SetServiceContainer(container);
    auto host = builder->Build();
    EXPECT_EQ(host->ServiceContainer(), container);
    // Building fixes the container, so the builder refuses to exchange it from then on.
    EXPECT_THROW(builder->SetServiceContainer(std::make_shared<Modules::General::Ioc::ServiceContainer>()),
                 Modules::General::InvalidOperationException);
    EXPECT_EQ(container->GetService<IAppHost>(), host);
    std::weak_ptr<IAppHost> weak = host;
    host.reset();
    // The test still holds the container here, so a strong reference from it to the host would
    // keep the weak pointer alive.
    EXPECT_TRUE(weak.expired());  // its own container does not keep the host alive
}

struct Progress : Modules::Kiln::Storage::DataModelSingleton<Progress> {
    int level = 0;
};
void to_json(nlohmann::json& j, const Progress& p) { j = {{"level", p.level}}; }
// A missing level reads as 0, but a level that is not a number still throws.
void from_json(const nlohmann::json& j, Progress& p) { p.level = j.value("level", 0); }

TEST_F(HostTest, StorageServiceHoldsTheConfiguredHubAndSavesOnPause) {
    using namespace Modules::Kiln;
    EXPECT_THROW(Progress::Instance(), Modules::General::InvalidOperationException);  // no host yet
    auto factory = std::make_shared<Data::DataSourceFactory>();
    std::shared_ptr<Data::DataSourceHub> configuredHub;
    auto builder = AppHost::CreateDefault();
    // The hub is kept here to check later that the service holds this very object and not one of
    // its own.
    Storage::StorageServicePluginExtension::ConfigureStorageService(*builder, [&](Storage::StorageServiceConfig& config) {
        config.SetDataSourceFactory(factory);
        configuredHub = config.DataSources();
    });
    loom::TestDriver driver;
    auto host = std::dynamic_pointer_cast<CommonAppHost>(builder->Build());
    host->RunAsync().GetResult();
    auto service = host->StorageService();
    EXPECT_EQ(service->DataSources(), configuredHub);
    EXPECT_EQ(service->DataSourceFactory(), factory);
    EXPECT_EQ(service->GetScopeLocation(Data::StorageScope::Roaming), (folder.Path() / "Roaming").string());
    try {
        service->GetScopeLocation(Data::StorageScope::Undefined);
        // Reached only when the call above did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("'$Undefined'"), std::string::npos);
    }

    // Changing the model touches memory only, so no file may exist until the pause saves it.
    Progress::Instance()->level = 12;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Roaming" / "Progress.dat"));
    driver.Pause(true);  // the hidden host object forwards the pause
    driver.RunFrames(1);
    EXPECT_TRUE(host->IsPaused());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Roaming" / "Progress.dat"));
    // Closing takes the model out of the hub. The next Instance() has to load it again, and 12
    // instead of the default 0 shows that the value went through the file.
    Progress::Instance()->Close();
    EXPECT_EQ(configuredHub->Count(), 0u);
    EXPECT_EQ(Progress::Instance()->level, 12);  // read back from the file
    host->ProcessAppQuit();
}

}  // namespace
