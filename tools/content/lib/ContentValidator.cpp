/*
 * Validates the finished game content and collects the problems as text instead of stopping at the
 * first. ValidateAssets reads the files and runs one thread per language, which parses the word
 * list first and then tests the quotes, bonus words, partner index and crosswords against it. The
 * templates and kitchens are tested after the threads have joined, because they need the results
 * of all languages. Word positions in the main list tie the data together: the index refers to
 * words by them, and the crosswords use them as frequency ranks.
 */
#include "tools/content/lib/ContentValidator.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/content/lib/Blocklist.h"
#include "tools/content/lib/LevelPlan.h"
#include "tools/content/lib/Letters.h"

namespace content {
namespace {

// Limits the stored texts, not the count, so a badly broken file still gives a readable report
// with the true total.
constexpr size_t kKeptProblems = 60;

std::string U8(const std::u32string& s) { return EncodeUtf8(s); }

// Binary mode keeps carriage returns in the text, which CheckWordListText looks for. When the file
// cannot be opened, out keeps its old content.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Carriage return and line feed each end an entry, so "A\r\nB" gives A, an empty entry and B. A
// final line end gives a last empty entry, and an empty text gives one empty entry; callers that
// count entries depend on this.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// Guards the conversions that follow it, since nlohmann's get throws on an element of the wrong
// type. An empty array passes.
bool IsIntArray(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
        if (!e.is_number_integer()) return false;
    return true;
}

// Appends to out, so it needs a fresh Sublevel, and after a failure out may be partly filled. It
// tests types and not meaning: whether words and positions match in number is left to
// CheckCrosswordGrid.
bool ParseSublevel(const nlohmann::json& j, Sublevel& out, std::string& error) {
    if (!j.is_object()) { error = "sublevel is not an object"; return false; }
    if (!j.contains("words") || !j["words"].is_array()) { error = "no \"words\" array"; return false; }
    if (!j.contains("positions") || !j["positions"].is_array()) { error = "no \"positions\" array"; return false; }
    for (const auto& w : j["words"]) {
        if (!w.is_string()) { error = "a word is not a text"; return false; }
        out.words.push_back(DecodeUtf8(w.get<std::string>()));
    }
    for (const auto& p : j["positions"]) {
        if (!IsIntArray(p)) { error = "a position list is not an array of integers"; return false; }
        out.positions.push_back(p.get<std::vector<int>>());
    }
    return true;
}

std::u32string Sorted(std::u32string s) {
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace

// Counts each problem but stores the text of the first 60 only; Text makes up the difference.
void ValidationReport::Add(const std::string& where, const std::string& problem) {
    ++count_;
    if (problems_.size() < kKeptProblems) problems_.push_back(where + ": " + problem);
}

// Adds the other report's full count, including the problems whose text it had already dropped, so
// the total stays right after the merge.
void ValidationReport::Merge(const ValidationReport& other) {
    for (const auto& p : other.problems_)
        if (problems_.size() < kKeptProblems) problems_.push_back(p);
    count_ += other.count_;
}

// With 75 problems the result has 60 lines and then "... and 15 more". Without problems it is
// empty.
std::string ValidationReport::Text() const {
    std::string out;
    for (const auto& p : problems_) out += p + "\n";
    if (count_ > static_cast<int>(problems_.size()))
        out += "... and " + std::to_string(count_ - static_cast<int>(problems_.size())) + " more\n";
    return out;
}

// Searches the stored texts, so a problem that was counted after the store was full is not found.
bool ValidationReport::Mentions(const std::string& fragment) const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [&](const std::string& p) { return p.find(fragment) != std::string::npos; });
}

// Finds the smallest set of letters from which each word can be spelled on its own: for each
// letter, the highest number of times one word uses it. ADA and DAD need two A and two D, giving
// AADD. Letters come in the order in which they first appear, so callers that compare two circles
// must sort them.
std::u32string CircleLetters(const std::vector<std::u32string>& words) {
    std::vector<char32_t> order;
    std::map<char32_t, int> most;
    for (const auto& w : words) {
        std::map<char32_t, int> count;
        for (char32_t c : w) {
            if (!most.count(c)) {
                most[c] = 0;
                order.push_back(c);
            }
            ++count[c];
        }
        // Takes the maximum and not the sum, because the words share the letters of the circle.
        for (auto [c, n] : count) most[c] = std::max(most[c], n);
    }
    std::u32string out;
    for (char32_t c : order) out.append(static_cast<size_t>(most[c]), c);
    return out;
}

// Each letter of the pool can be used once. For DAD from DAY, the first D and the A are taken, Y
// is left, and the second D fails. An empty word is spellable from anything.
bool Spellable(const std::u32string& word, const std::u32string& letters) {
    if (word.size() > letters.size()) return false;
    // Small words: a pool on the stack, no allocation (this runs for every index partner).
    char32_t stackPool[16];
    std::u32string heapPool;
    char32_t* pool = stackPool;
    if (letters.size() > 16) {
        heapPool = letters;
        pool = heapPool.data();
    } else {
        std::copy(letters.begin(), letters.end(), stackPool);
    }
    // The first left places of the pool are the unused letters. A used letter is overwritten by
    // the last unused one and left shrinks, so nothing has to be shifted; the order of the pool
    // does not matter.
    size_t left = letters.size();
    for (char32_t c : word) {
        char32_t* end = pool + left;
        char32_t* it = std::find(pool, end, c);
        if (it == end) return false;
        *it = pool[left - 1];
        --left;
    }
    return true;
}

// Returns the first problem found, or an empty string for a valid grid. Cells are numbered row *
// 10 + column on a 10 by 10 grid. The order of the steps matters: the word loop proves that
// lengths and cells are in range before the later steps index the grid with them.
std::string CheckCrosswordGrid(const Sublevel& s) {
    if (s.words.empty()) return "no words";
    if (s.words.size() != s.positions.size()) return "words and positions differ in count";
    std::array<char32_t, 100> grid{};
    // run key: first cell * 2 + direction (0 across, 1 down) -> word length
    std::map<std::pair<int, int>, int> placed;
    for (size_t w = 0; w < s.words.size(); ++w) {
        const auto& word = s.words[w];
        const auto& cells = s.positions[w];
        std::string name = "word " + U8(word);
        if (word.size() < 2) return name + " is shorter than two letters";
        if (cells.size() != word.size()) return name + " has " + std::to_string(cells.size()) + " cells";
        for (int c : cells)
            if (c < 0 || c >= 100) return name + " has a cell outside the grid";
        // The first two cells fix the direction: a step of 1 is across and 10 is down. The length
        // test above ensures that both cells exist.
        int step = cells[1] - cells[0];
        if (step != 1 && step != 10) return name + " is not in a row or a column";
        // Cells 9 and 10 differ by 1 but lie in rows 0 and 1, so an across word also needs the row
        // test. A step of 10 keeps the column, so down words need no such test.
        for (size_t k = 1; k < cells.size(); ++k) {
            if (cells[k] - cells[k - 1] != step) return name + " has cells that are not consecutive";
            if (step == 1 && cells[k] / 10 != cells[0] / 10) return name + " wraps to the next row";
        }
        for (size_t k = 0; k < cells.size(); ++k) {
            char32_t& g = grid[static_cast<size_t>(cells[k])];
            // Zero marks an empty cell. Two words may share a cell when they agree on its letter,
            // which is how crossings are permitted.
            if (g != 0 && g != word[k])
                return name + " crosses another word at cell " + std::to_string(cells[k]) + " with a different letter";
            g = word[k];
        }
        // One start cell can hold one across and one down word, but not two words in the same
        // direction.
        auto key = std::make_pair(cells[0], step == 1 ? 0 : 1);
        if (placed.count(key)) return name + " starts where another word in the same direction starts";
        placed[key] = static_cast<int>(word.size());
    }
    // Every maximal run of two or more letters must be exactly one placed word.
    size_t runs = 0;
    // Reads the grid back line by line, first the rows and then the columns, to find words that
    // arise by accident where letters touch.
    for (int dir = 0; dir < 2; ++dir) {
        for (int line = 0; line < 10; ++line) {
            int k = 0;
            while (k < 10) {
                auto cellAt = [&](int i) { return dir == 0 ? line * 10 + i : i * 10 + line; };
                if (grid[static_cast<size_t>(cellAt(k))] == 0) { ++k; continue; }
                int start = k;
                while (k < 10 && grid[static_cast<size_t>(cellAt(k))] != 0) ++k;
                int len = k - start;
                // A single letter is normal here: it is a cell of a word that runs in the other
                // direction.
                if (len < 2) continue;
                // Start, direction and length must all agree with a placed word. The letters need
                // no comparison, as the grid was filled from the words themselves.
                auto it = placed.find({cellAt(start), dir});
                if (it == placed.end() || it->second != len) {
                    std::u32string run;
                    for (int i = start; i < start + len; ++i) run.push_back(grid[static_cast<size_t>(cellAt(i))]);
                    return std::string("the run ") + U8(run) + (dir == 0 ? " across" : " down") +
                           " at cell " + std::to_string(cellAt(start)) + " is not one of the words (touching letters)";
                }
                ++runs;
            }
        }
    }
    // Each run found matched its own placed word, so a lower number of runs means a word lies
    // inside another. With CAT on cells 0 to 2 and AT on cells 1 and 2, there is one run for two
    // placed words.
    if (runs != placed.size()) return "a word is part of a longer run of letters";
    // Connected.
    std::array<bool, 100> seen{};
    // Flood fill from the first cell of the first word, which exists because the word loop has
    // refused empty words.
    std::vector<int> stack{s.positions[0][0]};
    seen[static_cast<size_t>(s.positions[0][0])] = true;
    size_t reached = 0;
    while (!stack.empty()) {
        int c = stack.back();
        stack.pop_back();
        ++reached;
        int r = c / 10, col = c % 10;
        // Works with row and column rather than with the cell number, because 9 and 10 are
        // neighbours as numbers but not on the grid.
        const int nb[4][2] = {{r - 1, col}, {r + 1, col}, {r, col - 1}, {r, col + 1}};
        for (auto& n : nb) {
            if (n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 9) continue;
            size_t i = static_cast<size_t>(n[0] * 10 + n[1]);
            if (grid[i] != 0 && !seen[i]) {
                // Marking a cell when it is pushed, not when it is popped, puts it on the stack
                // once, so reached is an exact count of cells.
                seen[i] = true;
                stack.push_back(static_cast<int>(i));
            }
        }
    }
    size_t filled = static_cast<size_t>(std::count_if(grid.begin(), grid.end(), [](char32_t g) { return g != 0; }));
    if (reached != filled) return "the crossword is not connected";
    if (CircleLetters(s.words).size() > static_cast<size_t>(kMaxWordLetters))
        return "the circle needs more than 7 letters";
    return {};
}

// An unreadable file gives an empty set, which ValidateAssets reports. The lines are taken as they
// stand, without normalising, so the file must already be in content form.
std::unordered_set<std::u32string> LoadBlocklist(const std::string& path) {
    std::unordered_set<std::u32string> out;
    std::string text;
    if (!ReadFile(path, text)) return out;
    for (const auto& line : SplitLines(text))
        if (!line.empty()) out.insert(DecodeUtf8(line));
    return out;
}

// Validates the main list and the bonus list alike. When list is given it is filled on the way;
// when exclude is given its words may not appear again. One entry can give several problems, since
// each test reports by itself.
void CheckWordListText(int language, const std::string& name, const std::string& text,
                       const std::unordered_set<std::u32string>& blocklist, ValidationReport& report,
                       WordList* list, const WordList* exclude) {
    if (text.find('\r') != std::string::npos) report.Add(name, "holds a carriage return");
    // The entries are separated by line ends, not closed by them, so a final line end adds an
    // empty entry and makes the list one longer than its quotes.
    if (!text.empty() && text.back() == '\n') report.Add(name, "ends with a line end (a final empty entry)");
    // Entries as views of the text (split at every line feed and carriage return).
    std::vector<std::string_view> lines;
    size_t from = 0;
    // Runs one step past the last character so that the last entry is stored too; the size test
    // comes first, so text[i] is not read there.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text.data() + from, i - from);
            from = i + 1;
        }
    }
    std::u32string word;
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = lines[index];
        bool utf8 = true;
        word = DecodeUtf8(line, &utf8);
        // A lambda, so that the description of an entry is built only when there is a problem to
        // report; the lists can be long.
        auto where = [&] { return name + " entry " + std::to_string(index) + " '" + std::string(line) + "'"; };
        if (!utf8) report.Add(where(), "is not UTF-8");
        if (word.size() < kMinWordLetters || word.size() > kMaxWordLetters)
            report.Add(where(), "does not have 2 to 7 letters");
        for (char32_t c : word) {
            if (!IsContentLetter(language, c)) {
                report.Add(where(), "holds '" + EncodeUtf8(c) + "', not an upper-case letter of the language");
                break;
            }
        }
        if (!word.empty() && !HasVowel(language, word)) report.Add(where(), "has no vowel (an abbreviation)");
        if (IsBlockedWord(language, word, blocklist)) report.Add(where(), "is on the blocklist (or an inflection of a blocked word)");
        if (exclude && exclude->indexOf.count(word)) report.Add(where(), "repeats a word of the main list");
        // Faulty entries are stored as well, because an entry's position must equal its line
        // number: the index files and the quote list refer to it. For a repeated word emplace
        // keeps the first position.
        if (list) {
            list->indexOf.emplace(word, static_cast<int>(index));
            list->entries.push_back(word);
        }
    }
    // Sorting a copy of the views brings equal entries together and leaves lines in file order.
    // The condition in the loop reports at the second of a group of equals, so a word listed three
    // times gives one problem.
    std::vector<std::string_view> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] == sorted[i - 1] && (i < 2 || sorted[i - 2] != sorted[i]))
            report.Add(name + " entry '" + std::string(sorted[i]) + "'", "is listed twice");
}

