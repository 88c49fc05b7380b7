/*
 * Takes the word database through its frame-by-frame load and checks what it answers before,
 * during and after it. A test writes word, quote, bonus and index assets, creates the manager on a
 * scene object and runs frames until the load ends. The outcome is read from the manager's lists,
 * the session's load flag and progress, and the captured log. Partner lookups give numbers that
 * count entries of the unsorted word list, so the word file and the index must agree entry for
 * entry. The session outlives a manager, so tests that create several in turn lower the flag and
 * destroy the old manager between them.
 */
#include "game/content/WordsDBManager.h"

#include <gmock/gmock.h>

#include "ContentFixture.h"
#include "engine/os/Crypto.h"
#include "engine/scene/Scene.h"
#include "game/state/GameSession.h"

namespace {

using Languages = TvConstants::Languages;
using ::testing::ElementsAre;

// Saved with CR LF: entries 0 CAT, 1 "", 2 DOG, 3 "", 4 A, 5 "", 6 TAC, 7 "", 8 Act, 9 "", 10 CATS.
constexpr std::string_view kEnWords = "CAT\r\nDOG\r\nA\r\nTAC\r\nAct\r\nCATS";
// The outer position is the length of the word looked up and the position inside "sw" is the
// length of its partners. CAT stands at 3 and its partners of length 3 are entries 0 and 6. CATS
// stands at 4; its last slot mixes the good number 10 with 99 and -1, which lie outside the eleven
// entries, and a string, to show that such values are dropped.
constexpr std::string_view kEnIndex = R"([[],[],[],
    [{"word":"CAT","sw":[[],[],[],[0,6]]}],
    [{"word":"CATS","sw":[[],[],[],[0,6],[10,99,-1,"x"]]}]])";

class WordsDB : public ContentFixture {
protected:
    // The quote file uses the same CR LF line ends as the words, so both split into eleven entries
    // and stay matched by position: entry 6 is TAC with quote 8.
    void WriteEnglish() {
        WriteAsset("WordsDB/AllInOne/enWords.txt", kEnWords);
        WriteAsset("WordsDB/AllInOne/enQuote.txt", "5\r\n6\r\n7\r\n8\r\n9\r\n10");
        WriteAsset("WordsDB/AllInOneSortedWords/enSTRSuitableWordsCache.json", kEnIndex);
    }
    // Uses plain LF, so no empty entries arise and the index numbers are simply 0 to 2. The words
    // hold both İ and I, which tells Turkish upper-casing apart from the English one.
    void WriteTurkish() {
        WriteAsset("WordsDB/AllInOne/trWords.txt", "İKİ\nKIŞ\nIŞIK");
        WriteAsset("WordsDB/AllInOne/trQuote.txt", "1\n2\n3");
        WriteAsset("WordsDB/AllInOne/trBonus.txt", "KİŞİ\nAKŞAM\nKIŞIN");  // not in byte order
        WriteAsset("WordsDB/AllInOneSortedWords/trSTRSuitableWordsCache.json",
                   R"([[],[],[],[{"word":"KIŞ","sw":[[],[],[],[1]]}],[{"word":"IŞIK","sw":[[],[],[],[],[2]]}]])");
    }
    // Adds the component without running a frame, so a test can still look at the manager before
    // its load starts. A second call points db_ at the new manager; the caller destroys the old
    // one first.
    WordsDBManager* Create() {
        db_ = loom::SceneObject::Create("WordsDB")->AddComponent<WordsDBManager>();
        return db_;
    }
    // Runs the frame that starts a pending load, then frames until no load runs.
    bool LoadAll() {
        engine_.RunFrame();
        return RunUntil([this] { return !db_->IsLoading(); }, 100);
    }
    // Turns partner numbers back into words. The checked at() makes a number past the list throw,
    // and a negative one becomes a huge index and throws too, so a bad number fails the test
    // instead of reading foreign memory.
    std::vector<std::string> Resolve(const std::vector<int>& numbers) const {
        std::vector<std::string> words;
        for (int n : numbers) words.push_back(db_->GetUnsortedLibrary().at(static_cast<std::size_t>(n)));
        return words;
    }

    WordsDBManager* db_ = nullptr;
};

