/*
 * Builds a crossword series level by level and returns it as JSON. For each level
 * GenerateCrosswords takes the limits from PlanForLevel, ranks base words whose letters form the
 * circle, collects the listed words those letters spell, and has LayoutCrossword arrange them once
 * per sublevel. LayoutCrossword grows a grid word by word through BestPlacement, CanPlace and
 * Place. A single random state is passed by reference through all of it, so adding, dropping or
 * reordering a draw changes everything generated afterwards. Levels must be made in ascending
 * order, because word uses, recent letter sets and the previous circle size carry over.
 */
#include "tools/content/lib/CrosswordGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <unordered_map>

#include "tools/content/lib/LevelPlan.h"
#include "tools/content/lib/Letters.h"

namespace content {

uint64_t NextRandom(uint64_t& state) {
    // splitmix64: the same numbers on every platform and library.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// A word already in n levels sorts as if it were 1 + n * kReusePenalty times rarer.
constexpr double kReusePenalty = 30.0;
// How many of the most common bases of a level are ranked by the new words they spell.
constexpr size_t kFreshBaseWindow = 40;

// Keeps the top 53 bits and divides by 2^53, which a double holds exactly, so the result is at
// least 0 and below 1.
double Random01(uint64_t& rng) { return static_cast<double>(NextRandom(rng) >> 11) / 9007199254740992.0; }
// With n == 0 it returns 0 without drawing, so the random state stays where it was.
size_t RandomBelow(uint64_t& rng, size_t n) { return n == 0 ? 0 : static_cast<size_t>(NextRandom(rng) % n); }

// Cells are numbered r * 10 + c and 0 means no letter. The bounds start inverted (min 10, max -1)
// so that the first placed letter sets all four. Empty counts cells outside the grid as empty,
// which lets words touch the edge without special cases.
struct Grid {
    std::array<char32_t, 100> cells{};
    std::array<uint8_t, 100> used{};  // bit 0 across, bit 1 down
    int minR = 10, maxR = -1, minC = 10, maxC = -1;
    bool Empty(int r, int c) const {
        return r < 0 || r > 9 || c < 0 || c > 9 || cells[static_cast<size_t>(r * 10 + c)] == 0;
    }
};

// dir is 0 for across and 1 for down, matching the bit numbers in Grid::used.
struct Placement {
    int r = 0, c = 0, dir = 0, crossings = 0;
    double score = 0;
};

// Tests one position without changing the grid. The first word must cross nothing; a later word
// must cross at least one placed word, which keeps the crossword connected. crossings is
// meaningful only when the result is true.
bool CanPlace(const Grid& g, const std::u32string& w, int r, int c, int dir, bool first, int& crossings) {
    int dr = dir == 0 ? 0 : 1, dc = dir == 0 ? 1 : 0;
    int len = static_cast<int>(w.size());
    int er = r + dr * (len - 1), ec = c + dc * (len - 1);
    if (r < 0 || c < 0 || er > 9 || ec > 9) return false;
    // The cells just before and after the word must be free, otherwise it would join another word
    // into a longer run.
    if (!g.Empty(r - dr, c - dc) || !g.Empty(er + dr, ec + dc)) return false;
    crossings = 0;
    for (int i = 0; i < len; ++i) {
        int ri = r + dr * i, ci = c + dc * i;
        size_t cell = static_cast<size_t>(ri * 10 + ci);
        if (g.cells[cell] != 0) {
            if (g.cells[cell] != w[static_cast<size_t>(i)]) return false;
            // The cell already belongs to a word in the same direction, so the two would overlap
            // along one line instead of crossing.
            if (g.used[cell] & (1u << dir)) return false;
            ++crossings;
        } else if (!g.Empty(ri - dc, ci - dr) || !g.Empty(ri + dc, ci + dr)) {
            // A newly filled cell with a letter beside it would form an unplanned run at right
            // angles to the word. Crossing cells skip this test because their neighbours belong to
            // the word they cross.
            return false;
        }
    }
    if (first) return crossings == 0;
    // crossings < len demands at least one new cell, so a word cannot be laid entirely over
    // letters that are already there.
    return crossings > 0 && crossings < len;
}

// Writes without checking, so CanPlace must have accepted the same position first. cells is
// refilled with the cell numbers in the word's letter order, and the bounds grow to take in the
// word.
void Place(Grid& g, const std::u32string& w, int r, int c, int dir, std::vector<int>& cells) {
    int dr = dir == 0 ? 0 : 1, dc = dir == 0 ? 1 : 0;
    cells.clear();
    for (size_t i = 0; i < w.size(); ++i) {
        int ri = r + dr * static_cast<int>(i), ci = c + dc * static_cast<int>(i);
        size_t cell = static_cast<size_t>(ri * 10 + ci);
        g.cells[cell] = w[i];
        g.used[cell] |= static_cast<uint8_t>(1u << dir);
        cells.push_back(ri * 10 + ci);
        g.minR = std::min(g.minR, ri);
        g.maxR = std::max(g.maxR, ri);
        g.minC = std::min(g.minC, ci);
        g.maxC = std::max(g.maxC, ci);
    }
}

// Tries both directions from all 100 start cells and keeps the highest score. When nothing fits it
// returns false and leaves best untouched.
bool BestPlacement(const Grid& g, const std::u32string& w, uint64_t& rng, Placement& best) {
    bool found = false;
    for (int dir = 0; dir < 2; ++dir) {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                int crossings = 0;
                if (!CanPlace(g, w, r, c, dir, false, crossings)) continue;
                int len = static_cast<int>(w.size());
                int er = r + (dir == 1 ? len - 1 : 0), ec = c + (dir == 0 ? len - 1 : 0);
                int h = std::max(g.maxR, er) - std::min(g.minR, r) + 1;
                int wd = std::max(g.maxC, ec) - std::min(g.minC, c) + 1;
                // Crossings count most, then a small and square bounding box. One crossing in a 5
                // by 5 box gives 3 - 1 - 0 = 2.0; in a 5 by 7 box it gives 3 - 1.4 - 0.6 = 1.0.
                // The random part below 1 varies layouts of similar quality.
                double score = crossings * 3.0 - 0.04 * h * wd - 0.3 * std::abs(h - wd) + Random01(rng);
                if (!found || score > best.score) {
                    best = {r, c, dir, crossings, score};
                    found = true;
                }
            }
        }
    }
    return found;
}

}  // namespace