// The quotes are matched to words by position, so the number of entries must equal that of the
// word list.
void CheckQuoteText(const std::string& name, const std::string& text, size_t expectedEntries,
                    ValidationReport& report) {
    auto lines = SplitLines(text);
    if (lines.size() != expectedEntries)
        report.Add(name, "has " + std::to_string(lines.size()) + " entries, the word list " +
                             std::to_string(expectedEntries));
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // At most nine characters are allowed, so the largest value is 999999999, which fits a
        // 32-bit integer. A minus sign is accepted only in front of at least one digit, and an
        // empty entry is refused.
        bool ok = !l.empty() && l.size() < 10;
        for (size_t k = 0; k < l.size() && ok; ++k)
            ok = (l[k] >= '0' && l[k] <= '9') || (k == 0 && l[k] == '-' && l.size() > 1);
        if (!ok) report.Add(name + " entry " + std::to_string(i), "is not a decimal integer");
    }
}

// The index groups the main words by length. Each entry holds a word and "sw", where sw[n] lists
// the main-list positions of the partners with n letters. For CAT, sw[2] could hold the position
// of AT. The test runs both ways: what the index holds must be right, and the main words of 2 to 7
// letters must all be in it.
void CheckSuitableIndex(const std::string& name, const nlohmann::json& index, const WordList& main,
                        ValidationReport& report) {
    if (!index.is_array() || index.size() != 8) {
        report.Add(name, "is not an array of 8 elements (word lengths 0 to 7)");
        return;
    }
    std::unordered_set<std::u32string> covered;
    for (size_t len = 0; len < 8; ++len) {
        const auto& group = index[len];
        if (!group.is_array()) {
            report.Add(name + "[" + std::to_string(len) + "]", "is not an array");
            continue;
        }
        for (const auto& entry : group) {
            if (!entry.is_object() || !entry.contains("word") || !entry["word"].is_string() ||
                !entry.contains("sw") || !entry["sw"].is_array()) {
                report.Add(name + "[" + std::to_string(len) + "]", "has an entry without \"word\" and \"sw\"");
                continue;
            }
            auto word = DecodeUtf8(entry["word"].get<std::string>());
            std::string where = name + " word " + U8(word);
            if (word.size() != len) report.Add(where, "is filed under length " + std::to_string(len));
            if (!main.indexOf.count(word)) report.Add(where, "is not in the main list");
            // The word is recorded even if the tests above failed, so a misfiled word is not
            // reported a second time as absent at the end.
            if (!covered.insert(word).second) report.Add(where, "has two entries");
            const auto& sw = entry["sw"];
            // A partner cannot have more letters than the word itself, so the lengths run from 0
            // to len, which makes len + 1 lists at most. Fewer lists are accepted.
            if (sw.size() > len + 1) report.Add(where, "has partner lengths beyond its own length");
            for (size_t n = 0; n < sw.size(); ++n) {
                if (!IsIntArray(sw[n])) {
                    report.Add(where, "partner list " + std::to_string(n) + " is not an array of integers");
                    continue;
                }
                std::unordered_set<int> dup;
                for (const auto& v : sw[n]) {
                    // Read as a 64-bit number so that a huge value fails the range test instead of
                    // being cut down to a valid position.
                    long long i = v.get<long long>();
                    if (i < 0 || i >= static_cast<long long>(main.entries.size())) {
                        report.Add(where, "partner " + std::to_string(i) + " is not an entry of the main list");
                        continue;
                    }
                    const auto& partner = main.entries[static_cast<size_t>(i)];
                    if (partner.size() != n)
                        report.Add(where, "partner " + U8(partner) + " is filed under length " + std::to_string(n));
                    if (!Spellable(partner, word))
                        report.Add(where, "partner " + U8(partner) + " is not spellable from its letters");
                    if (!dup.insert(static_cast<int>(i)).second)
                        report.Add(where, "partner " + U8(partner) + " is listed twice");
                }
            }
        }
    }
    for (const auto& w : main.entries)
        if (w.size() >= 2 && w.size() <= 7 && !covered.count(w))
            report.Add(name, "has no entry for the main word " + U8(w));
}

