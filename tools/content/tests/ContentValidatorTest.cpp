#include <gtest/gtest.h>

#include "tools/content/lib/ContentValidator.h"
#include "tools/content/lib/Letters.h"

namespace content {
namespace {

constexpr int kEn = 0, kTr = 7, kDe = 5, kFr = 6, kRu = 1, kEs = 2, kPt = 4;

std::u32string U(const char* s) { return DecodeUtf8(s); }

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

TEST(CrosswordGrid, RejectsBrokenLayouts) {
    struct Case {
        const char* what;
        Sublevel sublevel;
        const char* expected;
    };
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
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Letters, UpperCaseFollowsTheLanguage) {
    EXPECT_EQ(NormaliseWord(kTr, U("kitap")), U("K\u0130TAP"));
    EXPECT_EQ(NormaliseWord(kTr, U("ılık")), U("ILIK"));
    EXPECT_EQ(NormaliseWord(kEn, U("kit")), U("KIT"));
    EXPECT_EQ(NormaliseWord(kFr, U("crème")), U("CREME"));
    EXPECT_EQ(NormaliseWord(kFr, U("œuf")), U("OEUF"));
    EXPECT_EQ(NormaliseWord(kEs, U("niño")), U("NIÑO"));
    EXPECT_EQ(NormaliseWord(kEs, U("canción")), U("CANCION"));
    EXPECT_EQ(NormaliseWord(kPt, U("maçã")), U("MAÇA"));
    EXPECT_EQ(NormaliseWord(kDe, U("grün")), U("GRÜN"));
    EXPECT_EQ(NormaliseWord(kRu, U("ёлка")), U("ЕЛКА"));
    // Left out: a letter whose capital is longer, apostrophes, hyphens, digits, foreign letters.
    for (auto [lang, word] : std::vector<std::pair<int, const char*>>{
             {kDe, "straße"}, {kFr, "aujourd'hui"}, {kEn, "x-ray"}, {kEn, "b2b"}, {kDe, "café"}, {kRu, "pоt"}})
        EXPECT_TRUE(NormaliseWord(lang, U(word)).empty()) << word;
    EXPECT_EQ(ToLower(kTr, U("K\u0130TAP ILIK")), U("kitap ılık"));
}

TEST(WordLists, FlagsBadEntries) {
    std::unordered_set<std::u32string> blocklist{U("DAMN")};
    ValidationReport report;
    WordList list;
    CheckWordListText(kEn, "enWords", "CAT\nDOG\r\nA\nCAT\nDAMN\nTOOLONGER\nCa t\nKM", blocklist, report, &list);
    EXPECT_TRUE(report.Mentions("'KM': has no vowel"));
    EXPECT_TRUE(report.Mentions("carriage return"));
    EXPECT_TRUE(report.Mentions("'A': does not have 2 to 7 letters"));
    EXPECT_TRUE(report.Mentions("listed twice"));
    EXPECT_TRUE(report.Mentions("blocklist"));
    EXPECT_TRUE(report.Mentions("TOOLONGER"));
    EXPECT_TRUE(report.Mentions("not an upper-case letter"));
    ValidationReport endReport;
    CheckWordListText(kEn, "enWords", "CAT\nDOG\n", blocklist, endReport, nullptr);
    EXPECT_TRUE(endReport.Mentions("final empty entry"));
}

TEST(WordLists, CatchesTurkishCasingMistakes) {
    ValidationReport report;
    // "KiTAP" kept a small dotted i, "KİTAP" in an English list holds a Turkish capital.
    CheckWordListText(kTr, "trWords", "K\u0130TAP\nKiTAP\nILIK", {}, report, nullptr);
    CheckWordListText(kEn, "enWords", "K\u0130T", {}, report, nullptr);
    EXPECT_EQ(report.Count(), 2) << report.Text();
    EXPECT_TRUE(report.Mentions("trWords entry 1"));
    EXPECT_TRUE(report.Mentions("enWords entry 0"));
}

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
    CheckSuitableIndex("enIndex", index, main, report);
    EXPECT_TRUE(report.Mentions("word TEA: partner TEE is not spellable"));
    EXPECT_TRUE(report.Mentions("partner 9 is not an entry"));
    EXPECT_EQ(report.Count(), 2) << report.Text();
}

TEST(Kitchens, FlagsKeywordsMissingFromASublevel) {
    ValidationReport listReport;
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
        CheckWordListText(l, "words", word + (turkish ? "\nPIRINÇ" : ""), {}, listReport, &mains[static_cast<size_t>(l)]);
        std::string second = turkish ? "PIRINÇ" : word;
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
    EXPECT_EQ(report.Count(), 1) << report.Text();
    EXPECT_TRUE(report.Mentions("(tr): keyword PİRİNÇ is missing from level 1 sublevel 2")) << report.Text();

    // A name written in capitals, a picture index out of range and a late first kitchen.
    food[0]["components"][0]["name"]["en"] = "Rice";
    food[0]["components"][0]["picFull"] = 5;
    food[0]["components"][0]["level"] = 16;
    ValidationReport second;
    CheckKitchens("food", food, dbPtrs, mainPtrs, second);
    EXPECT_TRUE(second.Mentions("not in lower case"));
    EXPECT_TRUE(second.Mentions("picFull"));
    EXPECT_TRUE(second.Mentions("complete by level 15"));
}

TEST(Templates, NeedEnoughPartnersInEveryLanguage) {
    // One main word of 4 letters with two 3-letter partners and itself.
    PartnerCounts counts{{4, 0, 0, 2, 1, 0, 0, 0}};
    std::vector<PartnerCounts> partners{counts, counts};
    auto templates = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) templates.push_back({{"words", {3, 3, 4}}, {"diffmin", 1}, {"diffmax", 2}});
    ValidationReport ok;
    CheckTemplates(templates, partners, ok);
    EXPECT_TRUE(ok.Ok()) << ok.Text();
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
    auto sub = nlohmann::json{{"words", {"THE", "HE"}}, {"positions", {{35, 45, 55}, {54, 55}}}};
    auto db = nlohmann::json::array({nlohmann::json::array(), nlohmann::json::array({nlohmann::json::object(), sub, sub}),
                                     nlohmann::json::array({nlohmann::json::object(), sub, sub})});
    db[2][2]["coins"] = {54, 99};
    ValidationReport report;
    CheckCrosswords(kEn, "crosswords-en", db, main, {}, report);
    EXPECT_TRUE(report.Mentions("level 2 sublevel 2: coin cell 99 holds no letter"));
    EXPECT_FALSE(report.Mentions("coin cell 54"));
    EXPECT_TRUE(report.Mentions("fewer than 1001"));
    EXPECT_TRUE(report.Mentions("levels 1 and 2: use the same letters"));
}

}  // namespace
}  // namespace content
