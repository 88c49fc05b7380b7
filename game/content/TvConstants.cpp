/*
 * Turns the shared enumerations and numbers into names, time texts, localisation terms and font
 * characters by way of small tables and arithmetic. The plural helpers first choose a term from
 * the number, then pass it to Translate, which calls an installed function pointer. That pointer
 * is the only mutable state here. The rest depends on its arguments alone.
 */
#include "game/content/TvConstants.h"

#include <algorithm>

#include <atomic>

#include <fmt/format.h>

namespace {

// Indexed by the numeric value of Languages, so the order must follow the enumeration;
// LanguageFromName relies on the same order to turn a position back into a value.
constexpr std::array<std::string_view, TvConstants::kLanguagesCount> kLanguageNames{
    "en", "ru", "es", "it", "pt", "de", "fr", "tr", "nl", "sv",
};

// The order differs from Languages: index 2 is "be" here, while the value 2 there is es. A
// Languages value must not be used as an index into this table.
constexpr std::array<std::string_view, 8> kLangCodesByIndex{"en", "ru", "be", "es", "it", "pt", "de", "fr"};

std::atomic<TvConstants::TermTranslator> gTermTranslator{nullptr};

}  // namespace

const char* TvConstants::KitchenTutorialStateName(KitchenTutorialState state) {
    switch (state) {
        case KitchenTutorialState::NoTutorial: return "NoTutorial";
        case KitchenTutorialState::ShowingBackButton: return "ShowingBackButton";
        case KitchenTutorialState::ShowingKitchenButton: return "ShowingKitchenButton";
        case KitchenTutorialState::ShowingKitchenCookButton: return "ShowingKitchenCookButton";
        case KitchenTutorialState::ShowingHomeButton: return "ShowingHomeButton";
        case KitchenTutorialState::ShowingPlayButton: return "ShowingPlayButton";
    }
    return "Unknown";
}

std::string TvConstants::LanguageName(Languages language) {
    const auto index = static_cast<std::int32_t>(language);
    if (index >= 0 && index < kLanguagesCount) return std::string(kLanguageNames[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

std::optional<TvConstants::Languages> TvConstants::LanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name) return static_cast<Languages>(i);
    }
    return std::nullopt;
}

std::string TvConstants::ConvertSecondsToString(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int secs = seconds % 60;
    return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
}

// Whole hours are dropped: 3725 leaves 125 after the remainder by 3600, giving "02:05".
std::string TvConstants::ConvertSecondsToStringMinutes(int seconds) {
    const int minutes = seconds % 3600 / 60;
    const int secs = seconds % 60;
    return fmt::format("{:02}:{:02}", minutes, secs);
}

// The numbers 11 to 14 are tested before the last digit decides, so 12 gives "UI/Hints5" while 22
// gives "UI/Hints" and 21 gives "UI/Hint".
std::string_view TvConstants::HintsTermForNumber(int num) {
    const int last = num % 10;
    if ((num >= 11 && num <= 14) || last == 0 || last > 4) return "UI/Hints5";
    if (last == 1) return "UI/Hint";
    return "UI/Hints";
}

std::string_view TvConstants::CoinsTermForNumber(int num) {
    const int last = num % 10;
    // 3 and 21 give "UI/coins1"; 12 fails the range test and 15 the digit test, so both give
    // "UI/coins2".
    if ((num <= 10 || num > 14) && last >= 1 && last <= 4) return "UI/coins1";
    return "UI/coins2";
}

std::string TvConstants::HintsStringForNumber(int num) { return Translate(HintsTermForNumber(num)); }

std::string TvConstants::CoinsStringForNumber(int num) { return Translate(CoinsTermForNumber(num)); }

// Passing null removes the lookup, after which terms translate to themselves again.
void TvConstants::SetTermTranslator(TermTranslator translator) { gTermTranslator.store(translator); }

std::string TvConstants::Translate(std::string_view term) {
    // The pointer is loaded once into a local, so the null test and the call use the same value
    // even if another thread replaces it in between.
    if (const TermTranslator translator = gTermTranslator.load()) return translator(term);
    return std::string(term);
}

char32_t TvConstants::GetFontCharForDigit(int digit) {
    if (digit >= 0 && digit <= 9) return static_cast<char32_t>(0xF370 + digit);
    return U' ';
}

std::string_view TvConstants::GetLangCodeByIndex(int index) {
    if (index >= 0 && index < static_cast<int>(kLangCodesByIndex.size()))
        return kLangCodesByIndex[static_cast<std::size_t>(index)];
    return "en";
}

// Expects an upper-case letter; a lower-case one matches none of the sets and returns false.
bool TvConstants::IsVowel(char32_t upper, Languages language) {
    switch (language) {
        // Returns directly instead of breaking, since the shared set below contains Y. German and
        // Swedish only add letters, so on a miss they go on to that set.
        case Languages::tr: return std::u32string_view(U"AEI\u0130O\u00D6U\u00DC").find(upper) != std::u32string_view::npos;
        case Languages::de:
            if (std::u32string_view(U"\u00C4\u00D6\u00DC").find(upper) != std::u32string_view::npos) return true;
            break;
        case Languages::sv:
            if (std::u32string_view(U"\u00C5\u00C4\u00D6").find(upper) != std::u32string_view::npos) return true;
            break;
        default: break;
    }
    return std::find(kGlasn.begin(), kGlasn.end(), upper) != kGlasn.end();
}
