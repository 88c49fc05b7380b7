#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/content/TvConstants.h"

// The options of one lookup. None of the ten languages is written right to left, so the
// right-to-left options change nothing here; they are kept so callers state what they ask for.
struct LocalizationOptions {
    bool fixForRTL = true;
    int maxLineLengthAtRTL = 0;
    bool ignoreRTLnumbers = true;
    bool applyParameters = false;
    const std::map<std::string, std::string>* parameters = nullptr;  // used when applyParameters
    std::optional<TvConstants::Languages> overrideLanguage;
    bool allowLocalizedParameters = true;
};

// The game's localisation tables: one JSON object per language in assets/Localization/<code>.json
// ("en", "ru", ... the names of TvConstants::Languages), from term to text. Texts may hold named
// parameters written "{[NAME]}", which ApplyParameters fills in. The terms follow the player state's
// language: they switch tables on StatePersister::OnLanguageChanged (before any other handler of it
// runs, so a handler that reads terms reads the new language's), English until the first change.
// Main thread only.
class Localization {
public:
    using Options = LocalizationOptions;

    // The language whose table the lookups read: the player's, once the state object announced it.
    // There is no setter; StatePersister::ChangeLanguageTo is the one way to change it.
    static TvConstants::Languages CurrentLanguage();

    // The translation of `term` in the player's (or the override) language; nothing when the table has
    // no such term. A missing table is logged once.
    static std::optional<std::string> TryGetTranslation(std::string_view term, const Options& options = {});
    // The same, with the empty text for a missing term (logged once per term and language).
    static std::string GetTranslation(std::string_view term, const Options& options = {});

    // Replaces every "{[NAME]}" whose NAME the map holds; other text is left as it stands.
    static std::string ApplyParameters(std::string_view text, const std::map<std::string, std::string>& parameters);
    // Replaces every "{[name]}" of one parameter.
    static std::string ReplaceParameter(std::string_view text, std::string_view name, std::string_view value);

    // Every term of a language's table (empty when the table is missing).
    static std::map<std::string, std::string> Table(TvConstants::Languages language);

    // Makes TvConstants translate its terms through these tables.
    static void InstallTermTranslator();

    // Test hook: the terms of `language` until the next language change or reset, for tests of texts
    // that run without a state object.
    static void UseLanguageForTesting(TvConstants::Languages language);
    // Forgets the loaded tables (the next lookup reads them again) and returns to English until the
    // language changes again.
    static void ResetForTesting();
};
