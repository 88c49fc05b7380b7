#pragma once
// Reads the installed word sources of one language and makes its main list (common words in
// frequency order), its bonus list (every further valid form) and its blocklist.
#include <string>
#include <unordered_set>
#include <vector>

namespace content {

struct SourcePaths {
    std::string nodeModules;  // folder holding the npm packages
    std::string dataDir;      // tools/content/data
    std::string sourcesDir;   // lists rebuild.sh writes: littre.txt (the French Littre dictionary's
                              // text, markup removed), aspell-es.txt (every form of aspell-es)
};

struct LanguageWords {
    std::vector<std::u32string> main;   // frequency order
    std::vector<int> ranks;             // frequency rank of each main word (1 = most common)
    std::vector<std::u32string> bonus;  // sorted
    std::unordered_set<std::u32string> blocklist;
    // Main words (content form) that are lower-case entries of the language's dictionaries (of both,
    // where it has two); the kitchen words need not be.
    std::unordered_set<std::u32string> inDictionaries;
    size_t validForms = 0;
};

// forced: words that must be in the main list (the kitchen words), normalised.
LanguageWords BuildLanguageWords(int language, const SourcePaths& paths,
                                 const std::vector<std::u32string>& forced);

}  // namespace content
