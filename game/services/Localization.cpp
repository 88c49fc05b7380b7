/*
 * Looks up game texts by term in per-language JSON tables that are read on first use and then
 * kept. A lookup picks the override language or the followed one, gets its table through TableOf
 * and, if asked, fills in named parameters. The followed language, the tables and the record of
 * reported gaps share one State object, and a StatePersister language event updates the followed
 * language. A failed load is kept as an empty table, so it is neither retried nor logged again
 * until a reset.
 */
#include "game/services/Localization.h"

#include <array>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"
#include "engine/resources/Resources.h"
#include "engine/os/JsonLimits.h"
#include "game/state/StatePersister.h"

namespace {

struct LanguageTable {
    bool loaded = false;
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, std::string, std::less<>> terms;
};

struct State {
    TvConstants::Languages followed = TvConstants::Languages::en;  // the table the lookups read
    std::array<LanguageTable, TvConstants::kLanguagesCount> tables;
    // Holds "language:term" tags such as "en:UI/Claim", so a term missing in two languages is
    // reported once for each.
    std::set<std::string, std::less<>> reported;
};

// Built on first use, so the state is ready even for code that runs during static initialisation.
State& S() {
    static State state;
    return state;
}

// Returns null only for a language outside the range. A missing or malformed file gives a valid
// pointer to an empty table.
const LanguageTable* TableOf(TvConstants::Languages language) {
    const int index = static_cast<int>(language);
    if (index < 0 || index >= TvConstants::kLanguagesCount) return nullptr;
    LanguageTable& table = S().tables[static_cast<std::size_t>(index)];
    if (table.loaded) return &table;
    // Set before reading, so the failure returns below also count as loaded.
    table.loaded = true;
    const std::string name = TvConstants::LanguageName(language);
    const std::optional<std::string> text = loom::Resources::LoadText("Localization/" + name);
    if (!text) {
        loom::Log::Error("Localization: no table for language '" + name + "'");
        return &table;
    }
    const nlohmann::json json = loom::ParseOutsideJsonOrDiscarded(*text);
    if (json.is_discarded() || !json.is_object()) {
        loom::Log::Error("Localization: the table of '" + name + "' is not a JSON object");
        return &table;
    }
    for (const auto& [term, value] : json.items()) {
        if (value.is_string()) {
            table.terms.emplace(term, value.get<std::string>());
        } else {
            // Only this entry is skipped; the other terms of the table stay usable.
            loom::Log::Warning("Localization: term '" + term + "' of '" + name + "' is not a text");
        }
    }
    return &table;
}

// Gives the translator a one-argument signature. GetTranslation has a second parameter, and its
// default does not carry over to a function pointer.
std::string Translate(std::string_view term) { return Localization::GetTranslation(term); }

// Only switches the language; the new table is read at the next lookup.
void FollowLanguage() { S().followed = StatePersister::PlayerLanguage(); }

// Added while the program starts, before any component can subscribe: the event keeps its handlers in
// the order they came, so every other handler of a language change already reads the new terms.
// (The event is constant-initialised, so it exists before this runs.)
[[maybe_unused]] const bool following = (StatePersister::OnLanguageChanged += &FollowLanguage, true);

}  // namespace

TvConstants::Languages Localization::CurrentLanguage() { return S().followed; }

// A term whose text is empty yields an empty string, not nullopt, so callers can tell it from a
// missing term.
std::optional<std::string> Localization::TryGetTranslation(std::string_view term, const Options& options) {
    const LanguageTable* table = TableOf(options.overrideLanguage.value_or(S().followed));
    if (!table) return std::nullopt;
    auto it = table->terms.find(term);
    if (it == table->terms.end()) return std::nullopt;
    // Parameters need both the flag and the map; with either one absent, the placeholders stay in
    // the text.
    if (options.applyParameters && options.parameters) return ApplyParameters(it->second, *options.parameters);
    return it->second;
}

// There is no fallback to another language: a gap gives the empty text.
std::string Localization::GetTranslation(std::string_view term, const Options& options) {
    if (auto text = TryGetTranslation(term, options)) return *text;
    const TvConstants::Languages language = options.overrideLanguage.value_or(S().followed);
    const std::string tag = TvConstants::LanguageName(language) + ":" + std::string(term);
    if (!S().reported.count(tag)) {
        S().reported.insert(tag);
        loom::Log::Warning("Localization: no translation of '" + std::string(term) + "' in '" +
                           TvConstants::LanguageName(language) + "'");
    }
    return {};
}

// Works in one pass. For "Win {[N]} coins" with N = "5", open is 4 and close is 7, so "Win " and
// "5" are appended, position becomes 9 and the tail " coins" follows. Inserted values are not
// scanned again.
std::string Localization::ApplyParameters(std::string_view text, const std::map<std::string, std::string>& parameters) {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = text.find("{[", position);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find("]}", open + 2);
        // An opening mark without a closing one ends the loop, and the rest is copied unchanged
        // below.
        if (close == std::string_view::npos) break;
        out.append(text.substr(position, open - position));
        const std::string name(text.substr(open + 2, close - open - 2));
        auto it = parameters.find(name);
        if (it != parameters.end()) {
            out.append(it->second);
        } else {
            // An unknown name keeps its marks, so a later call can still fill it.
            out.append(text.substr(open, close + 2 - open));
        }
        position = close + 2;
    }
    out.append(text.substr(position));
    return out;
}

// Calls can be chained, one per parameter, but a later call also scans the values inserted by
// earlier ones.
std::string Localization::ReplaceParameter(std::string_view text, std::string_view name, std::string_view value) {
    return ApplyParameters(text, {{std::string(name), std::string(value)}});
}

std::map<std::string, std::string> Localization::Table(TvConstants::Languages language) {
    const LanguageTable* table = TableOf(language);
    if (!table) return {};
    // Copied by range because the two maps have different comparator types.
    return {table->terms.begin(), table->terms.end()};
}

void Localization::InstallTermTranslator() { TvConstants::SetTermTranslator(&Translate); }

void Localization::UseLanguageForTesting(TvConstants::Languages language) { S().followed = language; }

// Also clears the reported tags, so gaps are logged again. The language subscription is not
// touched.
void Localization::ResetForTesting() { S() = State{}; }
