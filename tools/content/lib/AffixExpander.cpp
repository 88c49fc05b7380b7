/*
 * Turns affix rules and dictionary lines into word forms. LoadFromText fills the shared state
 * first: the flag kind, the flag aliases, the special flags and the prefix and suffix tables.
 * ParseDic then reads stems with that same flag kind and those aliases, so the rules must be
 * loaded before the dictionary is parsed. Expand takes one stem, looks its flags up in both tables
 * and hands each resulting form to the sink, which may get the same form more than once.
 */
#include "tools/content/lib/AffixExpander.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/content/lib/Letters.h"

namespace content {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string f;
    while (in >> f) out.push_back(f);
    return out;
}

// A leading byte order mark would stick to the first field of the text, so a keyword on the first
// line, or the count line of a dictionary, would not be recognised.
std::string StripBom(std::string s) {
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF)
        s.erase(0, 3);
    return s;
}

}  // namespace

// The error text is set when the file cannot be opened; a false result that comes from
// LoadFromText leaves it as it was.
bool AffixExpander::Load(const std::string& affPath, std::string* error) {
    std::ifstream in(affPath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + affPath;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return LoadFromText(ss.str());
}

// Returns true when at least one prefix or suffix class was read. Nothing is reset at the start,
// so a second call on the same object adds to the tables of the first.
bool AffixExpander::LoadFromText(const std::string& affTextIn) {
    std::string affText = StripBom(affTextIn);
    std::istringstream in(affText);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // First pass: the flag kind, which the other lines need.
    for (const auto& l : lines) {
        auto f = Fields(l);
        if (f.size() >= 2 && f[0] == "FLAG") {
            if (f[1] == "long") flagKind_ = FlagKind::Long;
            else if (f[1] == "num") flagKind_ = FlagKind::Num;
            else if (f[1] == "UTF-8") flagKind_ = FlagKind::Utf8;
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        auto f = Fields(lines[i]);
        // Fields gives no empty strings, so the first character of f[0] exists once f itself is
        // not empty.
        if (f.empty() || f[0][0] == '#') continue;
        // Keeps the first flag of the line. A keyword that does not appear leaves its target at 0,
        // which HasFlag treats as "not set".
        auto single = [&](uint32_t& target) {
            if (f.size() >= 2) {
                auto flags = ParseFlags(f[1]);
                if (!flags.empty()) target = flags[0];
            }
        };
        if (f[0] == "NEEDAFFIX" || f[0] == "PSEUDOROOT") single(needAffix_);
        else if (f[0] == "FORBIDDENWORD") single(forbidden_);
        else if (f[0] == "ONLYINCOMPOUND") single(onlyInCompound_);
        else if (f[0] == "CIRCUMFIX") single(circumfix_);
        else if (f[0] == "AF" && f.size() >= 2) {
            // "AF count" header, then "AF flags" lines.
            if (aliases_.empty() && std::all_of(f[1].begin(), f[1].end(), ::isdigit) && flagKind_ != FlagKind::Num) {
                // The first AF line with a plain number is the count. The empty list pushed for it
                // takes index 0, so the alias lines that follow get the numbers 1, 2, 3 by which
                // other lines refer to them.
                aliases_.push_back({});
                continue;
            }
            if (aliases_.empty()) aliases_.push_back({});
            aliases_.push_back(ParseFlags(f[1]));
        } else if ((f[0] == "PFX" || f[0] == "SFX") && f.size() >= 4) {
            auto& table = f[0] == "PFX" ? prefixes_ : suffixes_;
            auto flagList = ParseFlags(f[1]);
            if (flagList.empty()) continue;
            uint32_t flag = flagList[0];
            // The first line of a class, such as "SFX D Y 4", has Y or N and a count where entries
            // have the stripped and added text. Storing the class here makes the table know the
            // flag, so the following lines with that flag are read as entries.
            bool header = table.find(flag) == table.end() && (f[2] == "Y" || f[2] == "N") && f.size() >= 4 &&
                          std::all_of(f[3].begin(), f[3].end(), ::isdigit);
            if (header) {
                table[flag].cross = f[2] == "Y";
                continue;
            }
            if (f.size() < 4) continue;
            Entry e;
            // "0" stands for the empty string in both the strip and the add field, so it must not
            // be decoded as a digit.
            if (f[2] != "0") e.strip = DecodeUtf8(f[2]);
            std::string add = f[3];
            // Text after the slash holds continuation flags: "ing/S" adds "ing" and lets the
            // affixes of flag S follow it. They are cut off before the "0" test, so "0/S" adds
            // nothing but still carries its flag.
            auto slash = add.find('/');
            if (slash != std::string::npos) {
                e.contFlags = ParseFlags(add.substr(slash + 1));
                add = add.substr(0, slash);
            }
            if (add != "0") e.add = DecodeUtf8(add);
            // A line without a fifth field gets ".", which parses to a condition without elements
            // and so matches every word.
            e.condition = ParseCondition(f.size() >= 5 ? DecodeUtf8(f[4]) : U".");
            table[flag].entries.push_back(std::move(e));
        }
    }
    return !prefixes_.empty() || !suffixes_.empty();
}

// Flags become 32-bit numbers whatever their written kind, so the tables and HasFlag need no
// knowledge of the kind.
std::vector<uint32_t> AffixExpander::ParseFlags(const std::string& text) const {
    std::vector<uint32_t> out;
    // Once aliases exist, a text of digits is an alias number. A number beyond the table falls
    // through and is read by the flag kind instead.
    if (!aliases_.empty() && !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit)) {
        size_t n = std::stoul(text);
        if (n < aliases_.size()) return aliases_[n];
    }
    switch (flagKind_) {
        case FlagKind::Num: {
            std::string cur;
            for (char c : text) {
                if (c == ',') {
                    if (!cur.empty()) out.push_back(static_cast<uint32_t>(std::stoul(cur)));
                    cur.clear();
                } else if (c >= '0' && c <= '9') {
                    cur.push_back(c);
                }
            }
            if (!cur.empty()) out.push_back(static_cast<uint32_t>(std::stoul(cur)));
            break;
        }
        case FlagKind::Long: {
            auto u = DecodeUtf8(text);
            // Two characters form one flag, the first in the upper 16 bits: "Ab" becomes
            // 0x00410062. A leftover odd character is dropped.
            for (size_t i = 0; i + 1 < u.size(); i += 2) out.push_back((u[i] << 16) | (u[i + 1] & 0xFFFF));
            break;
        }
        default:
            for (char32_t c : DecodeUtf8(text)) out.push_back(c);
    }
    return out;
}

// The test for 0 keeps an unset special flag from matching anything.
bool AffixExpander::HasFlag(const std::vector<uint32_t>& flags, uint32_t f) const {
    return f != 0 && std::find(flags.begin(), flags.end(), f) != flags.end();
}

// Each element covers exactly one letter: "[^aeiou]y" gives a negated set and the plain letter y.
// The single "." returns no elements at all, so it puts no lower limit on the word's length, while
// a "." inside a longer pattern still needs a letter.
AffixExpander::Condition AffixExpander::ParseCondition(const std::u32string& text) {
    Condition c;
    if (text == U".") return c;
    for (size_t i = 0; i < text.size(); ++i) {
        Condition::Element e;
        if (text[i] == U'.') {
            e.any = true;
        } else if (text[i] == U'[') {
            size_t j = i + 1;
            if (j < text.size() && text[j] == U'^') {
                e.negated = true;
                ++j;
            }
            while (j < text.size() && text[j] != U']') e.chars.push_back(text[j++]);
            // This leaves i on the closing bracket; the loop's own step then moves past it.
            i = j;
        } else {
            e.chars.push_back(text[i]);
        }
        c.elements.push_back(std::move(e));
    }
    return c;
}

// Lines the elements up with the last letters. For "carry" and "[^aeiou]y" off is 3: r is not in
// the negated set and y is in the plain one, so it matches. With "play" the a is in the negated
// set and the match fails.
bool AffixExpander::Condition::MatchesEnd(const std::u32string& w) const {
    if (elements.size() > w.size()) return false;
    size_t off = w.size() - elements.size();
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        if (e.any) continue;
        bool in = e.chars.find(w[off + i]) != std::u32string::npos;
        if (in == e.negated) return false;
    }
    return true;
}