TEST_F(WordsDB, LoadsOneAssetPerFrameAndReportsProgress) {
    WriteEnglish();
    Create();
    EXPECT_EQ(Toolbox::Instance()->wordsDBManager.Get(), db_);
    EXPECT_TRUE(db_->Owner().GetScene()->IsPersistent());

    // A value is recorded when it differs from the last one, so the list shows the steps and not
    // how many frames each lasts. The flag is down in frames 0 to 4 and up from frame 5, while
    // progress stops at 0.9: a finished load is told by the flag, not by progress reaching 1.
    std::vector<float> progress;
    for (int frame = 0; frame < 8; ++frame) {
        engine_.RunFrame();
        const float now = Sp().Session().startWordsLoadProgress;
        if (progress.empty() || progress.back() != now) progress.push_back(now);
        EXPECT_EQ(Sp().Session().startWordsLoaded, frame >= 5) << frame;
    }
    EXPECT_THAT(progress, ElementsAre(0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f));
    EXPECT_FALSE(db_->IsLoading());
}

TEST_F(WordsDB, CrLfEntriesStayInTheListAndInTheNumbering) {
    WriteEnglish();
    Create();
    ASSERT_TRUE(LoadAll());

    const auto& all = db_->GetUnsortedLibrary();
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[1], "");
    EXPECT_EQ(all[6], "TAC");
    EXPECT_EQ(all[10], "CATS");
    const auto& sorted = db_->GetSortedLibrary();
    // Entries 1, 3, 5, 7 and 9 are empty and entry 4 is "A", so the "" group holds six items with
    // "A" in third place, in file order.
    EXPECT_THAT(sorted.at(""), ElementsAre("", "", "A", "", "", ""));  // one-letter entry with the empty ones
    EXPECT_THAT(sorted.at("Words3"), ElementsAre("CAT", "DOG", "TAC", "Act"));
    EXPECT_THAT(sorted.at("Words4"), ElementsAre("CATS"));
    // An empty quote line reads as 0 rather than being skipped. Without these zeros the quotes
    // would slide against the words: TAC at entry 6 would get 10 in place of 8.
    EXPECT_THAT(db_->GetUnsortedQuotes(), ElementsAre(5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10));

    // The index numbers count the empty entries: 6 is TAC, not some later word.
    auto partners = db_->GetSuitableWords("CAT", 3);
    ASSERT_TRUE(partners);
    EXPECT_THAT(Resolve(*partners), ElementsAre("CAT", "TAC"));
}

TEST_F(WordsDB, RepeatedWordsEnterTheirLengthListOnceAndKeepTheirNumbers) {
    WriteEnglish();
    // Replaces the list just written. Entries 2, 4 and 5 repeat earlier words, which gives the 3
    // in the warning; the unsorted list still has six entries, because dropping one would shift
    // the numbers after it.
    WriteAsset("WordsDB/AllInOne/enWords.txt", "CAT\nDOG\nCAT\nCATS\nCAT\nDOG");
    Create();
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(db_->GetUnsortedLibrary().size(), 6u);
    EXPECT_THAT(db_->GetSortedLibrary().at("Words3"), ElementsAre("CAT", "DOG"));
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "3 entries of WordsDB/AllInOne/enWords repeat"), 1u);
    EXPECT_TRUE(db_->IsWordInMainDB("cat"));
    EXPECT_TRUE(db_->IsWordInMainDB("dog"));
}

TEST_F(WordsDB, AListWithoutAPlayableWordIsNotLoaded) {
    // The first text splits into a single empty entry. The second gives two empty entries, one
    // word of one letter and one of ten, so each entry lies outside the range of 2 to 7 letters.
    for (std::string_view words : {std::string_view(""), std::string_view("\n\nA\nABCDEFGHIJ")}) {
        SCOPED_TRACE(std::string(words));
        WriteEnglish();
        WriteAsset("WordsDB/AllInOne/enWords.txt", words);
        log_.Clear();
        // Lowered by hand so that the check below sees what this load did and not a flag left up
        // earlier.
        Sp().Session().startWordsLoaded = false;
        Create();
        ASSERT_TRUE(LoadAll());
        EXPECT_FALSE(Sp().Session().startWordsLoaded);
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, "holds no word of 2 to 7 letters"), 1u);
        // The frame after Destroy lets the old manager go before the next round creates another.
        loom::Destroy(&db_->Owner());
        engine_.RunFrame();
    }
}