// Builds up to 24 independent layouts and keeps the best. It can succeed with fewer than target
// words, so callers must check the count themselves. out is written only on success.
bool LayoutCrossword(const std::vector<std::u32string>& words, size_t mandatory, size_t target, uint64_t& rng,
                     Sublevel& out) {
    if (words.empty() || mandatory > words.size()) return false;
    struct Result {
        Sublevel s;
        int crossings = 0;
        int area = 0;
    };
    bool have = false;
    Result best;
    for (int attempt = 0; attempt < 24; ++attempt) {
        std::vector<std::u32string> order(words.begin() + static_cast<long>(mandatory), words.end());
        // Fisher-Yates shuffle of the optional words; the mandatory ones are left out and keep
        // their order.
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[RandomBelow(rng, i)]);
        // Even attempts place long words first, which offer more letters to cross. The stable sort
        // keeps the shuffled order among words of equal length. Odd attempts use the plain
        // shuffle.
        if (attempt % 2 == 0)
            std::stable_sort(order.begin(), order.end(),
                             [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
        // With the mandatory words in front, an index below mandatory identifies them in the loops
        // that follow.
        order.insert(order.begin(), words.begin(), words.begin() + static_cast<long>(mandatory));
        Grid g;
        Result res;
        const auto& first = order[0];
        int dir = static_cast<int>(RandomBelow(rng, 2));
        int len = static_cast<int>(first.size());
        // The first word lies near the middle so that others can grow on both sides. Seven letters
        // across start at column (10 - 7) / 2 = 1 and end at column 7, in row 4 or 5.
        int r = dir == 0 ? 4 + static_cast<int>(RandomBelow(rng, 2)) : (10 - len) / 2;
        int c = dir == 0 ? (10 - len) / 2 : 4 + static_cast<int>(RandomBelow(rng, 2));
        std::vector<int> cells;
        int dummy = 0;
        if (!CanPlace(g, first, r, c, dir, true, dummy)) return false;
        Place(g, first, r, c, dir, cells);
        res.s.words.push_back(first);
        res.s.positions.push_back(cells);
        std::vector<bool> placed(order.size(), false);
        placed[0] = true;
        bool failed = false;
        // A word that found no crossing in the first pass gets a second chance, since words placed
        // after it may have added a letter it shares.
        for (int pass = 0; pass < 2 && !failed; ++pass) {
            for (size_t i = 1; i < order.size() && res.s.words.size() < target; ++i) {
                if (placed[i]) continue;
                Placement p;
                if (!BestPlacement(g, order[i], rng, p)) {
                    if (i < mandatory && pass == 1) failed = true;
                    continue;
                }
                Place(g, order[i], p.r, p.c, p.dir, cells);
                placed[i] = true;
                res.crossings += p.crossings;
                res.s.words.push_back(order[i]);
                res.s.positions.push_back(cells);
            }
        }
        // Also catches a mandatory word that the second pass never reached because optional words
        // had already filled the target.
        for (size_t i = 0; i < mandatory; ++i)
            if (!placed[i]) failed = true;
        if (failed) continue;
        res.area = (g.maxR - g.minR + 1) * (g.maxC - g.minC + 1);
        // More words win first, then more crossings, then the smaller bounding box.
        bool better = !have || res.s.words.size() > best.s.words.size() ||
                      (res.s.words.size() == best.s.words.size() &&
                       (res.crossings > best.crossings || (res.crossings == best.crossings && res.area < best.area)));
        if (better) {
            best = std::move(res);
            have = true;
        }
    }
    if (!have) return false;
    out = std::move(best.s);
    return true;
}

namespace {

// Joins two letter sets so that both words can be spelled, with each letter as often as the word
// needing it most. Letters matched in pool are used up: SALT with TASTE finds T, A and S, then
// adds the second T and the E, giving SALTTE.
std::u32string MergeLetters(const std::u32string& a, const std::u32string& b) {
    std::u32string out = a;
    std::u32string pool = a;
    for (char32_t c : b) {
        auto it = std::find(pool.begin(), pool.end(), c);
        if (it != pool.end()) pool.erase(it);
        else out.push_back(c);
    }
    return out;
}

// Gives anagrams the same key, so circles with equal letters compare equal whatever their order.
std::u32string SortedLetters(std::u32string s) {
    std::sort(s.begin(), s.end());
    return s;
}

nlohmann::json SublevelJson(const Sublevel& s, const std::u32string& keyword, int level, uint64_t& rng) {
    nlohmann::json j;
    j["words"] = nlohmann::json::array();
    for (const auto& w : s.words) j["words"].push_back(EncodeUtf8(w));
    j["positions"] = s.positions;
    if (!keyword.empty()) j["keyword"] = EncodeUtf8(keyword);
    // From level 3 on, some sublevels carry one or two bonus coins on cells of their words.
    if (level >= 3 && Random01(rng) < 0.35) {
        // The set holds a crossing cell once although two words list it, so it is no likelier to
        // be drawn than others.
        std::set<int> cells;
        for (const auto& p : s.positions) cells.insert(p.begin(), p.end());
        std::vector<int> pool(cells.begin(), cells.end());
        size_t coins = 1 + RandomBelow(rng, 2);
        std::vector<int> chosen;
        for (size_t c = 0; c < coins && !pool.empty(); ++c) {
            size_t k = RandomBelow(rng, pool.size());
            chosen.push_back(pool[k]);
            // Removing the drawn cell stops the second coin from landing on it.
            pool.erase(pool.begin() + static_cast<long>(k));
        }
        std::sort(chosen.begin(), chosen.end());
        j["coins"] = chosen;
    }
    return j;
}

}  // namespace

// Returns a null JSON value and fills error as soon as a level cannot be made; the levels finished
// before it are dropped.
nlohmann::json GenerateCrosswords(const CrosswordInput& input, CrosswordStats& stats, std::string& error) {
    uint64_t rng = input.seed;
    nlohmann::json db = nlohmann::json::array();
    db.push_back(nlohmann::json::array());
    std::deque<std::u32string> recentSets;  // letter sets of the last levels
    // Levels a word appears in: no word (but a kitchen word) fills more than a twentieth of them,
    // and a word that is used already comes later in the choice.
    std::unordered_map<std::u32string, int> levelUses;
    // A series shorter than kEarlyLevels gets a limit of 2^30, in effect none, because a share of
    // so few levels would be too strict.
    const int maxUses = input.levels >= kEarlyLevels ? std::max(1, input.levels / kMaxWordShareDivisor) : 1 << 30;
    auto usesOf = [&](const std::u32string& w) {
        auto it = levelUses.find(w);
        return it == levelUses.end() ? 0 : it->second;
    };
    int previousCircle = 0;
    bool capped = true;  // off for one more try of a kitchen level that found no crossword
    for (int lv = 1; lv <= input.levels; ++lv) {
        std::u32string keyword;
        if (auto it = input.keywordForLevel.find(lv); it != input.keywordForLevel.end()) keyword = it->second;
        LevelPlan plan = PlanForLevel(lv, static_cast<int>(keyword.size()));
        // A kitchen level's circle stays within two letters of its neighbours': the level before
        // it takes the top of the curve's range, the kitchen level at most two letters more, and
        // the level after it at most two fewer.
        const bool beforeKitchen = input.keywordForLevel.count(lv + 1) > 0;
        const bool afterKitchen = lv > 1 && input.keywordForLevel.count(lv - 1) > 0;
        if (!keyword.empty() && previousCircle > 0)
            plan.circleMax = std::max(std::min(plan.circleMax, previousCircle + kKitchenCircleStep),
                                      static_cast<int>(keyword.size()));
        if (afterKitchen && keyword.empty())
            plan.circleMin = std::min(plan.circleMax, std::max(plan.circleMin, previousCircle - kKitchenCircleStep));
        int circleMax = plan.circleMax;
        // Planned without the keyword, to give kitchen levels the word count an ordinary level
        // here would aim for.
        const int usualWordsMin = PlanForLevel(lv).wordsMin;
        size_t limit = std::min(input.main.size(), static_cast<size_t>(plan.rankLimit));
        std::vector<size_t> pool;
        for (size_t i = 0; i < limit; ++i) {
            int n = static_cast<int>(input.main[i].size());
            // The keyword is left out because it joins the mandatory words separately and would
            // otherwise be offered twice.
            if (n >= 2 && n <= plan.maxWordLen && input.main[i] != keyword) pool.push_back(i);
        }
        // The circle grows with the level: the wished size leans to the top of the curve's range as
        // the series goes on; bases of that size come first, the other sizes after them.
        double lean = 1.0 + static_cast<double>(lv) / 150.0;
        int span = plan.circleMax - plan.circleMin + 1;
        // The root pushes the draw upwards as lean grows. At level 150 lean is 2, so a draw of
        // 0.25 becomes 0.5; with a span of 3 that is 1.5, cut to 1, one above circleMin. A lean of
        // 1 would give 0.
        int wished = plan.circleMin + std::min(span - 1, static_cast<int>(std::pow(Random01(rng), 1.0 / lean) * span));
        if (beforeKitchen && keyword.empty()) wished = plan.circleMax;
        std::vector<std::pair<double, size_t>> bases;
        for (size_t i : pool) {
            int n = static_cast<int>(input.main[i].size());
            if (capped && usesOf(input.main[i]) >= maxUses) continue;
            // A kitchen level accepts bases below circleMin, because merging in the keyword can
            // still add letters; the merged size is checked later.
            if ((n >= plan.circleMin || !keyword.empty()) && n <= plan.circleMax) {
                // Lower keys come first. Rank 100 starts at 150 when unused and at 150 * 31 = 4650
                // after one use; the random factor between 0.3 and 1.3 mixes words of similar
                // rank.
                double key = (static_cast<double>(i) + 50.0) * (0.3 + Random01(rng)) * (1.0 + kReusePenalty * usesOf(input.main[i]));
                // The large offset puts other sizes last and also marks them: the count of leading
                // bases below stops at the first key of 1e9.
                if (keyword.empty() && n != wished) key += 1e9;
                bases.push_back({key, i});
            }
        }
        std::sort(bases.begin(), bases.end());
        if (keyword.empty()) {
            // Among the first bases of the wished size, those that spell the most words no level
            // has used yet come first, so the series keeps bringing new words.
            size_t head = 0;
            const size_t window = lv <= kEarlyLevels ? bases.size() : lv <= 3 * kEarlyLevels ? kFreshBaseWindow : 0;
            while (head < bases.size() && head < window && bases[head].first < 1e9) ++head;
            for (size_t b = 0; b < head; ++b) {
                const auto& letters = input.main[bases[b].second];
                int fresh = 0;
                for (size_t i : pool)
                    if (input.main[i].size() >= 3 && usesOf(input.main[i]) == 0 && Spellable(input.main[i], letters)) ++fresh;
                // Counts differ by whole numbers and the random part stays below 1, so it only
                // orders bases with equal counts. Beyond 3 * wordsMax new words, a base gains
                // nothing more.
                bases[b].first = -std::min(fresh, 3 * plan.wordsMax) + Random01(rng);
            }
            std::sort(bases.begin(), bases.begin() + static_cast<long>(head));
        }
        if (!keyword.empty()) {
            // A kitchen level: the bases whose letters, joined with the kitchen word's, spell the
            // most common words come first.
            bases.insert(bases.begin(), {0.0, input.main.size()});  // the keyword alone
            // Limits the costly spelling count to 200 bases. The keyword entry stands at the
            // front, so it survives the cut. Its index is one past the end of main and must be
            // tested before main is indexed.
            if (bases.size() > 200) bases.resize(200);
            for (auto& [key, bi] : bases) {
                const std::u32string& base = bi == input.main.size() ? keyword : input.main[bi];
                std::u32string letters = MergeLetters(base, keyword);
                if (static_cast<int>(letters.size()) > plan.circleMax) {
                    key = 1e9;
                    continue;
                }
                int count = 0;
                for (size_t i : pool)
                    if (input.main[i].size() >= 3 && Spellable(input.main[i], letters)) ++count;
                key = -std::min(count, plan.wordsMax + 2) + Random01(rng);
            }
            std::sort(bases.begin(), bases.end());
        }
        bool done = false;
        size_t tries = 0;
        for (const auto& [key, bi] : bases) {
            if (++tries > 600) break;
            const std::u32string base = bi == input.main.size() ? keyword : input.main[bi];
            std::u32string letters = keyword.empty() ? base : MergeLetters(base, keyword);
            int size = static_cast<int>(letters.size());
            if (size < plan.circleMin || size > circleMax) continue;
            auto set = SortedLetters(letters);
            // Refuses a circle whose letters, in whatever order, one of the last
            // kLetterSetDistance levels had.
            if (std::find(recentSets.begin(), recentSets.end(), set) != recentSets.end()) continue;
            std::vector<std::u32string> mandatory;
            // Base and keyword are mandatory because together they use every letter of the circle;
            // without them a crossword could leave circle letters unused.
            mandatory.push_back(base);
            if (!keyword.empty() && keyword != base) mandatory.push_back(keyword);
            std::vector<std::pair<double, std::u32string>> cands;
            size_t longOnes = 0;
            for (size_t i : pool) {
                const auto& w = input.main[i];
                if (w == base || !Spellable(w, letters) || (capped && usesOf(w) >= maxUses)) continue;
                cands.push_back({(static_cast<double>(i) + 20.0) * (1.0 + kReusePenalty * usesOf(w)), w});
                if (w.size() >= 3) ++longOnes;
            }
            size_t need = static_cast<size_t>(plan.wordsMin) > mandatory.size() ? plan.wordsMin - mandatory.size() : 0;
            // Two-letter words are dropped from level 3 on, but only if the longer ones exceed the
            // need by at least one.
            if (lv >= 3 && longOnes >= need + 1)
                cands.erase(std::remove_if(cands.begin(), cands.end(), [](const auto& c) { return c.second.size() < 3; }),
                            cands.end());
            if (cands.size() < need) continue;
            nlohmann::json level = nlohmann::json::array();
            // The empty object fills index 0, so sublevels count from 1 and a complete level has
            // sublevels + 1 elements.
            level.push_back(nlohmann::json::object());
            std::set<std::set<std::u32string>> seen;
            std::map<std::u32string, int> inLevel;  // words of this level's earlier sublevels
            for (int s = 0; s < input.sublevels; ++s) {
                bool made = false;
                for (int attempt = 0; attempt < 8 && !made; ++attempt) {
                    auto order = cands;
                    for (auto& c : order) {
                        auto it = inLevel.find(c.second);
                        // A word from one earlier sublevel weighs 16 times as much and from two 31
                        // times, so it sorts late and the sublevels differ.
                        double again = it == inLevel.end() ? 1.0 : 1.0 + 15.0 * it->second;
                        c.first = (c.first + 20.0) * (0.2 + Random01(rng)) * again;
                    }
                    std::sort(order.begin(), order.end());
                    std::vector<std::u32string> words = mandatory;
                    for (auto& c : order) words.push_back(c.second);
                    // Kitchen levels may fall back to two words, but aim at the usual count first.
                    int wishedMin = attempt < 5 ? std::max(plan.wordsMin, usualWordsMin) : plan.wordsMin;
                    int wordSpan = plan.wordsMax - wishedMin + 1;
                    size_t target = static_cast<size_t>(
                        wishedMin + std::min(wordSpan - 1, static_cast<int>(std::pow(Random01(rng), 1.0 / lean) * wordSpan)));
                    Sublevel sub;
                    if (!LayoutCrossword(words, mandatory.size(), target, rng, sub)) continue;
                    if (static_cast<int>(sub.words.size()) < wishedMin) continue;
                    std::set<std::u32string> wordSet(sub.words.begin(), sub.words.end());
                    // A repeated word set is refused in attempts 0 to 4 and accepted from attempt
                    // 5 on, so a circle with few words can still fill its sublevels.
                    if (seen.count(wordSet) && attempt < 5) continue;
                    if (!CheckCrosswordGrid(sub).empty()) continue;
                    seen.insert(wordSet);
                    for (const auto& w : wordSet) ++inLevel[w];
                    stats.words += sub.words.size();
                    level.push_back(SublevelJson(sub, keyword, lv, rng));
                    made = true;
                }
                if (!made) break;
            }
            if (static_cast<int>(level.size()) != input.sublevels + 1) continue;
            stats.sublevels += static_cast<size_t>(input.sublevels);
            // Collected as a set so that a word found in several sublevels counts as one use for
            // the level.
            std::set<std::u32string> levelWords;
            for (size_t sl = 1; sl < level.size(); ++sl)
                for (const auto& w : level[sl]["words"]) levelWords.insert(DecodeUtf8(w.get<std::string>()));
            for (const auto& w : levelWords) ++levelUses[w];
            previousCircle = size;
            db.push_back(std::move(level));
            recentSets.push_back(set);
            if (recentSets.size() > static_cast<size_t>(kLetterSetDistance)) recentSets.pop_front();
            done = true;
            break;
        }
        if (!done && capped && !keyword.empty()) {
            capped = false;
            // Cancels the loop's increment, so the same level runs again without the use limit. A
            // second failure finds capped false and ends in the error, so there is one retry at
            // most.
            --lv;
            continue;
        }
        capped = true;
        if (!done) {
            error = "no crossword found for level " + std::to_string(lv) +
                    (keyword.empty() ? std::string() : " with keyword " + EncodeUtf8(keyword));
            return nullptr;
        }
    }
    return db;
}

}  // namespace content
