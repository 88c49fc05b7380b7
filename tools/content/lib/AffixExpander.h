#pragma once
// Expands a hunspell dictionary (.aff + .dic) into its word forms: every stem with its prefixes,
// suffixes, cross products and two-level suffixes. It reads the flag kinds (single character,
// UTF-8, long, numeric), aliases (AF), conditions, NEEDAFFIX, FORBIDDENWORD, ONLYINCOMPOUND and
// CIRCUMFIX. It over-generates rather than misses: callers check the forms with the hunspell
// library before they keep them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace content {

class AffixExpander {
public:
    bool Load(const std::string& affPath, std::string* error = nullptr);
    bool LoadFromText(const std::string& affText);

    struct Stem {
        std::u32string word;
        std::vector<uint32_t> flags;
    };
    // Parses the dictionary text (first line: the count).
    std::vector<Stem> ParseDic(const std::string& dicText) const;
    // Calls sink for every form of the stem no longer than maxLength letters.
    void Expand(const Stem& stem, size_t maxLength, const std::function<void(const std::u32string&)>& sink) const;

private:
    struct Condition {
        struct Element {
            bool any = false;
            bool negated = false;
            std::u32string chars;
        };
        std::vector<Element> elements;
        bool MatchesEnd(const std::u32string& w) const;
        bool MatchesStart(const std::u32string& w) const;
    };
    struct Entry {
        std::u32string strip, add;
        std::vector<uint32_t> contFlags;
        Condition condition;
    };
    struct AffixClass {
        bool cross = false;
        std::vector<Entry> entries;
    };

    std::vector<uint32_t> ParseFlags(const std::string& text) const;
    bool HasFlag(const std::vector<uint32_t>& flags, uint32_t f) const;
    static Condition ParseCondition(const std::u32string& text);
    void ApplySuffix(const std::u32string& word, const Entry& e, std::u32string& out) const;

    enum class FlagKind { Char, Utf8, Long, Num } flagKind_ = FlagKind::Char;
    std::vector<std::vector<uint32_t>> aliases_;  // AF n -> flags, from 1
    std::map<uint32_t, AffixClass> prefixes_, suffixes_;
    uint32_t needAffix_ = 0, forbidden_ = 0, onlyInCompound_ = 0, circumfix_ = 0;
};

}  // namespace content
