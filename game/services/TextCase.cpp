/*
 * Forwards both overloads to WordText and holds no case rules, so changes to the mapping belong
 * there.
 */
#include "game/services/TextCase.h"

#include "game/content/WordText.h"

char32_t TextCase::ToUpper(char32_t c, TvConstants::Languages language) { return WordText::ToUpper(c, language); }

std::string TextCase::ToUpper(std::string_view text, TvConstants::Languages language) {
    return WordText::ToUpper(text, language);
}
