#pragma once
// Checks the packaged word and level content against the shapes the game reads and the quality
// rules of the content (see tools/content/README.md). Every check appends readable problems to a
// report; an empty report means the content is sound.
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace content {

class ValidationReport {
public:
    void Add(const std::string& where, const std::string& problem);
    bool Ok() const { return count_ == 0; }
    int Count() const { return count_; }
    const std::vector<std::string>& Problems() const { return problems_; }
    std::string Text() const;
    bool Mentions(const std::string& fragment) const;
    void Merge(const ValidationReport& other);

private:
    std::vector<std::string> problems_;  // the first problems, in order
    int count_ = 0;
};

// A language's main list as the game numbers it, with lookups.
struct WordList {
    std::vector<std::u32string> entries;
    std::unordered_map<std::u32string, int> indexOf;
};

// One sublevel as the grid holds it.
struct Sublevel {
    std::vector<std::u32string> words;
    std::vector<std::vector<int>> positions;
};

// Grid rules of one crossword: cells in a row or column, crossings agree, every run of two or more
// letters is one of the words, connected, at most 7 circle letters. Empty when sound.
std::string CheckCrosswordGrid(const Sublevel& sublevel);

// The letters of the circle: each letter as often as the word that uses it most.
std::u32string CircleLetters(const std::vector<std::u32string>& words);
bool Spellable(const std::u32string& word, const std::u32string& letters);

// A one-word-per-line list. Fills `list` with the entries when given; reports entries that are
// also in `exclude` (the bonus list must not repeat the main list).
void CheckWordListText(int language, const std::string& name, const std::string& text,
                       const std::unordered_set<std::u32string>& blocklist, ValidationReport& report,
                       WordList* list, const WordList* exclude = nullptr);
void CheckQuoteText(const std::string& name, const std::string& text, size_t expectedEntries,
                    ValidationReport& report);
void CheckSuitableIndex(const std::string& name, const nlohmann::json& index, const WordList& main,
                        ValidationReport& report);
// Partner counts per length of every main word, for the template check.
using PartnerCounts = std::vector<std::array<int, 8>>;
PartnerCounts CountPartners(const nlohmann::json& index);
void CheckCrosswords(int language, const std::string& name, const nlohmann::json& db,
                     const WordList& main, const std::set<std::u32string>& keywords,
                     ValidationReport& report);
// Spread of the words over the series: no word but a kitchen word in more than one level in 20,
// enough different words in the first 100 levels, and kitchen levels whose circle stays within two
// letters of their neighbours'.
void CheckWordSpread(const std::string& name, const nlohmann::json& db, const std::set<std::u32string>& keywords,
                     ValidationReport& report);
// Main-list entries that the not-words list names (abbreviations, names, fragments, foreign words).
void CheckNotWords(int language, const std::string& name, const WordList& main,
                   const std::unordered_set<std::u32string>& notWords, ValidationReport& report);
// Everyday words (core-words list) that the main list lacks: a source that lost part of the
// language's common vocabulary.
void CheckCoreWords(int language, const std::string& name, const WordList& main,
                    const std::unordered_set<std::u32string>& coreWords, ValidationReport& report);
void CheckTemplates(const nlohmann::json& templates, const std::vector<PartnerCounts>& partners,
                    ValidationReport& report);
void CheckKitchens(const std::string& name, const nlohmann::json& food,
                   const std::vector<const nlohmann::json*>& crosswords,
                   const std::vector<const WordList*>& mains, ValidationReport& report);
// The keywords (upper case) of the kitchen database in one language; empty on a malformed file.
std::set<std::u32string> KitchenKeywords(int language, const nlohmann::json& food);

// Everything under an assets folder, with the blocklists of blocklistDir, the not-words list (by
// default not-words.txt beside blocklistDir) and core-words.txt beside blocklistDir.
ValidationReport ValidateAssets(const std::string& assetsDir, const std::string& blocklistDir,
                                const std::string& notWordsPath = "");

std::unordered_set<std::u32string> LoadBlocklist(const std::string& path);

}  // namespace content