// Reduces each index entry to eight numbers for CheckTemplates: place 0 holds the word's own
// length, which is free because no partner has zero letters, and places 1 to 7 hold the number of
// partners of that length. Entries of the wrong shape are passed over here, as CheckSuitableIndex
// reports them.
PartnerCounts CountPartners(const nlohmann::json& index) {
    PartnerCounts out;
    if (!index.is_array()) return out;
    for (const auto& group : index) {
        if (!group.is_array()) continue;
        for (const auto& entry : group) {
            if (!entry.is_object() || !entry.contains("sw") || !entry["sw"].is_array()) continue;
            std::array<int, 8> counts{};
            const auto& sw = entry["sw"];
            int longest = 0;
            for (size_t n = 0; n < sw.size() && n < 8; ++n) {
                counts[n] = sw[n].is_array() ? static_cast<int>(sw[n].size()) : 0;
                longest = static_cast<int>(n);
            }
            (void)longest;
            if (entry.contains("word") && entry["word"].is_string())
                counts[0] = static_cast<int>(DecodeUtf8(entry["word"].get<std::string>()).size());
            out.push_back(counts);
        }
    }
    return out;
}

// Looks at a crossword file as a whole: how often a word returns, how varied the early levels are,
// and how far the circle of a kitchen level differs from its neighbours. Element 0 of the file and
// of each level is not used, so counting starts at 1. Sublevels that do not parse are passed over,
// since CheckCrosswords reports them.
void CheckWordSpread(const std::string& name, const nlohmann::json& db, const std::set<std::u32string>& keywords,
                     ValidationReport& report) {
    if (!db.is_array() || db.size() < 2) return;
    const size_t levels = db.size() - 1;
    std::map<std::u32string, int> uses;
    std::set<std::u32string> early;
    std::vector<std::pair<int, int>> circles(db.size(), {0, 0});  // smallest and largest circle of a level
    std::vector<bool> kitchen(db.size(), false);
    for (size_t lv = 1; lv < db.size(); ++lv) {
        const auto& level = db[lv];
        if (!level.is_array()) continue;
        // A set for the whole level, so a word that appears in several of its sublevels counts as
        // one use.
        std::set<std::u32string> words;
        for (size_t sl = 1; sl < level.size(); ++sl) {
            Sublevel s;
            std::string error;
            if (!ParseSublevel(level[sl], s, error)) continue;
            words.insert(s.words.begin(), s.words.end());
            int circle = static_cast<int>(CircleLetters(s.words).size());
            auto& [low, high] = circles[lv];
            // Zero means that no sublevel has been measured yet; without this test the minimum
            // would stay at 0.
            low = low == 0 ? circle : std::min(low, circle);
            high = std::max(high, circle);
            if (level[sl].contains("keyword") && level[sl]["keyword"].is_string() &&
                keywords.count(DecodeUtf8(level[sl]["keyword"].get<std::string>())))
                kitchen[lv] = true;
        }
        for (const auto& w : words) {
            // Kitchen words are placed on purpose, so they count neither towards the share of
            // levels nor towards the early variety.
            if (keywords.count(w)) continue;
            ++uses[w];
            if (lv <= static_cast<size_t>(kEarlyLevels)) early.insert(w);
        }
    }
    // The share is tested by multiplying, which avoids the rounding of a division: a word in
    // exactly one of every kMaxWordShareDivisor levels still passes. Files with fewer than
    // kEarlyLevels levels are exempt, as a share means little there.
    for (const auto& [w, n] : uses)
        if (levels >= static_cast<size_t>(kEarlyLevels) && static_cast<size_t>(n) * kMaxWordShareDivisor > levels)
            report.Add(name + " word " + U8(w), "is in " + std::to_string(n) + " of " + std::to_string(levels) +
                                                    " levels, more than one in " + std::to_string(kMaxWordShareDivisor));
    if (levels >= static_cast<size_t>(kEarlyLevels) && early.size() < static_cast<size_t>(kEarlyDistinctWords))
        report.Add(name, "levels 1 to " + std::to_string(kEarlyLevels) + " use " + std::to_string(early.size()) +
                             " different words, fewer than " + std::to_string(kEarlyDistinctWords));
    for (size_t lv = 1; lv < db.size(); ++lv) {
        // A largest circle of 0 marks a level in which no sublevel could be read, so there is
        // nothing to compare.
        if (!kitchen[lv] || circles[lv].second == 0) continue;
        // For level 1 the first neighbour is 0, which the range test below drops, and so is the
        // one after the last level.
        for (size_t other : {lv - 1, lv + 1}) {
            if (other < 1 || other >= db.size() || circles[other].second == 0) continue;
            // Takes the widest distance between any sublevel of one level and any of the other. A
            // kitchen level with circles of 5 to 6 letters beside one with 3 to 4 gives max(6 - 3,
            // 4 - 5) = 3.
            int gap = std::max(circles[lv].second - circles[other].first, circles[other].second - circles[lv].first);
            if (gap > kKitchenCircleStep)
                report.Add(name + " level " + std::to_string(lv),
                           "a kitchen level whose circle differs from level " + std::to_string(other) + "'s by " +
                               std::to_string(gap) + " letters, more than " + std::to_string(kKitchenCircleStep));
        }
    }
}