TEST_F(WordsDB, AnIndexMadeForAnotherWordListIsNotUsed) {
    // The checksum covers the raw bytes of the word file, line ends included. A list with the same
    // words but other line ends would number its entries differently, so it has to count as
    // another list.
    const std::string digest = loom::Crypto::Hex(loom::Crypto::Sha256(kEnWords));
    struct Case {
        const char* name;
        std::string checksum;  // empty: none shipped
        bool used;
    };
    const Case cases[] = {
        {"matching", digest + "\n", true},
        {"none shipped", "", true},
        {"shifted list", loom::Crypto::Hex(loom::Crypto::Sha256("DOG\r\nCAT\r\nA")) + "\n", false},
        {"garbage", "not a checksum", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEnglish();
        // An earlier case has already written a checksum file, so "none shipped" must delete it;
        // writing an empty file would be a different case.
        if (c.checksum.empty()) {
            RemoveAsset("WordsDB/AllInOneSortedWords/enSTRSuitableWordsCacheWords.txt");
        } else {
            WriteAsset("WordsDB/AllInOneSortedWords/enSTRSuitableWordsCacheWords.txt", c.checksum);
        }
        log_.Clear();
        Sp().Session().startWordsLoaded = false;
        Create();
        ASSERT_TRUE(LoadAll());
        EXPECT_TRUE(Sp().Session().startWordsLoaded);  // the lists themselves are good
        // A refused index gives no value at all, which callers can tell from an empty partner
        // list. The word lists stay usable, since the mismatch concerns the partner numbers alone.
        EXPECT_EQ(db_->GetSuitableWords("CAT", 3).has_value(), c.used);
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, "checksum mismatch"), c.used ? 0u : 1u);
        loom::Destroy(&db_->Owner());
        engine_.RunFrame();
    }
}

TEST_F(WordsDB, LookupsUpperCaseInTheContentLanguage) {
    WriteEnglish();
    WriteTurkish();
    Create();
    ASSERT_TRUE(LoadAll());

    EXPECT_TRUE(db_->IsWordInMainDB("cat"));
    EXPECT_TRUE(db_->IsWordInMainDB("Cats"));
    EXPECT_FALSE(db_->IsWordInMainDB("act"));  // the entry "Act" is stored in mixed case
    EXPECT_FALSE(db_->IsWordInMainDB("Act"));
    // "A" and the empty entry do stand in the loaded list, yet neither is accepted: a word must
    // have 2 to 7 letters to count. "catsdogs" goes past the upper end with eight.
    EXPECT_FALSE(db_->IsWordInMainDB("a"));
    EXPECT_FALSE(db_->IsWordInMainDB(""));
    EXPECT_FALSE(db_->IsWordInMainDB("catsdogs"));
    EXPECT_FALSE(db_->HasBonusList());
    EXPECT_FALSE(db_->IsWordInBonusDB("cat"));  // no bonus asset was ever read

    // The state object switches to Turkish: its language event starts the reload.
    Sp().ChangeLanguageTo(Languages::tr);
    // The language has changed already, but "cat" holds no i and becomes CAT under either
    // language, so this line tests which lists are held and not the casing.
    EXPECT_TRUE(db_->IsWordInMainDB("cat"));  // answered from the lists still held
    EXPECT_TRUE(db_->IsLoading());
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(db_->CurrentLanguage(), Languages::tr);
    EXPECT_TRUE(db_->IsWordInMainDB("iki"));   // i -> İ
    EXPECT_TRUE(db_->IsWordInMainDB("kış"));   // ı -> I
    EXPECT_TRUE(db_->IsWordInMainDB("ışık"));
    EXPECT_FALSE(db_->IsWordInMainDB("kis"));  // i is not ı
    EXPECT_FALSE(db_->IsWordInMainDB("cat"));
    EXPECT_TRUE(db_->IsWordInBonusDB("kişi"));
    EXPECT_FALSE(db_->IsWordInBonusDB("kisi"));
}

TEST_F(WordsDB, BonusListsAnswerInOrAfterByteOrder) {
    WriteEnglish();
    WriteAsset("WordsDB/AllInOne/enBonus.txt", "ACTS\nBAT\nTABS\n");  // in byte order, final line end
    WriteTurkish();
    Create();
    ASSERT_TRUE(LoadAll());
    for (const char* word : {"acts", "BAT", "tabs"}) EXPECT_TRUE(db_->IsWordInBonusDB(word)) << word;
    // The probes fall around the entries ACTS, BAT, TABS: AB sorts before the first, TAB is a
    // prefix of the last, ZZZ sorts after it, and CAT is in the main list but not in this one.
    for (const char* word : {"ab", "tab", "zzz", "cat"}) EXPECT_FALSE(db_->IsWordInBonusDB(word)) << word;

    db_->ChangeLanguage(Languages::tr);
    ASSERT_TRUE(LoadAll());
    // In bytes, I (0x49) sorts before the two-byte İ (0xC4 0xB0), so the ordered list would be
    // AKŞAM, KIŞIN, KİŞİ, while the file starts with KİŞİ. A binary search trusting the file's
    // order could miss these words.
    for (const char* word : {"kişi", "akşam", "kışın"}) EXPECT_TRUE(db_->IsWordInBonusDB(word)) << word;
    for (const char* word : {"acts", "kisi", "kışı"}) EXPECT_FALSE(db_->IsWordInBonusDB(word)) << word;

    // A language without a bonus asset keeps the list read last.
    RemoveAsset("WordsDB/AllInOne/enBonus.txt");
    db_->ChangeLanguage(Languages::en);
    ASSERT_TRUE(LoadAll());
    // The word is given in upper case already, so English casing leaves its İ alone and the answer
    // depends on the list being kept.
    EXPECT_TRUE(db_->IsWordInBonusDB("KİŞİ"));
}

