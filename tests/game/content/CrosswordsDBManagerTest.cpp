/*
 * Drives the crossword database component through engine frames and checks what it loads, repairs,
 * rejects and hands out. A test writes JSON assets, creates the component, runs frames until the
 * load ends, then reads levels back from it. The session of the state object is shared with the
 * component: its level count stands at 1000 while a load is pending, becomes the real count
 * afterwards, and is 0 when a load fails with nothing held before. Assets must be written before
 * the frame that reads them, and a load must have ended before its levels are asked for.
 */
#include "game/content/CrosswordsDBManager.h"

#include <gmock/gmock.h>

#include <set>

#include <fmt/format.h>

#include "ContentFixture.h"
#include "engine/scene/Scene.h"
#include "engine/os/Random.h"
#include "engine/prefs/SecurePreferences.h"
#include "game/state/GameSession.h"

namespace {

using Languages = TvConstants::Languages;
using ::testing::ElementsAre;

// Two levels: level 1 with two sublevels (the second with coins and a keyword), level 2 with one.
constexpr std::string_view kEnCrosswords = R"([[],
  [{}, {"words":["THE","HE"],"positions":[[35,45,55],[54,55]]},
       {"words":["HEN","THEN"],"positions":[[1,2,3],[0,1,2,3]],"coins":[7,"x",100,8],"keyword":"hen"}],
  [{}, {"words":["FOR","OF"],"positions":[[53,54,55],[43,53]]}]])";

class CrosswordsDB : public ContentFixture {
protected:
    // Adds the component without running a frame, so a test can still look at it before its load
    // starts. A second call replaces db_, and Load then waits for the newer component.
    CrosswordsDBManager* Create() {
        db_ = loom::SceneObject::Create("CrosswordsDB")->AddComponent<CrosswordsDBManager>();
        return db_;
    }
    // Runs the frame that starts a pending load, then frames until no load runs.
    bool Load() {
        // A fresh component starts its load in this frame. Without it the wait below could find no
        // load running and end at once, before anything was read.
        engine_.RunFrame();
        return RunUntil([this] { return !db_->IsLoading(); });
    }

    // Null until Create has run, and Load dereferences it, so Create comes first in a test.
    CrosswordsDBManager* db_ = nullptr;
};

TEST_F(CrosswordsDB, LoadsTheLanguageOfTheStateObjectAndCountsLevels) {
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    Create();
    // The registration is checked before any frame has run: this database registers on creation,
    // while the levels database does so on its first frame.
    EXPECT_EQ(Toolbox::Instance()->crosswordsDbManager.Get(), db_);
    EXPECT_TRUE(db_->Owner().GetScene()->IsPersistent());

    engine_.RunFrame();  // starts the asynchronous load
    EXPECT_TRUE(db_->IsLoading());
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 1000);
    EXPECT_FALSE(Sp().Session().startCrosswordsLoaded);

    ASSERT_TRUE(Load());
    // The JSON array has three elements, but element 0 is an empty filler so that levels count
    // from 1: 3 - 1 = 2. Sublevels work the same way, with {} as their element 0.
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 2);
    EXPECT_TRUE(Sp().Session().startCrosswordsLoaded);
    EXPECT_EQ(db_->GetCrosswordsQuantity(), 2);
    EXPECT_EQ(db_->GetSublevelsQuantity(1), 2);
    EXPECT_EQ(db_->GetSublevelsQuantity(2), 1);
    EXPECT_EQ(db_->GetSublevelsQuantity(3), 0);  // the crossword count plus 1
    EXPECT_EQ(db_->GetSublevelsQuantity(-1), 0);
}

TEST_F(CrosswordsDB, GetCrosswordReadsWordsCellsCoinsAndKeyword) {
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    Create();
    ASSERT_TRUE(Load());

    // The three outputs start with leftover values, so a lookup that appended to them or left them
    // alone would fail the checks below.
    std::vector<std::vector<int>> positions{{99}};
    std::vector<int> coins{99};
    std::optional<std::string> keyword = "stale";
    EXPECT_THAT(db_->GetCrossword(1, 2, positions, coins, keyword), ElementsAre("HEN", "THEN"));
    EXPECT_THAT(positions, ElementsAre(ElementsAre(1, 2, 3), ElementsAre(0, 1, 2, 3)));
    // The asset lists 7, "x", 100 and 8. The text is no number and 100 lies past the last cell, so
    // both are left out while the rest of the list is kept.
    EXPECT_THAT(coins, ElementsAre(7, 8));  // cells only
    EXPECT_EQ(keyword, "hen");

    EXPECT_THAT(db_->GetCrossword(1, 1, positions, coins, keyword), ElementsAre("THE", "HE"));
    // Sublevel 1 has neither coins nor a keyword, so the values left by the call above must be
    // cleared rather than kept.
    EXPECT_TRUE(coins.empty());
    EXPECT_FALSE(keyword);

    // Outside the series: no words, never a crossword of some other level.
    for (int index : {0, 3, -2}) {
        // GetCrossword does not map a bad level number to a real one; PlayableIndex does that.
        // Here 0 would be the filler element, 3 is one past the end and -2 is below the range.
        EXPECT_TRUE(db_->GetCrossword(index, 1, positions, coins, keyword).empty()) << index;
        EXPECT_TRUE(positions.empty());
    }
}