// Both sides must be in content form, which LanguageLines ensures for the list of unwanted words.
void CheckNotWords(int language, const std::string& name, const WordList& main,
                   const std::unordered_set<std::u32string>& notWords, ValidationReport& report) {
    (void)language;
    for (size_t i = 0; i < main.entries.size(); ++i)
        if (notWords.count(main.entries[i]))
            report.Add(name + " entry " + std::to_string(i) + " '" + U8(main.entries[i]) + "'",
                       "is an abbreviation, a name, a fragment or a foreign word (not-words list)");
}

void CheckCoreWords(int language, const std::string& name, const WordList& main,
                    const std::unordered_set<std::u32string>& coreWords, ValidationReport& report) {
    (void)language;
    std::vector<std::u32string> missing;
    for (const auto& w : coreWords)
        if (!main.indexOf.count(w)) missing.push_back(w);
    // The set has no fixed order, so sorting gives the same report on each run.
    std::sort(missing.begin(), missing.end());
    for (const auto& w : missing) report.Add(name, "lacks the everyday word " + U8(w) + " (core-words list)");
}

// Tests each sublevel against the grid rules, the plan for its level and the main list, and then
// compares levels with one another. A sublevel that parses goes through all the tests even if its
// grid is wrong, so one run shows as much as possible.
void CheckCrosswords(int language, const std::string& name, const nlohmann::json& db, const WordList& main,
                     const std::set<std::u32string>& keywords, ValidationReport& report) {
    (void)language;
    if (!db.is_array()) {
        report.Add(name, "is not an array");
        return;
    }
    if (db.size() < static_cast<size_t>(kMinCrosswordLevels) + 1)
        report.Add(name, "holds " + std::to_string(db.size() - 1) + " levels, fewer than " +
                             std::to_string(kMinCrosswordLevels));
    // The sorted circles of each level, for the comparison of nearby levels at the end. Levels
    // that are refused below keep an empty set and so match nothing.
    std::vector<std::set<std::u32string>> letterSets(db.size());
    for (size_t lv = 1; lv < db.size(); ++lv) {
        std::string where = name + " level " + std::to_string(lv);
        const auto& level = db[lv];
        // Place 0 of a level holds no sublevel, which is why one more than the minimum is asked
        // for.
        if (!level.is_array() || level.size() < static_cast<size_t>(kMinSublevels) + 1) {
            report.Add(where, "is not an array of at least " + std::to_string(kMinSublevels) + " sublevels");
            continue;
        }
        for (size_t sl = 1; sl < level.size(); ++sl) {
            std::string at = where + " sublevel " + std::to_string(sl);
            Sublevel s;
            std::string error;
            if (!ParseSublevel(level[sl], s, error)) {
                report.Add(at, error);
                continue;
            }
            // Stays 0 unless the keyword is a kitchen word of this language; PlanForLevel receives
            // it and so can answer differently for kitchen sublevels.
            int keywordLength = 0;
            if (level[sl].contains("keyword") && level[sl]["keyword"].is_string()) {
                auto k = DecodeUtf8(level[sl]["keyword"].get<std::string>());
                if (keywords.count(k)) keywordLength = static_cast<int>(k.size());
            }
            LevelPlan plan = PlanForLevel(static_cast<int>(lv), keywordLength);
            error = CheckCrosswordGrid(s);
            if (!error.empty()) report.Add(at, error);
            // CheckCrosswordGrid accepts the same word at two places, so repeats are found here by
            // comparing the sizes. The set is used again for the keyword test below.
            std::set<std::u32string> unique(s.words.begin(), s.words.end());
            if (unique.size() != s.words.size()) report.Add(at, "lists a word twice");
            int count = static_cast<int>(s.words.size());
            if (count < plan.wordsMin || count > plan.wordsMax)
                report.Add(at, "has " + std::to_string(count) + " words, the curve asks for " +
                                   std::to_string(plan.wordsMin) + " to " + std::to_string(plan.wordsMax));
            auto circle = CircleLetters(s.words);
            if (static_cast<int>(circle.size()) < plan.circleMin || static_cast<int>(circle.size()) > plan.circleMax)
                report.Add(at, "has " + std::to_string(circle.size()) + " circle letters, the curve asks for " +
                                   std::to_string(plan.circleMin) + " to " + std::to_string(plan.circleMax));
            // Sorting makes the order of the words irrelevant: the circles CAT and TAC both become
            // ACT.
            letterSets[lv].insert(Sorted(circle));
            for (const auto& w : s.words) {
                auto it = main.indexOf.find(w);
                if (it == main.indexOf.end()) {
                    report.Add(at, "word " + U8(w) + " is not in the main list");
                    continue;
                }
                // Kitchen words must be in the main list, but the length and rank limits do not
                // apply to them, since the kitchen decides in which level they stand.
                if (keywords.count(w)) continue;
                if (static_cast<int>(w.size()) > plan.maxWordLen)
                    report.Add(at, "word " + U8(w) + " is longer than the curve allows");
                // The position in the main list serves as the rank, because that list is in
                // frequency order. It starts at 0, so a limit of 500 allows the positions 0 to
                // 499.
                if (it->second >= plan.rankLimit)
                    report.Add(at, "word " + U8(w) + " is too rare for this level (rank " +
                                       std::to_string(it->second) + ")");
            }
            const auto& obj = level[sl];
            if (obj.contains("coins")) {
                if (!IsIntArray(obj["coins"])) {
                    report.Add(at, "\"coins\" is not an array of integers");
                } else {
                    // Gathers the cells of all words, so that each coin can be shown to lie on a
                    // letter and to be listed once.
                    std::set<int> used, coins;
                    for (const auto& p : s.positions) used.insert(p.begin(), p.end());
                    for (const auto& c : obj["coins"]) {
                        int cell = c.get<int>();
                        if (!used.count(cell)) report.Add(at, "coin cell " + std::to_string(cell) + " holds no letter");
                        if (!coins.insert(cell).second) report.Add(at, "coin cell " + std::to_string(cell) + " is listed twice");
                    }
                }
            }
            if (obj.contains("keyword")) {
                if (!obj["keyword"].is_string()) {
                    report.Add(at, "\"keyword\" is not a text");
                } else {
                    auto k = DecodeUtf8(obj["keyword"].get<std::string>());
                    if (!unique.count(k)) report.Add(at, "keyword " + U8(k) + " is not one of its words");
                }
            }
        }
    }
    CheckWordSpread(name, db, keywords, report);
    // Compares each level with the next kLetterSetDistance levels, so each pair is seen once. The
    // break after the first shared circle limits the report to one problem per pair.
    for (size_t a = 1; a < db.size(); ++a) {
        for (size_t b = a + 1; b < db.size() && b <= a + static_cast<size_t>(kLetterSetDistance); ++b) {
            for (const auto& set : letterSets[a]) {
                if (letterSets[b].count(set)) {
                    report.Add(name + " levels " + std::to_string(a) + " and " + std::to_string(b),
                               "use the same letters " + U8(set));
                    break;
                }
            }
        }
    }
}

