#pragma once
// Generates the crossword series of one language: levels of alternative sublevels laid out on the
// 10 by 10 grid along the difficulty curve of LevelPlan.h.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/content/lib/ContentValidator.h"

namespace content {

struct CrosswordInput {
    std::vector<std::u32string> main;               // frequency order; index = rank
    std::map<int, std::u32string> keywordForLevel;  // kitchen words by level
    int levels = 1010;
    int sublevels = 3;
    uint64_t seed = 1;
};

struct CrosswordStats {
    size_t sublevels = 0;
    size_t words = 0;
};

// Returns the crossword asset: element 0 empty, element n level n.
nlohmann::json GenerateCrosswords(const CrosswordInput& input, CrosswordStats& stats, std::string& error);

// Lays out the words (the first `mandatory` must be placed) on the grid; fills out.
bool LayoutCrossword(const std::vector<std::u32string>& words, size_t mandatory, size_t target, uint64_t& rng,
                     Sublevel& out);

uint64_t NextRandom(uint64_t& state);

}  // namespace content
