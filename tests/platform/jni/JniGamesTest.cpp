#include <filesystem>
#include <fstream>
#include <thread>

#include "core/ioc/ServiceContainer.h"
#include "core/runtime/Scheduler.h"
#include "core/runtime/ThreadDispatcher.h"
#include "core/system/Clock.h"
#include "engine/os/Paths.h"
#include "engine/runtime/TestDriver.h"
#include "engine/ui/Screen.h"
#include "platform/games/SavedGamesGpgs.h"
#include "platform/utilities/AdvertisingIdentifierService.h"
#include "platform/utilities/SplashHelper.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;
using namespace Modules::General::GooglePlayGameServices;
using Modules::General::Utilities::AdvertisingIdentifierService;

// Stand-ins answering from the switchboard, a scheduler on the main thread, and frames to run.
class GamesTest : public ScheduledJniTest {
protected:
    static void Answer(const char* method, bool value) { Control().CallStatic("setAnswerBool", method, value); }
    // Texts are passed as an explicit std::optional<std::string>: a bare string literal would
    // convert to bool more readily than to this type and pick the overload above. std::nullopt
    // stands for a Java null.
    static void Answer(const char* method, const std::optional<std::string>& value) {
        Control().CallStatic("setAnswerString", method, value);
    }
    // Plug-in answers are posted to the plug-in thread, then to the main thread.
    void Settle() {
        // The order matters. A frame run before the drain would find nothing posted yet, and the
        // answer would wait for some later frame.
        Control().CallStatic("drain");
        driver.RunFrames(1);
    }
};

TEST_F(GamesTest, AdvertisingIdComesFromTheStoreWhenThePlatformRefusesAndIsAskedAgainOnReset) {
    AdvertisingIdentifierService service;
    Answer("UtilitiesGetGooglePlayAdvertisingId", std::optional<std::string>("ad-1"));
    std::vector<std::string> seen;
    // The last argument asks for a fresh id. With false the second request is served from the id
    // kept by the first, so the plug-in is called once for both.
    service.GetAdvertisingIdentifier([&](const std::string& id) { seen.push_back(id); }, false);
    service.GetAdvertisingIdentifier([&](const std::string& id) { seen.push_back(id); }, false);
    EXPECT_EQ(Calls("UtilitiesGetGooglePlayAdvertisingId"), 1);
    Answer("UtilitiesGetGooglePlayAdvertisingId", std::optional<std::string>("ad-2"));
    // True passes over the kept "ad-1" and brings in "ad-2". The callbacks have run by the time
    // the requests return, since no frame is needed before the check.
    service.GetAdvertisingIdentifier([&](const std::string& id) { seen.push_back(id); }, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"ad-1", "ad-1", "ad-2"}));

    // None from the plug-in is kept as empty, so the next request asks again.
    Answer("UtilitiesGetGooglePlayAdvertisingId", std::nullopt);
    // A null callback is accepted; the request still goes out. The count reaches 4 with one call
    // for "ad-1", one for "ad-2" and one for each of these two.
    service.GetAdvertisingIdentifier(nullptr, true);
    service.GetAdvertisingIdentifier(nullptr, false);
    EXPECT_EQ(Calls("UtilitiesGetGooglePlayAdvertisingId"), 4);
}

TEST_F(GamesTest, AdvertisingIdFromThePlatformArrivesOnTheMainThreadAndStartUpNeverWaits) {
    AdvertisingIdentifierService service;
    loom::Os::AdvertisingIdCallback answer;
    // Returning true tells the service that the platform took the request, so the store is not
    // asked. The callback is stored to be answered later by hand.
    service.SetPlatformRequestForTests([&](const loom::Os::AdvertisingIdCallback& callback) {
        answer = callback;
        return true;
    });
    Modules::General::Ioc::ServiceContainer container;
    int completed = 0, failed = 0;
    service.InitializeService(container, [&] { ++completed; }, [&](IInitializableService*, InitializationStatus) { ++failed; });
    // Initialization completes while the platform's answer is still outstanding.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    ASSERT_TRUE(answer);
    // Answers from a foreign thread. After the join the callback has finished, yet the id stays
    // empty until a frame on the main thread takes it over.
    std::thread([&] { answer("platform-id", true, ""); }).join();
    EXPECT_EQ(service.CachedIdentifier(), "");
    driver.RunFrames(1);
    EXPECT_EQ(service.CachedIdentifier(), "platform-id");

    // A plug-in that throws does not stop the start-up.
    AdvertisingIdentifierService failing;
    Control().CallStatic("setThrows", "UtilitiesGetGooglePlayAdvertisingId", "no store");
    // No platform request is set on this service, so it goes to the store and meets the exception.
    // The counters carry on from above, which is why completion is expected to be 2.
    failing.InitializeService(container, [&] { ++completed; }, [&](IInitializableService*, InitializationStatus) { ++failed; });
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(failed, 0);
}

