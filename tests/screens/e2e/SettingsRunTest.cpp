/*
 * Boots the game headless and works its settings by taps, checking what a language change, a
 * progress reset and a failed language load leave behind. The fixture stores English as the
 * language before the boot and counts the language-changed events. The helpers then go from the
 * start scene through the side menu into the popup. A remade scene has the same name as the old
 * one, so the tests hold a handle to an object of the old scene and wait for it to go empty before
 * they read the new state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/helpers/GUIDMapper.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/render/SdlPlatform.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/TvConstants.h"
#include "game/content/WordText.h"
#include "game/content/WordsDBManager.h"
#include "game/play/MainGameManager.h"
#include "game/services/GameServiceSettings.h"
#include "game/services/Localization.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/BoneController.h"
#include "game/views/ColorManager.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "game/views/buttons/UIButton.h"
#include "screens/boot/NextSceneLoader.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/main/MainButtonController.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/menu/MenuController.h"
#include "screens/missions/MissionsManager.h"
#include "screens/play/MainSceneButtonManager.h"
#include "screens/popups/LanguageSwitch.h"
#include "screens/popups/ResetProgressPopupController.h"
#include "screens/popups/SettingsController.h"
#include "screens/popups/ShowMessagePopupController.h"
#include "screens/scenes/GameScenes.h"
#include "screens/start/StartSceneButtonManager.h"
#include "tests/screens/e2e/PlayThroughFixture.h"
#include "tests/support/ScopedAssetsFolder.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

using GameState = TvConstants::GameState;
using Languages = TvConstants::Languages;

// Compares code points, so a Latin letter that looks Cyrillic is caught: the Latin A is 0x41,
// below 0x0400, while the Cyrillic one is 0x0410 and passes.
bool AllCyrillic(const std::string& word) {
    const auto letters = WordText::Decode(word);
    // Without this an empty word would skip the loop and pass.
    if (letters.empty()) return false;
    for (char32_t c : letters)
        if (c < 0x0400 || c > 0x04FF) return false;
    return true;
}

// Upper case only: "CAT" passes, "Cat" fails at the a (0x61 is above Z, 0x5A), and so do accented
// letters and digits.
bool AllLatin(const std::string& word) {
    const auto letters = WordText::Decode(word);
    if (letters.empty()) return false;
    for (char32_t c : letters)
        if (c < U'A' || c > U'Z') return false;
    return true;
}

// The game from its boot scene, headless, driven by taps on its buttons: the settings popup opened
// from the side menu in both scenes, the language changed there, the reset confirmed.
class SettingsRun : public e2e::PlayThroughFixture {
protected:
    // The stored language has to be in place before a test loads the boot scene, and the fixed
    // seed keeps the random choices the same from run to run.
    SettingsRun() {
        loom::SecurePreferences::SetString("TvLanguage", "en");
        Localization::ResetForTesting();
        loom::Random::Seed(20261227);
        SettingsController::OnLanguageChanged += counter_;
    }
    // Runs before the members and the base fixture are torn down, so the static event is rid of
    // the handler while the counter it writes to still exists.
    ~SettingsRun() override {
        SettingsController::OnLanguageChanged -= counter_;
        Localization::ResetForTesting();
    }

    using PlayThroughFixture::Tap;
    // The using line above keeps the base overloads visible; without it this one would hide them
    // and the inner call would not find its match. A null object fails the test here, but the
    // assert leaves only this helper and the caller carries on.
    void Tap(const loom::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        Tap(OfUi(o));
    }

    // The extra second after the scene is shown lets it settle before the first tap.
    void BootToStart() {
        ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
        ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
        Seconds(1.0);
    }
    // The side menu's Settings entry: the menu slides in, the entry opens the popup.
    SettingsController* OpenSettingsFromTheMenu() {
        TopMenuBarController* bar = TopMenuBarController::Instance();
        // ASSERT macros return void and cannot stand in a function that returns a pointer, so each
        // check is an EXPECT followed by a return by hand. Callers get null on failure and must
        // check it, as SwitchTo does.
        EXPECT_NE(bar, nullptr);
        if (!bar) return nullptr;
        Tap(&bar->_menuButton->Owner());
        Seconds(0.8);
        auto* menu = loom::SceneObject::FindComponent<MenuController>();
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        // If the entry is not found, the overload for scene objects reports it instead of tapping.
        Tap(loom::SceneObject::Find("Settings"));
        Seconds(0.5);
        auto* settings = loom::SceneObject::FindComponent<SettingsController>();
        EXPECT_NE(settings, nullptr);
        return settings;
    }
    // The language stepped with the arrows to `language`, then the popup closed.
    void SwitchTo(SettingsController* settings, Languages language) {
        // The enum's value doubles as the index in the popup, and the index is read again after
        // each tap. From index 0 to a language of value 2 the first loop taps right until it reads
        // 2, and the second does nothing; from a higher index only the second loop taps.
        ASSERT_NE(settings, nullptr);
        while (settings->CurrentLanguageIndex() < static_cast<int>(language)) Tap(&settings->_rightButton->Owner());
        while (settings->CurrentLanguageIndex() > static_cast<int>(language)) Tap(&settings->_leftButton->Owner());
        // The choice is already in the persister while the popup is still open. It is not final:
        // when the load fails, the damaged-language test sees it go back to English.
        EXPECT_EQ(Sp()->currentLanguage, language);
        Tap(&settings->_closeButton->Owner());
    }
    // A level that opens with the tutorial hand is as ready for the player as one that waits for a
    // turn, so both states count.
    bool InTurn() {
        return Sp()->Session().gameState == GameState::WaitingTurn || Sp()->Session().gameState == GameState::AnimatingTutorialHand;
    }
    // Looked up afresh on each call, so a wait that polls it sees the manager of the new scene and
    // not a pointer into the old one.
    MainGameManager* Game() { return loom::SceneObject::FindComponent<MainGameManager>(); }
    // The main button is used when it exists and is on screen; otherwise the first button whose
    // object is named "Button" is tapped. Finding neither marks the test failed without stopping
    // it.
    void PressPlay() {
        if (MainButtonController* main = MainButtonController::InstanceIfExist(); main && main->MainButtonOnScreen()) {
            Tap(&main->Owner());
            return;
        }
        for (loom::Button* b : loom::SceneObject::FindComponents<loom::Button>())
            if (b->Owner().Name() == "Button") return Tap(&b->Owner());
        ADD_FAILURE() << "no play control in the start scene";
    }
    // Every text of the scene shown that holds the translation of `term` in `language`.
    int TextsOf(const char* term, Languages language) {
        // Asks for the language explicitly, so leftovers of a language no longer in use can be
        // counted too. Only whole texts match: for a translation "Home", both "Home" and "HOME"
        // count, "Home page" does not.
        LocalizationOptions options;
        options.overrideLanguage = language;
        const std::string text = Localization::GetTranslation(term, options);
        const std::string upper = WordText::ToUpper(text, language);
        int found = 0;
        for (loom::Text* t : loom::SceneObject::FindComponents<loom::Text>(true))
            if (t->GetText() == text || t->GetText() == upper) ++found;
        return found;
    }

    int languageEvents_ = 0;
    // Kept as a member so that the same action that was added to the event can be taken off it.
    Modules::General::Action counter_{[this] { ++languageEvents_; }};
};

// English to Russian in the start scene, then a level in Russian, then back to English in play: each
// time the scene is made again with the grid, the letters and the texts of the one language.
TEST_F(SettingsRun, LanguageChangeSwitchesTheStartSceneAndTheLevel) {
    BootToStart();
    // Shows that the count does find the term in English, which gives the later check for zero its
    // meaning.
    EXPECT_GT(TextsOf("UI/Home", Languages::en), 0);
    // Turns false once the old scene's manager is destroyed. The scene's name alone would satisfy
    // the wait at once, before anything was reloaded.
    loom::Handle<StartSceneButtonManager> startBefore(loom::SceneObject::FindComponent<StartSceneButtonManager>());
    // Many quick presses first: each language's load gives way to the next.
    SettingsController* settings = OpenSettingsFromTheMenu();
    ASSERT_NE(settings, nullptr);
    // No pause between the taps. SwitchTo then reaches Russian from whichever side these leave the
    // index on.
    for (int i = 0; i < 6; ++i) Tap(&settings->_rightButton->Owner());
    SwitchTo(settings, Languages::ru);
    ASSERT_TRUE(RunUntil([&] { return !startBefore && SceneShown("StartScene"); }, 20 * 30));
    // One event for the whole visit to the popup, however many languages were stepped through.
    EXPECT_EQ(languageEvents_, 1);
    Toolbox* toolbox = Toolbox::Instance();
    // Words and crosswords are held by separate managers, so each is asked; one left behind would
    // mix two languages in a level.
    EXPECT_EQ(toolbox->wordsDBManager->HeldLanguage(), Languages::ru);
    EXPECT_EQ(toolbox->crosswordsDbManager->HeldLanguage(), Languages::ru);
    EXPECT_TRUE(AllCyrillic(toolbox->wordsDBManager->GetSortedLibrary().at("Words3").front()));
    EXPECT_EQ(Localization::CurrentLanguage(), Languages::ru);
    EXPECT_GT(TextsOf("UI/Home", Languages::ru), 0);
    EXPECT_EQ(TextsOf("UI/Home", Languages::en), 0);
    // The same key the fixture writes to choose the language of the boot.
    EXPECT_EQ(loom::SecurePreferences::GetString("TvLanguage", ""), "ru");

    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 20 * 30));
    for (const std::string& word : Game()->Level().wordsOnLevel) EXPECT_TRUE(AllCyrillic(word)) << word;
    // Entries may be empty and are skipped; each remaining letter is encoded as a one-letter word
    // so that the word check can be used on it.
    for (const auto& bone : Game()->Bones())
        if (bone) {
            EXPECT_TRUE(AllCyrillic(WordText::Encode(std::u32string(1, bone->Character()))));
        }
    Seconds(1.5);

    // The same handle check as for the start scene, here for a play scene that is replaced by
    // another of the same name.
    loom::Handle<MainGameManager> gameBefore(Game());
    SwitchTo(OpenSettingsFromTheMenu(), Languages::en);
    // The play scene comes back under the cover with the English level; never a grid of one language
    // beside letters of the other.
    ASSERT_TRUE(RunUntil([&] { return !gameBefore && SceneShown("MainScene") && Game() && InTurn(); }, 20 * 30));
    // The count runs on through the test: one event for Russian, one for the return to English.
    EXPECT_EQ(languageEvents_, 2);
    for (const std::string& word : Game()->Level().wordsOnLevel) EXPECT_TRUE(AllLatin(word)) << word;
    for (const auto& bone : Game()->Bones())
        if (bone) {
            EXPECT_TRUE(AllLatin(WordText::Encode(std::u32string(1, bone->Character()))));
        }
    EXPECT_EQ(toolbox->crosswordsDbManager->HeldLanguage(), Languages::en);
    EXPECT_EQ(Localization::CurrentLanguage(), Languages::en);
    // Error lines that mention GUIDMapper are let through; any other error in the captured log
    // fails and is printed.
    for (const auto& line : log_.Lines()) {
        if (line.text.find("GUIDMapper") == std::string::npos) {
            EXPECT_NE(line.level, loom::LogLevel::Error) << line.text;
        }
    }
}

// A played game, reset from the settings: the start scene comes back with a new player's coins and
// level, the missions made anew, and the sound, music and notification switches as they were.
TEST_F(SettingsRun, ResetFromThePopupReturnsToANewPlayer) {
    BootToStart();
    StatePersister* sp = Sp();
    // Values unlike a new player's, such as level 7 against the expected 1, so a reset that did
    // nothing would be noticed. The three switches are turned off because they must still be off
    // afterwards.
    sp->SetAllCoins(4321);
    sp->SetCurrentLevel(7);
    sp->SetHints(9);
    sp->SetMusicEnabled(false);
    sp->SetSoundEnabled(false);
    sp->SetNotificationsEnabledByUser(false);
    sp->SetTutorialFinished(true);
    loom::Handle<StartSceneButtonManager> startBefore(loom::SceneObject::FindComponent<StartSceneButtonManager>());

    SettingsController* settings = OpenSettingsFromTheMenu();
    ASSERT_NE(settings, nullptr);
    Tap(loom::SceneObject::Find("Reset"));
    Seconds(0.6);
    auto* popup = loom::SceneObject::FindComponent<ResetProgressPopupController>();
    ASSERT_NE(popup, nullptr);
    Seconds(1.0);  // the yes button opens
    Tap(&popup->_yesButton->Owner());
    ASSERT_TRUE(RunUntil([&] { return !startBefore && SceneShown("StartScene"); }, 20 * 30));

    // Fetched again, since the pointer from before the reset need not be the one now in use.
    sp = Sp();
    EXPECT_EQ(sp->AllCoins(), StatePersister::StartCoinsNumber());
    EXPECT_EQ(sp->CurrentLevel(), 1);
    EXPECT_FALSE(sp->TutorialFinished());
    EXPECT_FALSE(sp->MusicEnabled());
    EXPECT_FALSE(sp->SoundEnabled());
    EXPECT_FALSE(sp->NotificationsEnabledByUser());
    MissionsManager* missions = ScreensToolbox::Missions();
    ASSERT_NE(missions, nullptr);
    EXPECT_FALSE(missions->AllMissions().empty());
}

// A language whose crosswords are damaged: the game stays in English, says so, and loses nothing.
TEST_F(SettingsRun, DamagedLanguageKeepsThePreviousOne) {
    testsupport::ScopedAssetsFolder assets("settings-damaged");
    const std::filesystem::path shipped = std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets";
    // Mirrors the shipped assets as links, file by file, making the parent folders on the way, so
    // that one file can be replaced without copying the rest.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), shipped);
        std::filesystem::create_directories((assets.Path() / relative).parent_path());
        std::filesystem::create_symlink(entry.path(), assets.Path() / relative);
    }
    // The link goes first: writing through it would overwrite the shipped crosswords.
    assets.Remove("Levels/crosswords-ru.json");
    // Cut off inside an array and an object, so the file is found but cannot be parsed.
    assets.Write("Levels/crosswords-ru.json", "[[], [{\"words\": ");
    BootToStart();
    Sp()->SetAllCoins(555);
    loom::Handle<StartSceneButtonManager> startBefore(loom::SceneObject::FindComponent<StartSceneButtonManager>());

    SwitchTo(OpenSettingsFromTheMenu(), Languages::ru);
    LanguageSwitch* sw = Sp()->Owner().GetComponent<LanguageSwitch>();
    ASSERT_NE(sw, nullptr);
    // No new scene is expected, so the end of the attempt is read from the switch itself.
    ASSERT_TRUE(RunUntil([&] { return !sw->Running() && SceneShown("StartScene"); }, 20 * 30));
    EXPECT_EQ(sw->LastResult(), false);
    EXPECT_TRUE(startBefore);  // the scene was not made again
    EXPECT_EQ(languageEvents_, 0);
    EXPECT_EQ(Sp()->currentLanguage, Languages::en);
    EXPECT_EQ(loom::SecurePreferences::GetString("TvLanguage", ""), "en");
    EXPECT_EQ(Localization::CurrentLanguage(), Languages::en);
    Toolbox* toolbox = Toolbox::Instance();
    // Only the crosswords are damaged, yet the words must be English again too, or the two would
    // disagree.
    EXPECT_EQ(toolbox->wordsDBManager->HeldLanguage(), Languages::en);
    EXPECT_EQ(toolbox->crosswordsDbManager->HeldLanguage(), Languages::en);
    EXPECT_TRUE(AllLatin(toolbox->wordsDBManager->GetSortedLibrary().at("Words3").front()));
    EXPECT_EQ(Sp()->AllCoins(), 555);
    bool told = false;
    // The message is compared in the language now current, which is English again.
    for (auto* toast : loom::SceneObject::FindComponents<ShowMessagePopupController>(true))
        told = told || toast->Message() == Localization::GetTranslation(LanguageSwitch::kMessageTerm);
    EXPECT_TRUE(told);
}

}  // namespace
