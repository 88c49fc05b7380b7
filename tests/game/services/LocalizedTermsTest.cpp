/*
 * Exercises the term tables, the typed accessors and the parameter substitution of the
 * localization service. A language change made on the player state reaches the accessors, and the
 * accessors read the same tables that GetTranslation and Table expose. Localization and the
 * TvConstants translator hook are static state shared by the tests, so the fixture puts both back
 * around each one.
 */
#include "game/services/LocalizedTerms.h"

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "game/content/TvConstants.h"
#include "game/services/Localization.h"
#include "tests/game/state/StateFixture.h"

namespace {

using Languages = TvConstants::Languages;

// With a player state: the terms follow its language.
class LocalizedTermsTest : public StateFixture {
protected:
    // Localization is static, so a language chosen by an earlier test would otherwise decide what
    // the first lookup here returns.
    LocalizedTermsTest() { Localization::ResetForTesting(); }
    ~LocalizedTermsTest() override {
        Localization::ResetForTesting();
        // The hook installed by InstallTermTranslator would stay in place for later tests that
        // expect none.
        TvConstants::SetTermTranslator(nullptr);
    }

    // Collects the {[NAME]} markers of a text as a multiset, so two texts compare equal when they
    // use the same markers equally often, in whatever order a language needs them. A marker used
    // twice in one text and once in the other is a mismatch.
    static std::multiset<std::string> Placeholders(const std::string& text) {
        static const std::regex pattern(R"(\{\[[A-Za-z0-9_]+\]\})");
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
            found.insert(it->str());
        }
        return found;
    }
};

// Reads a term through a per-call override, so the current language stays as it was.
std::string InLanguage(std::string_view term, Languages language) {
    Localization::Options options;
    options.overrideLanguage = language;
    return Localization::GetTranslation(term, options);
}

TEST_F(LocalizedTermsTest, EveryTermExistsInEveryLanguageWithTheSamePlaceholders) {
    std::vector<std::string_view> terms = LocalizedTerms::AllTerms();
    // Pins the size of the term list; adding or removing a term means changing this number too.
    ASSERT_EQ(terms.size(), 111u);
    const auto& byText = LocalizedTerms::TermsUsedByText();
    // Appended after the size check, so these terms are not part of the 111 but go through the
    // same checks per language.
    terms.insert(terms.end(), byText.begin(), byText.end());

    const auto english = Localization::Table(Languages::en);
    // English is the reference below, and its at() calls would throw on an empty table.
    ASSERT_FALSE(english.empty());
    for (int index = 0; index < TvConstants::kLanguagesCount; ++index) {
        // The cast relies on the language values running from 0 to kLanguagesCount - 1 without
        // gaps.
        const auto language = static_cast<Languages>(index);
        const std::string name = TvConstants::LanguageName(language);
        const auto table = Localization::Table(language);
        // Equal sizes also catch a surplus row, which the walk over the known terms would not
        // notice.
        EXPECT_EQ(table.size(), english.size()) << name;
        for (std::string_view term : terms) {
            auto it = table.find(std::string(term));
            // Has to be an ASSERT: the next lines dereference the iterator, which must not be the
            // end.
            ASSERT_NE(it, table.end()) << name << ": " << term;
            EXPECT_FALSE(it->second.empty()) << name << ": " << term;
            EXPECT_EQ(Placeholders(it->second), Placeholders(english.at(std::string(term)))) << name << ": " << term;
        }
        if (language != Languages::en) {
            // A table filled with a copy of the English one would pass the checks above; its
            // "Flag" entry gives it away.
            EXPECT_NE(table.at("Flag"), english.at("Flag")) << name;
        }
    }
    EXPECT_EQ(log_.Count(loom::LogLevel::Error), 0u);
    // The parameters other parts of the game fill in.
    EXPECT_EQ(Placeholders(english.at("KitchenNotify")), std::multiset<std::string>{"{[DISH]}"});
    EXPECT_EQ(Placeholders(english.at("ShareWinLevel")), std::multiset<std::string>{"{[LEVEL]}"});
    EXPECT_EQ(Placeholders(english.at("UI/LevelIndex")), std::multiset<std::string>{"{[LVLNUM]}"});
    // The missions page fills in each mission's target.
    const std::vector<std::pair<const char*, const char*>> missions = {{"Missions/PlayForDays", "{[DAYS]}"},
                                                                       {"Missions/ReachLevel", "{[LEVEL]}"},
                                                                       {"Missions/Cook", "{[BURGERS]}"},
                                                                       {"Missions/UseHints", "{[HINTS]}"},
                                                                       {"Missions/FillExtraBox", "{[HINTS]}"}};
    for (const auto& [term, placeholder] : missions) {
        EXPECT_EQ(Placeholders(english.at(term)), std::multiset<std::string>{placeholder}) << term;
    }
    for (const char* term : {"ShareComponent", "ShareKitchen", "ShareExtraCoins"}) {
        EXPECT_EQ(Placeholders(english.at(term)), std::multiset<std::string>{"{[COINS]}"}) << term;
    }
}