TEST_F(GamesTest, AdvertisingIdWaitOfZeroDelayPollsEveryMillisecondAndHonoursItsToken) {
    ManualClock clock;
    // Set before the wait begins, so that the service's delays land on the manual clock and time
    // moves just when the test says so.
    IClock::SetDefault(&clock);
    AdvertisingIdentifierService service;
    service.SetPlatformRequestForTests([](const loom::Os::AdvertisingIdCallback&) { return true; });  // never answers
    CancellationTokenSource cancel;
    auto task = service.GetAdvertisingIdentifierAsync(0, false, cancel.Token());
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(clock.Pending(), 1u);  // one wait of 1 ms, not a spin
    // Each poll finds no answer and starts the next wait, so one is pending again after 5 ms.
    // Waits piling up would show as a larger number.
    clock.AdvanceMilliseconds(5);
    EXPECT_EQ(clock.Pending(), 1u);
    // Cancelling ends the task at once, without the clock moving again.
    cancel.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    // The default is a plain pointer to the local clock, so it must be cleared before that clock
    // goes out of scope.
    IClock::SetDefault(nullptr);
}

TEST_F(GamesTest, AchievementsScoresAndBoardsFollowThePluginsAnswers) {
    auto user = std::make_shared<LocalUserGpgs>();
    auto social = std::make_shared<SocialGpgs>(user, nullptr);
    Abs::NativeAchievement incremental;
    incremental.type = Abs::AchievementType::Incremental;
    incremental.currentSteps = 3;
    incremental.totalSteps = 4;
    // 3 of 4 steps make 75 percent. A total of 0 gives 0 and is not divided by.
    EXPECT_DOUBLE_EQ(AchievementGpgs(incremental, social).PercentCompleted(), 75.0);
    incremental.totalSteps = 0;
    EXPECT_DOUBLE_EQ(AchievementGpgs(incremental, social).PercentCompleted(), 0.0);

    std::vector<bool> answers;
    // Below 100 the achievement is not unlocked: the callback gets false and the plug-in is not
    // called. At 100.0 the plug-in's own reply decides.
    social->ReportProgress("ach", 99.9, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(Calls("QbSocialGPGSUnlockAchievement"), 0);
    Answer("QbSocialGPGSUnlockAchievement/reply", true);
    social->ReportProgress("ach", 100.0, [&](bool ok) { answers.push_back(ok); });
    Control().CallStatic("drain");
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    // The time scope of 7 is not passed on as it stands: the note shows a 2 in its place, between
    // the board's id and the count of 10.
    social->LoadScores("board", Abs::LeaderboardType::Top, static_cast<Abs::TimeScope>(7), 10, [](const auto&) {});
    EXPECT_EQ(Control().CallStatic<std::optional<std::string>>("lastNote", "QbSocialGPGSLoadScores"), "board 2 2 10");

    // A Top board loads its scores, then the local user's, and answers once both came.
    Answer("QbSocialGPGSLoadScores/reply",
           std::optional<std::string>(R"({"score":42,"timestampMillis":1000,"displayScore":"42","playerId":"me","rank":3})"));
    auto board = std::make_shared<LeaderboardGpgs>(Abs::LeaderboardType::Top, Abs::TimeScope::AllTime, social);
    board->id = "board";
    std::optional<bool> loaded;
    board->LoadScores([&](bool ok) { loaded = ok; });
    Control().CallStatic("drain");
    // The second load is started by the answer to the first, so it needs a drain of its own.
    Control().CallStatic("drain");
    EXPECT_EQ(loaded, true);
    // The direct LoadScores call above counts as one, the board's two loads as the others.
    EXPECT_EQ(Calls("QbSocialGPGSLoadScores"), 3);
    ASSERT_TRUE(board->LocalUserScore());
    EXPECT_EQ(board->LocalUserScore()->Value(), 42);
    EXPECT_EQ(board->LocalUserScore()->Rank(), 3);
    EXPECT_FALSE(board->Loading());

    // What the plug-in does not offer answers at once.
    std::optional<bool> authenticated;
    // Checked with neither a drain nor a frame, so the refusal has to arrive inside the call.
    social->Authenticate(user, std::function<void(bool)>([&](bool ok) { authenticated = ok; }));
    EXPECT_EQ(authenticated, false);
}

TEST_F(GamesTest, LocalPlayerCallsWorkOffTheMainThreadAndSignInReadsTheProfile) {
    // The dispatcher may still carry state from an earlier test. It is then initialized on this
    // thread, which stands for the main one from here on.
    ThreadDispatcher::ResetForTests();
    ThreadDispatcher::Initialize();
    auto user = std::make_shared<LocalUserGpgs>();
    Answer("QbLocalUserGPGSIsAuthenticated", true);
    bool fromWorker = false;
    // This thread is blocked in join and runs no frames, so a worker call that waited for the main
    // thread would hang here. The worker also needs to be attached to the JVM to get its answer.
    std::thread([&] { fromWorker = user->Authenticated(); }).join();
    EXPECT_TRUE(fromWorker);

    Answer("QbLocalUserGPGSAuthenticate/reply", true);
    // Set before signing in, because the profile is read while the sign-in's reply is handled; the
    // name and id are there as soon as the callback has run.
    Answer("QbLocalUserGPGSGetCurrentPlayerJSON", std::optional<std::string>(R"({"id":"p-1","displayName":"Ayşe"})"));
    std::optional<bool> signedIn;
    user->Authenticate(std::function<void(bool)>([&](bool ok) { signedIn = ok; }));
    Control().CallStatic("drain");
    EXPECT_EQ(signedIn, true);
    EXPECT_EQ(user->UserName(), "Ayşe");
    EXPECT_EQ(user->Id(), "p-1");
    ThreadDispatcher::ResetForTests();
}

// Gives each test a signed-in store with permission, and records its load and save events in
// order. The handlers write to members of the fixture, so the lists can be read once Settle has
// delivered the events.
class SavedGamesTest : public GamesTest {
protected:
    void SetUp() override {
        GamesTest::SetUp();
        Answer("QbLocalUserGPGSIsAuthenticated", true);
        Answer("QbSocialGPGSHasPermission", true);
        store = std::make_shared<SavedGamesGpgs>(std::make_shared<SocialGpgs>(std::make_shared<LocalUserGpgs>(), nullptr));
        store->Initialize();
        // Notes the loaded flag from inside the event as well, because its value there differs
        // from the one after the event.
        store->OnProgressLoad().Add([this](bool ok) {
            loads.push_back(ok);
            loadedDuringEvent.push_back(store->IsLoaded());
        });
        store->OnProgressSaved().Add([this](bool ok) { saves.push_back(ok); });
    }
    std::string Cloud() const {
        // A null save reads as an empty text, so the two look the same to a test.
        return JavaClass::ForName("com.qbkit.QbSocialGPGS.QbSavedGamesGPGS").CallStatic<std::optional<std::string>>("cloudText").value_or("");
    }

    std::shared_ptr<SavedGamesGpgs> store;
    std::vector<bool> loads, saves, loadedDuringEvent;
};

TEST_F(SavedGamesTest, ValuesRoundTripThroughTheCloudSave) {
    ASSERT_TRUE(store->IsAuthenticated());
    // The last argument decides whether the change is saved at once. The name and ratio are only
    // stored locally and travel with the save made for the date, so four values cost two saves.
    store->SetInt("coins", 5, true);
    store->SetString("name", "Ğül", false);
    store->SetDouble("ratio", 0.25, false);
    // These milliseconds since the epoch are 2026-01-01 03:04:05.006 UTC; the last three digits
    // check that the text form keeps the milliseconds.
    const auto date = std::chrono::system_clock::time_point(std::chrono::milliseconds(1767236645006));
    store->SetDateTime("when", date, true);
    Settle();
    EXPECT_EQ(Cloud(), R"({"coins":5,"name":"Ğül","ratio":0.25,"when":"2026-01-01T03:04:05.006Z"})");
    EXPECT_EQ(saves, (std::vector<bool>{true, true}));

    // With the local values gone, whatever is read below must have come from the cloud text.
    store->DeleteAll();  // saves the empty map
    Settle();
    Answer("QbSavedGamesGPGSLoadGameProgress/reply",
           std::optional<std::string>(R"({"coins":5,"name":"Ğül","ratio":0.25,"when":"2026-01-01T03:04:05.006Z","huge":1e20})"));
    store->LoadGameProgress();
    Settle();
    EXPECT_EQ(loads, std::vector<bool>{true});
    // Listeners are told before the store counts as loaded: the flag is still false inside the
    // event and true afterwards.
    EXPECT_EQ(loadedDuringEvent, std::vector<bool>{false});
    EXPECT_TRUE(store->IsLoaded());
    // The number 5 can be read as int, float or text. The reverse does not hold: a text read as
    // int gives the caller's default.
    EXPECT_EQ(store->GetInt("coins", 0), 5);
    EXPECT_FLOAT_EQ(store->GetFloat("coins", 0), 5.0f);
    EXPECT_EQ(store->GetString("coins", ""), "5");
    EXPECT_EQ(store->GetInt("name", -1), -1);  // a text gives the default
    EXPECT_EQ(store->GetString("name", ""), "Ğül");
    EXPECT_EQ(store->GetDateTime("when", {}), date);
    EXPECT_EQ(store->GetInt("huge", -1), -1);  // beyond int: the default
    EXPECT_EQ(store->GetInt("absent", 7), 7);

    // Deleting a key that is not there changes nothing, so it must not cost a save. The count is
    // compared with its value just before, as earlier saves are in it too.
    const int savesBefore = Calls("QbSavedGamesGPGSSaveGameProgress");
    store->DeleteKey("absent");
    EXPECT_EQ(Calls("QbSavedGamesGPGSSaveGameProgress"), savesBefore);
}

TEST_F(SavedGamesTest, AFailedSaveOrABrokenCloudTextKeepsLocalProgress) {
    Answer("QbSavedGamesGPGSSaveGameProgress/reply", false);
    store->SetInt("coins", 9, true);
    Settle();
    EXPECT_EQ(saves, std::vector<bool>{false});
    EXPECT_EQ(Calls("QbSavedGamesGPGSLoadGameProgress"), 0);  // no reload over the local change
    // The store keeps the value the cloud refused, so it can be sent again later.
    EXPECT_EQ(store->GetInt("coins", 0), 9);

    // Seventy arrays inside one another, correctly closed: well-formed JSON that is refused all
    // the same.
    std::string deep(70, '[');
    deep += std::string(70, ']');
    // Besides the deep one, these are an empty text, a text that is not JSON, and two valid JSON
    // values that are not objects. Each must report a failed load and leave the local coins at 9.
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", deep.c_str()}) {
        SCOPED_TRACE(text);
        Answer("QbSavedGamesGPGSLoadGameProgress/reply", std::optional<std::string>(text));
        store->LoadGameProgress();
        Settle();
        // Asking an empty vector for its last element is undefined, so a load that reported
        // nothing must stop the test here.
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back(), false);
        EXPECT_EQ(store->GetInt("coins", 0), 9);
    }
    // The next save sends the kept value.
    Answer("QbSavedGamesGPGSSaveGameProgress/reply", true);
    store->Save();
    Settle();
    EXPECT_EQ(Cloud(), R"({"coins":9})");
}