// A template is a list of word lengths. For each language some index entry must exist whose word
// has the template's longest length and which has enough partners of each length. A language
// without partner counts can fill no template, so each well-formed template is then reported for
// it.
void CheckTemplates(const nlohmann::json& templates, const std::vector<PartnerCounts>& partners,
                    ValidationReport& report) {
    const std::string name = "Levels/levels";
    if (!templates.is_array()) {
        report.Add(name, "is not an array");
        return;
    }
    // Many templates share a shape; each shape is looked up once per language.
    std::vector<std::map<std::array<int, 8>, bool>> fits(partners.size());
    if (templates.size() < static_cast<size_t>(kMinTemplates))
        report.Add(name, "holds " + std::to_string(templates.size()) + " templates, fewer than 1000");
    for (size_t i = 0; i < templates.size(); ++i) {
        std::string where = name + " template " + std::to_string(i);
        const auto& t = templates[i];
        if (!t.is_object() || !t.contains("words") || !IsIntArray(t["words"]) || t["words"].empty()) {
            report.Add(where, "has no \"words\" array of lengths");
            continue;
        }
        auto lengths = t["words"].get<std::vector<int>>();
        if (lengths.size() > static_cast<size_t>(kMaxTemplateSlots)) report.Add(where, "has more than 10 slots");
        std::array<int, 8> need{};
        int longest = 0;
        bool bad = false;
        for (int l : lengths) {
            // The range test must come before the count, because the length is used as an index
            // into need.
            if (l < kMinWordLetters || l > kMaxWordLetters) { bad = true; break; }
            // The lengths 3, 3 and 5 give need[3] = 2, need[5] = 1 and longest = 5. An entry with
            // a five-letter word fits if it has at least two partners of three letters and one of
            // five.
            ++need[static_cast<size_t>(l)];
            longest = std::max(longest, l);
        }
        if (bad) {
            report.Add(where, "has a slot length outside 2 to 7");
            continue;
        }
        for (const char* key : {"diffmin", "diffmax"})
            if (t.contains(key) && !t[key].is_number_integer()) report.Add(where, std::string(key) + " is not an integer");
        if (t.contains("bonuscoinsfactor") && !t["bonuscoinsfactor"].is_number())
            report.Add(where, "bonuscoinsfactor is not a number");
        if (t.contains("fixedlevel") && !t["fixedlevel"].is_object()) report.Add(where, "fixedlevel is not an object");
        if (t.contains("keywords") && !t["keywords"].is_object()) report.Add(where, "keywords is not an object");
        for (size_t lang = 0; lang < partners.size(); ++lang) {
            auto key = need;
            // Place 0 is free in need, as no slot has length 0, so it can carry the longest
            // length, just as in the partner counts.
            key[0] = longest;
            auto cached = fits[lang].find(key);
            // A shape that is known to fail is still reported for each template that has it; the
            // cache saves the search, not the message.
            if (cached != fits[lang].end()) {
                if (!cached->second)
                    report.Add(where, std::string("cannot be filled from the index in ") + kLanguageNames[lang]);
                continue;
            }
            bool playable = false;
            for (const auto& counts : partners[lang]) {
                if (counts[0] != longest) continue;
                // This flag hides the cache of the same name inside the loop; the line that stores
                // the result stands outside the loop and means the cache.
                bool fits = true;
                for (int n = 1; n < 8 && fits; ++n)
                    if (need[static_cast<size_t>(n)] > 0 && (n == 0 ? 0 : counts[static_cast<size_t>(n)]) < need[static_cast<size_t>(n)]) fits = false;
                if (fits) { playable = true; break; }
            }
            fits[lang][key] = playable;
            if (!playable) report.Add(where, std::string("cannot be filled from the index in ") + kLanguageNames[lang]);
        }
    }
}

