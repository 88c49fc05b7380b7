#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/screens/e2e/PlayThroughFixture.h"

extern char** environ;

namespace {

using namespace e2e;

// The player's side runs in a process of its own, started by the restart test with these two
// variables: the data folder to play in and the file to report the state in once the kill may come.
constexpr const char* kFolderVariable = "TAVOLIN_KILL_TEST_FOLDER";
constexpr const char* kReportVariable = "TAVOLIN_KILL_TEST_REPORT";

using Report = std::map<std::string, std::string>;

Report StateOf(StatePersister& sp) {
    return {{"coins", std::to_string(sp.AllCoins())},
            {"gamesToChest", std::to_string(sp.GamesToChest())},
            {"level", std::to_string(sp.CurrentLevel())},
            {"hints", std::to_string(sp.Hints())},
            {"hintsUsed", std::to_string(sp.HintsUsed())}};
}

void WriteReport(const std::filesystem::path& path, const Report& report) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary);
        for (const auto& [key, value] : report) out << key << ' ' << value << '\n';
    }
    std::filesystem::rename(temporary, path);
}

Report ReadReport(const std::filesystem::path& path) {
    Report report;
    std::ifstream in(path);
    std::string key, value;
    while (in >> key >> value) report[key] = value;
    return report;
}

class KillAndRestart : public PlayThroughFixture {
protected:
    // Boots into the start scene on `folder`, the colour look fixed (the store is read from there).
    void BootOn(const std::filesystem::path& folder) {
        loom::Paths::SetDataFolder(folder);
        loom::PreferenceStorage::Shared().Reload();
        if (!loom::SecurePreferences::HasKey("TvColorSchemeSetting"))
            loom::SecurePreferences::SetInt("TvColorSchemeSetting",
                                            static_cast<int>(TvConstants::ColorSchemeSetting::Light));
        ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
        ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    }

    BigButtonAnimationController* ButtonTitled(const std::string& title) {
        for (auto* b : loom::SceneObject::FindComponents<BigButtonAnimationController>())
            if (b->Owner().ActiveInHierarchy() && b->_buttonText && b->_buttonText->GetText() == title) return b;
        return nullptr;
    }
};

// Level 1 with a full chest: a hint, the level solved, the chest claimed; once the claim's coins
// have landed (and before the next level is built), the state is reported and the process waits to
// be killed.
TEST_F(KillAndRestart, PlayerSideUntilKilled) {
    const char* folder = std::getenv(kFolderVariable);
    const char* report = std::getenv(kReportVariable);
    if (!folder || !report) GTEST_SKIP() << "the player's side of ProgressSurvivesAKill, run by it in a process of its own";
    BootOn(folder);
    Sp()->SetGamesToChest(14);
    Sp()->SetTutorialFinished(true);  // the hint is taken at once, with no hand showing the first word
    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30));
    Seconds(1.5);
    const int hints = Sp()->Hints(), coinsBeforeHint = Sp()->AllCoins();
    Tap(OfUi(loom::SceneObject::Find("Hint", true)));
    Seconds(1.5);
    if (hints > 0) ASSERT_EQ(Sp()->Hints(), hints - 1);
    else ASSERT_EQ(Sp()->AllCoins(), coinsBeforeHint - StatePersister::HintPrice());
    SolveLevel();
    WinPopupController* win = Win();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(RunUntil([&] { return win->Owner().ActiveSelf() && win->ClaimShown() && !win->X2BarShown(); }, 10 * 30));
    Seconds(0.6);
    BigButtonAnimationController* claim = ButtonTitled(win->ClaimText());
    ASSERT_NE(claim, nullptr);
    const int coinsBeforeClaim = Sp()->AllCoins();
    Tap(OfUi(&claim->Owner()));
    ASSERT_EQ(Sp()->GamesToChest(), 0);
    ASSERT_TRUE(RunUntil([&] { return Sp()->AllCoins() == coinsBeforeClaim + StatePersister::GameChestAmmount(); }, 3 * 30));
    Seconds(StatePersister::kAutoSaveDelaySeconds + 0.1);
    ASSERT_TRUE(win->Owner().ActiveSelf());  // the next level is not built yet
    WriteReport(report, StateOf(*Sp()));
    std::this_thread::sleep_for(std::chrono::seconds(120));  // the kill comes long before
    std::_Exit(1);
}

// What the player did up to a kill is there after the restart: the coins, the hint taken, the
// claimed chest (not offered again).
TEST_F(KillAndRestart, ProgressSurvivesAKill) {
    const std::filesystem::path player = folder_.Path() / "player";
    const std::filesystem::path temporary = folder_.Path() / "tmp";
    const std::filesystem::path reportPath = folder_.Path() / "report.txt";
    std::filesystem::create_directories(player);
    std::filesystem::create_directories(temporary);

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) != 0) variables.push_back(entry);
    }
    variables.push_back(std::string(kFolderVariable) + "=" + player.string());
    variables.push_back(std::string(kReportVariable) + "=" + reportPath.string());
    variables.push_back("TMPDIR=" + temporary.string());  // the child's own folders go with ours
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KillAndRestart.PlayerSideUntilKilled";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    bool exited = false;
    for (int i = 0; i < 2400 && !std::filesystem::exists(reportPath); ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!exited) {
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_FALSE(exited) << "the player's side ended before its report";
    ASSERT_TRUE(std::filesystem::exists(reportPath)) << "no report from the player's side";
    const Report before = ReadReport(reportPath);
    ASSERT_EQ(before.at("gamesToChest"), "0");
    ASSERT_EQ(before.at("hintsUsed"), "1");

    BootOn(player);
    EXPECT_EQ(StateOf(*Sp()), before);
}

}  // namespace