TEST_F(CrosswordsDB, OutOfRangeSublevelsAreDrawnAndNeverZero) {
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    Create();
    ASSERT_TRUE(Load());

    // A fixed seed makes the draws the same on each run, so the check on the set of drawn words
    // cannot pass one time and fail the next.
    loom::Random::Seed(7);
    std::vector<std::vector<int>> positions;
    std::vector<int> coins;
    std::optional<std::string> keyword;
    std::set<std::string> firstWords;
    // Each bad sublevel number is drawn 40 times, 200 draws in all, which gives both sublevels of
    // level 1 ample room to turn up.
    for (int sublevel : {3, 4, 100, 0, -1}) {
        for (int draw = 0; draw < 40; ++draw) {
            const auto words = db_->GetCrossword(1, sublevel, positions, coins, keyword);
            // Stops the test here on an empty result, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(words.empty()) << sublevel;
            firstWords.insert(words.front());
        }
    }
    EXPECT_EQ(firstWords, (std::set<std::string>{"THE", "HEN"}));  // both sublevels, never element 0
    // Level 2 has a single sublevel, so the draw has one possible outcome and the words can be
    // checked exactly.
    EXPECT_THAT(db_->GetCrossword(2, 5, positions, coins, keyword), ElementsAre("FOR", "OF"));
    for (int draw = 0; draw < 20; ++draw) {
        const int best = db_->GetBestSubIndex(1);
        EXPECT_TRUE(best == 1 || best == 2) << best;
    }
    // There is no level 9. The answer 0 cannot be mistaken for a sublevel, since their numbers
    // start at 1.
    EXPECT_EQ(db_->GetBestSubIndex(9), 0);
}

TEST_F(CrosswordsDB, UnplayableSublevelsAndLevelsAreDroppedAtLoad) {
    // Level 1 has two words but one list of cells. In level 2 only "ON" is sound: the others have
    // cell 100, one cell for two letters, no words, or are not an object. Level 3 holds just the
    // filler, level 4 is a text, and level 5 is sound.
    WriteAsset("Levels/crosswords-en.json", R"([[],
      [{}, {"words":["THE","HE"],"positions":[[35,45,55]]}],
      [{}, {"words":["ON"],"positions":[[1,2]]}, {"words":["NO"],"positions":[[1,100]]},
           {"words":["NO"],"positions":[[1]]}, {"words":[],"positions":[]}, "x"],
      [{}],
      "level",
      [{}, {"words":["AT"],"positions":[[5,6]]}]])");
    Create();
    ASSERT_TRUE(Load());

    // Levels keep their numbers: one without a playable sublevel plays the level before it (the
    // first playable level when none is before it).
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 5);
    EXPECT_EQ(db_->GetSublevelsQuantity(2), 1);
    std::vector<std::vector<int>> positions;
    std::vector<int> coins;
    std::optional<std::string> keyword;
    // Level 1 has no playable level before it and so takes level 2's "ON". Levels 3 and 4 look
    // back and find "ON" too, and level 5 plays its own words.
    const std::vector<const char*> plays{"ON", "ON", "ON", "ON", "AT"};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_THAT(db_->GetCrossword(n, 1, positions, coins, keyword), ElementsAre(plays[n - 1])) << n;
    }
    // One sublevel is dropped from level 1 and four from level 2, which makes five. Levels 1 and 3
    // end up without a playable sublevel, level 4 is no list, and those three levels get a
    // replacement.
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "sublevel dropped"), 5u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "has no playable sublevel"), 2u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "is not a list of sublevels"), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "in its place"), 3u);
}

