#pragma once

#include <array>
#include <string>

#include "game/content/TvConstants.h"
#include "game/state/StatePersister.h"

// Benches that name a language make the state object choose it at start, as it would on a system
// set to that language (otherwise it follows the machine's own language), and check what loaded.
namespace bench_language {

inline std::string SystemName(TvConstants::Languages language) {
    static constexpr std::array<const char*, TvConstants::kLanguagesCount> names{
        "English", "Russian", "Spanish", "Italian", "Portuguese", "German", "French", "Turkish", "Dutch", "Swedish"};
    return names.at(static_cast<std::size_t>(language));
}

inline void Choose(StatePersister& sp, TvConstants::Languages language) {
    sp.currentLanguage = language;
    sp.SetSystemLanguageSource([language] { return SystemName(language); });
}

}  // namespace bench_language
