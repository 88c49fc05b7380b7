#pragma once

#include <string>
#include <string_view>

#include "game/content/TvConstants.h"

// Upper case of UTF-8 text as the content language writes it, for the interface's captions: the
// content's own case mapping and UTF-8 codec (WordText), so captions and grid words agree. Latin with
// the accented letters of the ten languages and Cyrillic; in Turkish "i" becomes "İ" and "ı" becomes
// "I". Other characters and malformed bytes are kept as they stand.
class TextCase {
public:
    TextCase() = delete;
    static std::string ToUpper(std::string_view text, TvConstants::Languages language);
    static char32_t ToUpper(char32_t c, TvConstants::Languages language);
};
