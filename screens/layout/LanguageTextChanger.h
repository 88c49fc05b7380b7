#pragma once

#include <string>

#include "engine/runtime/Component.h"

// A text that differs for English: on each activation its object's text shows _englishText while the
// player's language is English and _nonEnglishText otherwise.
class LanguageTextChanger : public loom::Component {
public:
    std::string _englishText;
    std::string _nonEnglishText;

protected:
    void OnEnable() override;
};