bool AffixExpander::Condition::MatchesStart(const std::u32string& w) const {
    if (elements.size() > w.size()) return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        if (e.any) continue;
        bool in = e.chars.find(w[i]) != std::u32string::npos;
        if (in == e.negated) return false;
    }
    return true;
}

// Flags are resolved here with the loaded flag kind and aliases. Anything after the flags on a
// line, such as tab-separated fields, is ignored.
std::vector<AffixExpander::Stem> AffixExpander::ParseDic(const std::string& dicTextIn) const {
    std::vector<Stem> out;
    std::string dicText = StripBom(dicTextIn);
    std::istringstream in(dicText);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line is skipped just when it holds nothing but digits and spaces, so a text
        // without a count line keeps its first word.
        if (first) {
            first = false;
            if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return ::isdigit(c) || c == ' '; }))
                continue;
        }
        if (line.empty() || line[0] == '/' || line[0] == '#' || line[0] == '\t') continue;
        // The word ends at the first unescaped slash, tab or space.
        std::string word, flags;
        size_t i = 0;
        for (; i < line.size(); ++i) {
            char c = line[i];
            // "\/" is a slash that belongs to the word, so it must not end the word and start the
            // flags.
            if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
                word.push_back('/');
                ++i;
                continue;
            }
            if (c == '/' || c == '\t' || c == ' ') break;
            word.push_back(c);
        }
        if (i < line.size() && line[i] == '/') {
            size_t j = i + 1;
            while (j < line.size() && line[j] != '\t' && line[j] != ' ') flags.push_back(line[j++]);
        }
        if (word.empty()) continue;
        Stem s;
        s.word = DecodeUtf8(word);
        s.flags = ParseFlags(flags);
        out.push_back(std::move(s));
    }
    return out;
}

