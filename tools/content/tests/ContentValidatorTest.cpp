/*
 * Checks the content validator's rules on small hand-made data: word lists, crossword grids,
 * kitchens, templates and the partner index. Most tests pass one deliberate mistake or a few to a
 * Check function, which adds its problems to a ValidationReport, then look for part of a message
 * with Mentions and often pin the total with Count, so that a false alarm fails too. Word lists
 * first go through CheckWordListText, which also fills the WordList that later checks look words
 * up in. Grid cells are numbered row times 10 plus column, and levels and sublevels count from 1,
 * with slot 0 a placeholder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tools/content/lib/Blocklist.h"
#include "tools/content/lib/ContentValidator.h"
#include "tools/content/lib/LevelPlan.h"
#include "tools/content/lib/Letters.h"

namespace content {
namespace {

// Positions in kLanguageNames, written out by hand. Reordering that table means changing these
// numbers too, as nothing here compares the two.
constexpr int kEn = 0, kTr = 7, kDe = 5, kFr = 6, kRu = 1, kEs = 2, kPt = 4, kNl = 8, kSv = 9;

std::u32string U(const char* s) { return DecodeUtf8(s); }

// Pairs words[i] with positions[i] and checks nothing, so that a test can build a grid whose cell
// count or cell numbers are wrong.
Sublevel Grid(std::vector<const char*> words, std::vector<std::vector<int>> positions) {
    Sublevel s;
    for (const char* w : words) s.words.push_back(U(w));
    s.positions = std::move(positions);
    return s;
}

TEST(CrosswordGrid, AcceptsAProperCrossing) {
    // CAT across at row 4, ACT down through its A.
    EXPECT_EQ(CheckCrosswordGrid(Grid({"CAT", "ACT"}, {{41, 42, 43}, {42, 52, 62}})), "");
}

// Holds one broken layout per rule. The expected text is a fragment of the message, so a layout
// rejected for a different reason fails the test as well.
TEST(CrosswordGrid, RejectsBrokenLayouts) {
    struct Case {
        const char* what;
        Sublevel sublevel;
        const char* expected;
    };
    // Cells run from 0 to 99, ten to a row: 8, 9, 10 steps from row 0 into row 1, and 100 is past
    // the end. DOG down through 42 would put O where CAT has A. ABCDEFG alone fills the circle's
    // seven letters, and the H of AH is the eighth.
    std::vector<Case> cases = {
        // TA runs down beside ACT: its T touches the C of ACT, making CT across, a word nobody placed.
        {"touching letters", Grid({"CAT", "ACT", "TA"}, {{41, 42, 43}, {42, 52, 62}, {53, 63}}), "CT across at cell 52"},
        {"different letters at a crossing", Grid({"CAT", "DOG"}, {{41, 42, 43}, {32, 42, 52}}), "different letter"},
        {"not connected", Grid({"CAT", "DOG"}, {{11, 12, 13}, {71, 72, 73}}), "not connected"},
        {"wraps a row", Grid({"CAT"}, {{8, 9, 10}}), "wraps"},
        {"gap in cells", Grid({"CAT"}, {{1, 2, 4}}), "not consecutive"},
        {"outside the grid", Grid({"CAT"}, {{98, 99, 100}}), "outside"},
        {"cell count", Grid({"CAT"}, {{1, 2}}), "cells"},
        {"too many circle letters", Grid({"ABCDEFG", "AH"}, {{40, 41, 42, 43, 44, 45, 46}, {40, 50}}), "more than 7"},
        {"word inside a longer run", Grid({"CATS", "CAT", "SO"}, {{41, 42, 43, 44}, {41, 42, 43}, {44, 54}}), ""},
    };
    for (const auto& c : cases) {
        auto error = CheckCrosswordGrid(c.sublevel);
        // For the last case the expected text is empty, which find locates in any string, so this
        // check alone proves that CAT lying inside CATS is rejected.
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// Covers both outcomes of NormaliseWord: a content form that follows the language's own casing and
// folding, or an empty string when the word has to be left out. The same accent can go either way:
// é becomes E in French, but leaves a German word out.
TEST(Letters, UpperCaseFollowsTheLanguage) {
    EXPECT_EQ(NormaliseWord(kTr, U("kitap")), U("K\u0130TAP"));
    EXPECT_EQ(NormaliseWord(kTr, U("ılık")), U("ILIK"));
    EXPECT_EQ(NormaliseWord(kEn, U("kit")), U("KIT"));
    EXPECT_EQ(NormaliseWord(kFr, U("crème")), U("CREME"));
    // Folding can lengthen a word: œ becomes OE, so three letters give four. Length limits
    // therefore have to be applied to the folded form.
    EXPECT_EQ(NormaliseWord(kFr, U("œuf")), U("OEUF"));
    // Spanish keeps Ñ as a letter of its own, while the next line shows its ó folded to O.
    EXPECT_EQ(NormaliseWord(kEs, U("niño")), U("NIÑO"));
    EXPECT_EQ(NormaliseWord(kEs, U("canción")), U("CANCION"));
    // Portuguese folds its cedilla and tildes like every other accent.
    EXPECT_EQ(NormaliseWord(kPt, U("maçã")), U("MACA"));
    EXPECT_EQ(NormaliseWord(kPt, U("coração")), U("CORACAO"));
    EXPECT_EQ(NormaliseWord(kDe, U("grün")), U("GRÜN"));
    EXPECT_EQ(NormaliseWord(kRu, U("ёлка")), U("ЕЛКА"));
    // Left out: a letter whose capital is longer, apostrophes, hyphens, digits, foreign letters.
    for (auto [lang, word] : std::vector<std::pair<int, const char*>>{
             {kDe, "straße"}, {kFr, "aujourd'hui"}, {kEn, "x-ray"}, {kEn, "b2b"}, {kDe, "café"}, {kRu, "pоt"}})
        EXPECT_TRUE(NormaliseWord(lang, U(word)).empty()) << word;
    EXPECT_EQ(ToLower(kTr, U("K\u0130TAP ILIK")), U("kitap ılık"));
}

// Puts several kinds of bad entry into one list, to show that the check goes on after the first
// problem and reports the later ones too.
TEST(WordLists, FlagsBadEntries) {
    std::unordered_set<std::u32string> blocklist{U("DAMN")};
    ValidationReport report;
    WordList list;
    // The line feed separates entries and does not end them, so DOG keeps its carriage return as
    // part of the entry. KM has a valid length and valid letters and fails only for want of a
    // vowel.
    CheckWordListText(kEn, "enWords", "CAT\nDOG\r\nA\nCAT\nDAMN\nTOOLONGER\nCa t\nKM", blocklist, report, &list);
    EXPECT_TRUE(report.Mentions("'KM': has no vowel"));
    EXPECT_TRUE(report.Mentions("carriage return"));
    EXPECT_TRUE(report.Mentions("'A': does not have 2 to 7 letters"));
    EXPECT_TRUE(report.Mentions("listed twice"));
    EXPECT_TRUE(report.Mentions("blocklist"));
    EXPECT_TRUE(report.Mentions("TOOLONGER"));
    EXPECT_TRUE(report.Mentions("not an upper-case letter"));
    ValidationReport endReport;
    // Because line feeds separate entries, one after DOG opens a further, empty entry. A list must
    // end right after its last word.
    CheckWordListText(kEn, "enWords", "CAT\nDOG\n", blocklist, endReport, nullptr);
    EXPECT_TRUE(endReport.Mentions("final empty entry"));
}

// Shows how far a blocklist entry reaches. The five-letter and longer entries here also block the
// word with an ending such as S, D or ES, but not with a stray X. The four-letter ones block just
// themselves, or CACAO would be lost.
TEST(WordLists, BlockEveryInflectionOfABlockedWord) {
    const std::unordered_set<std::u32string> en{U("WHORE"), U("CACA")}, es{U("MIERDA"), U("CACA")},
        de{U("ARSCH")}, sv{U("HORA")};
    struct Case {
        int language;
        const std::unordered_set<std::u32string>* blocklist;
        const char* word;
        bool blocked;
    };
    const Case cases[] = {
        {kEn, &en, "WHORE", true},   {kEn, &en, "WHORES", true},  {kEn, &en, "WHORED", true},
        {kEn, &en, "WHOM", false},   {kEs, &es, "MIERDAS", true}, {kDe, &de, "ARSCHES", true},
        // Short blocked words match whole (and in their dictionary forms, which the builder lists):
        // CACAO is a word of its own.
        {kEs, &es, "CACA", true},    {kEs, &es, "CACAO", false},  {kSv, &sv, "HORAN", false},
        {kEn, &en, "WHOREX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBlockedWord(c.language, U(c.word), *c.blocklist), c.blocked) << c.word;
    ValidationReport report;
    CheckWordListText(kEn, "enBonus", "WHORES\nWHOM", en, report, nullptr);
    // The count of 1 shows that WHOM passes although it begins like a blocked word. The message
    // names the entry as listed, not the blocklist word it came from.
    EXPECT_EQ(report.Count(), 1) << report.Text();
    EXPECT_TRUE(report.Mentions("'WHORES': is on the blocklist"));
}

// Tests two lists that work in opposite directions: words a language must not contain and everyday
// words it must contain. Both are written as a language code and a word in ordinary spelling, and
// are brought to the content form before they are compared.
TEST(WordLists, FlagNotWordsMissingCoreWordsAndPortugueseCedillas) {
    ValidationReport listReport;
    WordList nl;
    CheckWordListText(kNl, "nlWords", "HUIS\nTHE\nEARL", {}, listReport, &nl);
    ASSERT_TRUE(listReport.Ok()) << listReport.Text();
    ValidationReport report;
    // LanguageLines keeps the nl lines and drops the comment and the en line. "the" and "Earl"
    // then match THE and EARL whatever their case. Entries count from 0, so HUIS is entry 0 and
    // THE entry 1.
    CheckNotWords(kNl, "nlWords", nl, LanguageLines(kNl, "# comment\nnl the\nen earl\nnl Earl\n"), report);
    EXPECT_EQ(report.Count(), 2) << report.Text();
    EXPECT_TRUE(report.Mentions("entry 1 'THE'"));
    EXPECT_TRUE(report.Mentions("entry 2 'EARL'"));
    // A list that lost its accented everyday words.
    ValidationReport frReport;
    WordList fr;
    CheckWordListText(kFr, "frWords", "MAIS\nCA", {}, frReport, &fr);
    ValidationReport core;
    // "ça" folds to CA, which the list has, so the two problems are ETRE and TRES. The English
    // line must not count against a French list.
    CheckCoreWords(kFr, "frWords", fr, LanguageLines(kFr, "fr ça\nfr être\nfr très\nen house\n"), core);
    EXPECT_EQ(core.Count(), 2) << core.Text();
    EXPECT_TRUE(core.Mentions("lacks the everyday word ETRE"));
    EXPECT_TRUE(core.Mentions("lacks the everyday word TRES"));
    // The grid folds Ç in Portuguese as it folds every other accent.
    ValidationReport pt;
    CheckWordListText(kPt, "ptWords", "MACA\nMAÇA", {}, pt, nullptr);
    // MACA is the correct folded form and passes, so the one problem is the entry that still holds
    // the cedilla.
    EXPECT_EQ(pt.Count(), 1) << pt.Text();
    EXPECT_TRUE(pt.Mentions("'MAÇA': holds 'Ç'"));
}

// A dotted capital is right in Turkish and wrong in English, so the verdict on the same letter
// depends on the language passed in. Both lists write to one report, and the list name in the
// message tells them apart.
TEST(WordLists, CatchesTurkishCasingMistakes) {
    ValidationReport report;
    // "KiTAP" kept a small dotted i, "KİTAP" in an English list holds a Turkish capital.
    CheckWordListText(kTr, "trWords", "K\u0130TAP\nKiTAP\nILIK", {}, report, nullptr);
    CheckWordListText(kEn, "enWords", "K\u0130T", {}, report, nullptr);
    EXPECT_EQ(report.Count(), 2) << report.Text();
    EXPECT_TRUE(report.Mentions("trWords entry 1"));
    EXPECT_TRUE(report.Mentions("enWords entry 0"));
}

// The index is an array by word length from 0 to 7. In an entry, sw is again an array by length,
// holding entry numbers of the main list: 0 TEA, 1 EAT, 2 TEE, 3 AT.
TEST(SuitableIndex, FlagsPartnersThatCannotBeSpelled) {
    ValidationReport listReport;
    WordList main;
    CheckWordListText(kEn, "enWords", "TEA\nEAT\nTEE\nAT", {}, listReport, &main);
    ASSERT_TRUE(listReport.Ok()) << listReport.Text();
    auto index = nlohmann::json::parse(R"([[],[],
        [{"word":"AT","sw":[[],[],[3]]}],
        [{"word":"TEA","sw":[[],[],[3],[0,1,2]]},{"word":"EAT","sw":[[],[],[3],[0,1]]},{"word":"TEE","sw":[[],[],[],[2,9]]}],
        [],[],[],[]])");
    ValidationReport report;
    // TEA lists partner 2, TEE, which needs two Es while TEA has one. TEE lists 9, but the main
    // list ends at 3. The other partners can be spelled, so the count is exactly 2.
    CheckSuitableIndex("enIndex", index, main, report);
    EXPECT_TRUE(report.Mentions("word TEA: partner TEE is not spellable"));
    EXPECT_TRUE(report.Mentions("partner 9 is not an entry"));
    EXPECT_EQ(report.Count(), 2) << report.Text();
}

// Runs CheckKitchens over all ten languages with a single mistake, in Turkish, to show that the
// keyword comes from the component's name by the language's own casing and is looked for in each
// sublevel of its level.
TEST(Kitchens, FlagsKeywordsMissingFromASublevel) {
    ValidationReport listReport;
    // Both vectors get their full size before the loop because the pointer lists below keep
    // addresses of their elements. Growing them with push_back could move the elements and leave
    // those pointers dangling.
    std::vector<WordList> mains(kLanguageCount);
    std::vector<nlohmann::json> dbs(kLanguageCount);
    std::vector<const nlohmann::json*> dbPtrs;
    std::vector<const WordList*> mainPtrs;
    nlohmann::json name = nlohmann::json::object();
    for (int l = 0; l < kLanguageCount; ++l) {
        // Every language spells the component "pirinç"; Turkish upper case gives PİRİNÇ, and the Turkish
        // crossword holds the wrong PIRINÇ in its second sublevel.
        bool turkish = l == kTr;
        std::string word = turkish ? "PİRİNÇ" : l == kRu ? "РИСА" : "RICE";
        name[kLanguageNames[l]] = turkish ? "pirinç" : l == kRu ? "риса" : "rice";
        // The Turkish list holds both spellings, so the undotted word is a valid entry and the
        // list check stays clean. The missing keyword is then the one thing left to report.
        CheckWordListText(l, "words", word + (turkish ? "\nPIRINÇ" : ""), {}, listReport, &mains[static_cast<size_t>(l)]);
        std::string second = turkish ? "PIRINÇ" : word;
        // Slot 0 of the series and of the level are placeholders, which makes the two word grids
        // sublevels 1 and 2 of level 1, the numbers used in the message.
        dbs[static_cast<size_t>(l)] = nlohmann::json::array(
            {nlohmann::json::array(),
             nlohmann::json::array({nlohmann::json::object(),
                                    {{"words", {word}}, {"positions", {{1, 2, 3, 4}}}, {"keyword", word}},
                                    {{"words", {second}}, {"positions", {{1, 2, 3, 4}}}, {"keyword", second}}})});
        dbPtrs.push_back(&dbs[static_cast<size_t>(l)]);
        mainPtrs.push_back(&mains[static_cast<size_t>(l)]);
    }
    ASSERT_TRUE(listReport.Ok()) << listReport.Text();
    nlohmann::json kitchenName = nlohmann::json::object();
    // Kitchen names may start with a capital: "Rice" here adds no problem, while the same spelling
    // as a component name is reported further down.
    for (const char* l : kLanguageNames) kitchenName[l] = "Rice";
    nlohmann::json food = nlohmann::json::array({{{"id", "k"},
                                                  {"kitchenName", kitchenName},
                                                  {"subscription", false},
                                                  {"picEmpty", 0},
                                                  {"picFull", 0},
                                                  {"timeToProduce", 60},
                                                  {"cost", 10},
                                                  {"components", {{{"id", "rice"},
                                                                   {"level", 1},
                                                                   {"picEmpty", 0},
                                                                   {"picFull", 0},
                                                                   {"name", name}}}}}});
    ValidationReport report;
    CheckKitchens("food", food, dbPtrs, mainPtrs, report);
    // One problem means that the other nine languages pass and that Turkish sublevel 1, which
    // holds the dotted word, passes as well.
    EXPECT_EQ(report.Count(), 1) << report.Text();
    EXPECT_TRUE(report.Mentions("(tr): keyword PİRİNÇ is missing from level 1 sublevel 2")) << report.Text();

    // A name written in capitals, a picture index out of range and a late first kitchen.
    food[0]["components"][0]["name"]["en"] = "Rice";
    food[0]["components"][0]["picFull"] = 5;
    // One past kFirstKitchenLastLevel, 15, so the first kitchen is complete too late. The
    // databases also end at level 1, which is why the checks below look for messages and do not
    // count them.
    food[0]["components"][0]["level"] = 16;
    ValidationReport second;
    CheckKitchens("food", food, dbPtrs, mainPtrs, second);
    EXPECT_TRUE(second.Mentions("not in lower case"));
    EXPECT_TRUE(second.Mentions("picFull"));
    EXPECT_TRUE(second.Mentions("complete by level 15"));
}

// The counterpart to the test above: component names with accents must give no problem when the
// crosswords hold the folded words. The stored name keeps its accents, and the check does the
// folding itself.
TEST(Kitchens, NamesKeepTheirSpellingAndMatchTheFoldedWord) {
    std::vector<WordList> mains(kLanguageCount);
    std::vector<nlohmann::json> dbs(kLanguageCount);
    std::vector<const nlohmann::json*> dbPtrs;
    std::vector<const WordList*> mainPtrs;
    nlohmann::json name = nlohmann::json::object(), kitchenName = nlohmann::json::object();
    ValidationReport listReport;
    for (int l = 0; l < kLanguageCount; ++l) {
        // "maçã" in Portuguese, "мёд" in Russian: the level words are MACA and МЕД.
        std::string lower = l == kPt ? "maçã" : l == kRu ? "мёд" : "pão";
        std::string word = l == kPt ? "MACA" : l == kRu ? "МЕД" : NormaliseWord(l, U("pão")).empty() ? "" : EncodeUtf8(NormaliseWord(l, U("pão")));
        // A language that does not accept ã gives an empty word for "pão". It falls back to "mel",
        // whose letters have the same plain capitals in all ten languages, Turkish included.
        if (word.empty()) {
            lower = "mel";
            word = "MEL";
        }
        name[kLanguageNames[l]] = lower;
        kitchenName[kLanguageNames[l]] = "Kitchen";
        CheckWordListText(l, "words", word, {}, listReport, &mains[static_cast<size_t>(l)]);
        dbs[static_cast<size_t>(l)] = nlohmann::json::array(
            {nlohmann::json::array(),
             nlohmann::json::array({nlohmann::json::object(),
                                    {{"words", {word}}, {"positions", {{1, 2, 3, 4}}}, {"keyword", word}},
                                    {{"words", {word}}, {"positions", {{1, 2, 3, 4}}}, {"keyword", word}}})});
        dbPtrs.push_back(&dbs[static_cast<size_t>(l)]);
        mainPtrs.push_back(&mains[static_cast<size_t>(l)]);
    }
    ASSERT_TRUE(listReport.Ok()) << listReport.Text();
    nlohmann::json food = nlohmann::json::array(
        {{{"id", "k"}, {"kitchenName", kitchenName}, {"subscription", false}, {"picEmpty", 0}, {"picFull", 0},
          {"timeToProduce", 60}, {"cost", 10},
          {"components", {{{"id", "c"}, {"level", 1}, {"picEmpty", 0}, {"picFull", 0}, {"name", name}}}}}});
    ValidationReport report;
    CheckKitchens("food", food, dbPtrs, mainPtrs, report);
    EXPECT_TRUE(report.Ok()) << report.Text();
    // The keyword set holds content forms, so "maçã" appears as MACA and can be compared with
    // crossword words directly.
    EXPECT_EQ(KitchenKeywords(kPt, food), std::set<std::u32string>{U("MACA")});
}

// A series of `levels` levels of two sublevels each; words(level) gives a level's words (the first
// across at row 4, the others down through its letters).
nlohmann::json Series(int levels, const std::function<std::vector<std::string>(int)>& words) {
    // The empty first element makes db[lv] level lv.
    auto db = nlohmann::json::array({nlohmann::json::array()});
    for (int lv = 1; lv <= levels; ++lv) {
        auto list = words(lv);
        nlohmann::json positions = nlohmann::json::array();
        // Word 0 runs across from cell 40. Word w runs down from column 2 * (w - 1), so word 2
        // starts at 42 and goes on to 52 and 62. Letters are not matched where words meet: WB
        // across and THE down both claim cell 40. Use the result for checks that do not compare
        // letters. Down words may have at most six letters, as a seventh would land on cell 100.
        for (size_t w = 0; w < list.size(); ++w) {
            std::vector<int> cells;
            for (size_t i = 0; i < DecodeUtf8(list[w]).size(); ++i)
                cells.push_back(w == 0 ? 40 + static_cast<int>(i) : 40 + 2 * static_cast<int>(w - 1) + 10 * static_cast<int>(i));
            positions.push_back(cells);
        }
        nlohmann::json sub = {{"words", list}, {"positions", positions}};
        db.push_back(nlohmann::json::array({nlohmann::json::object(), sub, sub}));
    }
    return db;
}

TEST(Crosswords, WordsSpreadOverTheSeries) {
    // 100 levels, each with a word of its own ("W" and a number spelled in letters) and THE.
    auto own = [](int lv) {
        std::string w = "W";
        // Writes the digits lowest first, with A for 0: 1 gives WB, 10 gives WAB, 101 gives WBAB.
        // Different numbers give different words, and the leading W keeps them apart from THE,
        // FIVE, SIXES and KIT.
        for (int n = lv; n > 0; n /= 10) w.push_back(static_cast<char>('A' + n % 10));
        return w;
    };
    ValidationReport repeated;
    // 100 own words and THE make 101 different words. Both sublevels repeat the same words, yet
    // THE counts once per level, giving 100 and not 200.
    CheckWordSpread("cw", Series(100, [&](int lv) { return std::vector<std::string>{own(lv), "THE"}; }), {}, repeated);
    EXPECT_TRUE(repeated.Mentions("cw word THE: is in 100 of 100 levels")) << repeated.Text();
    EXPECT_TRUE(repeated.Mentions("levels 1 to 100 use 101 different words, fewer than 400")) << repeated.Text();
    EXPECT_FALSE(repeated.Mentions("word W")) << repeated.Text();

    // A word in 5 of 100 levels is fine, in 6 it is not; kitchen words do not count.
    auto spread = [&](int lv) {
        // Four words per level cover the numbers 1 to 400 without a repeat, which meets
        // kEarlyDistinctWords exactly and leaves the share rule as the only one that can fail.
        std::vector<std::string> list{own(lv), own(lv + 100), own(lv + 200), own(lv + 300)};
        if (lv <= 5) list.push_back("FIVE");
        if (lv <= 6) list.push_back("SIXES");
        if (lv <= 30) list.push_back("KIT");
        return list;
    };
    ValidationReport share;
    // 100 levels divided by kMaxWordShareDivisor, 20, allow 5. FIVE sits on the limit, SIXES is
    // one over, and KIT, in 30 levels, is exempt because it is passed as a kitchen word.
    CheckWordSpread("cw", Series(100, spread), {U("KIT")}, share);
    EXPECT_EQ(share.Count(), 1) << share.Text();
    EXPECT_TRUE(share.Mentions("word SIXES: is in 6 of 100 levels"));
}

// BREAD has five letters against CAT's three, a step of 2 that equals kKitchenCircleStep and
// passes. HONEYS has six, a step of 3, and is reported once for each neighbour. CAT fills five of
// the six levels, so the test also relies on the share rule leaving so short a series alone.
TEST(Crosswords, KitchenLevelsKeepTheCurveSmooth) {
    // Circles of 3 letters around a kitchen level at 4; its circle is its keyword's letters.
    for (const auto& [keyword, problems] : std::vector<std::pair<std::string, int>>{{"BREAD", 0}, {"HONEYS", 2}}) {
        auto db = Series(6, [&](int lv) { return lv == 4 ? std::vector<std::string>{keyword} : std::vector<std::string>{"CAT"}; });
        // The keyword field is what marks a level as a kitchen level. It goes into both sublevels,
        // starting at 1 because slot 0 is the level's own object.
        for (size_t sl = 1; sl <= 2; ++sl) db[4][sl]["keyword"] = keyword;
        ValidationReport report;
        CheckWordSpread("cw", db, {U(keyword.c_str())}, report);
        EXPECT_EQ(report.Count(), problems) << keyword << ": " << report.Text();
        if (problems) {
            EXPECT_TRUE(report.Mentions("cw level 4: a kitchen level whose circle differs from level 3's by 3 letters"));
            EXPECT_TRUE(report.Mentions("from level 5's by 3"));
        }
    }
}

TEST(Templates, NeedEnoughPartnersInEveryLanguage) {
    // One main word of 4 letters with two 3-letter partners and itself.
    PartnerCounts counts{{4, 0, 0, 2, 1, 0, 0, 0}};
    std::vector<PartnerCounts> partners{counts, counts};
    auto templates = nlohmann::json::array();
    // Lengths 3, 3 and 4 use up exactly the partners available. 1000 templates just meet
    // kMinTemplates, and the bad ones below replace entries, so the number stays the same.
    for (int i = 0; i < 1000; ++i) templates.push_back({{"words", {3, 3, 4}}, {"diffmin", 1}, {"diffmax", 2}});
    ValidationReport ok;
    CheckTemplates(templates, partners, ok);
    EXPECT_TRUE(ok.Ok()) << ok.Text();
    // Three slots of length 3 ask for one partner more than there is. The next template has eleven
    // slots, one over kMaxTemplateSlots, and the last has a slot below kMinWordLetters.
    templates[7] = {{"words", {3, 3, 3, 4}}};
    templates[8] = {{"words", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4}}};
    templates[9] = {{"words", {1, 4}}};
    ValidationReport bad;
    CheckTemplates(templates, partners, bad);
    EXPECT_TRUE(bad.Mentions("template 7: cannot be filled from the index in en"));
    EXPECT_TRUE(bad.Mentions("template 8: has more than 10 slots"));
    EXPECT_TRUE(bad.Mentions("template 9: has a slot length outside 2 to 7"));
}

TEST(Crosswords, FlagsRepeatedLetterSetsAndShortSeries) {
    ValidationReport listReport;
    WordList main;
    CheckWordListText(kEn, "w", "THE\nHE\nEH", {}, listReport, &main);
    // THE runs down through 35, 45 and 55, and HE runs across 54 and 55, so they share the E at
    // 55. The grid is sound and the problems come from the series around it.
    auto sub = nlohmann::json{{"words", {"THE", "HE"}}, {"positions", {{35, 45, 55}, {54, 55}}}};
    auto db = nlohmann::json::array({nlohmann::json::array(), nlohmann::json::array({nlohmann::json::object(), sub, sub}),
                                     nlohmann::json::array({nlohmann::json::object(), sub, sub})});
    // Cell 54 holds the H of HE and may carry a coin, while 99 lies under no word.
    db[2][2]["coins"] = {54, 99};
    ValidationReport report;
    // Both levels use the letters T, H and E, and they are closer together than
    // kLetterSetDistance, 50. Two levels are also far below kMinCrosswordLevels.
    CheckCrosswords(kEn, "crosswords-en", db, main, {}, report);
    EXPECT_TRUE(report.Mentions("level 2 sublevel 2: coin cell 99 holds no letter"));
    EXPECT_FALSE(report.Mentions("coin cell 54"));
    EXPECT_TRUE(report.Mentions("fewer than 1001"));
    EXPECT_TRUE(report.Mentions("levels 1 and 2: use the same letters"));
}

}  // namespace
}  // namespace content