TEST_F(LocalizedTermsTest, AccessorsFollowTheCurrentLanguage) {
    EXPECT_EQ(LocalizedTerms::UI::Contact_us(), "Contact us");
    EXPECT_EQ(LocalizedTerms::Light_words(), Localization::GetTranslation("Light words"));
    // No call to Localization is needed: changing the state's language is enough for the
    // accessors.
    Sp().ChangeLanguageTo(Languages::ru);
    EXPECT_EQ(LocalizedTerms::UI::Yes(), "Да");
    EXPECT_EQ(LocalizedTerms::UI::Hints5(), "подсказок");
    Sp().ChangeLanguageTo(Languages::de);
    EXPECT_EQ(LocalizedTerms::UI::Yes(), "Ja");
    // The player state was last set to German, yet after the reset the accessor answers in
    // English.
    Localization::ResetForTesting();
    EXPECT_EQ(LocalizedTerms::UI::Yes(), "Yes");

    Localization::Options english;
    english.overrideLanguage = Languages::en;
    EXPECT_EQ(Localization::GetTranslation("UI/Yes", english), "Yes");
}

// A handler of the language change that was added before the change reads the new language's terms,
// however early it subscribed.
TEST_F(LocalizedTermsTest, HandlersOfTheLanguageChangeReadTheNewTerms) {
    std::vector<std::string> read;
    const StatePersister::ChangeEvent::Handler handler([&read] { read.push_back(LocalizedTerms::UI::Yes()); });
    StatePersister::OnLanguageChanged += handler;
    Sp().ChangeLanguageTo(Languages::ru);
    Sp().ChangeLanguageTo(Languages::it);
    // The handler captures a local by reference, so it has to leave the static event before the
    // test returns.
    StatePersister::OnLanguageChanged -= handler;
    // Made after unsubscribing, so it must add no third entry to the list.
    Sp().ChangeLanguageTo(Languages::en);
    const std::vector<std::string> expected = {"Да", InLanguage("UI/Yes", Languages::it)};
    EXPECT_EQ(read, expected);
    // If the Italian text equalled the English one, the comparison above could not tell a new term
    // from a stale one.
    EXPECT_NE(expected[1], "Yes");
}

TEST_F(LocalizedTermsTest, TvConstantsTranslatesThroughTheTables) {
    Localization::InstallTermTranslator();
    Sp().ChangeLanguageTo(Languages::ru);
    // Russian has three plural forms: 1 takes the first, 3 the second, and 12 the third although
    // it ends in 2, because the teens are an exception. 25 takes the third form as well.
    EXPECT_EQ(TvConstants::HintsStringForNumber(1), "подсказка");
    EXPECT_EQ(TvConstants::HintsStringForNumber(3), "подсказки");
    EXPECT_EQ(TvConstants::HintsStringForNumber(12), "подсказок");
    EXPECT_EQ(TvConstants::CoinsStringForNumber(25), "монет");
}

TEST_F(LocalizedTermsTest, MissingTermsAndParameters) {
    EXPECT_FALSE(Localization::TryGetTranslation("CheerUp/InlevelCheerUp7").has_value());
    EXPECT_EQ(Localization::GetTranslation("No/Such"), "");
    EXPECT_EQ(Localization::GetTranslation("No/Such"), "");
    // Two lookups of the same missing term leave one warning: it is logged the first time only.
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "No/Such"), 1u);

    EXPECT_EQ(Localization::ReplaceParameter("Your {[DISH]} is ready", "DISH", "SOUP"), "Your SOUP is ready");
    // Both uses of A are replaced, B has no value and stays as written, and the unclosed marker at
    // the end is copied through.
    EXPECT_EQ(Localization::ApplyParameters("{[A]}-{[B]}-{[A]} {[", {{"A", "1"}}), "1-{[B]}-1 {[");
    Localization::Options options;
    options.applyParameters = true;
    const std::map<std::string, std::string> level{{"LVLNUM", "12"}};
    // Passed by pointer, so the map has to live until the lookup is done.
    options.parameters = &level;
    EXPECT_EQ(Localization::GetTranslation("UI/LevelIndex", options), "Level 12");
}

}  // namespace