TEST_F(WordsDB, ABonusCheckRightAfterAMainCheckAnswersForItsOwnWordAndLists) {
    WriteEnglish();
    WriteAsset("WordsDB/AllInOne/enBonus.txt", "ACTS\nBAT\nCAT");
    WriteTurkish();
    Create();
    ASSERT_TRUE(LoadAll());
    // The play screen's order: main list, then bonus list, word after word.
    const struct {
        std::string_view word;
        bool main;
        bool bonus;
    } english[] = {{"acts", false, true}, {"cat", true, true}, {"dog", true, false}, {"bat", false, true},
                   {"tabs", false, false}, {"a", false, false}};
    for (const auto& c : english) {
        EXPECT_EQ(db_->IsWordInMainDB(c.word), c.main) << c.word;
        EXPECT_EQ(db_->IsWordInBonusDB(c.word), c.bonus) << c.word;
        // Asking for "bat" and then for the first word again would expose an upper-cased word or
        // an answer carried over from the previous call.
        EXPECT_EQ(db_->IsWordInBonusDB("bat"), true);  // another word in between
        EXPECT_EQ(db_->IsWordInBonusDB(c.word), c.bonus) << c.word;
    }
    // A word checked before a switch to Turkish is upper-cased again in Turkish after it.
    EXPECT_FALSE(db_->IsWordInMainDB("kişi"));
    // Setting the language directly raises no event, so the reload has to be asked for by the next
    // line. Between the two, casing follows the new language and the lists the old one.
    Sp().currentLanguage = Languages::tr;
    db_->ChangeLanguage(Languages::tr);
    EXPECT_FALSE(db_->IsWordInBonusDB("kişi"));  // Turkish upper case, English lists still held
    ASSERT_TRUE(LoadAll());
    // In Turkish the word becomes KİŞİ, which the bonus list holds and the main list does not; in
    // English it became KIŞI, found in neither.
    EXPECT_FALSE(db_->IsWordInMainDB("kişi"));
    EXPECT_TRUE(db_->IsWordInBonusDB("kişi"));
    EXPECT_FALSE(db_->IsWordInBonusDB("acts"));
}

TEST_F(WordsDB, SuitableWordsAreCopiesTheCallerMayConsume) {
    WriteEnglish();
    Create();
    ASSERT_TRUE(LoadAll());

    auto first = db_->GetSuitableWords("CAT", 3);
    ASSERT_TRUE(first);
    first->erase(first->begin());  // the daily generator removes every partner it draws
    EXPECT_THAT(*db_->GetSuitableWords("CAT", 3), ElementsAre(0, 6));

    EXPECT_THAT(*db_->GetSuitableWords("CATS", 4), ElementsAre(10));  // numbers outside the list left out
    // CAT has an index entry, so these calls give an empty list and not "no value": slot 2 is
    // empty, 9 lies past the end of "sw" and -1 before its start.
    EXPECT_TRUE(db_->GetSuitableWords("CAT", 2)->empty());
    EXPECT_TRUE(db_->GetSuitableWords("CAT", 9)->empty());
    EXPECT_TRUE(db_->GetSuitableWords("CAT", -1)->empty());
    EXPECT_FALSE(db_->GetSuitableWords("cat", 3));  // exact match only
    // DOG is in the word list but has no index entry, and LONGERWORD is longer than the index has
    // positions for. Both give no value, the sign of an unknown word.
    EXPECT_FALSE(db_->GetSuitableWords("DOG", 3));
    EXPECT_FALSE(db_->GetSuitableWords("LONGERWORD", 3));
}

