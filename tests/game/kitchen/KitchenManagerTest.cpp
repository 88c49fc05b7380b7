/*
 * Checks how kitchens and their components become keywords, how a found keyword opens its
 * component and at last its kitchen, and how that progress is stored. A test writes a food
 * database, and where needed sets the language or stored lists, before Start, whose first frame
 * reads them. The manager keeps parallel lists with one row per component in kitchen order, giving
 * keyword, component id, level and position, so a row number means the same in each. The cooking
 * tests move a replaced wall clock by hand, and the last group runs over the packaged content in
 * place of test data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string_view>

#include "core/helpers/BuildInfo.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/resources/Resources.h"
#include "game/content/TaggedJson.h"
#include "game/views/kit/ComponentPictures.h"
#include "game/services/TimeManager.h"
#include "game/state/GameSession.h"
#include "tests/game/kitchen/KitchenFixture.h"
#include "engine/runtime/Engine.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Languages = TvConstants::Languages;

// Two kitchens: breakfast (bread in 4, milk in 12) and orchard (apple in 12, pear in 20).
nlohmann::json TwoKitchens() {
    // The keyword rows follow this order: bread 0, milk 1, apple 2, pear 3. Milk and apple share
    // level 12 on purpose, so that lookups by level have a tie to settle. Each kitchen has two
    // components, so the first one opened never completes it.
    return nlohmann::json::array({
        Kitchen("k1", 0,
                {Dish("bread", 4, 0, {{"en", "bread"}, {"ru", "хлеб"}}),
                 Dish("milk", 12, 1, {{"en", "milk"}, {"ru", "молоко"}})}),
        Kitchen("k2", 1,
                {Dish("apple", 12, 2, {{"en", "apple"}, {"ru", "яблоко"}}),
                 Dish("pear", 20, 3, {{"en", "pear"}, {"ru", "груша"}})}),
    });
}

class KitchenManagerTest : public KitchenFixture {};

// ---- Keywords ---------------------------------------------------------------------------------

TEST_F(KitchenManagerTest, KeywordIsUsableFromItsOwnLevelOn) {
    WriteFood(TwoKitchens());
    KitchenManager& km = Start();
    EXPECT_EQ(Toolbox::Instance()->kitchenManager.Get(), &km);
    EXPECT_EQ(km.NumberOfKitchens(), 2);

    // A word is barred while its level is greater than the one asked about. At 11 that holds for
    // 12, 12 and 20; at 12 for 20 alone, so a keyword is free in its own level already.
    EXPECT_THAT(km.GetAllCantUseWords(11), ElementsAre("MILK", "APPLE", "PEAR"));
    EXPECT_THAT(km.GetAllCantUseWords(12), ElementsAre("PEAR"));
    EXPECT_THAT(km.GetAllCantUseWords(13), ElementsAre("PEAR"));
    EXPECT_THAT(km.GetAllCantUseWords(20), IsEmpty());
    EXPECT_FALSE(km.CanUseWord("MILK", 11));
    EXPECT_TRUE(km.CanUseWord("MILK", 12));
    EXPECT_TRUE(km.CanUseWord("TABLE", 1));  // not a keyword

    // Two components in level 12: the first in kitchen order.
    EXPECT_EQ(km.GetComponentKeywordForLevel(12), "MILK");
    EXPECT_EQ(km.GetComponentKeywordForLevel(4), "BREAD");
    EXPECT_EQ(km.GetComponentKeywordForLevel(5), std::nullopt);

    EXPECT_TRUE(km.IsComponentKeyword("APPLE"));
    EXPECT_FALSE(km.IsComponentKeyword("apple"));  // exact comparison
    EXPECT_FALSE(km.IsComponentKeyword(""));
    // This asks for the very level of the keyword, unlike CanUseWord: APPLE belongs to 12 and
    // fails at 13, although it may be used there.
    EXPECT_TRUE(km.IsKeywordInSuitableLevel("APPLE", 12));
    EXPECT_FALSE(km.IsKeywordInSuitableLevel("APPLE", 13));
    EXPECT_EQ(km.GetComponentByKeyword("PEAR"), "pear");
    // An unknown word gives an empty id, not an error, so a caller has to test for it.
    EXPECT_EQ(km.GetComponentByKeyword("TABLE"), "");
}

TEST_F(KitchenManagerTest, LanguageChangeRebuildsKeywordsAndKeepsIdsLevelsAndPositions) {
    WriteFood(TwoKitchens());
    KitchenManager& km = Start();
    // These are copies, since plain auto drops a reference. With references, the comparison after
    // the rebuild would hold the lists against themselves and could not fail.
    const auto ids = km.ComponentsToKeywordsList();
    const auto levels = km.LevelsForKeywordsList();
    const auto positions = km.ComponentNumberForKeywordsList();
    // Positions count within a kitchen and start again at 0 for the next one, so a position names
    // a component only together with its kitchen.
    EXPECT_THAT(positions, ElementsAre(0, 1, 0, 1));

    // Assigning the language does not tell anyone, so the event is raised by hand. Just the
    // keyword texts may change: stored progress is kept by component id, which is the same in each
    // language.
    sp_->currentLanguage = Languages::ru;
    StatePersister::OnLanguageChanged.Invoke();
    EXPECT_THAT(km.KeywordsList(), ElementsAre("ХЛЕБ", "МОЛОКО", "ЯБЛОКО", "ГРУША"));
    EXPECT_EQ(km.ComponentsToKeywordsList(), ids);
    EXPECT_EQ(km.LevelsForKeywordsList(), levels);
    EXPECT_EQ(km.ComponentNumberForKeywordsList(), positions);
    EXPECT_FALSE(km.IsComponentKeyword("BREAD"));

    // An inactive manager does not follow the language.
    km.Owner().SetActive(false);
    // The language does change here and the event is raised, yet the first keyword stays Russian,
    // so the inactive manager did not rebuild its list.
    sp_->currentLanguage = Languages::en;
    StatePersister::OnLanguageChanged.Invoke();
    EXPECT_EQ(km.KeywordsList().front(), "ХЛЕБ");
}

TEST_F(KitchenManagerTest, TurkishKeywordsFollowTurkishCaseWhateverTheDevice) {
    WriteFood(nlohmann::json::array({Kitchen(
        "rice_bowl", 0,
        {Dish("rice", 350, 0, {{"en", "rice"}, {"tr", "pirinç"}}), Dish("millet", 592, 1, {{"en", "millet"}, {"tr", "darı"}})})}));
    // Set before Start because the keywords are built in the manager's first frame, using the
    // language of that moment.
    sp_->currentLanguage = Languages::tr;
    KitchenManager& km = Start();
    EXPECT_THAT(km.KeywordsList(), ElementsAre("PİRİNÇ", "DARI"));
    EXPECT_FALSE(km.IsComponentKeyword("PIRINÇ"));

    KitchenManager::Picture picture = KitchenManager::kNoPicture;
    EXPECT_FALSE(km.OpenComponentByKeyword("PİRİNÇ", picture));
    EXPECT_EQ(picture, 0);
    EXPECT_TRUE(km.IsKeywordOpened("PİRİNÇ"));
    // True means that this call opened a kitchen. The first keyword opened a component and
    // returned false; the second was the last one missing, so the kitchen opened with it.
    EXPECT_TRUE(km.OpenComponentByKeyword("DARI", picture));
    EXPECT_TRUE(km.IsKitchenOpened("rice_bowl"));
}

TEST_F(KitchenManagerTest, NamesKeepTheirSpellingAndMatchTheFoldedLevelWord) {
    WriteFood(nlohmann::json::array({Kitchen(
        "orchard", 0,
        {Dish("apple", 12, 0, {{"en", "apple"}, {"pt", "maçã"}}), Dish("bread", 20, 1, {{"en", "bread"}, {"pt", "pão"}})})}));
    sp_->currentLanguage = Languages::pt;
    KitchenManager& km = Start();
    // The names are folded as well as upper-cased: maçã becomes MACA and pão becomes PAO. The
    // spelling with accents is then no keyword, because the comparison is exact.
    EXPECT_THAT(km.KeywordsList(), ElementsAre("MACA", "PAO"));
    EXPECT_FALSE(km.IsComponentKeyword("MAÇÃ"));

    KitchenManager::Picture picture = KitchenManager::kNoPicture;
    EXPECT_FALSE(km.OpenComponentByKeyword("MACA", picture));
    EXPECT_EQ(picture, 0);
    EXPECT_TRUE(km.OpenComponentByKeyword("PAO", picture));
    EXPECT_TRUE(km.IsKitchenOpened("orchard"));
}

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(KitchenManagerTest, LastComponentOpensTheKitchenAndEveryChangeIsSaved) {
    WriteFood(TwoKitchens());
    KitchenManager& km = Start();

    // Starts at a value that no component here uses, so the 0 read afterwards must have been
    // written by the call.
    KitchenManager::Picture picture = 42;
    EXPECT_FALSE(km.OpenComponentByKeyword("BREAD", picture));
    EXPECT_EQ(picture, 0);
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, -1);
    Restart();  // the change was flushed
    EXPECT_EQ(loom::SecurePreferences::GetString("OpenedComponents"), "bread");
    EXPECT_EQ(loom::SecurePreferences::GetString("OpenedKitchens"), "");
    // The third list is written too although nothing was added to it, so one change saves the
    // whole set and the stored lists stay in step.
    EXPECT_TRUE(loom::SecurePreferences::HasKey("OpenedLevelNumbersComponents"));

    EXPECT_TRUE(km.OpenComponentByKeyword("MILK", picture));
    EXPECT_EQ(picture, 1);
    // The session gets the kitchen's index in the database, not its id; -1 stands for no kitchen
    // opened so far, which is why it was still -1 after the first component.
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, 0);
    EXPECT_TRUE(km.IsKitchenOpened("k1"));
    EXPECT_FALSE(km.IsKitchenOpened("k2"));
    EXPECT_TRUE(km.IsKeywordOpened("MILK"));
    EXPECT_FALSE(km.IsKeywordOpened("PEAR"));

    // Opening an opened component again adds nothing.
    EXPECT_FALSE(km.OpenComponentByKeyword("MILK", picture));
    EXPECT_THAT(km.OpenedComponents(), ElementsAre("bread", "milk"));

    EXPECT_FALSE(km.OpenComponentByKeyword("APPLE", picture));
    EXPECT_TRUE(km.OpenComponentByKeyword("PEAR", picture));
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, 1);
    Restart();
    EXPECT_EQ(loom::SecurePreferences::GetString("OpenedKitchens"), "k1<>k2");
    // Ids are stored in the order they were opened, joined by "<>". Components of both kitchens
    // share one list, so a kitchen's state is found by looking up its component ids there.
    EXPECT_EQ(loom::SecurePreferences::GetString("OpenedComponents"), "bread<>milk<>apple<>pear");
}

TEST_F(KitchenManagerTest, UnknownKeywordOpensNothingAndSavesNothing) {
    WriteFood(TwoKitchens());
    KitchenManager& km = Start();
    KitchenManager::Picture picture = 5;
    EXPECT_FALSE(km.OpenComponentByKeyword("TABLE", picture));
    // The caller's old value 5 is overwritten even though nothing was found, so a picture from an
    // earlier call cannot be shown for an unknown word.
    EXPECT_EQ(picture, KitchenManager::kNoPicture);
    // The key must be absent, not merely empty: reading an empty text would look the same whether
    // or not a save had happened.
    EXPECT_FALSE(loom::SecurePreferences::HasKey("OpenedComponents"));
    EXPECT_THAT(km.OpenedComponents(), IsEmpty());
}

TEST_F(KitchenManagerTest, WordOfAnotherLanguageInAnEarlierKitchenDoesNotOpenIt) {
    // In German "reis" is kitchen 2's first component; kitchen 1's first component is spelt "reis"
    // in Dutch. Only the German names count.
    WriteFood(nlohmann::json::array({
        Kitchen("k1", 0, {Dish("bread", 4, 0, {{"de", "brot"}, {"nl", "reis"}})}),
        Kitchen("k2", 1, {Dish("rice", 9, 1, {{"de", "reis"}, {"nl", "rijst"}})}),
    }));
    sp_->currentLanguage = Languages::de;
    KitchenManager& km = Start();
    KitchenManager::Picture picture = KitchenManager::kNoPicture;
    // Kitchen k2 has a single component, so opening it completes the kitchen at once and the
    // answer is true. A match on the Dutch name would have opened bread and k1 instead, with
    // picture 0.
    EXPECT_TRUE(km.OpenComponentByKeyword("REIS", picture));
    EXPECT_EQ(picture, 1);
    EXPECT_THAT(km.OpenedComponents(), ElementsAre("rice"));
    EXPECT_THAT(km.OpenedKitchens(), ElementsAre("k2"));
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, 1);
}

TEST_F(KitchenManagerTest, KitchenWithoutComponentsOpensAtTheFirstCheck) {
    WriteFood(nlohmann::json::array({Kitchen("k1", 0, {Dish("bread", 4, 0, {{"en", "bread"}})}),
                                     Kitchen("empty", 1, nlohmann::json::array())}));
    KitchenManager& km = Start();
    EXPECT_FALSE(km.IsKitchenOpened("empty"));
    // A kitchen opens when none of its components is missing, which holds at once for an empty
    // one. k1 still lacks bread and is passed over, so the index reported is 1. The second check
    // finds nothing new and returns false.
    EXPECT_TRUE(km.CheckKitchenForCanOpen());
    EXPECT_THAT(km.OpenedKitchens(), ElementsAre("empty"));
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, 1);
    EXPECT_FALSE(km.CheckKitchenForCanOpen());
}

// ---- Stored lists -----------------------------------------------------------------------------

TEST_F(KitchenManagerTest, StoredListsSplitAtEitherSeparatorCharacter) {
    struct Case {
        std::string_view text;
        std::vector<std::string> ids;
    };
    // Either character ends an id and empty pieces are dropped. In "<>k1<>>k2<" the leading pair,
    // the extra ">" and the lone "<" at the end all vanish, leaving k1 and k2. An empty text gives
    // no ids, not one empty id.
    const Case cases[] = {
        {"k1<>k2", {"k1", "k2"}},   {"k1<><>k2<>", {"k1", "k2"}}, {"<>k1<>>k2<", {"k1", "k2"}},
        {"k1", {"k1"}},             {"", {}},                     {"<><>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KitchenManager::SplitList(c.text), c.ids) << c.text;
    EXPECT_EQ(KitchenManager::JoinList({"k1", "k2"}), "k1<>k2");
    EXPECT_EQ(KitchenManager::JoinList({}), "");

    WriteFood(TwoKitchens());
    // The lists are stored before Start because the manager reads them in its first frame. The
    // third key is left out, and its list comes up empty.
    loom::SecurePreferences::SetString("OpenedKitchens", "k1<><>k2<>");
    loom::SecurePreferences::SetString("OpenedComponents", "bread<>");
    KitchenManager& km = Start();
    EXPECT_THAT(km.OpenedKitchens(), ElementsAre("k1", "k2"));
    // k2 counts as open though none of its components is stored as opened, so the stored kitchen
    // list decides this and is not worked out again from the components.
    EXPECT_TRUE(km.IsKitchenOpened("k2"));
    EXPECT_TRUE(km.IsComponentOpened("bread"));
    EXPECT_THAT(km.OpenedLevelNumberComponents(), IsEmpty());

    km.OpenComponentLevelNumber("pear");
    // The second call must add nothing; the stored text "pear" further down would read
    // "pear<>pear" if it did.
    km.OpenComponentLevelNumber("pear");
    EXPECT_TRUE(km.IsComponentLevelNumberOpened("pear"));
    km.CloseKitchen("k1");
    Restart();
    EXPECT_EQ(loom::SecurePreferences::GetString("OpenedKitchens"), "k2");
    EXPECT_EQ(loom::SecurePreferences::GetString("OpenedLevelNumbersComponents"), "pear");

    // The reset of progress wipes the store and reloads.
    loom::SecurePreferences::DeleteAll();
    // Wiping the store leaves the manager's own lists untouched, so until this call it would go on
    // answering from the old progress, and the next save would bring that back.
    km.LoadOpenedKitchensAndComponents();
    EXPECT_THAT(km.OpenedKitchens(), IsEmpty());
    EXPECT_FALSE(km.IsComponentLevelNumberOpened("pear"));
}

// The promotional switch opens everything in debug builds only.
TEST_F(KitchenManagerTest, PromotionalSwitchOpensEverythingOnlyInDebugBuilds) {
    WriteFood(TwoKitchens());
    KitchenManager& km = Start();
    sp_->Session().promoBuild = true;
    // The expected value comes from the build itself, so the test holds in both kinds of build:
    // true in a debug build, false in a release one.
    EXPECT_EQ(km.IsKitchenOpened("k1"), Modules::General::BuildInfo::IsDebugBuild());
    EXPECT_EQ(km.IsComponentOpened("bread"), Modules::General::BuildInfo::IsDebugBuild());
    sp_->Session().promoBuild = false;
    // With the switch off again both answers are false, so it acts at the moment of asking and
    // writes nothing into the opened lists.
    EXPECT_FALSE(km.IsKitchenOpened("k1"));
    EXPECT_FALSE(km.IsComponentOpened("bread"));
}

// ---- Records and loading ----------------------------------------------------------------------

TEST_F(KitchenManagerTest, RecordsCopyTheDatabaseAndOutOfRangeIndicesAreSafe) {
    // Three pictures are made unusable: one index past the end, one negative and one given as a
    // string. Each costs one warning and becomes kNoPicture. The removed cost is no picture and
    // gives no warning, only a reward of 0, so the warning count below is three and not four.
    nlohmann::json kitchens = TwoKitchens();
    kitchens[1]["subscription"] = true;
    kitchens[1]["picFull"] = KitchenManager::kKitchenPicturesCount;     // one past the pictures
    kitchens[1]["components"][1]["picFull"] = -1;
    kitchens[1]["components"][1]["picEmpty"] = "3";                     // not a number
    kitchens[1].erase("cost");
    WriteFood(kitchens);
    KitchenManager& km = Start();

    const KitchenManager::KitchenObject first = km.GetKitchenStruct(0);
    EXPECT_EQ(first.id, "k1");
    EXPECT_EQ(first.kitchenName.at("ru"), "Кухня");
    EXPECT_EQ(first.timeToProduce, 300);
    EXPECT_EQ(first.reward, 20);
    EXPECT_EQ(first.frameSprite, 0);
    ASSERT_EQ(first.components.size(), 2u);
    EXPECT_EQ(first.components[1].id, "milk");
    EXPECT_EQ(first.components[1].level, 12);
    EXPECT_EQ(first.components[1].fullPic, 1);
    EXPECT_EQ(first.components[1].name.at("ru"), "молоко");

    const KitchenManager::KitchenObject second = km.GetKitchenStruct(1);
    EXPECT_TRUE(second.subscription);
    EXPECT_EQ(second.reward, 0);
    // picFull feeds openedSprite and picEmpty feeds frameSprite. Just the former was spoilt, so
    // the frame keeps its picture 1: a bad value does not affect its neighbour.
    EXPECT_EQ(second.openedSprite, KitchenManager::kNoPicture);
    EXPECT_EQ(second.frameSprite, 1);
    EXPECT_EQ(second.components[1].fullPic, KitchenManager::kNoPicture);
    EXPECT_EQ(second.components[1].emptyPic, KitchenManager::kNoPicture);
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "[KM] "), 3u);

    // An index past either end gives an empty record and not a failure, so callers can recognise
    // it by its empty id.
    EXPECT_EQ(km.GetKitchenStruct(2).id, "");
    EXPECT_EQ(km.GetKitchenStruct(-1).id, "");
}

TEST_F(KitchenManagerTest, DataFolderCacheReplacesThePackagedDatabaseUnlessUnreadable) {
    WriteFood(TwoKitchens());
    WriteDataFile("foodcache.json",
                  TaggedJson::Write(nlohmann::json::array({Kitchen("cached", 0, {Dish("fig", 7, 0, {{"en", "fig"}})})})));
    {
        KitchenManager& km = Start();
        EXPECT_EQ(km.NumberOfKitchens(), 1);
        EXPECT_EQ(km.GetComponentKeywordForLevel(7), "FIG");
        // The first manager is destroyed and a frame is run before the damaged cache is written,
        // so the second Start reads the files anew with no other manager around.
        loom::Destroy(&km.Owner());
        engine_.RunFrame();
    }

    std::string bytes = TaggedJson::Write(TwoKitchens());
    bytes[1] = '\x7f';  // an element count far past the bytes
    WriteDataFile("foodcache.json", bytes);
    KitchenManager& km = Start();
    // The damaged cache is dropped as a whole and the packaged two kitchens are used. The log
    // covers both starts, so a count of one also shows that the good cache raised no such error.
    EXPECT_EQ(km.NumberOfKitchens(), 2);
    EXPECT_EQ(km.GetComponentKeywordForLevel(4), "BREAD");
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "[KM] foodcache.json"), 1u);
}

TEST_F(KitchenManagerTest, MissingDatabaseLeavesNoKitchens) {
    KitchenManager& km = Start();
    // No food file was written in this test. Each query must still give its neutral answer: no
    // words barred, and -1 for a cooked kitchen.
    EXPECT_EQ(km.NumberOfKitchens(), 0);
    EXPECT_FALSE(km.IsDBLoaded());
    EXPECT_THAT(km.GetAllCantUseWords(0), IsEmpty());
    EXPECT_EQ(km.CheckIfKitchenReady(), -1);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "[KM] Kitchen database"), 1u);
}

TEST_F(KitchenManagerTest, ShortFormForPlayScreenTests) {
    KitchenManager& km = Start();
    // In each row the third value is the picture and the last one the kitchen's index; the 2 after
    // the rows is the number of kitchens. Kitchen 0 gets NET and CAKE, so NET alone does not open
    // it, while TEA is the sole component of kitchen 1 and does. The ids are made from the index,
    // as in "kitchen_1".
    km.SetComponents({{"NET", 2, 7, 0}, {"CAKE", 5, 8, 0}, {"TEA", 9, 9, 1}}, 2);
    EXPECT_EQ(km.NumberOfKitchens(), 2);
    KitchenManager::Picture picture = KitchenManager::kNoPicture;
    EXPECT_FALSE(km.OpenComponentByKeyword("NET", picture));
    EXPECT_EQ(picture, 7);
    EXPECT_TRUE(km.OpenComponentByKeyword("TEA", picture));
    EXPECT_EQ(sp_->Session().recentlyOpenedKitchen, 1);
    EXPECT_TRUE(km.IsKitchenOpened("kitchen_1"));
}

// ---- Cooking ----------------------------------------------------------------------------------

class KitchenCookingTest : public KitchenFixture {
protected:
    // The time manager is reset before its instance is fetched, so no stamps of an earlier test
    // remain. The wall clock then reads now_, and a test passes time by adding seconds to it
    // without waiting.
    KitchenCookingTest() {
        Zv::TimeManager::ResetForTesting();
        clock_ = Zv::TimeManager::Instance();
        loom::Engine::Current().SetWallClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
    }
    // The engine is shut down here and not left to the base destructor, because now_, which the
    // wall clock reads through this object, is gone by the time that one runs. The time manager is
    // reset once the engine has stopped.
    ~KitchenCookingTest() override {
        engine_.Shutdown();
        Zv::TimeManager::ResetForTesting();
    }

    Zv::TimeManager* clock_ = nullptr;
    // Seconds, not milliseconds. The value also has to fit an int, because it is passed to the
    // time manager as one.
    std::int64_t now_ = 1'700'000'000;
};

TEST_F(KitchenCookingTest, FirstCookedKitchenOnTheGameClock) {
    WriteFood(nlohmann::json::array({Kitchen("k1", 0, {}, 600), Kitchen("k2", 1, {}, 300), Kitchen("k3", 2, {}, 0)}));
    KitchenManager& km = Start();
    EXPECT_EQ(KitchenManager::CookTimerName("k2"), "k2KitchenCookStartedTimer");

    // Clock not ready: only a kitchen that cooks in no time counts, and only once stamped.
    EXPECT_EQ(km.CheckIfKitchenReady(), -1);
    clock_->InitTimeManagerWithServerTimeValue(static_cast<int>(now_), -1);
    ASSERT_TRUE(clock_->IsReady());
    // The third kitchen cooks in 0 seconds, yet it is not ready either: without a start stamp it
    // is not cooking at all.
    EXPECT_EQ(km.CheckIfKitchenReady(), -1);  // nothing cooking

    // Both stamps are set at the same moment, so the cooking times alone decide. After 299 seconds
    // the 300 of k2 are not reached; after 300 index 1 is ready; after 600 k1 is ready as well and
    // wins by its place in the array, not by when it finished.
    clock_->ResetTimeStampForKey("k1KitchenCookStartedTimer");
    clock_->ResetTimeStampForKey("k2KitchenCookStartedTimer");
    now_ += 299;
    EXPECT_EQ(km.CheckIfKitchenReady(), -1);
    now_ += 1;
    EXPECT_EQ(km.CheckIfKitchenReady(), 1);
    now_ += 300;
    EXPECT_EQ(km.CheckIfKitchenReady(), 0);  // the first in array order

    // Without their stamps the first two no longer count, which lets k3 show: its 0 seconds are
    // over as soon as it is stamped, with no time added.
    clock_->RemoveKey("k1KitchenCookStartedTimer");
    clock_->RemoveKey("k2KitchenCookStartedTimer");
    clock_->ResetTimeStampForKey("k3KitchenCookStartedTimer");
    EXPECT_EQ(km.CheckIfKitchenReady(), 2);
}

// ---- The packaged content ---------------------------------------------------------------------

class PackagedKitchens : public KitchenFixture {
protected:
    // The base fixture has pointed the assets at a folder of its own, and this undoes it. It works
    // from the constructor body because the base part is complete by then, and it comes before
    // Start loads the database.
    PackagedKitchens() { loom::Paths::ResetAssetsFolder(); }
};

TEST_F(PackagedKitchens, EveryKeywordIsTheKeywordAndAWordOfEachSublevelOfItsLevel) {
    KitchenManager& km = Start();
    // Both totals are tied to the shipped content, so adding or removing a kitchen or a component
    // means changing them here. They also keep the loops below from passing on an empty database.
    ASSERT_EQ(km.NumberOfKitchens(), 27);
    ASSERT_EQ(km.KeywordsList().size(), 78u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "[KM] "), 0u);  // every picture within the counts

    for (int l = 0; l < TvConstants::kLanguagesCount; ++l) {
        const auto language = static_cast<Languages>(l);
        const std::string name = TvConstants::LanguageName(language);
        // One manager serves all the languages: its keywords are rebuilt by the event, and the
        // crosswords of the same language are then loaded to compare with.
        sp_->currentLanguage = language;
        StatePersister::OnLanguageChanged.Invoke();
        const std::optional<std::string> text = loom::Resources::LoadText("Levels/crosswords-" + name);
        ASSERT_TRUE(text) << name;
        const nlohmann::json levels = nlohmann::json::parse(*text);
        for (std::size_t row = 0; row < km.KeywordsList().size(); ++row) {
            const std::string& keyword = km.KeywordsList()[row];
            const int level = km.LevelsForKeywordsList()[row];
            // Must stop the test rather than just report, since the level is used as an index into
            // the array a few lines on.
            ASSERT_LT(static_cast<std::size_t>(level), levels.size());
            // The lookup goes by text alone. If two components had the same keyword in a language,
            // one of their rows would get the other's id and fail here, so this also proves the
            // keywords distinct within a language.
            EXPECT_EQ(km.GetComponentByKeyword(keyword), km.ComponentsToKeywordsList()[row]) << name << " " << keyword;
            const nlohmann::json& sublevels = levels[static_cast<std::size_t>(level)];
            // The first element of a level is skipped; the rule is checked from element 1 on. A
            // missing "keyword" reads as an empty text and fails the comparison without throwing.
            for (std::size_t s = 1; s < sublevels.size(); ++s) {
                EXPECT_EQ(sublevels[s].value("keyword", ""), keyword) << name << " level " << level;
                const auto& words = sublevels[s]["words"];
                EXPECT_NE(std::find(words.begin(), words.end(), keyword), words.end()) << name << " " << keyword;
            }
        }
    }
}

// Every component of both shipped databases has a drawing of its own, chosen by its id: the picture
// is named after the id and no two components share one.
TEST_F(PackagedKitchens, EveryComponentHasItsOwnPictureDrawnForItsId) {
    std::map<std::size_t, std::string> painted;  // pixels' hash -> id
    for (const char* database : {"Levels/food", "Levels/fooddebug"}) {
        const std::optional<std::string> text = loom::Resources::LoadText(database);
        ASSERT_TRUE(text) << database;
        const nlohmann::json kitchens = nlohmann::json::parse(*text);
        ASSERT_EQ(kitchens.size(), 27u) << database;
        for (const nlohmann::json& kitchen : kitchens)
            for (const nlohmann::json& component : kitchen.at("components")) {
                const std::string id = component.at("id").get<std::string>();
                EXPECT_TRUE(ComponentPictures::HasDrawing(id)) << database << " " << id;
                const loom::SpritePtr picture = ComponentPictures::Picture(id);
                ASSERT_NE(picture, nullptr) << id;
                EXPECT_EQ(picture->name, "Component:" + id) << database;
                // Compares pointers, not pixels: a second request must hand back the very same
                // sprite.
                EXPECT_EQ(ComponentPictures::Picture(id), picture) << id;  // painted once
                const auto& pixels = picture->Pixels().pixels;
                // Hashes the raw bytes of the pixels, so a drawing is compared by what it shows
                // and not by its name. Different hashes prove different pictures.
                const std::size_t hash = std::hash<std::string_view>{}(
                    std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(pixels[0])));
                const auto [at, fresh] = painted.emplace(hash, id);
                // An id that stands in both databases meets its own hash again, which is allowed.
                // It fails when the hash is already held by another id, and the message then names
                // both.
                EXPECT_TRUE(fresh || at->second == id) << id << " looks like " << at->second;
            }
    }
    // With one hash per id, equal counts mean that each drawing belongs to a shipped component, so
    // a drawing left behind after its component was removed is caught too.
    EXPECT_EQ(painted.size(), ComponentPictures::Keys().size());
    // Without a drawing of its own: the plain tile.
    EXPECT_EQ(ComponentPictures::Picture("")->name, "Component:");
    EXPECT_EQ(ComponentPictures::Picture("no_such_component")->name, "Component:");
}

}  // namespace