// Records the plug-in calls it is handed: method name, then the texts among the arguments.
class RecordingJavaClass final : public SavedGamesGpgs::IJavaClass {
public:
    // Calls are noted and not answered, so a store using this handle gets no load or save events.
    void CallStatic(const std::string& methodName, const std::vector<Argument>& args) override {
        std::string call = methodName;
        for (const Argument& argument : args) {
            call.push_back(' ');
            // A null text and a null object both print as "null". An argument of another kind
            // leaves only its space.
            if (const auto* text = std::get_if<std::optional<std::string>>(&argument)) call.append(text->value_or("null"));
            else if (const auto* object = std::get_if<Jni::JavaTypedObject>(&argument)) call.append(object->object ? "callback" : "null");
        }
        calls.push_back(call);
    }
    std::vector<std::string> calls;
};

TEST_F(GamesTest, TheSavedGamesStoreCallsThroughItsJavaClassHandle) {
    Answer("QbLocalUserGPGSIsAuthenticated", true);
    Answer("QbSocialGPGSHasPermission", true);
    auto social = std::make_shared<SocialGpgs>(std::make_shared<LocalUserGpgs>(), nullptr);

    auto recording = std::make_shared<RecordingJavaClass>();
    SavedGamesGpgs recorded(social, recording);
    recorded.Initialize();
    recorded.SetInt("coins", 5, true);
    recorded.LoadGameProgress();
    recorded.DeleteGameProgress();
    // Init has to come before the callbacks are set, and both come from Initialize. The save
    // follows from SetInt being asked to save at once.
    EXPECT_EQ(recording->calls, (std::vector<std::string>{"QbSavedGamesGPGSInit", "QbSavedGamesGPGSSetCallbacks callback callback",
                                                          "QbSavedGamesGPGSSaveGameProgress {\"coins\":5}",
                                                          "QbSavedGamesGPGSLoadGameProgress", "QbSavedGamesGPGSDeleteGameProgress"}));

    SavedGamesGpgs silent(social, std::make_shared<SavedGamesGpgs::DummyJavaClass>());
    silent.Initialize();
    silent.SetInt("coins", 5, true);
    // Zero for the whole test so far: neither the recorded store nor the silent one reached Java.
    EXPECT_EQ(Calls("QbSavedGamesGPGSInit"), 0);
    EXPECT_EQ(Calls("QbSavedGamesGPGSSaveGameProgress"), 0);

    // A class missing at the first call is an error to that caller; a real one answers.
    SavedGamesGpgs::ActualJavaClass missing("com.qbkit.QbSocialGPGS.NoSuchClass");
    EXPECT_THROW(missing.CallStatic("QbSavedGamesGPGSInit", {}), Jni::JavaException);
    // Called twice to show that the failed lookup is not taken for a found class the second time.
    EXPECT_THROW(missing.CallStatic("QbSavedGamesGPGSInit", {}), Jni::JavaException);
    SavedGamesGpgs::ActualJavaClass actual(SavedGamesGpgs::JavaClassName);
    actual.CallStatic("QbSavedGamesGPGSInit", {});
    actual.CallStatic("QbSavedGamesGPGSSaveGameProgress", {std::optional<std::string>("{}")});
    EXPECT_EQ(Calls("QbSavedGamesGPGSInit"), 1);
    EXPECT_EQ(JavaClass::ForName(SavedGamesGpgs::JavaClassName).CallStatic<std::optional<std::string>>("cloudText"), "{}");
    EXPECT_THROW(actual.CallStatic("QbSavedGamesGPGSNoSuchMethod", {}), Jni::JavaException);
    // The same handle goes on working after a call to a method that does not exist.
    actual.CallStatic("QbSavedGamesGPGSInit", {});
    EXPECT_EQ(Calls("QbSavedGamesGPGSInit"), 2);
}

