/*
 * Checks how the state object shares a picture: it writes the picture file, leaves a record in the
 * outbox folder, reports the outcome to the caller's callback and stamps a sharing timer. The
 * fixture resets the singletons and runs one frame before each test, and its recorder gathers the
 * callback results for the test to compare. A share ends inside the call, unless the share sheet
 * is said to take the focus; then it ends when the focus returns. The last test stands apart and
 * checks the list of pending requests, including its text form.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/Share.h"
#include "game/services/APLNotifications.h"
#include "game/services/Localization.h"
#include "game/services/RSettings.h"
#include "game/services/TimeManager.h"
#include "game/state/RequestsInfo.h"
#include "game/state/ShareCallbackReciever.h"
#include "tests/game/state/StateFixture.h"

namespace {

namespace fs = std::filesystem;

// The buffer holds 8 x 4 = 32 pixels, so its length agrees with the width and height.
std::shared_ptr<const loom::AlphaImage> Picture() {
    auto picture = std::make_shared<loom::AlphaImage>();
    picture->width = 8;
    picture->height = 4;
    picture->pixels.assign(32, 0xFF3366CCu);
    return picture;
}

std::size_t OutboxRecords() {
    std::size_t count = 0;
    std::error_code error;
    // The iterator below throws when the path does not exist, so an outbox nobody has made yet
    // counts as zero records.
    if (!fs::exists(loom::Share::OutboxFolder(), error)) return 0;
    for (const auto& entry : fs::directory_iterator(loom::Share::OutboxFolder())) {
        if (entry.path().extension() == ".json") ++count;
    }
    return count;
}

// The base class has already built the engine and the state object when this constructor runs, so
// the first frame includes them. calls_ is destroyed before the base shuts the engine down, so no
// recorder may be called that late.
class Sharing : public StateFixture {
protected:
    Sharing() {
        Reset();
        engine_.RunFrame();  // the first frame starts the clock
    }
    ~Sharing() override {
        Reset();
        // The capture is static and outlives the test; left in place it would break the check that
        // a share without one fails.
        loom::Share::SetScreenshotCapture(nullptr);
    }
    static void Reset() {
        Localization::ResetForTesting();
        RSettings::ResetForTesting();
        Zv::TimeManager::ResetForTesting();
        APLNotifications::ResetForTesting();
    }
    // Each call appends its result, so one comparison of the vector checks both how often the
    // callback ran and what it was told.
    std::function<void(bool)> Recorder() {
        return [this](bool finished) { calls_.push_back(finished); };
    }
    std::vector<bool> calls_;
};

TEST_F(Sharing, ShareWritesThePictureOnceAndCallsBackOnce) {
    auto& sp = Sp();
    sp._imageToShare = Picture();
    sp.Share("Play with me", Recorder());
    // No frame runs between the call and this check, so the callback has to come from within
    // Share.
    EXPECT_EQ(calls_, std::vector<bool>{true});
    ASSERT_TRUE(fs::exists(StatePersister::SharePicturePath()));
    EXPECT_EQ(OutboxRecords(), 1u);
    EXPECT_TRUE(Zv::TimeManager::Instance()->HasKey(StatePersister::kLastSharingTimer));

    // The second share reuses the file as it stands.
    { std::ofstream(StatePersister::SharePicturePath(), std::ios::binary) << "kept"; }
    sp.Share("Again", Recorder());
    EXPECT_EQ(calls_, (std::vector<bool>{true, true}));
    EXPECT_EQ(OutboxRecords(), 2u);
    std::ifstream in(StatePersister::SharePicturePath(), std::ios::binary);
    // Had the second share written the picture again, the marker text would be gone.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");

    // Raises the end event by hand: a handler left behind by either finished share would add a
    // third entry.
    ShareCallbackReciever::OnSharingComplete.Invoke(true);  // a stray end reaches nobody
    EXPECT_EQ(calls_.size(), 2u);
}

// Without a picture of its own the game shares its drawn one.
TEST_F(Sharing, WithoutAPictureGivenTheDrawnOneIsShared) {
    auto& sp = Sp();
    sp.Share("Play with me", Recorder());
    EXPECT_EQ(calls_, std::vector<bool>{true});
    ASSERT_TRUE(fs::exists(StatePersister::SharePicturePath()));
    // A lower bound only: it rules out an empty or stub file without fixing the size of the
    // encoded picture.
    EXPECT_GT(fs::file_size(StatePersister::SharePicturePath()), 1000u);
    EXPECT_EQ(OutboxRecords(), 1u);
}

TEST_F(Sharing, AShareThatCannotOpenReportsFalseAndStampsNothing) {
    auto& sp = Sp();
    { std::ofstream(loom::Share::OutboxFolder(), std::ios::binary) << "not a folder"; }  // the outbox cannot be made
    sp.Share("Play with me", Recorder());
    EXPECT_EQ(calls_, std::vector<bool>{false});
    EXPECT_FALSE(Zv::TimeManager::Instance()->HasKey(StatePersister::kLastSharingTimer));
    // The plain file has to go before the second half, or the outbox folder could still not be
    // made and the last share would fail too.
    fs::remove(loom::Share::OutboxFolder());

    EXPECT_FALSE(sp.Share("screen", true));  // no screenshot capture set
    // Three bytes and a true result are enough here, as only the outbox record and the timer are
    // checked.
    loom::Share::SetScreenshotCapture([](const fs::path& png) {
        std::ofstream(png, std::ios::binary) << "png";
        return true;
    });
    sp.ShareAskFriends();
    // A single record also shows that the two failed shares before it left none.
    EXPECT_EQ(OutboxRecords(), 1u);
    EXPECT_TRUE(Zv::TimeManager::Instance()->HasKey(StatePersister::kLastSharingTimer));
}

// With a sheet in front, the end of the share is the focus coming back.
TEST_F(Sharing, SheetShareEndsWhenTheFocusComesBack) {
    auto& sp = Sp();
    sp._imageToShare = Picture();
    sp.SetShareSheetTakesFocus(true);
    auto* reciever = loom::SceneObject::Create("Share")->AddComponent<ShareCallbackReciever>();
    sp._shareCallbackReciever = reciever;

    // A focus round trip before the share must not be remembered as its end.
    engine_.SendFocus(false);  // no share in progress: nothing
    engine_.SendFocus(true);
    sp.Share("Play with me", Recorder());
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(reciever->WaitingForSharingEnd());
    engine_.SendFocus(false);
    // Losing the focus means the sheet has opened, so the share is still running.
    EXPECT_TRUE(calls_.empty());
    engine_.SendFocus(true);
    EXPECT_EQ(calls_, std::vector<bool>{true});
    engine_.SendFocus(false);
    engine_.SendFocus(true);
    // A later round trip finds no share in progress and must not report the old one again.
    EXPECT_EQ(calls_.size(), 1u);
}

TEST(RequestsInfoTest, PendingRequestsByTypeAndRoundTrip) {
    RequestsInfo info;
    EXPECT_FALSE(info.HasDictionary());
    info.Add("x", "u", 1, "send");  // ignored without a dictionary
    info.Init("");
    info.Add("a", "ua", 3, std::string(RequestsInfo::kRequestTypeAskFor));
    info.Add("b", "ub", 5, std::string(RequestsInfo::kRequestTypeSend));
    info.Add("c", "uc", 2, std::string(RequestsInfo::kRequestTypeAskFor));

    int leaves = -1;
    EXPECT_EQ(info.GetPendingRequestsFriendsIds("askfor", leaves), (std::vector<std::string>{"ua", "uc"}));
    // The counts of the two matching entries are added: 3 + 2 = 5. The 5 of "b" belongs to the
    // other type.
    EXPECT_EQ(leaves, 5);
    EXPECT_TRUE(info.IsSendRequests());

    RequestsInfo copy(info.SaveToString());
    EXPECT_TRUE(copy.ContainsKey("b"));
    EXPECT_EQ(copy.GetPendingRequestsFriendsIds("askfor", leaves), (std::vector<std::string>{"ua", "uc"}));
    copy.RemovePendingRequests("askfor");
    EXPECT_FALSE(copy.IsAskForRequests());
    EXPECT_TRUE(copy.ContainsKey("b"));
    EXPECT_EQ(copy.GetPendingRequestsFriendsIds("ASKFOR", leaves), std::vector<std::string>{});
    // The output is written even when nothing matches; it still held 5 from the query before.
    EXPECT_EQ(leaves, 0);

    loom::LogCapture log;
    // Text that cannot be decoded leaves an empty dictionary ready for use, unlike the default
    // constructor, which leaves none until Init.
    RequestsInfo broken("not base64 at all!");
    EXPECT_TRUE(broken.HasDictionary());
    EXPECT_FALSE(broken.ContainsKey("a"));
}

}  // namespace
