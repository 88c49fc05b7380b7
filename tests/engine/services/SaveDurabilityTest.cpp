// How the player's data survives damage: flipped bytes, a lost install key, leftovers of a crash,
// things that are not files, two writers on one folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/os/Crypto.h"
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"

namespace fs = std::filesystem;
using loom::LogLevel;
using loom::Preferences;
using loom::SecurePreferences;

namespace {

// A file that is absent or refused reads as "", the same as an empty one, and IsWholeFile rejects
// both.
std::string Bytes(const fs::path& p) { return loom::Files::Read(p).value_or(""); }

// Overwrites in place, without a temporary file or a rename, so the damage lands in the very file
// the store will load next. The stream is a temporary object, so the bytes are flushed and the
// file closed when the statement ends, before any Reload that follows.
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::trunc | std::ios::binary) << bytes;
}

// True when bytes are a whole preferences file: its header and the checksum of its body.
bool IsWholeFile(const std::string& bytes) {
    const std::string header = "TAVOLIN-PREFERENCES 1 ";
    const auto newline = bytes.find('\n');
    // The header is 22 characters and the checksum 64 hex digits, so the first newline must stand
    // at index 86 and the body starts at 87. With no newline find gives npos, which fails the same
    // comparison. rfind from position 0 only tests the start of the text.
    if (bytes.rfind(header, 0) != 0 || newline != header.size() + 64) return false;
    return loom::Crypto::Hex(loom::Crypto::Sha256(std::string_view(bytes).substr(newline + 1))) ==
           bytes.substr(header.size(), 64);
}

// The preference store is one shared object that outlives each test, while folder_ is new for
// each. folder_ is built before SetUp, so the first Reload already looks into the new folder and
// finds no saved values there.
class SaveDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override { loom::PreferenceStorage::Shared().Reload(); }
    // Runs while folder_ still exists and drops values a test set but did not save, so they cannot
    // reach the next test through the shared store.
    void TearDown() override { loom::PreferenceStorage::Shared().Reload(); }

    fs::path Folder() const { return folder_.Path(); }
    fs::path KeyPath() const { return Folder() / loom::PreferenceStorage::kKeyFileName; }

    // Two generations on disk: coins 100 / level 7 ("first"), then coins 200 / level 8, beside the
    // kind of entries a player's save holds.
    void SaveTwoGenerations() {
        // Plain and sealed entries alternate, eight of each, so that the flipped bytes below hit
        // both kinds; entry 7 holds the plain number 21 and the sealed text {"opened":[7]}.
        for (int i = 0; i < 8; ++i) {
            Preferences::SetInt(fmt::format("TvMissionProgress{}", i), i * 3);
            SecurePreferences::SetString(fmt::format("TvKitchen{}", i), fmt::format("{{\"opened\":[{}]}}", i));
        }
        Preferences::SetFloat("MusicVolume", 0.75f);
        Preferences::SetInt("coins", 100);
        Preferences::SetString("name", "first");
        SecurePreferences::SetInt("level", 7);
        // Each Save turns the file written before it into the previous generation, so both calls
        // are needed to have something to fall back to. A failed ASSERT here leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(Preferences::Save());
        Preferences::SetInt("coins", 200);
        Preferences::SetString("name", "second");
        SecurePreferences::SetInt("level", 8);
        ASSERT_TRUE(Preferences::Save());
    }

    // Compares a plain number, a plain string and a sealed number, so a fallback that restores the
    // plain values but cannot open the sealed one does not count.
    bool HoldsFirstGeneration() {
        return Preferences::GetInt("coins") == 100 && Preferences::GetString("name") == "first" &&
               SecurePreferences::GetInt("level") == 7;
    }

    loom::ScopedDataFolder folder_;
};