TEST_F(GamesTest, SplashTypeIsCheckedFirstAndThePictureSizedByIt) {
    // The screen size is global; it is remembered here to be restored at the end.
    const int width = loom::Screen::Width(), height = loom::Screen::Height();
    loom::Screen::SetSize(1080, 1920);
    loom::ScopedDataFolder folder;
    const auto root = folder.Path() / "app";
    loom::Paths::SetAssetsFolder(root / "assets");
    std::filesystem::create_directories(root / "assets" / "res" / "drawable");
    // Just the start of a PNG: its signature and the header chunk up to width and height, with no
    // pixel data. The length of 24 is given because the bytes contain NULs. The temporary stream
    // closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(root / "assets" / "res" / "drawable" / "splash.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x08\x70\0\0\x07\x80", 24);
    // The picture is 2160 by 1920 and the screen 1080 by 1920. Types 0 and 1 fit the width: 1080 /
    // 2160 = 0.5, so the height becomes 960. Type 2 fits the height: 1920 / 1920 = 1, so the width
    // stays 2160 and runs past the screen.
    const loom::Vec2 expected[] = {{1080, 960}, {1080, 960}, {2160, 1920}};
    for (int type = 0; type < 3; ++type) {
        Control().CallStatic("setAnswerInt", "UtilitiesGetMetaDataInt", type);
        Modules::General::Utilities::SplashHelper helper;
        auto texture = helper.LoadSplash();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width, 2160);
        EXPECT_FLOAT_EQ(helper.SplashSize().x, expected[type].x);
        EXPECT_FLOAT_EQ(helper.SplashSize().y, expected[type].y);
    }
    Control().CallStatic("setAnswerInt", "UtilitiesGetMetaDataInt", 5);
    Modules::General::Utilities::SplashHelper helper;
    // The picture is in place and loaded a moment ago, so the exception can only come from the
    // type.
    EXPECT_THROW(helper.LoadSplash(), ArgumentException);
    loom::Paths::ResetAssetsFolder();
    loom::Screen::SetSize(width, height);
}

}  // namespace
