#pragma once
// Offensive words in every inflection. The builder writes each language's blocklist with the forms
// its dictionaries give for every blocked word; on top of that a word counts as blocked when it is a
// blocked word of five or more letters followed by one of the language's inflection endings, so
// forms that no dictionary lists are caught too. The builder and the validator share this test.
#include <string>
#include <unordered_set>
#include <vector>

namespace content {

// The inflection endings of a language, in content form (upper case, folded).
const std::vector<std::u32string>& InflectionEndings(int language);

// True when word (content form) is on the blocklist or is a blocked word of four or more letters
// with one of the language's inflection endings.
bool IsBlockedWord(int language, const std::u32string& word, const std::unordered_set<std::u32string>& blocklist);

// "language word" lines (a '#' starts a comment) of the given language, in content form.
std::unordered_set<std::u32string> LanguageLines(int language, const std::string& text);

}  // namespace content
