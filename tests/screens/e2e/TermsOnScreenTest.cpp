#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/content/WordText.h"
#include "game/kitchen/KitchenManager.h"
#include "game/services/Localization.h"
#include "tests/screens/e2e/ScreenAudit.h"

namespace {

using namespace e2e;
using Languages = TvConstants::Languages;

// Whether a drawn text is in the player's language: each stretch of letters in it is (part of) a term
// of that language's table, in its own case or upper-cased, with the term's parameters filled in by
// anything; or a word the level is made of; or one of the few names that stay as they are.
class TermCheck {
public:
    TermCheck(Languages language) : language_(language) {
        for (const auto& [term, text] : Localization::Table(language)) {
            // A parameter ("{[COINS]}") splits a term into fragments that stand on their own.
            std::string rest = text;
            for (std::size_t open; (open = rest.find("{[")) != std::string::npos;) {
                const std::size_t close = rest.find("]}", open);
                Add(rest.substr(0, open));
                rest = close == std::string::npos ? "" : rest.substr(close + 2);
            }
            Add(rest);
        }
        std::sort(fragments_.begin(), fragments_.end(),
                  [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
    }
    void AllowLetters(const std::string& letters) {
        for (char32_t c : WordText::Decode(WordText::ToUpper(letters, language_))) allowedLetters_.insert(c);
    }
    void AllowName(const std::string& name) { names_.insert(WordText::Decode(WordText::ToUpper(name, language_))); }

    // What of the text is not covered (empty when all of it is).
    std::string Uncovered(const std::string& drawn) const {
        std::u32string text = WordText::Decode(WordText::ToUpper(drawn, language_));
        for (const std::u32string& f : fragments_) Erase(text, f);
        for (const std::u32string& n : names_) Erase(text, n);
        std::string left;
        std::u32string run;
        auto flush = [&] {
            const bool levelLetters = !run.empty() && std::all_of(run.begin(), run.end(), [&](char32_t c) { return allowedLetters_.count(c) > 0; });
            if (!run.empty() && !levelLetters) left += (left.empty() ? "" : " | ") + WordText::Encode(run);
            run.clear();
        };
        for (char32_t c : text) {
            if (IsLetter(c)) run.push_back(c);
            else flush();
        }
        flush();
        return left;
    }

private:
    bool IsLetter(char32_t c) const { return WordText::ToUpper(c, language_) != WordText::ToLower(c, language_); }
    void Add(const std::string& fragment) {
        std::u32string f = WordText::Decode(WordText::ToUpper(fragment, language_));
        while (!f.empty() && !IsLetter(f.front())) f.erase(f.begin());
        while (!f.empty() && !IsLetter(f.back())) f.pop_back();
        if (!f.empty()) fragments_.push_back(f);
    }
    // Blanks every whole-word occurrence of `what` (no letter right before or after it).
    void Erase(std::u32string& text, const std::u32string& what) const {
        for (std::size_t at = text.find(what); at != std::u32string::npos; at = text.find(what, at + 1)) {
            const bool before = at > 0 && IsLetter(text[at - 1]);
            const bool after = at + what.size() < text.size() && IsLetter(text[at + what.size()]);
            if (before || after) continue;
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(at + what.size()), U' ');
        }
    }

    Languages language_;
    std::vector<std::u32string> fragments_;
    std::set<std::u32string> names_;
    std::set<char32_t> allowedLetters_;
};

// The start scene's pages and popups and the play scene with its popups and win, walked by pressing
// every button in a language: every text drawn is one of that language's terms (numbers and signs
// aside), the level's letters or the game's name.
class TermsOnScreen : public ScreenWalk, public ::testing::WithParamInterface<Languages> {};

TEST_P(TermsOnScreen, EveryTextDrawnIsATermOfThePlayersLanguage) {
    if (!FirstBootOfTheProcess()) GTEST_SKIP() << "run on its own: the service layer starts once a process";
    const Languages language = GetParam();
    loom::SecurePreferences::SetString("TvLanguage", TvConstants::LanguageName(language));
    ASSERT_TRUE(loom::SceneManager::LoadScene("Boot"));
    ASSERT_TRUE(RunUntil([&] { return SceneShown("StartScene"); }, 10 * 30));
    ASSERT_EQ(Localization::CurrentLanguage(), language);
    TermCheck check(language);
    // The game's name, and its letters as the start scene's logo draws them one by one.
    check.AllowName("Tavolin");
    for (const char* letter : {"T", "A", "V", "O", "L", "I", "N"}) check.AllowName(letter);
    // The letters the help's pictures and the home page's letter circle spell.
    check.AllowLetters(Localization::GetTranslation("Help/ExampleLetters"));
    check.AllowLetters(Localization::GetTranslation("UI/HomeRingWord"));

    // A new player's first level with its tutorial, then a later one with everything pressed.
    const auto noteLevel = [&] {
        if (MainGameManager* game = Game())
            for (const std::string& word : game->Level().wordsOnLevel) check.AllowLetters(word);
    };
    PressPlay();
    ASSERT_TRUE(RunUntil([&] { return SceneShown("MainScene") && Game() && InTurn(); }, 10 * 30));
    noteLevel();
    Seconds(2.0);
    SolveLevel();
    ASSERT_TRUE(RunUntil([&] { return Win() && Win()->Owner().ActiveSelf(); }, 10 * 30));
    Seconds(3.0);
    Sp()->SetTutorialFinished(true);
    Sp()->SetAllCoins(5000);
    Sp()->SetExtraboxCoins(20);
    ASSERT_TRUE(RunUntil([&] { return Win()->NextShown(); }, 10 * 30));
    Win()->NextButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return !Win()->Owner().ActiveSelf() && InTurn(); }, 10 * 30));
    ToPlay();
    noteLevel();
    // The language arrows of the settings would change the language under way.
    Walk([&] { ToPlay(); noteLevel(); }, playBase_, false, "/Language/");
    ToStart();
    Walk([&] { noteLevel(); ToStart(); }, startBase_, false, "/Language/");  // a daily level may have come up
    if (auto* manager = loom::SceneObject::FindComponent<StartSceneButtonManager>()) {
        manager->ShowDailyBonus();
        Seconds(4.0);
    }

    // The kitchens' and their components' names come with the content, in the player's language.
    if (KitchenManager* kitchens = Toolbox::Instance()->kitchenManager.Get())
        for (int i = 0; i < kitchens->NumberOfKitchens(); ++i) {
            const KitchenManager::KitchenObject kitchen = kitchens->GetKitchenStruct(i);
            if (auto name = kitchen.kitchenName.find(TvConstants::LanguageName(language)); name != kitchen.kitchenName.end())
                check.AllowName(name->second);
            for (const auto& component : kitchen.components)
                if (auto name = component.name.find(TvConstants::LanguageName(language)); name != component.name.end())
                    check.AllowName(name->second);
        }

    ASSERT_GT(texts_.Count(), 40u);
    for (const std::string& text : texts_.All()) {
        if (text.find("GUID") != std::string::npos) continue;
        EXPECT_EQ(check.Uncovered(text), "") << "drawn: \"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TermsOnScreen, ::testing::Values(Languages::en, Languages::ru, Languages::de, Languages::sv),
                         [](const auto& info) { return TvConstants::LanguageName(info.param); });

}  // namespace
