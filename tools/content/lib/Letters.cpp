/*
 * Converts text between UTF-8 and code points and brings source words into the capital letters
 * each language's puzzles use. NormaliseWord is the central path: it raises each character with
 * UpperLetter, folds accents with FoldLetter and accepts the result only if IsContentLetter allows
 * every letter. Languages are passed as plain indexes, as LanguageIndex returns them. The
 * functions keep no changing state, so they can be called in any order.
 */
#include "tools/content/lib/Letters.h"

namespace content {
namespace {

// The order must match kLanguageNames, because the index found there is compared with these
// values.
enum Lang { kEn, kRu, kEs, kIt, kPt, kDe, kFr, kTr, kNl, kSv };

bool IsBasicUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }

}  // namespace

// The name must match exactly, including case; an unknown one gives -1.
int LanguageIndex(std::string_view name) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (name == kLanguageNames[i]) return i;
    return -1;
}

// Malformed bytes are left out of the result and reported through ok, which may be null. The bytes
// C3 91 give 0x03 shifted left by 6 plus 0x11, which is 0xD1, the letter Ñ.
std::u32string DecodeUtf8(std::string_view text, bool* ok) {
    std::u32string out;
    out.reserve(text.size());
    bool good = true;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        int extra = 0;
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
        else { good = false; ++i; continue; }
        bool seqOk = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) { seqOk = false; break; }
            auto cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) { seqOk = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        // Skips just the lead byte, so a valid character that follows a broken sequence is still
        // read.
        if (!seqOk) { good = false; ++i; continue; }
        out.push_back(c);
        i += extra + 1;
    }
    if (ok) *ok = good;
    return out;
}

// Writes one to four bytes depending on the size of the code point: 0x130 becomes C4 B0.
std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out += EncodeUtf8(c);
    return out;
}

// Maps one code point to one code point by range arithmetic, independent of the system locale.
// Characters without a rule, such as ß, come back unchanged.
char32_t UpperLetter(int language, char32_t c) {
    if (language == kTr) {
        // Turkish pairs i with İ and ı with I, so this must come before the general a to z rule,
        // which would turn i into I.
        if (c == U'i') return U'\u0130';
        if (c == U'\u0131') return U'I';
    }
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // These five have no partner one step away in this block, so the even and odd rule below
        // would give a wrong letter.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // Capitals are mostly even with the small letter one above, so ş 0x15F becomes 0x15E. In
        // these two ranges the capitals are odd, so ž 0x17E becomes 0x17D.
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower) return (c & 1) ? c : c - 1;
        return (c & 1) ? c - 1 : c;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

char32_t LowerLetter(int language, char32_t c) {
    if (language == kTr) {
        if (c == U'I') return U'\u0131';
        if (c == U'\u0130') return U'i';
    }
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    // Must come before the block rule, which would take 0x178 for an even capital and return
    // 0x179.
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower) return (c & 1) ? c + 1 : c;
        return (c & 1) ? c : c + 1;
    }
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

std::u32string ToUpper(int language, std::u32string_view word) {
    std::u32string out(word);
    for (auto& c : out) c = UpperLetter(language, c);
    return out;
}

std::u32string ToLower(int language, std::u32string_view word) {
    std::u32string out(word);
    for (auto& c : out) c = LowerLetter(language, c);
    return out;
}

// Expects capitals: small letters are refused, and so is Ё, which lies outside the Russian range
// and has to be folded to Е first.
bool IsContentLetter(int language, char32_t c) {
    switch (language) {
        case kRu: return c >= 0x410 && c <= 0x42F;
        case kEn: case kIt: case kPt: case kFr: case kNl: return IsBasicUpper(c);
        case kEs: return IsBasicUpper(c) || c == U'Ñ';
        case kDe: return IsBasicUpper(c) || c == U'Ä' || c == U'Ö' || c == U'Ü';
        case kSv: return IsBasicUpper(c) || c == U'Å' || c == U'Ä' || c == U'Ö';
        case kTr:
            switch (c) {
                case U'Q': case U'W': case U'X': return false;
                case U'Ç': case U'Ğ': case U'\u0130': case U'Ö': case U'Ş': case U'Ü': return true;
                default: return IsBasicUpper(c);
            }
        default: return false;
    }
}

namespace {

// Folds an upper-case accented Latin letter to its base letter(s); returns the letter itself when
// the language keeps it.
std::u32string FoldLetter(int language, char32_t c) {
    // For the other Latin alphabets except Turkish, accented letters pass through unchanged, so
    // NormaliseWord refuses a German word with É but keeps one with Ä.
    const bool folds = language == kFr || language == kEs || language == kIt || language == kPt;
    if (language == kRu) return std::u32string(1, c == 0x401 ? char32_t(0x415) : c);
    if (language == kTr) {
        if (c == U'Â') return U"A";
        if (c == U'Î') return U"\u0130";
        if (c == U'Û') return U"U";
        return std::u32string(1, c);
    }
    if (!folds) return std::u32string(1, c);
    // Must precede the switch, which turns Ñ into N for the other folding languages.
    if (language == kEs && c == U'Ñ') return U"Ñ";
    switch (c) {
        case U'À': case U'Á': case U'Â': case U'Ã': case U'Ä': case U'Å': return U"A";
        case U'Ç': return U"C";
        case U'È': case U'É': case U'Ê': case U'Ë': return U"E";
        case U'Ì': case U'Í': case U'Î': case U'Ï': return U"I";
        case U'Ñ': return U"N";
        case U'Ò': case U'Ó': case U'Ô': case U'Õ': case U'Ö': return U"O";
        case U'Ù': case U'Ú': case U'Û': case U'Ü': return U"U";
        case U'Ý': case U'\u0178': return U"Y";
        case U'\u0152': return U"OE";
        case U'Æ': return U"AE";
        default: return std::u32string(1, c);
    }
}

}  // namespace

// An empty result means the word cannot be used; one unsuitable character, such as a hyphen or
// digit, refuses it whole. The result can be longer than the source: French cœur becomes COEUR.
std::u32string NormaliseWord(int language, std::u32string_view sourceWord) {
    std::u32string out;
    for (char32_t c : sourceWord) {
        // UpperLetter leaves these three as they are, so they are refused here for all languages.
        if (c == U'ß' || c == 0x149 || c == 0x17F) return {};
        char32_t up = UpperLetter(language, c);
        for (char32_t f : FoldLetter(language, up)) {
            if (!IsContentLetter(language, f)) return {};
            out.push_back(f);
        }
    }
    return out;
}

// Expects capitals, as NormaliseWord returns them. Y counts as a vowel in all the Latin alphabets.
bool HasVowel(int language, std::u32string_view word) {
    static const std::u32string latin = U"AEIOUYÄÖÜÅ\u0130";
    static const std::u32string cyrillic = U"АЕИОУЫЭЮЯ";
    const std::u32string& vowels = language == kRu ? cyrillic : latin;
    for (char32_t c : word)
        if (vowels.find(c) != std::u32string::npos) return true;
    return false;
}

bool StartsUpper(std::u32string_view sourceWord) {
    if (sourceWord.empty()) return false;
    char32_t c = sourceWord.front();
    // A character counts as a capital if lowering changes it. İ needs its own test because
    // LowerLetter changes it only under the Turkish rules, and index 0 is not Turkish.
    return LowerLetter(0, c) != c || c == 0x130;
}

}  // namespace content
