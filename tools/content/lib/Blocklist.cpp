/*
 * Decides whether a word is blocked, either by direct lookup or by removing a known ending and
 * looking up what remains. The endings are kept in one table per language, indexed by the language
 * number. LanguageLines reads tagged word lists into the same normalised form, so its sets can be
 * compared directly with content words.
 */
#include "tools/content/lib/Blocklist.h"

#include <array>

#include "tools/content/lib/Letters.h"

namespace content {

namespace {
// Shorter blocked words match whole words and the dictionary forms only (CACA, but not CACAO).
constexpr size_t kMinInflectedStem = 5;
}  // namespace

// The table is built on the first call; initialisation of a function's static is thread-safe in
// C++, which matters because the validator calls this from one thread per language. The rows must
// stay in the order of the language numbers.
const std::vector<std::u32string>& InflectionEndings(int language) {
    static const std::array<std::vector<std::u32string>, kLanguageCount> endings = [] {
        const std::array<const char*, kLanguageCount> text = {
            // en
            "S ES ED D ER ERS ING INGS Y IER IEST IES EST",
            // ru
            "А Я Ы И У Ю Е О Ь ОЙ ЕЙ ОЮ ЕЮ АМ ЯМ АМИ ЯМИ АХ ЯХ ОМ ЕМ ОВ ЕВ ИЕ ИЙ ЫЙ АЯ ЯЯ ОЕ ЕЕ ЫЕ ОГО ЕГО "
            "ОМУ ЕМУ ЫМ ИМ ЫХ ИХ УЮ ЮЮ ЬЮ ЬЯ ЬИ КА КИ",
            // es
            "S ES A AS O OS ITO ITA ITOS ITAS ON ONA ONES",
            // it
            "I E A O INI INO INA ONE ONI ATA ATE",
            // pt
            "S ES A AS O OS INHO INHA INHOS INHAS AO OES",
            // de
            "E EN ER ES N S EM ERN ERS",
            // fr
            "S E ES X ESSE ESSES",
            // tr
            "LER LAR I \u0130 U Ü IN \u0130N UN ÜN A E DA DE TA TE DAN DEN CI C\u0130 CU CÜ LUK LÜK LIK L\u0130K",
            // nl
            "EN S E ES ER ERS TJE TJES",
            // sv
            "EN ET AR ER OR NA ARNA ERNA S A E N T ARS ENS",
        };
        std::array<std::vector<std::u32string>, kLanguageCount> out;
        for (int l = 0; l < kLanguageCount; ++l) {
            std::u32string all = DecodeUtf8(text[static_cast<size_t>(l)]), cur;
            // The added space closes the last ending, which would otherwise stay in cur and be
            // lost.
            for (char32_t c : all + U" ") {
                if (c == U' ') {
                    if (!cur.empty()) out[static_cast<size_t>(l)].push_back(cur);
                    cur.clear();
                } else {
                    cur.push_back(c);
                }
            }
        }
        return out;
    }();
    // A language number outside the table gets this empty list, so such a word is tested by direct
    // lookup alone.
    static const std::vector<std::u32string> none;
    return language >= 0 && language < kLanguageCount ? endings[static_cast<size_t>(language)] : none;
}

// Both word and blocklist must be in content form, as no case or accent is changed here.
bool IsBlockedWord(int language, const std::u32string& word, const std::unordered_set<std::u32string>& blocklist) {
    if (blocklist.count(word)) return true;
    for (const auto& ending : InflectionEndings(language)) {
        // At least five letters must remain: CACAO minus O leaves four, so it is not matched
        // through CACA. The test also keeps the subtractions below from wrapping round.
        if (word.size() < ending.size() + kMinInflectedStem) continue;
        if (word.compare(word.size() - ending.size(), ending.size(), ending) != 0) continue;
        if (blocklist.count(word.substr(0, word.size() - ending.size()))) return true;
    }
    return false;
}

// The language must be a valid index, since it selects the name that each line is compared with.
// Lines of other languages, lines without a space and words that normalise to nothing are skipped.
std::unordered_set<std::u32string> LanguageLines(int language, const std::string& text) {
    std::unordered_set<std::u32string> out;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        // For a last line without a line feed this makes from one more than the text size, which
        // ends the loop.
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto sp = line.find(' ');
        if (sp == std::string::npos || line.substr(0, sp) != kLanguageNames[language]) continue;
        auto w = NormaliseWord(language, DecodeUtf8(line.substr(sp + 1)));
        if (!w.empty()) out.insert(w);
    }
    return out;
}

}  // namespace content
