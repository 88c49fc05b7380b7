#pragma once

#include "engine/runtime/Component.h"

// The cheer-up popup shown when several words are found in a row; `wordIndex` picks the cheer text.
// The play screen sets it, then activates the popup's object.
class ExcellentPopupController : public loom::Component {
public:
    int wordIndex = 0;
};