TEST_F(CrosswordsDB, ADamagedLevelInTheMiddleKeepsTheNumbersOfTheLevelsAfterIt) {
    struct Case {
        const char* damage;
        const char* logged;
    };
    // In the first case both words start on cell 0, one with T and the other with N, so the grid
    // contradicts itself. The next two break the length limits at either end, and the last has a
    // negative cell.
    const std::vector<Case> cases{
        {R"({"words":["TEN","NET"],"positions":[[0,1,2],[0,10,20]]})", "disagrees on the letter of cell 0"},
        {R"({"words":["AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"],"positions":[[0]]})", "45 letters"},
        {R"({"words":["A"],"positions":[[0]]})", "1 letters"},
        {R"({"words":["NO"],"positions":[[1,-1]]})", "cell outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Clears the messages of the case before, so that the count of 1 below belongs to this
        // case alone.
        log_.Clear();
        // fmt reads single braces as a slot, so the literal JSON braces are doubled. The one plain
        // {} is where the damaged sublevel goes in.
        nlohmann::json database = nlohmann::json::parse(fmt::format(R"([[],
            [{{}}, {{"words":["THE","HE"],"positions":[[35,45,55],[54,55]]}}],
            [{{}}, {}],
            [{{}}, {{"words":["FOR","OF"],"positions":[[53,54,55],[43,53]]}}]])",
                                                                     c.damage));
        // The check works directly on a parsed value and changes it in place. It returns 3,
        // counting the damaged level, so later levels keep their numbers.
        EXPECT_EQ(CrosswordsDBManager::CheckDatabase(database, "test"), 3);
        EXPECT_EQ(database[2], database[1]);  // level 2 plays level 1's crosswords
        EXPECT_EQ(database[3][1]["words"][0], "FOR");
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, c.logged), 1u);
    }

    // A level number past the series (a save from a longer series) plays a real level.
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    Create();
    ASSERT_TRUE(Load());
    // Numbers past the end wrap round the series: with two levels, 7 gives (7 - 1) % 2 + 1 = 1 and
    // 4 gives 2. Numbers below 1 give level 1.
    const std::vector<std::pair<int, int>> indexes{{1, 1}, {2, 2}, {3, 1}, {4, 2}, {7, 1}, {0, 1}, {-5, 1}};
    for (const auto& [saved, played] : indexes) EXPECT_EQ(db_->PlayableIndex(saved), played) << saved;
}

TEST_F(CrosswordsDB, MissingOrMalformedAssetsKeepWhatWasHeld) {
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    WriteAsset("Levels/crosswords-ru.json", "[[], [{}, {\"words\":[\"ДА\"],\"positions\":[[1,2]]}");
    // Three ways to fail: German has no file, the Russian text stops before its closing brackets,
    // and this one is valid JSON that holds only the filler element.
    WriteAsset("Levels/crosswords-tr.json", "[[]]");
    Create();
    ASSERT_TRUE(Load());

    struct Case {
        Languages language;
        const char* logged;
    };
    for (const Case& c : {Case{Languages::de, "Levels/crosswords-de is missing"},
                          Case{Languages::ru, "Levels/crosswords-ru is not valid JSON"},
                          Case{Languages::tr, "Levels/crosswords-tr holds no playable level"}}) {
        log_.Clear();
        db_->ChangeLanguage(c.language);
        // The count is reset by the call itself, before any frame runs. If the load then fails, it
        // must be put back to the number of levels still held.
        EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 1000);
        ASSERT_TRUE(Load());
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, c.logged), 1u) << c.logged;
        EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 2);  // the English levels are still held
        EXPECT_EQ(db_->GetCrosswordsQuantity(), 2);
    }

    // Nothing held: the count goes back to unknown and the flag stays down.
    Toolbox::ResetForTesting();
    loom::SecurePreferences::SetString("TvLanguage", "de");  // the new state object's first frame reads it
    sp_ = loom::SceneObject::Create("StatePersister2")->AddComponent<StatePersister>();
    // Set directly as well, so the language is already German before the new state object has had
    // its first frame.
    Sp().currentLanguage = Languages::de;
    Create();
    ASSERT_TRUE(Load());
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 0);
    EXPECT_FALSE(Sp().Session().startCrosswordsLoaded);
    EXPECT_EQ(db_->GetCrosswordsQuantity(), 0);
}

TEST_F(CrosswordsDB, ChangeLanguageReloadsOnlyForAnotherLanguage) {
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    WriteAsset("Levels/crosswords-sv.json", R"([[], [{}, {"words":["EN"],"positions":[[1,2]]}]])");
    Create();
    ASSERT_TRUE(Load());

    // English is already held, so no load may start and the count must not drop back to the
    // pending value of 1000.
    db_->ChangeLanguage(Languages::en);
    EXPECT_FALSE(db_->IsLoading());
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 2);

    db_->ChangeLanguage(Languages::sv);
    // A requested change counts as loading at once, before the next frame, so a caller polling
    // IsLoading does not take the old levels for the new ones.
    EXPECT_TRUE(db_->IsLoading());
    ASSERT_TRUE(Load());
    EXPECT_EQ(db_->CurrentLanguage(), Languages::sv);
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 1);
}

}  // namespace

namespace {

// The database follows the state object's language event; a language event for the language it
// holds reloads nothing.
TEST_F(CrosswordsDB, FollowsTheLanguageOfTheStateObject) {
    WriteAsset("Levels/crosswords-en.json", kEnCrosswords);
    WriteAsset("Levels/crosswords-sv.json", R"([[], [{}, {"words":["EN"],"positions":[[1,2]]}]])");
    Create();
    ASSERT_TRUE(Load());

    // The change goes through the state object here and not through the database. No frame runs
    // before the check, so the event has to reach the database within this call.
    Sp().ChangeLanguageTo(Languages::en);
    EXPECT_FALSE(db_->IsLoading());
    Sp().ChangeLanguageTo(Languages::sv);
    EXPECT_TRUE(db_->IsLoading());
    ASSERT_TRUE(Load());
    EXPECT_EQ(db_->CurrentLanguage(), Languages::sv);
    EXPECT_EQ(Sp().Session().numberOfCrosswordsLevels, 1);
}

}  // namespace