TEST_F(WordsDB, MissingOrMalformedAssetsLeaveTheFlagDown) {
    struct Case {
        const char* name;
        const char* remove;
        std::string_view index;
        float progress;
        std::size_t entries;  // entries held afterwards
        const char* logged;
    };
    // Words and quotes are taken over together: if either is missing, progress stops at 0.6 and no
    // entries are held, even when the words could be read. An index failure comes later, at 0.8,
    // when the eleven entries are already in place.
    const Case cases[] = {
        {"words", "WordsDB/AllInOne/enWords.txt", kEnIndex, 0.6f, 0, "WordsDB/AllInOne/enWords"},
        {"quotes", "WordsDB/AllInOne/enQuote.txt", kEnIndex, 0.6f, 0, "WordsDB/AllInOne/enQuote"},
        {"index", "WordsDB/AllInOneSortedWords/enSTRSuitableWordsCache.json", kEnIndex, 0.8f, 11,
         "WordsDB/AllInOneSortedWords/enSTRSuitableWordsCache"},
        {"bad index", nullptr, "[[],{", 0.8f, 11, "enSTRSuitableWordsCache is not a JSON array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sp().Session().startWordsLoaded = false;
        Sp().Session().startWordsLoadProgress = 0;
        // The order matters: the full set goes back first to restore what the previous case
        // removed, then the index is replaced, then one file is deleted.
        WriteEnglish();
        WriteAsset("WordsDB/AllInOneSortedWords/enSTRSuitableWordsCache.json", c.index);
        if (c.remove) RemoveAsset(c.remove);
        log_.Clear();
        Create();
        ASSERT_TRUE(LoadAll());
        EXPECT_FALSE(Sp().Session().startWordsLoaded);
        EXPECT_FLOAT_EQ(Sp().Session().startWordsLoadProgress, c.progress);
        EXPECT_EQ(db_->GetUnsortedLibrary().size(), c.entries);
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, c.logged), 1u);
        EXPECT_FALSE(db_->GetSuitableWords("CAT", 3));  // no index, never a stale one
        loom::Destroy(&db_->Owner());
        engine_.RunFrame();
    }
}

TEST_F(WordsDB, LanguageChangesReloadOnlyWhenNeededAndNeverMixLanguages) {
    WriteEnglish();
    WriteTurkish();
    Create();
    ASSERT_TRUE(LoadAll());
    ASSERT_TRUE(Sp().Session().startWordsLoaded);

    db_->ChangeLanguage(Languages::en);  // held, with lists: nothing to do
    EXPECT_FALSE(db_->IsLoading());

    // A change in the middle of a run restarts it for the new language.
    db_->ChangeLanguage(Languages::tr);
    // Two frames are enough to have part of the Turkish assets read when the switch comes. What
    // was read so far must not end up beside the English data, and likewise on the way back to
    // Turkish.
    RunFrames(2);
    db_->ChangeLanguage(Languages::en);
    db_->ChangeLanguage(Languages::en);  // the run for it is already going
    RunFrames(2);
    db_->ChangeLanguage(Languages::tr);
    ASSERT_TRUE(LoadAll());
    // Words, quotes and index are checked separately, because a mix of languages could show in one
    // of them alone.
    EXPECT_THAT(db_->GetUnsortedLibrary(), ElementsAre("İKİ", "KIŞ", "IŞIK"));
    EXPECT_THAT(db_->GetUnsortedQuotes(), ElementsAre(1, 2, 3));
    EXPECT_THAT(*db_->GetSuitableWords("KIŞ", 3), ElementsAre(1));
    EXPECT_FALSE(db_->GetSuitableWords("CAT", 3));

    // A failed load for a language leaves the lists of the one before, and a later change retries.
    RemoveAsset("WordsDB/AllInOne/enWords.txt");
    db_->ChangeLanguage(Languages::en);
    ASSERT_TRUE(LoadAll());
    EXPECT_THAT(db_->GetUnsortedLibrary(), ElementsAre("İKİ", "KIŞ", "IŞIK"));
    WriteEnglish();
    RemoveAsset("WordsDB/AllInOneSortedWords/enSTRSuitableWordsCache.json");
    // English was asked for before and failed, so it does not count as held and the same request
    // starts a new load. Had the failed try been remembered as the current language, this call
    // would do nothing, as the repeated English request at the start does.
    db_->ChangeLanguage(Languages::en);
    EXPECT_TRUE(db_->IsLoading());
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(db_->GetUnsortedLibrary().size(), 11u);
    // The Turkish index does not answer for the English lists.
    EXPECT_FALSE(db_->GetSuitableWords("KIŞ", 3));
    EXPECT_FALSE(db_->GetSuitableWords("CAT", 3));
}

}  // namespace
