#pragma once
// Letter rules of the word content: decoding, per-language upper case, accent folding and the
// alphabet each language's words may use. Nothing here depends on the process locale.
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr int kLanguageCount = 10;
// Index = the game's language number; the name is the resource-path language name.
inline constexpr const char* kLanguageNames[kLanguageCount] = {"en", "ru", "es", "it", "pt",
                                                               "de", "fr", "tr", "nl", "sv"};
inline constexpr int kMinWordLetters = 2;
inline constexpr int kMaxWordLetters = 7;

int LanguageIndex(std::string_view name);  // -1 when unknown

std::u32string DecodeUtf8(std::string_view text, bool* ok = nullptr);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t c);

// Upper case of one letter in the language's own rules (Turkish i -> dotted capital I, dotless i -> I).
char32_t UpperLetter(int language, char32_t c);
// Lower case, the inverse of UpperLetter on the language's alphabet.
char32_t LowerLetter(int language, char32_t c);
std::u32string ToUpper(int language, std::u32string_view word);
std::u32string ToLower(int language, std::u32string_view word);

// True when c is a letter of the language's content alphabet (upper case, after folding).
bool IsContentLetter(int language, char32_t c);

// Turns a source spelling (any case) into the content form: upper case, accents folded where the
// language folds them. Empty when the word must be left out: a letter whose upper case changes the
// length (sharp s), an apostrophe, hyphen, digit, space or any character outside the alphabet.
std::u32string NormaliseWord(int language, std::u32string_view sourceWord);

// True when the content-form word holds a vowel of its language (Y counts as one).
bool HasVowel(int language, std::u32string_view word);

// True when the source spelling starts with a capital letter (a name, an abbreviation or, in
// German, a noun).
bool StartsUpper(std::u32string_view sourceWord);

}  // namespace content