// Writes one damaged variant after another over the current file and reloads. No save happens in
// that loop, so the previous generation on disk stays the same for every round.
TEST_F(SaveDurabilityTest, EveryFlippedByteAndEveryCutLoadsThePreviousGeneration) {
    SaveTwoGenerations();
    const fs::path file = Preferences::FilePath();
    // These bytes are the second generation, coins 200 and level 8. A load that accepted a damaged
    // copy would show those values, or broken ones, and fail HoldsFirstGeneration.
    const std::string good = Bytes(file);
    ASSERT_TRUE(IsWholeFile(good));

    std::vector<std::string> damaged;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        // Flipping the lowest bit changes every possible byte, for example 'T' (0x54) into 'U'
        // (0x55), so no variant equals the good file.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
        damaged.push_back(flipped);
    }
    // Cut 0 leaves an empty file, 1 a piece of the header, 40 ends inside the checksum digits
    // (indexes 22 to 85), and the last one loses just the final byte, which only the checksum can
    // reveal.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{40}, good.size() / 2, good.size() - 1}) {
        damaged.push_back(good.substr(0, cut));
    }
    damaged.push_back(std::string(4096, '\0'));

    std::size_t loadedPrevious = 0;
    for (const auto& bytes : damaged) {
        Write(file, bytes);
        loom::LogCapture capture;
        Preferences::Reload();
        // The capture is new in each round, so exactly one fallback warning is required per
        // variant. Counting instead of asserting gives one failure with a total rather than one
        // for every byte of the file.
        if (HoldsFirstGeneration() && capture.Count(LogLevel::Warning, "previous generation") == 1) ++loadedPrevious;
    }
    EXPECT_EQ(loadedPrevious, damaged.size());
    RecordProperty("bytes_flipped", static_cast<int>(good.size()));

    // Every damaged copy is kept, none replacing another.
    std::size_t copies = 0;
    for (const auto& e : fs::directory_iterator(Folder())) {
        // The comparison adds 1 for each matching name. The total equals the number of variants
        // only if copies set aside in quick succession all got different names.
        copies += e.path().filename().string().starts_with("preferences.dat.corrupt-");
    }
    EXPECT_EQ(copies, damaged.size());

    // The next save writes the previous generation back, and a further save keeps it as previous.
    Write(file, "garbage");
    Preferences::Reload();
    // The reload fell back to coins 100. The first save stores 101, the second stores 102 and
    // leaves 101 as the previous generation, so the second piece of garbage must bring back 101.
    Preferences::SetInt("coins", 101);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("coins", 102);
    ASSERT_TRUE(Preferences::Save());
    Write(file, "garbage");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("coins"), 101);
    // Level was not set again after the fallback, so 7 shows that the sealed value of the first
    // generation went through both later saves.
    EXPECT_EQ(SecurePreferences::GetInt("level"), 7);
}