// Collects the component names of one language in content form, which makes them comparable with
// crossword words. Parts of the wrong shape are passed over, since CheckKitchens reports them, and
// food data that is no array gives an empty set. The language must be a valid index.
std::set<std::u32string> KitchenKeywords(int language, const nlohmann::json& food) {
    std::set<std::u32string> out;
    if (!food.is_array()) return out;
    for (const auto& k : food) {
        if (!k.is_object() || !k.contains("components") || !k["components"].is_array()) continue;
        for (const auto& c : k["components"]) {
            if (!c.is_object() || !c.contains("name") || !c["name"].is_object()) continue;
            const auto& n = c["name"];
            const char* lang = kLanguageNames[language];
            if (n.contains(lang) && n[lang].is_string())
                out.insert(NormaliseWord(language, DecodeUtf8(n[lang].get<std::string>())));
        }
    }
    return out;
}

// The crosswords and mains are indexed by language. Where an entry is null or the vector is too
// short, the tests that need it are left out, so the food data can also be tested alone.
void CheckKitchens(const std::string& name, const nlohmann::json& food,
                   const std::vector<const nlohmann::json*>& crosswords, const std::vector<const WordList*>& mains,
                   ValidationReport& report) {
    if (!food.is_array() || food.empty()) {
        report.Add(name, "is not a non-empty array");
        return;
    }
    // Counted before the main loop because the picture indices of components run over all
    // kitchens: with kitchens of 3 and 4 components, the indices 0 to 6 are valid.
    size_t componentCount = 0;
    for (const auto& k : food)
        if (k.is_object() && k.contains("components") && k["components"].is_array()) componentCount += k["components"].size();
    // Kitchens and components have separate sets, so a kitchen may share its id with a component,
    // but no two components may share one, even in different kitchens.
    std::set<std::string> kitchenIds, componentIds;
    // Kept across all kitchens, so a component word must be unique within its language and not
    // just within its kitchen.
    std::vector<std::set<std::u32string>> wordsPerLang(kLanguageCount);
    auto checkId = [&](const std::string& where, const nlohmann::json& obj, std::set<std::string>& ids) {
        if (!obj.contains("id") || !obj["id"].is_string() || obj["id"].get<std::string>().empty()) {
            report.Add(where, "has no id");
            return;
        }
        auto id = obj["id"].get<std::string>();
        if (id.find_first_of("<>") != std::string::npos) report.Add(where, "id holds < or >");
        if (!ids.insert(id).second) report.Add(where, "id " + id + " is used twice");
    };
    // One problem text covers an absent key, a wrong type and a number out of range. The
    // comparison is made on 64-bit numbers, so large values are not cut down first.
    auto checkPic = [&](const std::string& where, const nlohmann::json& obj, const char* key, size_t range) {
        if (!obj.contains(key) || !obj[key].is_number_integer() || obj[key].get<long long>() < 0 ||
            obj[key].get<long long>() >= static_cast<long long>(range))
            report.Add(where, std::string(key) + " is not a picture index below " + std::to_string(range));
    };
    for (size_t ki = 0; ki < food.size(); ++ki) {
        const auto& k = food[ki];
        std::string where = name + " kitchen " + std::to_string(ki);
        if (!k.is_object()) {
            report.Add(where, "is not an object");
            continue;
        }
        checkId(where, k, kitchenIds);
        checkPic(where, k, "picEmpty", food.size());
        checkPic(where, k, "picFull", food.size());
        for (const char* key : {"timeToProduce", "cost"})
            if (!k.contains(key) || !k[key].is_number_integer() || k[key].get<long long>() <= 0)
                report.Add(where, std::string(key) + " is not a positive integer");
        if (!k.contains("subscription") || !k["subscription"].is_boolean()) report.Add(where, "subscription is not a bool");
        if (!k.contains("kitchenName") || !k["kitchenName"].is_object()) {
            report.Add(where, "has no kitchenName object");
        } else {
            for (const char* lang : kLanguageNames)
                if (!k["kitchenName"].contains(lang) || !k["kitchenName"][lang].is_string() ||
                    k["kitchenName"][lang].get<std::string>().empty())
                    report.Add(where, std::string("kitchenName has no ") + lang + " text");
        }
        if (!k.contains("components") || !k["components"].is_array() || k["components"].empty()) {
            report.Add(where, "has no components");
            continue;
        }
        const auto& comps = k["components"];
        for (size_t ci = 0; ci < comps.size(); ++ci) {
            const auto& c = comps[ci];
            std::string at = where + " component " + std::to_string(ci);
            if (!c.is_object()) {
                report.Add(at, "is not an object");
                continue;
            }
            checkId(at, c, componentIds);
            checkPic(at, c, "picEmpty", componentCount);
            checkPic(at, c, "picFull", componentCount);
            // Without a level the rest of the component cannot be placed, so its names are not
            // tested until this is corrected.
            if (!c.contains("level") || !c["level"].is_number_integer()) {
                report.Add(at, "has no level");
                continue;
            }
            long long level = c["level"].get<long long>();
            // Applies to the first kitchen in the file only; later kitchens may use any level that
            // the crosswords have.
            if (ki == 0 && level > kFirstKitchenLastLevel)
                report.Add(at, "is in level " + std::to_string(level) + ": the first kitchen must be complete by level 15");
            if (!c.contains("name") || !c["name"].is_object()) {
                report.Add(at, "has no name object");
                continue;
            }
            for (int lang = 0; lang < kLanguageCount; ++lang) {
                const char* ln = kLanguageNames[lang];
                std::string in = at + " (" + ln + ")";
                if (!c["name"].contains(ln) || !c["name"][ln].is_string()) {
                    report.Add(in, "has no name");
                    continue;
                }
                // The name is the player's spelling; its level word is the content form (upper
                // case, accents folded where the language folds them).
                auto lower = DecodeUtf8(c["name"][ln].get<std::string>());
                // A name in lower case survives the way to upper case and back unchanged, while
                // "Pan" comes back as "pan" and is reported. The language is passed because case
                // rules differ, as with the Turkish dotted and dotless i.
                if (ToLower(lang, ToUpper(lang, lower)) != lower) report.Add(in, "name " + U8(lower) + " is not in lower case");
                auto upper = NormaliseWord(lang, lower);
                if (upper.empty()) report.Add(in, "name " + U8(lower) + " holds letters outside the language's alphabet");
                else if (upper.size() < 3 || upper.size() > 7)
                    report.Add(in, "name " + U8(lower) + " does not have 3 to 7 letters");
                // Compares content forms, so two names that differ only in folded accents count as
                // the same word.
                if (!wordsPerLang[static_cast<size_t>(lang)].insert(upper).second)
                    report.Add(in, "name " + U8(lower) + " is used by two components");
                if (static_cast<size_t>(lang) < mains.size() && mains[static_cast<size_t>(lang)] &&
                    !mains[static_cast<size_t>(lang)]->indexOf.count(upper))
                    report.Add(in, "word " + U8(upper) + " is not in the main list");
                // An earlier kitchen with the same word at the same position would take the find.
                for (size_t kj = 0; kj < ki; ++kj) {
                    // Takes the component at the same position ci of an earlier kitchen. Kitchens
                    // with fewer components have none there and are passed over.
                    const auto& other = food[kj];
                    if (!other.is_object() || !other.contains("components") || !other["components"].is_array() ||
                        other["components"].size() <= ci)
                        continue;
                    const auto& on = other["components"][ci];
                    if (!on.is_object() || !on.contains("name") || !on["name"].is_object()) continue;
                    // Goes through the names in all languages, not just the current one, and
                    // compares the spelling as written rather than the content form.
                    for (const auto& [ol, ov] : on["name"].items())
                        if (ov.is_string() && DecodeUtf8(ov.get<std::string>()) == lower)
                            report.Add(in, "name " + U8(lower) + " is also the " + ol + " name of kitchen " +
                                               std::to_string(kj) + " at the same position");
                }
                if (static_cast<size_t>(lang) >= crosswords.size() || !crosswords[static_cast<size_t>(lang)]) continue;
                const auto& db = *crosswords[static_cast<size_t>(lang)];
                // Element 0 of the crosswords is not a level, so valid levels run from 1 to one
                // less than the array's size. The test also protects the access below.
                if (!db.is_array() || level < 1 || level >= static_cast<long long>(db.size())) {
                    report.Add(in, "level " + std::to_string(level) + " is not a crossword level");
                    continue;
                }
                const auto& lvl = db[static_cast<size_t>(level)];
                if (!lvl.is_array()) continue;
                // Each sublevel of the level must name the word as its keyword and also list it
                // among its words. Both are required, because the keyword alone would put nothing
                // on the grid.
                for (size_t sl = 1; sl < lvl.size(); ++sl) {
                    const auto& sub = lvl[sl];
                    bool hasKeyword = sub.is_object() && sub.contains("keyword") && sub["keyword"].is_string() &&
                                      DecodeUtf8(sub["keyword"].get<std::string>()) == upper;
                    bool hasWord = false;
                    if (sub.is_object() && sub.contains("words") && sub["words"].is_array())
                        for (const auto& w : sub["words"])
                            if (w.is_string() && DecodeUtf8(w.get<std::string>()) == upper) hasWord = true;
                    if (!hasKeyword || !hasWord)
                        report.Add(in, "keyword " + U8(upper) + " is missing from level " + std::to_string(level) +
                                           " sublevel " + std::to_string(sl));
                }
            }
        }
    }
}