// Needs a word at least as long as the strip text, or the subtraction wraps round. suffixFits
// establishes this before each call.
void AffixExpander::ApplySuffix(const std::u32string& word, const Entry& e, std::u32string& out) const {
    out.assign(word, 0, word.size() - e.strip.size());
    out += e.add;
}

// Works at most two suffixes deep, and combines a prefix with one suffix. Stems that are forbidden
// or limited to compounds give nothing.
void AffixExpander::Expand(const Stem& stem, size_t maxLength,
                           const std::function<void(const std::u32string&)>& sink) const {
    const auto& flags = stem.flags;
    if (HasFlag(flags, forbidden_) || HasFlag(flags, onlyInCompound_)) return;
    const std::u32string& w = stem.word;
    if (!HasFlag(flags, needAffix_) && w.size() <= maxLength) sink(w);
    std::u32string form, form2, form3;
    // The condition is tested on the base before stripping, and the length on the finished form,
    // so out is written only for a form that fits.
    auto applyPrefix = [&](const std::u32string& base, const Entry& e, std::u32string& out) -> bool {
        if (base.size() < e.strip.size() || base.compare(0, e.strip.size(), e.strip) != 0) return false;
        if (!e.condition.MatchesStart(base)) return false;
        if (base.size() - e.strip.size() + e.add.size() > maxLength) return false;
        out = e.add;
        out.append(base, e.strip.size(), std::u32string::npos);
        return true;
    };
    // The limit is a parameter because a first suffix may overshoot maxLength where a second one
    // can shorten the form again.
    auto suffixFits = [&](const std::u32string& base, const Entry& e, size_t limit) -> bool {
        if (base.size() < e.strip.size()) return false;
        if (base.compare(base.size() - e.strip.size(), e.strip.size(), e.strip) != 0) return false;
        if (base.size() - e.strip.size() + e.add.size() > limit) return false;
        return e.condition.MatchesEnd(base);
    };
    // Suffixes, with their two-level suffixes and cross products with the stem's prefixes.
    for (uint32_t f : flags) {
        auto sit = suffixes_.find(f);
        if (sit == suffixes_.end()) continue;
        for (const auto& e : sit->second.entries) {
            // Eight extra letters are allowed for the intermediate form: with maxLength 7, a form
            // of 9 letters is kept for the second suffix to strip, but is not sent to the sink
            // itself.
            if (!suffixFits(w, e, maxLength + 8)) continue;
            ApplySuffix(w, e, form);
            // A form that still needs an affix, or is one half of a circumfix, is no word alone.
            // It is still used below as the base for second suffixes and prefixes.
            bool needsMore = HasFlag(e.contFlags, needAffix_) || HasFlag(e.contFlags, circumfix_);
            if (!needsMore && form.size() <= maxLength) sink(form);
            for (uint32_t g : e.contFlags) {
                auto s2 = suffixes_.find(g);
                if (s2 == suffixes_.end()) continue;
                for (const auto& e2 : s2->second.entries) {
                    if (!suffixFits(form, e2, maxLength)) continue;
                    ApplySuffix(form, e2, form2);
                    if (!HasFlag(e2.contFlags, needAffix_)) sink(form2);
                }
            }
            if (!sit->second.cross) continue;
            // The suffix entry's own flags are added to the stem's, because a prefix can be
            // permitted by the suffix alone, as with the two halves of a circumfix. Both classes
            // must allow cross products.
            std::vector<uint32_t> prefixFlags = flags;
            prefixFlags.insert(prefixFlags.end(), e.contFlags.begin(), e.contFlags.end());
            for (uint32_t p : prefixFlags) {
                auto pit = prefixes_.find(p);
                if (pit == prefixes_.end() || !pit->second.cross) continue;
                for (const auto& pe : pit->second.entries)
                    if (applyPrefix(form, pe, form3) && !HasFlag(pe.contFlags, needAffix_)) sink(form3);
            }
        }
    }
    // Prefixes on the bare stem come next, then suffixes named by the prefix entry's own flags.
    // Pairs of prefixes with the stem's suffixes were made in the loop above.
    for (uint32_t f : flags) {
        auto pit = prefixes_.find(f);
        if (pit == prefixes_.end()) continue;
        for (const auto& pe : pit->second.entries) {
            if (!applyPrefix(w, pe, form)) continue;
            bool needsMore = HasFlag(pe.contFlags, needAffix_) || HasFlag(pe.contFlags, circumfix_);
            if (!needsMore) sink(form);
            for (uint32_t g : pe.contFlags) {
                auto s2 = suffixes_.find(g);
                if (s2 == suffixes_.end()) continue;
                for (const auto& e2 : s2->second.entries) {
                    if (!suffixFits(form, e2, maxLength)) continue;
                    ApplySuffix(form, e2, form2);
                    sink(form2);
                }
            }
        }
    }
}

}  // namespace content