// A sealed value opens only with the key it was sealed under. Each case takes the key away, saves
// under a replacement key, then brings the first key back and expects the old values to open
// again.
TEST_F(SaveDurabilityTest, SealedValuesAreCarriedUntilTheirKeyComesBack) {
    struct Case {
        const char* name;
        // Must leave the intact key beside the original under the name with ".away" added, since
        // the end of each round renames it back.
        std::function<void(const fs::path& key)> damage;
    };
    const std::vector<Case> cases{
        {"key moved away", [](const fs::path& key) { fs::rename(key, fs::path(key) += ".away"); }},
        {"key cut short",
         [](const fs::path& key) {
             fs::copy_file(key, fs::path(key) += ".away", fs::copy_options::overwrite_existing);
             Write(key, "short");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with one value still carried. The count of 2 expected below holds in
        // the second case only if DeleteAll drops carried values too.
        Preferences::DeleteAll();
        SecurePreferences::SetInt("coins", 500);
        SecurePreferences::SetString("level", "12");
        Preferences::SetInt("plain", 1);
        ASSERT_TRUE(Preferences::Save());

        c.damage(KeyPath());
        Preferences::Reload();
        EXPECT_FALSE(SecurePreferences::HasKey("coins"));
        // The two are coins and level: they cannot be opened, so HasKey denies them, yet the store
        // keeps their sealed form for later saves.
        EXPECT_EQ(loom::PreferenceStorage::Shared().CarriedCount(), 2u);
        // A run without the key: plain changes, a new enciphered value (under a new key), two saves.
        Preferences::SetInt("plain", 2);
        SecurePreferences::SetInt("hints", 3);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(SecurePreferences::GetInt("hints"), 3);
        Preferences::SetInt("plain", 3);
        // Two saves without the old key replace both generations on disk. The 500 read back later
        // can therefore come only from carried values, not from an untouched previous file.
        ASSERT_TRUE(Preferences::Save());

        // The rename replaces the second key, which is then gone, so hints can no longer be opened
        // while coins and level can.
        fs::rename(fs::path(KeyPath()) += ".away", KeyPath());
        Preferences::Reload();
        EXPECT_EQ(SecurePreferences::GetInt("coins"), 500);
        EXPECT_EQ(SecurePreferences::GetString("level"), "12");
        EXPECT_EQ(Preferences::GetInt("plain"), 3);
        EXPECT_FALSE(SecurePreferences::HasKey("hints"));  // sealed under the other key, carried in turn
        EXPECT_EQ(loom::PreferenceStorage::Shared().CarriedCount(), 1u);
    }
}

TEST_F(SaveDurabilityTest, TheInstallKeyIsUsedOnlyAsAPrivateFileOfItsOwner) {
    SecurePreferences::SetInt("coins", 42);
    ASSERT_TRUE(Preferences::Save());
    // Holds the true key bytes through the whole test: first as the target of the link, then as
    // the source that puts the key back.
    const fs::path copy = Folder() / "key-copy";
    fs::copy_file(KeyPath(), copy);

    // Readable by others: still the key, made owner-only again.
    fs::permissions(KeyPath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read);
    {
        loom::LogCapture capture;
        Preferences::Reload();
        EXPECT_EQ(SecurePreferences::GetInt("coins"), 42);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "could be read by others"), 1u);
        // The load itself narrows the mode from 0644 to 0600; no save is needed for that.
        EXPECT_EQ(fs::status(KeyPath()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    // A link in its place (to a file that holds the right bytes) is not taken: the values wait sealed.
    fs::remove(KeyPath());
    // The linked file has the correct key bytes, so a refusal can only come from the kind of file
    // found. The old key is removed first because create_symlink fails on a name that exists.
    fs::create_symlink(copy, KeyPath());
    {
        loom::LogCapture capture;
        Preferences::Reload();
        EXPECT_FALSE(SecurePreferences::HasKey("coins"));
        EXPECT_EQ(loom::PreferenceStorage::Shared().CarriedCount(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Error, "not a regular file"), 1u);
    }
    fs::copy_file(copy, KeyPath(), fs::copy_options::overwrite_existing);
    Preferences::Reload();
    EXPECT_EQ(SecurePreferences::GetInt("coins"), 42);
}

TEST_F(SaveDurabilityTest, OnlyRegularFilesWithinTheirLimitAreRead) {
    const fs::path fifo = Folder() / "fifo";
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // read that opened it in the plain way would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = Folder() / "big";
    Write(big, std::string(1000, 'x'));
    fs::create_directory(Folder() / "dir");
    struct Case {
        fs::path path;
        std::size_t limit;
        // Text expected exactly once in the error log, so each refusal has to name its own cause.
        const char* says;
    };
    // /dev/zero never ends and /dev/null ends at once, so a size check alone would not treat them
    // alike; both are refused by kind. The 1000-byte file fails a limit of 999.
    const std::vector<Case> cases{
        {fifo, 1000, "is a pipe"},
        {"/dev/zero", 1u << 20, "is a device"},
        {"/dev/null", 1u << 20, "is a device"},
        {Folder() / "dir", 1000, "is a folder"},
        {big, 999, "larger than 999 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        loom::LogCapture capture;
        EXPECT_FALSE(loom::Files::Read(c.path, c.limit).has_value());
        EXPECT_EQ(capture.Count(LogLevel::Error, c.says), 1u);
    }
    // The limit is inclusive: 1000 bytes pass a limit of 1000.
    EXPECT_EQ(loom::Files::Read(big, 1000)->size(), 1000u);
    loom::LogCapture quiet;
    // An absent file also gives no value, but it is an ordinary case and logs no error.
    EXPECT_FALSE(loom::Files::Read(Folder() / "absent").has_value());
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0u);

    // The store itself: a pipe or a folder in place of its file starts it from the previous
    // generation (here: empty) at once, and the thing is moved aside so the next save works.
    for (bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "folder" : "pipe");
        Preferences::DeleteAll();
        Preferences::SetInt("a", 1);
        ASSERT_TRUE(Preferences::Save());
        fs::remove(Preferences::FilePath());
        // The previous generation goes as well; otherwise the reload would rightly find a = 1
        // there and the check for an empty start would fail.
        fs::remove(Folder() / loom::PreferenceStorage::kPreviousFileName);
        if (asFolder) {
            fs::create_directory(Preferences::FilePath());
        } else {
            ASSERT_EQ(::mkfifo(Preferences::FilePath().c_str(), 0600), 0);
        }
        loom::LogCapture capture;
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_GE(capture.Count(LogLevel::Error), 1u);
        Preferences::SetInt("a", 2);
        EXPECT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("a"), 2);
    }
}

TEST_F(SaveDurabilityTest, SavesMakeTheirOwnTemporaryFileAndFollowNoLink) {
    const fs::path victim = Folder() / "victim";
    Write(victim, "keep me");
    // Names an older build used, and one a guess could reach, made into links to another file.
    for (const std::string& name : {std::string("preferences.dat.tmp"), std::string("preferences.dat.tmp-XXXXXX"),
                                     fmt::format("preferences.dat.prev.new-{}", ::getpid())}) {
        // Opening any of these names for writing would follow the link and change the victim file,
        // so its unchanged text shows that no save did so.
        fs::create_symlink(victim, Folder() / name);
    }
    // The previous file appears only with the second save, so one save would not be enough to
    // check the mode of all three files below.
    for (int i = 0; i < 3; ++i) {
        Preferences::SetInt("n", i);
        SecurePreferences::SetInt("s", i);
        ASSERT_TRUE(Preferences::Save());
    }
    EXPECT_EQ(Bytes(victim), "keep me");
    EXPECT_TRUE(IsWholeFile(Bytes(Preferences::FilePath())));
    for (const char* name : {"preferences.dat", "preferences.dat.prev", "preferences.key"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::status(Folder() / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(SaveDurabilityTest, TwoWritersOnOneFolderNeverTearTheFile) {
    Preferences::SetInt("n", 0);
    // Saved before the fork so that the file exists at the first read; a missing one would read as
    // "" and count as torn.
    ASSERT_TRUE(Preferences::Save());
    constexpr int kRounds = 150;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, which runs no destructors, so the fixture and its folder
        // stay in the hands of the parent.
        if (pid == 0) {
            // A second process on the same folder, without the folder's lock.
            loom::Paths::SetDataFolder(Folder());
            loom::PreferenceStorage::Shared().Reload();
            int failures = 0;
            for (int i = 0; i < kRounds; ++i) {
                Preferences::SetInt("writer", w);
                Preferences::SetInt("n", i);
                // The remainder is taken before the sum, so lengths run from 100 to 599: i = 71
                // gives 597 and i = 72 gives 104. With the length changing at each save, a mix of
                // two writes would not match its checksum.
                Preferences::SetString("pad", std::string(static_cast<std::size_t>(100 + i * 7 % 500), 'p'));
                failures += Preferences::Save() ? 0 : 1;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    int torn = 0, reads = 0;
    for (;;) {
        int status = 0;
        bool running = false;
        for (pid_t pid : writers) running = running || ::waitpid(pid, &status, WNOHANG) == 0;
        // Read after the check on the writers and before the break, so the last round sees the
        // file as it stands once both have ended.
        const std::string bytes = Bytes(Preferences::FilePath());
        ++reads;
        torn += IsWholeFile(bytes) ? 0 : 1;
        if (!running) break;
    }
    for (pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    Preferences::Reload();
    // Both writers finish with n = 149, so the result is the same whichever saved last. The
    // default of -1 keeps a missing value apart from a stored one.
    EXPECT_EQ(Preferences::GetInt("n", -1), kRounds - 1);
    EXPECT_TRUE(loom::Files::Temporaries(Preferences::FilePath()).empty());
    RecordProperty("two_writer_rounds", kRounds);
}

// A child saves rising numbers and reports each one through a pipe after its Save succeeded; the
// parent kills it at varying moments and compares the file with the last number reported.
TEST_F(SaveDurabilityTest, KilledWhileSavingNoAcknowledgedChangeIsLost) {
    constexpr int kKills = 40;
    int lost = 0, unreadable = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // Carries the acknowledgements from child to parent. The parent must close its own write
        // end, or its last read loop would never see the end of the pipe after the child dies.
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(acks[0]);
            loom::Paths::SetDataFolder(Folder());
            loom::PreferenceStorage::Shared().Reload();
            // Goes on from the number on disk, so n keeps rising over all the rounds and a stale
            // file shows up as a smaller number.
            for (int n = Preferences::GetInt("n", 0) + 1;; ++n) {
                Preferences::SetInt("n", n);
                SecurePreferences::SetInt("coins", n);
                // A number is reported only after its save returned true; after a failed save the
                // loop simply goes on to the next one.
                if (Preferences::Save() && ::write(acks[1], &n, sizeof n) != sizeof n) ::_exit(1);
            }
        }
        ::close(acks[1]);
        // Let it save a while (a different moment of the save each round), then kill it.
        int acknowledged = -1, n = 0;
        // Waits for 3 to 9 acknowledgements (kill 6 gives 9, kill 7 gives 3 again), so a saved
        // file exists before the kill. The pause after them, below 900 microseconds, shifts the
        // kill to another point of a save.
        const int wanted = 3 + kill % 7;
        for (int seen = 0; seen < wanted && ::read(acks[0], &n, sizeof n) == sizeof n; ++seen) acknowledged = n;
        ::usleep(static_cast<useconds_t>((kill * 137) % 900));
        ::kill(pid, SIGKILL);
        while (::read(acks[0], &n, sizeof n) == sizeof n) acknowledged = n;  // acknowledged before it died
        ::close(acks[0]);
        ::waitpid(pid, nullptr, 0);

        unreadable += IsWholeFile(Bytes(Preferences::FilePath())) ? 0 : 1;
        Preferences::Reload();
        const int kept = Preferences::GetInt("n", -1);
        // The kept number may be ahead: killed between save and report, the child leaves 13 on
        // disk with 12 acknowledged. Only a smaller one is a loss. The sealed coins must equal it,
        // since both were set for the same save.
        lost += kept >= acknowledged && SecurePreferences::GetInt("coins", -1) == kept ? 0 : 1;
    }
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(lost, 0);
    RecordProperty("kills_survived", kKills - lost);
}

TEST_F(SaveDurabilityTest, OneProcessHoldsTheDataFolder) {
    // The lock has to be held before the fork, or the child could take it and exit with 0.
    ASSERT_TRUE(loom::Paths::HoldsDataFolderLock());  // this test process, as the game would
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        loom::Paths::SetDataFolder(Folder());
        ::_exit(loom::Paths::LockDataFolder() ? 0 : 7);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    // The child ends with 7 only when the lock was refused, which keeps that apart from a granted
    // lock (0).
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(DataFolder, RefusesAFolderOthersCanWriteOrAnotherUserOwns) {
    loom::ScopedDataFolder scratch;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because later setenv and unsetenv calls may invalidate the pointers from getenv;
    // after this the pointers serve only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "",
                      savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", scratch.Path().c_str(), 1);  // the shared temporary folder, for this test

    const fs::path open = scratch.Path() / "open";
    fs::create_directory(open);
    // Set explicitly because the umask would take the write permission of others away from a newly
    // created folder.
    fs::permissions(open, fs::perms::all, fs::perm_options::replace);
    loom::Paths::SetDataFolder(open);
    {
        loom::LogCapture capture;
        const fs::path used = loom::Paths::DataFolder();
        EXPECT_NE(used, open);
        EXPECT_EQ(fs::status(used).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(capture.Count(LogLevel::Error, "others can write"), 1u);
        fs::remove_all(used);
    }

    // Neither XDG_DATA_HOME nor HOME: a folder of this user's own, owner-only.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    loom::Paths::ResetDataFolder();
    const fs::path own = loom::Paths::DataFolder();
    EXPECT_EQ(own.filename().string(), fmt::format("tavolin-{}", ::geteuid()));
    struct stat st {};
    // lstat looks at the entry itself, so a link to a suitable folder would not pass for the
    // folder.
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Forgets the chosen folder, so the next DataFolder call chooses again and meets the link.
    loom::Paths::ResetDataFolder();
    fs::remove_all(own);
    // A link planted under that name is not taken.
    fs::create_symlink(open, own);
    EXPECT_NE(loom::Paths::DataFolder(), own);
    fs::remove(own);
    loom::Paths::SetDataFolder(scratch.Path());
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    // The test set TMPDIR itself, so it must be removed if it was absent before. The other two
    // were only unset and need restoring only if they existed.
    if (oldTmp) {
        setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

}  // namespace