// Reads all the files and returns one merged report. A file that is absent or not valid JSON
// becomes a problem in the report, and the tests that do not need it still run. An empty
// notWordsPath means not-words.txt in the folder above the blocklists.
ValidationReport ValidateAssets(const std::string& assetsDir, const std::string& blocklistDir,
                                const std::string& notWordsPath) {
    ValidationReport report;
    std::string notWordsText;
    const std::string notWordsFile = notWordsPath.empty() ? blocklistDir + "/../not-words.txt" : notWordsPath;
    if (!ReadFile(notWordsFile, notWordsText)) report.Add("not-words list", "is missing");
    std::string coreWordsText;
    if (!ReadFile(blocklistDir + "/../core-words.txt", coreWordsText)) report.Add("core-words list", "is missing");
    std::vector<WordList> mains(kLanguageCount);
    std::vector<nlohmann::json> crosswords(kLanguageCount);
    std::vector<PartnerCounts> partners(kLanguageCount);
    nlohmann::json food;
    {
        std::string text;
        if (!ReadFile(assetsDir + "/Levels/food.json", text)) {
            report.Add("Levels/food", "is missing");
        } else {
            // The last argument turns exceptions off, so broken JSON gives a discarded value. That
            // value is not an array, so KitchenKeywords returns an empty set for it.
            food = nlohmann::json::parse(text, nullptr, false);
            if (food.is_discarded()) report.Add("Levels/food", "is not valid JSON");
            std::string debugText;
            if (!ReadFile(assetsDir + "/Levels/fooddebug.json", debugText)) report.Add("Levels/fooddebug", "is missing");
            else if (nlohmann::json::parse(debugText, nullptr, false) != food)
                report.Add("Levels/fooddebug", "differs from Levels/food");
        }
    }
    // Runs on its own thread. It writes to its own elements of mains, crosswords and partners and
    // to the report it is given, which hides the outer one; food and the two texts are only read.
    // As the vectors have their full size before the threads start, no locking is needed.
    auto checkLanguage = [&](int lang, ValidationReport& report) {
        const std::string ln = kLanguageNames[lang];
        auto blocklist = LoadBlocklist(blocklistDir + "/" + ln + ".txt");
        if (blocklist.empty()) report.Add("blocklist " + ln, "is missing or empty");
        std::string text;
        const std::string wordsName = "WordsDB/AllInOne/" + ln + "Words";
        if (!ReadFile(assetsDir + "/" + wordsName + ".txt", text)) {
            report.Add(wordsName, "is missing");
            // Without a main list the quotes, index and crosswords of the language have nothing to
            // be compared with, so the remaining tests are left out.
            return;
        }
        // Must come first, because it fills the main list that the following calls use.
        CheckWordListText(lang, wordsName, text, blocklist, report, &mains[static_cast<size_t>(lang)]);
        CheckNotWords(lang, wordsName, mains[static_cast<size_t>(lang)], LanguageLines(lang, notWordsText), report);
        CheckCoreWords(lang, wordsName, mains[static_cast<size_t>(lang)], LanguageLines(lang, coreWordsText), report);
        const std::string quoteName = "WordsDB/AllInOne/" + ln + "Quote";
        if (!ReadFile(assetsDir + "/" + quoteName + ".txt", text)) report.Add(quoteName, "is missing");
        else CheckQuoteText(quoteName, text, mains[static_cast<size_t>(lang)].entries.size(), report);
        const std::string bonusName = "WordsDB/AllInOne/" + ln + "Bonus";
        // The bonus list is optional, so its absence is not reported. Its words must not repeat
        // those of the main list, which is passed as the exclude argument.
        if (ReadFile(assetsDir + "/" + bonusName + ".txt", text))
            CheckWordListText(lang, bonusName, text, blocklist, report, nullptr, &mains[static_cast<size_t>(lang)]);
        const std::string indexName = "WordsDB/AllInOneSortedWords/" + ln + "STRSuitableWordsCache";
        if (!ReadFile(assetsDir + "/" + indexName + ".json", text)) {
            report.Add(indexName, "is missing");
        } else {
            auto index = nlohmann::json::parse(text, nullptr, false);
            if (index.is_discarded()) report.Add(indexName, "is not valid JSON");
            else {
                CheckSuitableIndex(indexName, index, mains[static_cast<size_t>(lang)], report);
                // Kept for CheckTemplates, which runs after the threads have ended. The parsed
                // index itself is released here, and just the counts are held in memory.
                partners[static_cast<size_t>(lang)] = CountPartners(index);
            }
        }
        const std::string crossName = "Levels/crosswords-" + ln;
        if (!ReadFile(assetsDir + "/" + crossName + ".json", text)) {
            report.Add(crossName, "is missing");
        } else {
            crosswords[static_cast<size_t>(lang)] = nlohmann::json::parse(text, nullptr, false);
            if (crosswords[static_cast<size_t>(lang)].is_discarded()) report.Add(crossName, "is not valid JSON");
            else
                CheckCrosswords(lang, crossName, crosswords[static_cast<size_t>(lang)], mains[static_cast<size_t>(lang)],
                                KitchenKeywords(lang, food), report);
        }
    };
    // One report per thread, so none is shared while the threads run. Merging them in language
    // order gives the same text on each run, whichever thread ends first.
    std::vector<ValidationReport> reports(kLanguageCount);
    std::vector<std::thread> threads;
    for (int lang = 0; lang < kLanguageCount; ++lang)
        threads.emplace_back(checkLanguage, lang, std::ref(reports[static_cast<size_t>(lang)]));
    // All threads must have ended before anything below reads mains, crosswords or partners.
    for (auto& t : threads) t.join();
    for (const auto& r : reports) report.Merge(r);
    std::string text;
    if (!ReadFile(assetsDir + "/Levels/levels.json", text)) {
        report.Add("Levels/levels", "is missing");
    } else {
        auto templates = nlohmann::json::parse(text, nullptr, false);
        if (templates.is_discarded()) report.Add("Levels/levels", "is not valid JSON");
        else CheckTemplates(templates, partners, report);
    }
    // Food data is null when the file could not be read and discarded when it was not valid JSON.
    // Both cases are already in the report, so the kitchens are then left out.
    if (!food.is_discarded() && !food.is_null()) {
        std::vector<const nlohmann::json*> cw;
        std::vector<const WordList*> mw;
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            // The pointers refer to elements of local vectors that are not resized any more, so
            // they stay valid for the call. A language whose crosswords could not be read has a
            // value that is no array, and CheckKitchens then reports its levels as not being
            // crossword levels.
            cw.push_back(&crosswords[static_cast<size_t>(lang)]);
            mw.push_back(&mains[static_cast<size_t>(lang)]);
        }
        CheckKitchens("Levels/food", food, cw, mw, report);
    }
    return report;
}

}  // namespace content
