/*
 * Pins down how level progress is kept in the secure preferences: which key each kind of save
 * uses, what text it holds and what a missing entry reads as. The tests mostly save through the
 * state object, look at the raw stored string, then load it back. Keys start with the language,
 * and the short overloads take language and level kind from the state object, so currentLanguage
 * and the session's daily flag steer where data lands. Removal, restart and the used-words history
 * are checked against the same storage.
 */
#include "tests/game/state/StateFixture.h"

#include "game/state/GameSession.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"

namespace {

using Languages = TvConstants::Languages;
using SecurePrefs = loom::SecurePreferences;
using Words = std::vector<std::string>;
using Ints = std::vector<int>;

using LevelSaves = StateFixture;

// The position is stored as one text, level then sublevel, so (37, 2) becomes "37 2". With no
// save, both the result and the sublevel out parameter come back as -1, which overwrites the 0 set
// here.
TEST_F(LevelSaves, CrosswordPositionRoundTripsWithoutMarkingDirty) {
    auto& sp = Sp();
    int sublevel = 0;
    EXPECT_EQ(sp.LoadLevelDataCrosswords(Languages::en, sublevel), -1);
    EXPECT_EQ(sublevel, -1);
    EXPECT_FALSE(sp.IfCrosswordLevelSaved(Languages::en));

    sp.SaveLevelDataCrosswords(37, 2, Languages::fr);
    EXPECT_FALSE(sp.IsDirty());
    EXPECT_EQ(SecurePrefs::GetString("frLVLCrosswordSublevel"), "37 2");
    EXPECT_TRUE(sp.IfCrosswordLevelSaved(Languages::fr));
    // The French save must not make English look saved, since each language has its own key.
    EXPECT_FALSE(sp.IfCrosswordLevelSaved(Languages::en));
    EXPECT_EQ(sp.LoadLevelDataCrosswords(Languages::fr, sublevel), 37);
    EXPECT_EQ(sublevel, 2);
}

// Words are joined with spaces, and letters are stored one by one with spaces between them. The
// Cyrillic letters take two bytes each in UTF-8 and the A takes one, so splitting by bytes instead
// of code points would break the round trip.
TEST_F(LevelSaves, DailyWordsAndLettersRoundTripInTheirStoredForms) {
    auto& sp = Sp();
    const Words words{"\u0414\u041E\u041C", "\u041C\u041E\u0414"};  // ДОМ, МОД
    const std::vector<char32_t> bones{U'\u0414', U'\u041E', U'\u041C', U'A'};
    sp.SaveDailyLevelData(words, bones, Languages::ru);
    EXPECT_TRUE(sp.IsDirty());
    EXPECT_TRUE(sp.IfDailyLevelSaved(Languages::ru));
    EXPECT_FALSE(sp.IfDailyLevelSaved(Languages::en));
    EXPECT_EQ(SecurePrefs::GetString("ruLVLWordsDAILY"), "\u0414\u041E\u041C \u041C\u041E\u0414");
    EXPECT_EQ(SecurePrefs::GetString("ruLVLBonesDAILY"), "\u0414 \u041E \u041C A");

    Words loadedWords;
    std::vector<char32_t> loadedBones;
    EXPECT_TRUE(sp.LoadDailyLevelData(Languages::ru, loadedWords, loadedBones));
    EXPECT_EQ(loadedWords, words);
    EXPECT_EQ(loadedBones, bones);
}

// The same calls reach different keys as the context changes: first English crossword, then
// English daily, then German. The overloads with explicit arguments read a given slot whatever the
// context is.
TEST_F(LevelSaves, SolvedAndExtraWordsFollowLanguageAndLevelKind) {
    auto& sp = Sp();
    EXPECT_TRUE(sp.LoadSolvedWords().empty());
    sp.SaveSolvedWords({"CAT", "ACT"});
    EXPECT_EQ(SecurePrefs::GetString("enLVLSolvedWords"), "CAT ACT");
    EXPECT_EQ(sp.LoadSolvedWords(), (Words{"CAT", "ACT"}));
    sp.SaveExtraWords({"TA"});
    EXPECT_EQ(SecurePrefs::GetString("enLVLExtraWords"), "TA");

    // From here the short overloads use the keys ending in DAILY, so the crossword words saved
    // above are no longer seen.
    sp.Session().playingDailyLevel = true;
    EXPECT_TRUE(sp.LoadSolvedWords().empty());
    sp.SaveSolvedWords({"DOG"});
    sp.SaveExtraWords({"GO", "DO"});
    EXPECT_EQ(SecurePrefs::GetString("enLVLSolvedWordsDAILY"), "DOG");
    EXPECT_EQ(sp.LoadExtraWords(), (Words{"GO", "DO"}));
    // The level number plays no part in the lookup: 99 still finds the "TA" saved without a
    // number.
    EXPECT_EQ(sp.LoadExtraWords(99, Languages::en, false), (Words{"TA"}));

    sp.currentLanguage = Languages::de;
    EXPECT_TRUE(sp.LoadSolvedWords().empty());
    EXPECT_EQ(sp.LoadSolvedWords(0, Languages::en, true), (Words{"DOG"}));

    sp.SaveSolvedWords({});  // an empty list reads back as empty
    EXPECT_TRUE(sp.LoadSolvedWords().empty());
}

// A hint list that was never saved reads as nullopt, which callers can tell apart from a list with
// entries. Saving 17, 3 and 17 again keeps "17 3": the repeat neither moves nor doubles the first
// entry, yet still marks the state dirty.
TEST_F(LevelSaves, HintListsKeepOrderWithoutRepeatsAndMarkDirtyEitherWay) {
    auto& sp = Sp();
    EXPECT_EQ(sp.RestoreHintsCrossword(), std::nullopt);
    sp.SaveHintCrossword(17);
    sp.SaveHintCrossword(3);
    EXPECT_EQ(SecurePrefs::GetString("enHints"), "17 3");
    // Saved in between so that the dirty check below concerns the repeated hint alone.
    sp.SaveData();
    sp.SaveHintCrossword(17);
    EXPECT_EQ(SecurePrefs::GetString("enHints"), "17 3");
    EXPECT_TRUE(sp.IsDirty());
    EXPECT_EQ(sp.RestoreHintsCrossword(), (Ints{17, 3}));

    sp.SaveHintsDailyLevel(4, 1);
    sp.SaveBonusCoinsDailyLevel(4, 2);
    // Daily hints and bonus coins are kept per word, with the word index at the end of the key, so
    // word 4 has an entry while word 5 reads as nullopt.
    EXPECT_EQ(SecurePrefs::GetString("enHints__4"), "1");
    EXPECT_EQ(SecurePrefs::GetString("enBonusCoins__4"), "2");
    EXPECT_EQ(sp.RestoreHintsDailyLevel(4), (Ints{1}));
    EXPECT_EQ(sp.RestoreHintsDailyLevel(5), std::nullopt);
}

// With the flag true, positions already given as hints are left out: coins at 0, 2 and 4 with a
// hint at 2 give 0 and 4. The filter applies to the result only, as the later call with false
// still returns all three.
TEST_F(LevelSaves, BonusCoinsSkipHintedLettersOnRequest) {
    auto& sp = Sp();
    for (int i : {0, 2, 4}) sp.SaveBonusCoinsDailyLevel(1, i);
    sp.SaveHintsDailyLevel(1, 2);
    EXPECT_EQ(sp.RestoreBonusCoinsDailyLevel(1, true), (Ints{0, 4}));
    EXPECT_EQ(sp.RestoreBonusCoinsDailyLevel(1, false), (Ints{0, 2, 4}));
    EXPECT_EQ(sp.RestoreBonusCoinsDailyLevel(2, true), std::nullopt);
}

// RemoveLevelData works on the current language and clears the crossword save together with the
// daily words and letters. The daily solved and extra words stay, and so does the German position.
TEST_F(LevelSaves, RemovingACrosswordSaveKeepsTheDailySolvedWords) {
    auto& sp = Sp();
    sp.SaveLevelDataCrosswords(5, 1, Languages::en);
    sp.SaveSolvedWords({"CAT"}, Languages::en, false);
    sp.SaveExtraWords(0, {"TA"}, Languages::en, false);
    sp.SaveHintCrossword(8);
    sp.SaveDailyLevelData({"DOG"}, {U'D', U'O', U'G'}, Languages::en);
    sp.SaveSolvedWords({"DOG"}, Languages::en, true);
    sp.SaveExtraWords(0, {"GO"}, Languages::en, true);
    // Written straight to the preferences, so the test can check that removal clears this key too.
    SecurePrefs::SetString("enBonusCoinsCrossword_", "1");
    sp.SaveLevelDataCrosswords(9, 0, Languages::de);

    sp.RemoveLevelData();
    EXPECT_FALSE(sp.IfCrosswordLevelSaved(Languages::en));
    EXPECT_TRUE(sp.LoadSolvedWords(0, Languages::en, false).empty());
    EXPECT_TRUE(sp.LoadExtraWords(0, Languages::en, false).empty());
    EXPECT_EQ(sp.RestoreHintsCrossword(), std::nullopt);
    EXPECT_FALSE(sp.IfDailyLevelSaved(Languages::en));
    EXPECT_FALSE(SecurePrefs::HasKey("enLVLBonesDAILY"));
    EXPECT_FALSE(SecurePrefs::HasKey("enBonusCoinsCrossword_"));
    EXPECT_EQ(sp.LoadSolvedWords(0, Languages::en, true), (Words{"DOG"}));
    EXPECT_EQ(sp.LoadExtraWords(0, Languages::en, true), (Words{"GO"}));
    EXPECT_TRUE(sp.IfCrosswordLevelSaved(Languages::de));
}

// The counterpart of the test above: the daily removal takes the daily solved words and the
// per-word entries with it, but leaves the crossword position and its hints.
TEST_F(LevelSaves, RemovingADailySaveKeepsTheCrosswordPosition) {
    auto& sp = Sp();
    sp.SaveLevelDataCrosswords(5, 1, Languages::en);
    sp.SaveHintCrossword(8);
    sp.SaveDailyLevelData({"DOG"}, {U'D', U'O', U'G'}, Languages::en);
    sp.SaveSolvedWords({"DOG"}, Languages::en, true);
    // Two separate word indexes, so removal has to reach at least index 9 and not just the first
    // word.
    for (int word : {0, 9}) {
        sp.SaveHintsDailyLevel(word, 1);
        sp.SaveBonusCoinsDailyLevel(word, 2);
    }

    sp.RemoveDailyPuzzleLevelData();
    EXPECT_FALSE(sp.IfDailyLevelSaved(Languages::en));
    EXPECT_TRUE(sp.LoadSolvedWords(0, Languages::en, true).empty());
    for (int word : {0, 9}) {
        EXPECT_EQ(sp.RestoreHintsDailyLevel(word), std::nullopt) << word;
        EXPECT_EQ(sp.RestoreBonusCoinsDailyLevel(word, false), std::nullopt) << word;
    }
    EXPECT_TRUE(sp.IfCrosswordLevelSaved(Languages::en));
    EXPECT_EQ(sp.RestoreHintsCrossword(), (Ints{8}));
}

TEST_F(LevelSaves, SavesSurviveARestartOnceFlushed) {
    auto& sp = Sp();
    sp.SaveLevelDataCrosswords(5, 1, Languages::en);
    sp.SaveSolvedWords({"CAT", "ACT"});
    sp.SetCurrentLevel(3);
    // The sp reference is used again after this call, so the test relies on Restart keeping the
    // same state object in place.
    Restart();
    int sublevel = 0;
    EXPECT_EQ(sp.LoadLevelDataCrosswords(Languages::en, sublevel), 5);
    EXPECT_EQ(sublevel, 1);
    EXPECT_EQ(sp.LoadSolvedWords(), (Words{"CAT", "ACT"}));
}

TEST_F(LevelSaves, IntListTexts) {
    EXPECT_EQ(StatePersister::IntListToString({}), "");
    EXPECT_EQ(StatePersister::IntListToString({3, -1, 42}), "3 -1 42");
    EXPECT_EQ(StatePersister::stringToIntList("3 -1 42"), (Ints{3, -1, 42}));
    EXPECT_TRUE(StatePersister::stringToIntList("").empty());
    // Captured only from here on, so the count below belongs to the one bad piece, "x".
    loom::LogCapture log;
    EXPECT_EQ(StatePersister::stringToIntList("1 x 2"), (Ints{1, 2}));  // unreadable pieces are skipped
    EXPECT_EQ(log.Count(loom::LogLevel::Warning), 1u);
}

// ---- Used-words history ------------------------------------------------------------------------

TEST_F(LevelSaves, HistoryKeepsTheTenMostRecentLevels) {
    auto& sp = Sp();
    EXPECT_TRUE(sp.GetUsedWords().empty());
    EXPECT_TRUE(sp.GetUsedChars().empty());
    // Eleven levels go into a history of ten, so level 1 drops out. Each level adds two words and
    // one letter, which makes 20 words but 10 letters in the flat lists.
    for (int level = 1; level <= 11; ++level) {
        const std::string n = std::to_string(level);
        sp.AddUsedWordsAndCharsForLevel({"A" + n, "B" + n}, {static_cast<char32_t>(U'a' + level)});
    }
    EXPECT_TRUE(sp.IsDirty());
    const auto words = sp.GetUsedWords();
    ASSERT_EQ(words.size(), 20u);
    EXPECT_EQ(words.front(), "A2");
    EXPECT_EQ(words.back(), "B11");
    // Adding a level also refreshes the public caches; no separate update call is needed for the
    // same language.
    EXPECT_EQ(sp.UsedWordsCache, words);
    EXPECT_EQ(std::count(sp.UsedWordsCache.begin(), sp.UsedWordsCache.end(), "A1"), 0);

    const auto byLevel = sp.GetUsedCharsByLevel();
    ASSERT_EQ(byLevel.size(), 10u);
    // Level n stores the letter n places after 'a', so the oldest kept level, 2, gives 'c' and
    // level 11 gives 'l'.
    EXPECT_EQ(byLevel.front(), (std::vector<char32_t>{U'c'}));
    EXPECT_EQ(sp.UsedCharsCache.size(), 10u);
    EXPECT_EQ(sp.UsedCharsCache.back(), U'l');
}

// The history is an array of levels, each an array of strings, with letters kept as one-letter
// strings. Both sides are parsed before comparing, so escapes and spacing in the stored text don't
// matter.
TEST_F(LevelSaves, HistoryIsStoredAsJsonPerLanguage) {
    auto& sp = Sp();
    sp.currentLanguage = Languages::ru;
    sp.AddUsedWordsAndCharsForLevel({"\u0414\u041E\u041C"}, {U'\u0414', U'\u041E'});
    const auto words = nlohmann::json::parse(SecurePrefs::GetString("ruTvUsedWords"));
    EXPECT_EQ(words, nlohmann::json::parse(R"([["\u0414\u041E\u041C"]])"));
    const auto chars = nlohmann::json::parse(SecurePrefs::GetString("ruTvUsedChars"));
    EXPECT_EQ(chars, nlohmann::json::parse(R"([["\u0414","\u041E"]])"));
    EXPECT_EQ(sp.UsedCharsCache, (std::vector<char32_t>{U'\u0414', U'\u041E'}));

    sp.currentLanguage = Languages::en;
    EXPECT_TRUE(sp.GetUsedWords().empty());
    // The cache holds one language at a time, so it is rebuilt after the switch; English has no
    // history and leaves it empty.
    sp.UpdateUsedWordsAndCharsCache();
    EXPECT_TRUE(sp.UsedWordsCache.empty());
}

TEST_F(LevelSaves, UnreadableHistoryReadsAsEmptyAndIsReplaced) {
    auto& sp = Sp();
    loom::LogCapture log;
    // The closing brackets are missing, so parsing fails. The read must answer with an empty list
    // and log the key, and the next added level starts a new history instead of failing on the old
    // text.
    SecurePrefs::SetString("enTvUsedWords", "[[\"CAT\"");
    EXPECT_TRUE(sp.GetUsedWords().empty());
    EXPECT_TRUE(log.Contains("enTvUsedWords"));
    sp.AddUsedWordsAndCharsForLevel({"DOG"}, {U'D'});
    EXPECT_EQ(sp.GetUsedWords(), (Words{"DOG"}));
}

}  // namespace
